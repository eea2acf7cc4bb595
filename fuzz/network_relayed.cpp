// The proxy's messages on arbitrary bytes: a relayed message's header (135)
// and the relay port answer (136). What reads must name an identifier
// inside the packet.

#include "Runtime/network/protocol/ProxyMessages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TransportKit::SystemAddress sender;
    uint8_t inner = 0;
    if (ReadRelayedHeader(data, static_cast<uint32_t>(size), sender, inner))
    {
        const size_t at = data[kRelayedMessageOffset] == TransportKit::ID_TIMESTAMP ? kRelayedMessageOffset + 9
                                                                                     : kRelayedMessageOffset;
        if (at >= size || data[at] != inner)
            std::abort();
    }
    TransportKit::BitStream answer(data, static_cast<uint32_t>(size));
    int32_t version = 0;
    uint16_t port = 0;
    // Six bytes hold an answer; fewer never read as one.
    if (ReadProxyServerInit(answer, version, port) != (size >= 6))
        std::abort();
    return 0;
}
