/*
 * Checks the byte layouts the kit writes for connection requests, offline datagrams and remote
 * call packets, and that the matching decoders turn down damaged input. The refusal tests share
 * one pattern: encode a good message, then change a byte, cut the end or append to it, with a few
 * packets written by hand for what the encoder was not used to make. The good message is decoded
 * too, so a decoder that refuses everything would also fail. No state passes from one test to
 * another.
 */
#include "../KitWire.h"

#include "TransportKit/StringCompressor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TransportKit;
using namespace TransportKit::Wire;

// Every byte of the guid and of the clock differs, so a swapped field or a reversed byte order
// shows in the comparison: both numbers go out highest byte first. The password sits between them
// behind a one-byte length, which makes 2 + 8 + 1 + 2 + 8 = 21 bytes.
TEST(KitWire, RequestLayoutIsTheReadmes)
{
    ConnectRequest request;
    request.guid = 0x0102030405060708ull;
    request.password = "pw";
    request.clock = 0x1122334455667788ull;
    const std::vector<unsigned char> expected = {2, 1, 1, 2, 3, 4, 5, 6, 7, 8, 2, 'p', 'w',
                                                 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    EXPECT_EQ(Encode(request), expected);
}

TEST(KitWire, DecodersRefuseMalformedMessages)
{
    ConnectRequest good;
    good.password = "secret";
    std::vector<unsigned char> bytes = Encode(good);

    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> longer = bytes;
    longer.push_back(0);
    std::vector<unsigned char> passwordPastEnd = bytes;
    // Index 10 is the password length, after the identifier, the version and eight guid bytes. The
    // whole message has 25 bytes with "secret", so a length of 200 points far past its end.
    passwordPastEnd[10] = 200;
    std::vector<unsigned char> otherVersion = bytes;
    otherVersion[1] = 2;
    const std::vector<Case> requests = {
        {"empty", {}},
        {"identifier only", {kConnectRequest}},
        {"cut short", std::vector<unsigned char>(bytes.begin(), bytes.end() - 1)},
        {"trailing byte", longer},
        {"password length past the end", passwordPastEnd},
        {"another version", otherVersion},
        {"another identifier", std::vector<unsigned char>(bytes.size(), kConnectAccept)},
    };
    for (const Case& c : requests)
    {
        // A fresh error text for each case: a message left by the case before would satisfy the
        // check that a refusal gives its reason.
        ConnectRequest request;
        std::string error;
        EXPECT_FALSE(Decode(c.bytes.data(), c.bytes.size(), request, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    ConnectRequest back;
    std::string error;
    // The unchanged bytes must decode, which ties the refusals above to the damage done to each
    // copy.
    ASSERT_TRUE(Decode(bytes.data(), bytes.size(), back, error));
    EXPECT_EQ(back.password, "secret");

    ConnectAccept accept;
    const std::vector<unsigned char> acceptBytes = Encode(ConnectAccept{});
    EXPECT_FALSE(Decode(acceptBytes.data(), acceptBytes.size() - 1, accept, error));
    uint8_t reason = 0;
    // Only the first byte of an accept message is passed here, and the time decoder below gets the
    // whole of it: a message of another kind must not be read as its own.
    EXPECT_FALSE(DecodeRefuse(acceptBytes.data(), 1, reason, error));
    TimeMessage time;
    EXPECT_FALSE(DecodeTime(acceptBytes.data(), acceptBytes.size(), time, error));
}

TEST(KitWire, OfflineDatagramsNeedTheWholeMarker)
{
    std::vector<unsigned char> ping = EncodeOffline(kOfflinePing, 42);
    OfflineKind kind;
    uint64_t time = 0;
    ASSERT_TRUE(DecodeOffline(ping.data(), ping.size(), kind, time));
    EXPECT_EQ(kind, kOfflinePing);
    EXPECT_EQ(time, 42u);

    std::vector<unsigned char> badMarker = ping;
    // One flipped bit in the byte just before the kind is enough for a refusal, so a comparison
    // that stopped short of index 15 would be caught.
    badMarker[15] ^= 1;
    std::vector<unsigned char> badKind = ping;
    badKind[16] = 9;
    for (const auto& bytes : {badMarker, badKind, std::vector<unsigned char>(ping.begin(), ping.end() - 1)})
        EXPECT_FALSE(DecodeOffline(bytes.data(), bytes.size(), kind, time));
}

TEST(KitWire, RemoteCallPacketsAreCheckedAgainstTheirLength)
{
    BitStream arguments;
    arguments.Write(uint16_t(0xBEEF));
    // One bit after the 16 makes 17, a count that does not fill whole bytes, so the test notices
    // if the length is rounded to 24 on the way.
    arguments.Write1();
    const uint64_t time = 77;
    BitStream encoded;
    EncodeRPC(encoded, "Hit", &arguments, &time);
    std::vector<unsigned char> bytes(encoded.GetData(), encoded.GetData() + encoded.GetNumberOfBytesUsed());
    // 11, length 3, "Hit", the time bit and time, the bit count 17, the bits.
    ASSERT_GE(bytes.size(), 6u);
    // Only these six bytes can be compared as bytes: the single time bit comes next and shifts all
    // that follows off the byte boundaries.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 6),
              (std::vector<unsigned char>{11, 0, 3, 'H', 'i', 't'}));

    RPCPacket packet;
    std::string error;
    ASSERT_TRUE(DecodeRPC(bytes.data(), bytes.size(), packet, error)) << error;
    EXPECT_EQ(packet.name, "Hit");
    EXPECT_TRUE(packet.hasTime);
    EXPECT_EQ(packet.time, 77u);
    EXPECT_EQ(packet.arguments.GetNumberOfBitsUsed(), 17u);
    uint16_t value = 0;
    packet.arguments.Read(value);
    EXPECT_EQ(value, 0xBEEF);

    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // A bit count of 1,000 over one byte of bits.
    BitStream lying;
    lying.Write(uint8_t(11));
    // The name is written in full and the time bit is clear, so the decoder gets as far as the
    // count before it meets anything false.
    StringCompressor::Instance()->EncodeString("Hit", 256, &lying);
    lying.Write0();
    lying.Write(uint32_t(1000));
    lying.Write(uint8_t(1));
    // The zeros after the empty name hold a clear time bit and a 32-bit count of 0, with 7 bits to
    // spare, so the name itself is the reason to refuse. The cut at 8 bytes keeps the 48 bits up
    // to the name, the time bit and 15 bits more.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"another identifier", {12, 0, 1, 'x'}},
        {"empty name", {11, 0, 0, 0, 0, 0, 0, 0}},
        {"a NUL byte in the name", {11, 0, 2, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0}},
        {"name past the end", {11, 0, 9, 'x'}},
        {"cut before the bit count", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8)},
        {"bit count past the bits", std::vector<unsigned char>(lying.GetData(), lying.GetData() + lying.GetNumberOfBytesUsed())},
    };
    for (const Case& c : cases)
    {
        RPCPacket bad;
        EXPECT_FALSE(DecodeRPC(c.bytes.data(), c.bytes.size(), bad, error)) << c.name;
    }
}
