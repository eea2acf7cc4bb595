// The connection tester's packets on arbitrary bytes: the input is cut into
// packets (a length byte, then that many bytes), each handled by its first
// byte as if the tester service had sent it. A result ends the test; none
// may leave a status outside the results scripts know.

#include "Runtime/network/tester/ConnectionTester.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TransportKit::SystemAddress tester(0x0100007Fu, 10737);
    ConnectionTester connectionTester(tester, nullptr);
    size_t at = 0;
    while (at < size)
    {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        connectionTester.HandlePacket(data + at + 1, uint32_t(length), tester);
        at += 1 + length;
        const int status = connectionTester.GetStatus();
        if (status < kTesterError || status > kTesterNATPunchthroughAddressRestrictedCone || status == 0 ||
            status == 1)
            std::abort();
    }
    return 0;
}
