// Engine messages from a peer on arbitrary bytes: the dispatch identifier,
// the server's initialisation message and view IDs. Every count is checked
// against the bits left, so no input allocates more than it holds.

#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/viewids/NetworkViewID.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)DispatchIdentifier(data, static_cast<uint32_t>(size));
    TransportKit::BitStream stream(data, static_cast<uint32_t>(size));
    ClientInitMessage message;
    std::string error;
    if (ReadClientInit(stream, message, error))
    {
        if (message.batchSize < 1 || message.batches.size() * 4 > size)
            std::abort();
        TransportKit::BitStream again;
        WriteClientInit(again, message);
    }
    TransportKit::BitStream ids(data, static_cast<uint32_t>(size));
    NetworkViewID id;
    while (id.Read(ids))
    {
        // Whatever reads must write back in a form that reads the same.
        TransportKit::BitStream written;
        if (!id.Write(written))
            std::abort();
        NetworkViewID back;
        if (!back.Read(written) || back != id)
            std::abort();
    }
    if (!id.IsUnassigned())
        std::abort();
    return 0;
}
