// The punch-through plug-in's and the facilitator's messages on arbitrary
// bytes: the input is cut into messages (a length byte, then that many
// bytes), each given to the plug-in as if the facilitator had sent it, with
// an open datagram named by its first 8 bytes and a tick of the clock after
// it. A message that decodes must encode to its own bytes; every outcome the
// plug-in hands out must read as one, and so must the failures of the
// punches left when their time is up.

#include "Runtime/network/nat/NatResults.h"

#include "Host/TransportKit/include/TransportKit/NatPunchthroughClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using namespace TransportKit;

struct RecordingHost final : PluginHost
{
    std::vector<std::vector<unsigned char>> handedOut;
    KitGUID own{77};
    bool SendReliable(const SystemAddress&, const std::vector<unsigned char>&) override { return true; }
    bool SendOffline(const SystemAddress&, const std::vector<unsigned char>&) override { return true; }
    void HandOut(const std::vector<unsigned char>& bytes, const SystemAddress&, const KitGUID&) override
    {
        handedOut.push_back(bytes);
    }
    int64_t ClockOffset(const SystemAddress&) const override { return -250; }
    const KitGUID& OwnGUID() const override { return own; }
};

void CheckOutcomes(const RecordingHost& host)
{
    for (const std::vector<unsigned char>& bytes : host.handedOut)
    {
        NatResult result;
        std::string error;
        if (!ReadNatResult(bytes.data(), uint32_t(bytes.size()), result, error))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SystemAddress facilitator(0x0100007Fu, 50005);
    NatPunchthroughClient client;
    client.SetFacilitator(facilitator);
    RecordingHost host;
    Time now = 100000;
    size_t at = 0;
    while (at < size)
    {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        const unsigned char* message = data + at + 1;
        at += 1 + length;
        NatMessage decoded;
        std::string error;
        if (DecodeNatMessage(message, length, decoded, error))
        {
            const std::vector<unsigned char> again = EncodeNatMessage(decoded);
            if (again.size() != length || std::memcmp(again.data(), message, length) != 0)
                std::abort();
        }
        client.OnMessage(host, facilitator, KitGUID(1), message, length, now);
        if (length >= 8)
        {
            uint64_t guid = 0;
            for (size_t i = 0; i < 8; ++i)
                guid = guid << 8 | message[i];
            client.OnOpenDatagram(host, SystemAddress(0x0200007Fu, 40000), guid, now);
        }
        now += 37;
        client.OnUpdate(host, now);
    }
    client.OnUpdate(host, now + 30000);
    CheckOutcomes(host);
    return 0;
}
