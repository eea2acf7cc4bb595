// The punch-through plug-in on a recording host and a stepped clock: its
// messages' layouts, when it sends its opens, and what it hands out.

#include "TransportKit/NatPunchthroughClient.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using namespace TransportKit;

// Stands in for the peer: it keeps what the plug-in sends or hands out, in order, so a test can
// check the traffic without sockets or threads. Both sends report success, so refused sends are
// not exercised here.
struct RecordingHost final : PluginHost
{
    struct Sent
    {
        // The target for the two send lists, but the system the packet came from in handedOut.
        SystemAddress to;
        std::vector<unsigned char> bytes;
    };
    std::vector<Sent> reliable, offline, handedOut;
    // Returned for whichever address is asked about, as the remote clock minus the local one; a
    // positive value means the remote runs ahead.
    int64_t offset = 0;
    // Its low byte, 0xCD, is what the tests look for at the end of an open datagram.
    KitGUID own{0xABCDu};

    bool SendReliable(const SystemAddress& target, const std::vector<unsigned char>& bytes) override
    {
        reliable.push_back({target, bytes});
        return true;
    }
    bool SendOffline(const SystemAddress& target, const std::vector<unsigned char>& bytes) override
    {
        offline.push_back({target, bytes});
        return true;
    }
    void HandOut(const std::vector<unsigned char>& bytes, const SystemAddress& from, const KitGUID&) override
    {
        handedOut.push_back({from, bytes});
    }
    int64_t ClockOffset(const SystemAddress&) const override { return offset; }
    const KitGUID& OwnGUID() const override { return own; }
};

const SystemAddress kFacilitator(0x0100007Fu, 50005);
const SystemAddress kOther(0x0200007Fu, 41000);

// Builds the facilitator's order to begin a punch towards kOther. The start is in the
// facilitator's clock, and asked tells whether this side requested the punch.
std::vector<unsigned char> Start(uint64_t other, uint64_t start, bool asked)
{
    NatMessage message;
    message.id = kNatConnectAt;
    message.guid = other;
    message.address = kOther.binaryAddress;
    message.port = kOther.port;
    message.start = start;
    message.asked = asked;
    return EncodeNatMessage(message);
}

TEST(KitNatPunchthrough, MessagesHaveTheirLengthsAndFlag)
{
    const std::vector<unsigned char> start = Start(0x0102030405060708ull, 0x1112131415161718ull, true);
    // The 24 bytes are the identifier, the GUID in 8, the address in 4, the port in 2, the start
    // in 8 and the flag. Port 41000 is 0xA028, high byte first.
    const std::vector<unsigned char> wanted = {63, 1, 2, 3, 4, 5, 6, 7, 8, 0x7F, 0, 0, 2, 0xA0, 0x28,
                                               0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 1};
    EXPECT_EQ(start, wanted);
    NatMessage message;
    std::string error;
    ASSERT_TRUE(DecodeNatMessage(start.data(), start.size(), message, error)) << error;
    EXPECT_EQ(message.port, 41000);
    EXPECT_TRUE(message.asked);

    std::vector<unsigned char> flag = start;
    flag.back() = 2;
    const std::vector<unsigned char> unknown = {64, 0, 0, 0, 0, 0, 0, 0, 9};
    // Refused in turn: a flag that is neither 0 nor 1, a start message one byte short, a 64 one
    // byte short, and two bytes led by 66. The whole 64 decodes below, so its cut form fails for
    // its length.
    for (const std::vector<unsigned char>& bad :
         {flag, std::vector<unsigned char>(start.begin(), start.end() - 1),
          std::vector<unsigned char>(unknown.begin(), unknown.end() - 1), std::vector<unsigned char>{66, 0}})
        EXPECT_FALSE(DecodeNatMessage(bad.data(), bad.size(), message, error)) << int(bad[0]) << " " << bad.size();
    EXPECT_TRUE(DecodeNatMessage(unknown.data(), unknown.size(), message, error));
}

TEST(KitNatPunchthrough, OpensGoEvery50MsFromTheStartUntilTheOtherSideAnswers)
{
    ::setenv("VELTO_TRANSPORT_PUNCH_MS", "1000", 1);
    // The variable is set around the construction alone, and the duration still reads 1000 after
    // it is removed: the client takes the value when it is built.
    NatPunchthroughClient client;
    ::unsetenv("VELTO_TRANSPORT_PUNCH_MS");
    ASSERT_EQ(client.GetPunchDuration(), 1000u);
    client.SetFacilitator(kFacilitator);
    RecordingHost host;
    // The facilitator's clock runs 500 ms ahead: its start 10500 is 10000 here.
    host.offset = 500;
    const std::vector<unsigned char> start = Start(77, 10500, true);
    EXPECT_TRUE(client.OnMessage(host, kFacilitator, KitGUID(1), start.data(), start.size(), 9000));
    client.OnUpdate(host, 9999);
    EXPECT_TRUE(host.offline.empty()) << "nothing before the start";
    // Ticks come every 10 ms, finer than the 50 ms spacing, so the count shows the client's own
    // pacing and not that of the ticks.
    for (Time now = 10000; now < 10200; now += 10)
        client.OnUpdate(host, now);
    // 10000, 10050, 10100, 10150.
    ASSERT_EQ(host.offline.size(), 4u);
    for (const RecordingHost::Sent& open : host.offline)
    {
        EXPECT_EQ(open.to, kOther);
        // The GUID fills the last 8 bytes, 17 to 24, high byte first, so 0xABCD ends in 0xAB,
        // 0xCD.
        ASSERT_EQ(open.bytes.size(), 25u);
        EXPECT_EQ(open.bytes[16], 4) << "the open kind";
        EXPECT_EQ(open.bytes[24], 0xCD) << "the sender's GUID";
    }
    // A late service sends one open, not the ones it missed.
    client.OnUpdate(host, 10400);
    EXPECT_EQ(host.offline.size(), 5u);

    // Same address as the start named but port 41007 instead of 41000, as when a NAT maps the
    // other side to a new port. The open is matched by its GUID, so 77 is accepted from here and
    // 78 is not.
    const SystemAddress seen(0x0200007Fu, 41007);
    client.OnOpenDatagram(host, seen, 78, 10410);
    EXPECT_TRUE(host.handedOut.empty()) << "an open from another GUID";
    client.OnOpenDatagram(host, seen, 77, 10420);
    ASSERT_EQ(host.handedOut.size(), 1u);
    EXPECT_EQ(host.handedOut[0].bytes, (std::vector<unsigned char>{74, 1}));
    EXPECT_EQ(host.handedOut[0].to, seen) << "the target is where its open came from";
    ASSERT_EQ(host.offline.size(), 6u);
    EXPECT_EQ(host.offline.back().to, seen) << "one open back along the path";
    // The punch would have run out at 11000. Since it already succeeded, this tick must not add a
    // failure packet, and a repeated open must not be answered again.
    client.OnUpdate(host, 12000);
    client.OnOpenDatagram(host, seen, 77, 12010);
    EXPECT_EQ(host.handedOut.size(), 1u) << "the punch is over";
    EXPECT_EQ(host.offline.size(), 6u);
}

TEST(KitNatPunchthrough, APunchWithoutAnswerFailsWhenItsTimeIsUp)
{
    NatPunchthroughClient client;
    client.SetFacilitator(kFacilitator);
    RecordingHost host;
    const std::vector<unsigned char> asked = Start(77, 1000, true);
    const std::vector<unsigned char> target = Start(88, 1000, false);
    client.OnMessage(host, kFacilitator, KitGUID(1), asked.data(), asked.size(), 1000);
    client.OnMessage(host, kFacilitator, KitGUID(1), target.data(), target.size(), 1000);
    // Both punches start at 1000 with no clock offset, so they share this end. The tick one
    // millisecond earlier must still report nothing.
    const Time end = 1000 + client.GetPunchDuration();
    client.OnUpdate(host, end - 1);
    EXPECT_TRUE(host.handedOut.empty());
    client.OnUpdate(host, end);
    ASSERT_EQ(host.handedOut.size(), 2u);
    EXPECT_EQ(host.handedOut[0].bytes, (std::vector<unsigned char>{73, 0x80})) << "the bit: this side asked";
    EXPECT_EQ(host.handedOut[1].bytes, (std::vector<unsigned char>{73, 0}));

    // The facilitator's refusals, a prepare answered, and what is not the plug-in's.
    host.handedOut.clear();
    const std::vector<unsigned char> unknown = {64, 0, 0, 0, 0, 0, 0, 0x30, 0x39};
    const std::vector<unsigned char> gone = {65, 0, 0, 0, 0, 0, 0, 0, 5};
    const std::vector<unsigned char> prepare = {61, 0, 0, 0, 0, 0, 0, 0, 6};
    const std::vector<unsigned char> cut = {65, 0, 0};
    const std::vector<unsigned char> engine = {131, 0, 0, 0, 1};
    // The cut message is claimed as well: its identifier belongs to the plug-in, so it is dropped
    // here and not passed on. That is why four messages leave two packets and one reply.
    for (const auto* bytes : {&unknown, &gone, &prepare, &cut})
        EXPECT_TRUE(client.OnMessage(host, kFacilitator, KitGUID(1), bytes->data(), bytes->size(), end));
    // An identifier the plug-in does not own is left for the peer to hand out.
    EXPECT_FALSE(client.OnMessage(host, kFacilitator, KitGUID(1), engine.data(), engine.size(), end));
    ASSERT_EQ(host.handedOut.size(), 2u);
    // A 64 becomes a 69 and a 65 becomes a 71, with the GUID bytes carried over unchanged; 0x3039
    // is 12345.
    EXPECT_EQ(host.handedOut[0].bytes, (std::vector<unsigned char>{69, 0, 0, 0, 0, 0, 0, 0x30, 0x39}));
    EXPECT_EQ(host.handedOut[1].bytes, (std::vector<unsigned char>{71, 0, 0, 0, 0, 0, 0, 0, 5}));
    ASSERT_EQ(host.reliable.size(), 1u);
    EXPECT_EQ(host.reliable[0].bytes, (std::vector<unsigned char>{62, 0, 0, 0, 0, 0, 0, 0, 6}));
    EXPECT_EQ(host.reliable[0].to, kFacilitator);
}

TEST(KitNatPunchthrough, OnlyTheFacilitatorStartsPunchesAndAtMostEight)
{
    NatPunchthroughClient client;
    client.SetFacilitator(kFacilitator);
    RecordingHost host;
    // A server's client is connected too: its start is taken and dropped, so
    // it cannot send this peer's opens anywhere.
    const std::vector<unsigned char> foreign = Start(99, 1000, false);
    EXPECT_TRUE(client.OnMessage(host, kOther, KitGUID(2), foreign.data(), foreign.size(), 1000));
    client.OnUpdate(host, 1000);
    EXPECT_TRUE(host.offline.empty());
    // Ten starts with distinct GUIDs and the same address. One tick at the start time sends one
    // open for each punch kept, so the count shows how many were accepted.
    for (uint64_t guid = 1; guid <= 10; ++guid)
    {
        const std::vector<unsigned char> start = Start(guid, 1000, false);
        client.OnMessage(host, kFacilitator, KitGUID(1), start.data(), start.size(), 1000);
    }
    client.OnUpdate(host, 1000);
    EXPECT_EQ(host.offline.size(), NatPunchthroughClient::kMaximumPunches);
}

TEST(KitNatPunchthrough, AStartPastOrFarOffIsHeldWithinAPunch)
{
    const struct
    {
        uint64_t start;
        int64_t offset;
        // Whether the first open is expected on the tick at 1000, the moment the start message
        // arrives.
        bool now;
    } cases[] = {
        {500, 0, true},                                 // already past: at once
        {900, -200, false},                             // 1100 here: later
        {~0ull, 0, false},                              // past the clock's range
        {uint64_t(INT64_MAX) - 10, -250, false},        // past it once moved by the offset
        {uint64_t(INT64_MAX), INT64_MAX, true},         // far back: at once
    };
    for (const auto& c : cases)
    {
        NatPunchthroughClient client;
        client.SetFacilitator(kFacilitator);
        RecordingHost host;
        host.offset = c.offset;
        const std::vector<unsigned char> start = Start(7, c.start, true);
        client.OnMessage(host, kFacilitator, KitGUID(1), start.data(), start.size(), 1000);
        client.OnUpdate(host, 1000);
        EXPECT_EQ(host.offline.size(), c.now ? 1u : 0u) << c.start;
        // However far off, the first open goes within a punch's time; one begun
        // at once has its whole time and ends then.
        client.OnUpdate(host, 1000 + client.GetPunchDuration());
        EXPECT_GE(host.offline.size(), 1u) << c.start;
        // A punch begun at once is timed from 1000, not from its stated 500, so it fails exactly
        // here. A delayed one has sent its first open by now but still has time left, so nothing
        // is handed out.
        EXPECT_EQ(host.handedOut.size(), c.now ? 1u : 0u) << c.start;
    }
}

} // namespace
