// The transport kit's own messages on arbitrary bytes: the handshake, the
// clock exchange, remote call packets and offline datagrams. What a decoder
// accepts must encode back to the same bytes.

#include "Host/TransportKit/KitWire.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace TransportKit;
using namespace TransportKit::Wire;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

namespace
{

void Same(const std::vector<unsigned char>& encoded, const uint8_t* data, size_t size)
{
    if (encoded.size() != size || std::memcmp(encoded.data(), data, size) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    ConnectRequest request;
    if (Decode(data, size, request, error))
        Same(Encode(request), data, size);
    ConnectAccept accept;
    if (Decode(data, size, accept, error))
        Same(Encode(accept), data, size);
    uint8_t reason = 0;
    if (DecodeRefuse(data, size, reason, error))
        Same(EncodeRefuse(reason), data, size);
    TimeMessage time;
    if (DecodeTime(data, size, time, error))
        Same(EncodeTime(static_cast<KitMessage>(data[0]), time), data, size);
    OfflineKind kind;
    uint64_t stamp = 0;
    if (DecodeOffline(data, size, kind, stamp))
        Same(EncodeOffline(kind, stamp), data, size);
    RPCPacket packet;
    if (DecodeRPC(data, size, packet, error))
    {
        // The padding bits of the last byte are free: compare decoded forms.
        BitStream again;
        EncodeRPC(again, packet.name.c_str(), &packet.arguments, packet.hasTime ? &packet.time : nullptr);
        RPCPacket back;
        if (!DecodeRPC(again.GetData(), again.GetNumberOfBytesUsed(), back, error) || back.name != packet.name ||
            back.hasTime != packet.hasTime || back.time != packet.time ||
            back.arguments.GetNumberOfBitsUsed() != packet.arguments.GetNumberOfBitsUsed())
            std::abort();
    }
    return 0;
}
