/*
 * Checks how IPv4 addresses are listed and classified, with the inputs held as inet_pton leaves
 * them, in network byte order. One test puts an invented interface list in place, reads it back as
 * text and empties it again. The other runs addresses at and around the ends of reserved ranges
 * through the public test.
 */
#include "Runtime/network/addresses/LocalAddresses.h"

#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace
{

uint32_t Address(const char* text)
{
    in_addr value{};
    inet_pton(AF_INET, text, &value);
    return value.s_addr;
}

} // namespace

TEST(LocalAddresses, ListLeavesLoopbackOutAndKeepsTen)
{
    std::vector<uint32_t> interfaces = {Address("127.0.0.1")};
    for (int i = 1; i <= 12; ++i)
        interfaces.push_back(Address(("10.0.0." + std::to_string(i)).c_str()));
    TransportKit::SetInterfaceAddressesForTesting(interfaces);
    const std::vector<std::string> listed = GetIPs();
    // Emptied before the first assertion, because a failed ASSERT returns at once and would leave
    // the invented list to later tests.
    TransportKit::SetInterfaceAddressesForTesting({});
    // Thirteen go in; without loopback twelve remain, and the first ten stay in order.
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed.front(), "10.0.0.1");
    EXPECT_EQ(listed.back(), "10.0.0.10");

    // Whichever way the route goes, the answer is one dotted IPv4 address.
    in_addr parsed{};
    EXPECT_EQ(inet_pton(AF_INET, GetLocalIP().c_str(), &parsed), 1);
}

TEST(LocalAddresses, PublicTestKeepsTheRangeEndsPublic)
{
    struct Case
    {
        const char* address;
        bool isPublic;
    };
    const std::vector<Case> cases = {
        {"10.0.0.1", false},       {"10.255.255.254", false}, {"10.0.0.0", true},       {"10.255.255.255", true},
        {"169.254.7.7", false},    {"172.16.0.1", false},     {"172.31.255.254", false}, {"172.32.0.1", true},
        {"192.168.1.1", false},    {"192.168.0.0", true},     {"127.0.0.1", false},     {"127.0.0.2", true},
        {"8.8.8.8", true},         {"198.51.100.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPublicIPv4(Address(c.address)), c.isPublic) << c.address;
}
