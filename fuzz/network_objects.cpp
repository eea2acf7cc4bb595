// A network instantiation message from a peer on arbitrary bytes: its
// view-ID count is checked against the bits left, so no input allocates more
// than it holds, and what reads writes back to the same message.

#include "Runtime/network/objects/InstantiateMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TransportKit::BitStream stream(data, static_cast<uint32_t>(size));
    InstantiateMessage message;
    if (!ReadInstantiateMessage(stream, message))
        return 0;
    if (message.viewIDs.size() * 2 > size)
        std::abort();
    TransportKit::BitStream written;
    if (!WriteInstantiateMessage(written, message))
        std::abort();
    InstantiateMessage back;
    if (!ReadInstantiateMessage(written, back) || back.viewIDs != message.viewIDs || !(back.guid == message.guid) ||
        back.group != message.group || back.componentIndex != message.componentIndex ||
        std::memcmp(&back.position, &message.position, sizeof(Vector3f)) != 0 ||
        std::memcmp(&back.rotation, &message.rotation, sizeof(Quaternionf)) != 0)
        std::abort();
    return 0;
}
