// The proxy relay's messages against hand-worked bytes: a relayed message's
// sender and identifier (behind a time stamp too), and a client's request
// with and without a password.
#include "Runtime/network/protocol/ProxyMessages.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <vector>

namespace
{

std::vector<unsigned char> Bytes(const TransportKit::BitStream& stream)
{
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

TEST(ProxyMessages, ARelayedMessageIsReadAtByte7OrBehindItsTimeStampAt16)
{
    // 135, then 10.0.0.1:25000 as the wire carries it.
    const std::vector<unsigned char> header = {135, 0xF5, 0xFF, 0xFF, 0xFE, 0x61, 0xA8};
    struct Case
    {
        std::vector<unsigned char> tail;
        bool read;
        uint8_t inner;
    };
    const std::vector<unsigned char> stamp = {27, 0, 0, 0, 0, 0, 0, 0, 9};
    std::vector<unsigned char> stamped = stamp;
    stamped.push_back(127);
    const Case cases[] = {
        {{}, false, 0},                      // the address alone
        {{131}, true, 131},                  // an identifier and nothing more
        {{19}, true, 19},
        {{27}, false, 0},                    // a time stamp cut short
        {stamp, false, 0},                   // a whole stamp, no identifier behind it
        {stamped, true, 127},
    };
    for (const Case& test : cases)
    {
        std::vector<unsigned char> packet = header;
        packet.insert(packet.end(), test.tail.begin(), test.tail.end());
        TransportKit::SystemAddress sender;
        uint8_t inner = 0;
        EXPECT_EQ(ReadRelayedHeader(packet.data(), static_cast<uint32_t>(packet.size()), sender, inner), test.read)
            << packet.size() << " bytes";
        if (test.read)
        {
            EXPECT_EQ(inner, test.inner);
            EXPECT_EQ(sender, TransportKit::SystemAddress(htonl(0x0A000001), 25000));
        }
    }
}

TEST(ProxyMessages, AClientsRequestCarriesAPasswordOnlyWhenItHasOne)
{
    const TransportKit::SystemAddress server(htonl(0x0A000001), 25000);
    TransportKit::BitStream without;
    WriteProxyInitRequest(without, server, "", false);
    // 132, version 1, the address, bits 0 (no password) and 0 (no NAT), then
    // version 1 two bits on.
    EXPECT_EQ(Bytes(without), (std::vector<unsigned char>{132, 0, 0, 0, 1, 0xF5, 0xFF, 0xFF, 0xFE, 0x61, 0xA8, 0x00,
                                                          0x00, 0x00, 0x00, 0x40}));
    TransportKit::BitStream with;
    WriteProxyInitRequest(with, server, "abc", true);
    // A 1 bit, the length 3 and "abc", the NAT bit 1, version 1: one bit on
    // from the address, then two.
    EXPECT_EQ(Bytes(with), (std::vector<unsigned char>{132, 0, 0, 0, 1, 0xF5, 0xFF, 0xFF, 0xFE, 0x61, 0xA8, 0x80, 0x00,
                                                       0x00, 0x01, 0xB0, 0xB1, 0x31, 0xC0, 0x00, 0x00, 0x00, 0x40}));
}

} // namespace
