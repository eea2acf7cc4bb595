// Two or three peers in one process on loopback, each on a port the system
// picks, so that tests running side by side never share one.

#include "TransportKit/RakPeerInterface.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

using namespace TransportKit;
using testsupport::LogCapture;
using testsupport::LoggedEntry;

namespace
{

// Pairs GetInstance with DestroyInstance through unique_ptr, so a peer is destroyed even when an
// ASSERT leaves the test early.
struct PeerDeleter
{
    void operator()(RakPeerInterface* peer) const { RakPeerInterface::DestroyInstance(peer); }
};
using PeerPtr = std::unique_ptr<RakPeerInterface, PeerDeleter>;

// A packet's contents copied out, so that they stay valid after the packet itself has gone back to
// its peer.
struct Received
{
    std::vector<unsigned char> bytes;
    SystemAddress from;
    KitGUID guid;
};

// The one number serves both as the capacity given to Startup and as the limit on incoming
// connections; a test that needs the two to differ lowers the limit afterwards. Returns null when
// Startup fails, and the peer is destroyed on that way out.
PeerPtr StartPeer(unsigned connections, uint16_t port = 0)
{
    PeerPtr peer(RakPeerInterface::GetInstance());
    SocketDescriptor descriptor(port, nullptr);
    if (!peer->Startup(connections, 1, &descriptor, 1))
        return nullptr;
    peer->SetMaximumIncomingConnections(static_cast<unsigned short>(connections));
    return peer;
}

// Asks the running peer, because the descriptor may have asked for port 0 and does not outlive
// StartPeer.
uint16_t PortOf(RakPeerInterface& peer)
{
    return peer.GetInternalID().port;
}

// Waits up to timeoutMs for a packet led by identifier; other packets are
// collected into skipped.
bool WaitFor(RakPeerInterface& peer, uint8_t identifier, Received* out = nullptr, int timeoutMs = 3000,
             std::vector<Received>* skipped = nullptr)
{
    // The deadline is checked before the first Receive, so a time-out of 0 returns false without
    // taking a packet. Packets passed over are gone from the peer, and lost if skipped is null, so
    // waits have to follow the order in which the events arrive.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end)
    {
        // Empties the queue before sleeping; the deadline is looked at between such rounds, not
        // between packets.
        while (Packet* packet = peer.Receive())
        {
            Received received{std::vector<unsigned char>(packet->data, packet->data + packet->length),
                              packet->systemAddress, packet->guid};
            // The bytes are copied before this call, and releasing here, ahead of the comparison,
            // covers the matching packet and the skipped ones alike.
            peer.DeallocatePacket(packet);
            // A packet without bytes has no identifier to compare and is treated as one of the
            // others.
            if (!received.bytes.empty() && received.bytes[0] == identifier)
            {
                if (out)
                    *out = received;
                return true;
            }
            if (skipped)
                skipped->push_back(received);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Two peers with the address each one uses for the other, which is what Send and CloseConnection
// take. Both pointers must be checked before use, since Connected can return with either one null.
struct Pair
{
    PeerPtr server;
    PeerPtr client;
    SystemAddress serverSeenByClient;
    SystemAddress clientSeenByServer;
};

// Starts both peers and finishes the handshake. It reports failures with EXPECT, because ASSERT
// works only in functions returning void; a caller therefore asserts the two peers itself before
// going on.
Pair Connected(const char* serverPassword = nullptr, const char* clientPassword = nullptr)
{
    Pair pair;
    pair.server = StartPeer(4);
    pair.client = StartPeer(1);
    if (!pair.server || !pair.client)
        return pair;
    // Set before the client connects, so that its request already meets the password.
    if (serverPassword)
        pair.server->SetIncomingPassword(serverPassword, static_cast<int>(strlen(serverPassword)));
    const int length = clientPassword ? static_cast<int>(strlen(clientPassword)) : 0;
    EXPECT_TRUE(pair.client->Connect("127.0.0.1", PortOf(*pair.server), clientPassword, length));
    Received accepted, incoming;
    // Each side reports the connection in its own queue, so both are waited for. This also takes
    // the two notices out of the way of what a test waits for next.
    EXPECT_TRUE(WaitFor(*pair.client, ID_CONNECTION_REQUEST_ACCEPTED, &accepted));
    EXPECT_TRUE(WaitFor(*pair.server, ID_NEW_INCOMING_CONNECTION, &incoming));
    pair.serverSeenByClient = accepted.from;
    pair.clientSeenByServer = incoming.from;
    return pair;
}

/// A relay on loopback between a client and a server that can keep copies
/// of what the server sends and deliver them to the client again later: a
/// network that brings a datagram twice, the second time late.
struct LateCopiesRelay
{
    // The client connects to the front socket and takes it for the server, while the server sees
    // the back socket as its client. Neither peer learns the other's real port.
    int front = -1; // the client's side
    int back = -1;  // the server's side
    uint16_t frontPort = 0;
    sockaddr_in server{};
    // Overwritten by each datagram that arrives at the front, so the relay serves one client at a
    // time.
    sockaddr_in client{};
    // Until the client has sent something its address is blank, and there is nowhere to pass the
    // server's datagrams to.
    bool heard = false;
    // While set, datagrams from the server are copied into kept as well as forwarded; the client
    // still gets the first one on time.
    bool keep = false;
    std::vector<std::vector<unsigned char>> kept;

    // Takes the server's port as a number, so the server must already be started when the relay is
    // made.
    explicit LateCopiesRelay(uint16_t serverPort)
    {
        uint16_t unused = 0;
        front = Bound(frontPort);
        back = Bound(unused);
        server.sin_family = AF_INET;
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.sin_port = htons(serverPort);
    }
    ~LateCopiesRelay()
    {
        close(front);
        close(back);
    }

    // Binds a loopback UDP socket to port 0, then asks getsockname which port the system chose.
    // The socket is made non-blocking because Forward reads until nothing is left, and a blocking
    // read would hang the test there.
    static int Bound(uint16_t& port)
    {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
        fcntl(fd, F_SETFL, O_NONBLOCK);
        port = ntohs(address.sin_port);
        return fd;
    }

    // Moves what is waiting in both directions and returns. The relay has no thread of its own, so
    // datagrams cross only while a test keeps calling this, normally through the relay's WaitFor.
    void Forward()
    {
        unsigned char buffer[2048];
        for (;;)
        {
            // Set anew for each datagram, since recvfrom overwrites it with the length of the
            // address it stored.
            socklen_t size = sizeof(client);
            const ssize_t got = recvfrom(front, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&client), &size);
            // An empty queue gives -1 on the non-blocking socket, which ends this direction for
            // now.
            if (got <= 0)
                break;
            heard = true;
            // Sent from the back socket, so that the server's answers return there and not to the
            // front.
            sendto(back, buffer, size_t(got), 0, reinterpret_cast<const sockaddr*>(&server), sizeof(server));
        }
        for (;;)
        {
            const ssize_t got = recv(back, buffer, sizeof(buffer), 0);
            // A datagram read before the client was heard from is dropped here, not kept for
            // later.
            if (got <= 0 || !heard)
                break;
            if (keep)
                kept.emplace_back(buffer, buffer + got);
            // Sent from the front socket, because the client expects answers from the address it
            // connected to.
            sendto(front, buffer, size_t(got), 0, reinterpret_cast<const sockaddr*>(&client), sizeof(client));
        }
    }

    void DeliverTheCopies()
    {
        // Repeats the kept datagrams in their first order and from the same front port, so the
        // client cannot tell them by their source from new ones. Clearing the list afterwards
        // keeps another call from sending them again.
        for (const auto& datagram : kept)
            sendto(front, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&client),
                   sizeof(client));
        kept.clear();
    }

    /// WaitFor with the relay forwarding meanwhile.
    bool WaitFor(RakPeerInterface& peer, uint8_t identifier, Received* out = nullptr,
                 std::vector<Received>* skipped = nullptr)
    {
        // Forwards and listens in turn for up to three seconds, and skipped gathers packets over
        // all the rounds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end)
        {
            Forward();
            // The leading colons reach the free function, which this member's name hides. The
            // slice is 1 ms rather than 0, since with 0 it would not look at the queue at all.
            if (::WaitFor(peer, identifier, out, 1, skipped))
                return true;
        }
        return false;
    }
};

} // namespace

TEST(KitPeer, PortZeroIsFilledInAndATakenPortFails)
{
    PeerPtr first = StartPeer(2);
    ASSERT_TRUE(first);
    const uint16_t port = PortOf(*first);
    EXPECT_NE(port, 0);
    // This peer never gets to run, so the later Startup calls on it are refused for their own
    // arguments and not because it is already active.
    PeerPtr second(RakPeerInterface::GetInstance());
    SocketDescriptor same(port, nullptr);
    EXPECT_FALSE(second->Startup(2, 1, &same, 1));
    EXPECT_FALSE(second->IsActive());

    // With port 0 the port cannot be the reason for a refusal; what is left are the connection
    // counts, 0 and 4096.
    SocketDescriptor any(0, nullptr);
    EXPECT_FALSE(second->Startup(0, 1, &any, 1));
    EXPECT_FALSE(second->Startup(4096, 1, &any, 1));
}

TEST(KitPeer, HandshakeExchangesGuidsAndAddresses)
{
    Pair pair = Connected();
    ASSERT_TRUE(pair.server && pair.client);
    EXPECT_EQ(pair.serverSeenByClient.port, PortOf(*pair.server));
    EXPECT_EQ(pair.clientSeenByServer.port, PortOf(*pair.client));
    EXPECT_EQ(pair.client->GetGuidFromSystemAddress(pair.serverSeenByClient), pair.server->GetMyGUID());
    EXPECT_EQ(pair.server->GetGuidFromSystemAddress(pair.clientSeenByServer), pair.client->GetMyGUID());
    // Keeps the two comparisons above meaningful: they would also pass if both peers had the same
    // GUID.
    EXPECT_NE(pair.server->GetMyGUID(), pair.client->GetMyGUID());
    // What the client believes to be its own outside address must be the one the server saw it
    // come from.
    EXPECT_EQ(pair.client->GetExternalID(pair.serverSeenByClient), pair.clientSeenByServer);
    EXPECT_EQ(pair.server->NumberOfConnections(), 1);
    EXPECT_EQ(pair.client->NumberOfConnections(), 1);
}

TEST(KitPeer, ReliableOrderedPacketsArriveOnceInOrder)
{
    Pair pair = Connected();
    ASSERT_TRUE(pair.server && pair.client);
    // More than 256, so the number of a packet needs two bytes and a mix-up across the byte
    // boundary would show.
    constexpr int kCount = 300;
    for (int i = 0; i < kCount; ++i)
    {
        // The fill leaves the low byte of i at index 2, and index 1 then takes the high byte. For
        // i = 258 the fill is 2 and the high byte 1, which the receiver joins as (1 << 8) | 2 =
        // 258.
        std::vector<char> bytes(100, static_cast<char>(i));
        bytes[0] = static_cast<char>(kUserPacketEnum);
        bytes[1] = static_cast<char>(i >> 8);
        ASSERT_TRUE(pair.client->Send(bytes.data(), 100, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                      pair.serverSeenByClient, false));
    }
    // Takes the packets one by one and expects the next number each time, so a lost, repeated or
    // overtaken packet shifts the sequence and shows up as a wrong number.
    for (int i = 0; i < kCount; ++i)
    {
        Received received;
        ASSERT_TRUE(WaitFor(*pair.server, kUserPacketEnum, &received)) << i;
        ASSERT_EQ(received.bytes.size(), 100u);
        EXPECT_EQ((received.bytes[1] << 8) | received.bytes[2], i);
        EXPECT_EQ(received.guid, pair.client->GetMyGUID());
    }
}

TEST(KitPeer, RefusesWhatTheKitCannotCarry)
{
    // Made before the peers, so that it is in place for every refusal below.
    LogCapture log;
    Pair pair = Connected();
    ASSERT_TRUE(pair.server && pair.client);
    // The identifier 3 lies in the range 2 to 6 that the log line names, so Send refuses it
    // although everything else in the call is valid.
    const char kitIdentifier[] = {3, 0};
    EXPECT_FALSE(pair.client->Send(kitIdentifier, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, pair.serverSeenByClient, false));
    // From here the identifier is a valid one, and each call has a single other fault: the
    // reliability, the ordering channel, or an address with no connection behind it.
    const char user[] = {char(kUserPacketEnum), 0};
    EXPECT_FALSE(pair.client->Send(user, 2, HIGH_PRIORITY, RELIABLE_SEQUENCED, 0, pair.serverSeenByClient, false));
    EXPECT_FALSE(pair.client->Send(user, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 1, pair.serverSeenByClient, false));
    EXPECT_FALSE(pair.client->Send(user, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, SystemAddress(0x0100007F, 1), false));
    EXPECT_TRUE(log.Contains("identifiers 2 to 6"));
    EXPECT_TRUE(log.Contains("reliabilities 0 to 3"));
}

TEST(KitPeer, ConnectionRefusals)
{
    struct Case
    {
        const char* name;
        const char* serverPassword;
        const char* clientPassword;
        uint8_t expected;
    };
    const std::vector<Case> cases = {
        {"wrong password", "right", "wrong", ID_INVALID_PASSWORD},
        {"missing password", "right", nullptr, ID_INVALID_PASSWORD},
        {"password where none is asked", nullptr, "extra", ID_INVALID_PASSWORD},
        {"right password", "right", "right", ID_CONNECTION_REQUEST_ACCEPTED},
    };
    // Each case gets fresh peers, so no password or connection carries over from the case before.
    for (const Case& c : cases)
    {
        LogCapture log;
        PeerPtr server = StartPeer(2);
        PeerPtr client = StartPeer(1);
        ASSERT_TRUE(server && client);
        if (c.serverPassword)
            server->SetIncomingPassword(c.serverPassword, static_cast<int>(strlen(c.serverPassword)));
        ASSERT_TRUE(client->Connect("127.0.0.1", PortOf(*server), c.clientPassword,
                                    c.clientPassword ? static_cast<int>(strlen(c.clientPassword)) : 0));
        std::vector<Received> skipped;
        Received outcome;
        bool told = false;
        // The identifier that is not expected gets a time-out of 0, so its wait returns without
        // taking a packet and the answer stays queued for the other wait. Once told is true, the
        // remaining wait is not run.
        for (uint8_t id : {uint8_t(ID_INVALID_PASSWORD), uint8_t(ID_CONNECTION_REQUEST_ACCEPTED)})
            told = told || WaitFor(*client, id, &outcome, id == c.expected ? 3000 : 0, &skipped);
        EXPECT_TRUE(told) << c.name;
        // The answer is the identifier alone, one byte. If none came, outcome is still empty and
        // this fails too.
        EXPECT_EQ(outcome.bytes, std::vector<unsigned char>{c.expected}) << c.name;
        // The password is compared, never written to the log.
        for (const LoggedEntry& entry : log.Entries())
        {
            // Without a client password there is nothing to search for, and find must not be given
            // a null pointer.
            if (c.clientPassword)
            {
                EXPECT_EQ(entry.message.find(c.clientPassword), std::string::npos) << entry.message;
            }
        }
    }
}

TEST(KitPeer, AFullServerRefusesWithNoFreeConnections)
{
    PeerPtr server = StartPeer(3);
    ASSERT_TRUE(server);
    // The server has room for three connections but takes one from outside, so the refusal below
    // comes from this limit and not from its capacity.
    server->SetMaximumIncomingConnections(1);
    PeerPtr first = StartPeer(1);
    PeerPtr second = StartPeer(1);
    ASSERT_TRUE(first->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    // The first client must hold the one place before the second asks, or it would be open which
    // of them is refused.
    ASSERT_TRUE(WaitFor(*first, ID_CONNECTION_REQUEST_ACCEPTED));
    ASSERT_TRUE(second->Connect("127.0.0.1", PortOf(*server), nullptr, 0));
    EXPECT_TRUE(WaitFor(*second, ID_NO_FREE_INCOMING_CONNECTIONS));
    EXPECT_EQ(server->NumberOfConnections(), 1);
}

TEST(KitPeer, ABannedAddressIsRefusedUntilItsBanEnds)
{
    PeerPtr server = StartPeer(3);
    ASSERT_TRUE(server);
    // Text that is no address is refused and must leave no ban behind, which the next line checks
    // for loopback.
    EXPECT_FALSE(server->AddToBanList("not an address"));
    EXPECT_FALSE(server->IsBanned("127.0.0.1"));
    // A ban names the address whatever the port; the right password does not help.
    server->SetIncomingPassword("right", 5);
    ASSERT_TRUE(server->AddToBanList("127.0.0.1:9"));
    EXPECT_TRUE(server->IsBanned("127.0.0.1"));
    PeerPtr banned = StartPeer(1);
    // The password is the right one, so the ban is what remains as the reason for the refusal.
    ASSERT_TRUE(banned->Connect("127.0.0.1", PortOf(*server), "right", 5));
    EXPECT_TRUE(WaitFor(*banned, ID_CONNECTION_BANNED));

    server->RemoveFromBanList("127.0.0.1");
    EXPECT_FALSE(server->IsBanned("127.0.0.1"));
    PeerPtr welcome = StartPeer(1);
    ASSERT_TRUE(welcome->Connect("127.0.0.1", PortOf(*server), "right", 5));
    EXPECT_TRUE(WaitFor(*welcome, ID_CONNECTION_REQUEST_ACCEPTED));

    // A timed ban ends by itself; a cleared list bans no one.
    ASSERT_TRUE(server->AddToBanList("127.0.0.1", 1));
    // Waits well past the ban's length of 1, so that it has run out when the address is asked
    // about.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(server->IsBanned("127.0.0.1"));
    ASSERT_TRUE(server->AddToBanList("10.1.2.3"));
    server->ClearBanList();
    EXPECT_FALSE(server->IsBanned("10.1.2.3"));
}

TEST(KitPeer, AClosedPortFailsAfterTheAttempts)
{
    // A port bound by a peer that never answers: start one, note its port,
    // shut it down.
    uint16_t port = 0;
    {
        // The peer is destroyed at the end of this block, which frees the port while its number is
        // kept.
        PeerPtr gone = StartPeer(1);
        ASSERT_TRUE(gone);
        port = PortOf(*gone);
    }
    PeerPtr client = StartPeer(1);
    const auto start = std::chrono::steady_clock::now();
    // The last two arguments, 4 and 100, make 400 ms. The test asks for at least 390 to allow for
    // rounding, and for less than 2000 so that the failure does not drag on.
    ASSERT_TRUE(client->Connect("127.0.0.1", port, nullptr, 0, 4, 100));
    Received failed;
    ASSERT_TRUE(WaitFor(*client, ID_CONNECTION_ATTEMPT_FAILED, &failed, 5000));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(waited.count(), 390);
    EXPECT_LT(waited.count(), 2000);
    EXPECT_EQ(failed.from.port, port);
    // Names under .invalid are reserved never to resolve, so Connect itself returns false and no
    // packet has to be waited for.
    EXPECT_FALSE(client->Connect("no-such-host.invalid", port, nullptr, 0));
}

TEST(KitPeer, ClosingWithNoticeTellsTheRemote)
{
    Pair pair = Connected();
    ASSERT_TRUE(pair.server && pair.client);
    pair.server->CloseConnection(pair.clientSeenByServer, true);
    EXPECT_TRUE(WaitFor(*pair.client, ID_DISCONNECTION_NOTIFICATION));
    // Our own close is not told back to us.
    std::vector<Received> skipped;
    // This passes by running out, so the short wait of 300 ms is spent in full on every good run.
    EXPECT_FALSE(WaitFor(*pair.server, ID_DISCONNECTION_NOTIFICATION, nullptr, 300, &skipped));
    EXPECT_FALSE(WaitFor(*pair.server, ID_CONNECTION_LOST, nullptr, 0, &skipped));
    EXPECT_EQ(pair.server->NumberOfConnections(), 0);
}

TEST(KitPeer, ShutdownSendsNoticesAndAVanishedPeerIsLost)
{
    // Set while both pairs start and connect, and removed before the first ASSERT, which could
    // otherwise return and leave the short time-out to later tests in this process.
    setenv("VELTO_TRANSPORT_TIMEOUT_MS", "500", 1);
    Pair pair = Connected();
    Pair other = Connected();
    unsetenv("VELTO_TRANSPORT_TIMEOUT_MS");
    ASSERT_TRUE(pair.server && pair.client && other.server && other.client);

    pair.server->Shutdown(300);
    EXPECT_TRUE(WaitFor(*pair.client, ID_DISCONNECTION_NOTIFICATION));
    EXPECT_FALSE(pair.server->IsActive());

    // Without notice the remote learns of it only by its time-out.
    other.client->CloseConnection(other.serverSeenByClient, false);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitFor(*other.server, ID_CONNECTION_LOST, nullptr, 5000));
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Lower than the 500 ms set above, because the server's silence may have begun a little before
    // the clock was read here.
    EXPECT_GE(waited.count(), 400);
}

TEST(KitPeer, UnconnectedPingGetsAPong)
{
    PeerPtr server = StartPeer(2);
    PeerPtr client = StartPeer(1);
    ASSERT_TRUE(server && client);
    const Time before = GetTime();
    ASSERT_TRUE(client->Ping("127.0.0.1", PortOf(*server), false));
    Received pong;
    ASSERT_TRUE(WaitFor(*client, ID_PONG, &pong));
    EXPECT_EQ(pong.from.port, PortOf(*server));
    // One byte of identifier and eight bytes of time.
    ASSERT_EQ(pong.bytes.size(), 9u);
    // Joins the time from its highest byte down: bytes ending in 0x10, 0x00 give 4096. The result
    // must lie between the clock readings taken before the ping and after the pong.
    uint64_t sent = 0;
    for (int i = 1; i <= 8; ++i)
        sent = (sent << 8) | pong.bytes[i];
    EXPECT_GE(sent, before);
    EXPECT_LE(sent, GetTime());

    // Asked to answer only while accepting, a full server stays silent.
    server->SetMaximumIncomingConnections(0);
    ASSERT_TRUE(client->Ping("127.0.0.1", PortOf(*server), true));
    EXPECT_FALSE(WaitFor(*client, ID_PONG, nullptr, 300));
}

TEST(KitPeer, TimeStampsArriveInTheLocalClock)
{
    Pair pair = Connected();
    ASSERT_TRUE(pair.server && pair.client);
    // Both peers share this process's clock, so the offset is near zero and
    // the rewritten stamp stays within a few milliseconds of the sent one.
    const Time stamp = GetTime();
    // The stamp leads the message and the user's identifier follows it, 1 + 8 + 1 = 10 bytes,
    // which is the size checked on arrival.
    BitStream stream;
    stream.Write(static_cast<uint8_t>(ID_TIMESTAMP));
    stream.Write(static_cast<uint64_t>(stamp));
    stream.Write(static_cast<uint8_t>(kUserPacketEnum));
    ASSERT_TRUE(pair.client->Send(&stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, pair.serverSeenByClient, false));
    Received received;
    ASSERT_TRUE(WaitFor(*pair.server, ID_TIMESTAMP, &received));
    ASSERT_EQ(received.bytes.size(), 10u);
    BitStream back(received.bytes.data() + 1, 8);
    uint64_t local = 0;
    back.Read(local);
    // Subtracts the smaller from the larger, since the values are unsigned and a stamp slightly
    // earlier than the sent one would wrap to a huge difference.
    EXPECT_LE(local > stamp ? local - stamp : stamp - local, 20u);
    EXPECT_EQ(received.bytes[9], kUserPacketEnum);
}

TEST(KitPeer, InternalIdSkipsLoopbackAndTheUnspecifiedAddress)
{
    PeerPtr peer = StartPeer(1);
    ASSERT_TRUE(peer);
    SystemAddress expected;
    ASSERT_TRUE(expected.FromString("10.1.2.3"));
    // Loopback and the zero address come first in the list, so the test fails if the peer simply
    // takes the first entry.
    SetInterfaceAddressesForTesting({0x0100007Fu, 0u, expected.binaryAddress});
    EXPECT_EQ(peer->GetInternalID().binaryAddress, expected.binaryAddress);
    EXPECT_EQ(peer->GetInternalID().port, PortOf(*peer));
    // With nothing but loopback to choose from, loopback is still the answer.
    SetInterfaceAddressesForTesting({0x0100007Fu});
    EXPECT_EQ(peer->GetInternalID().ToString(false), "127.0.0.1");
    // The list is set through a free function and not on the peer, so it is emptied here for the
    // tests that follow.
    SetInterfaceAddressesForTesting({});
}

namespace
{

// Each call adds one entry to all three lists, so equal indexes belong together; sender holds that
// of the latest call. The server keeps a pointer to this, so a test declares it before the pair
// and it is destroyed after it.
struct CallLog
{
    std::vector<std::string> names;
    std::vector<uint32_t> values;
    std::vector<Time> times;
    SystemAddress sender;
};

void RecordCall(RPCParameters* parameters)
{
    // The context is the pointer RecordingPair gave to SetRPCContext, so it must be a CallLog
    // there.
    auto* log = static_cast<CallLog*>(parameters->context);
    log->names.push_back(parameters->functionName);
    // Rounds the bits up to whole bytes: the 33 bits of the first test below give (33 + 7) / 8 =
    // 5.
    BitStream arguments(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    uint32_t value = 0;
    arguments.Read(value);
    log->values.push_back(value);
    log->times.push_back(parameters->remoteTimestamp);
    log->sender = parameters->sender;
}

// A connected pair whose server records the calls named "Record" in log.
Pair RecordingPair(CallLog& log)
{
    Pair pair = Connected();
    if (pair.server)
    {
        pair.server->RegisterAsRemoteProcedureCall("Record", &RecordCall);
        pair.server->SetRPCContext(&log);
    }
    return pair;
}

} // namespace

TEST(KitPeer, RemoteCallsByNameRunWithTheirArgumentsAndTime)
{
    CallLog log;
    Pair pair = RecordingPair(log);
    ASSERT_TRUE(pair.server && pair.client);

    BitStream arguments;
    arguments.Write(uint32_t(0xCAFE));
    arguments.Write1(); // the bit count is sent, not rounded to bytes
    const Time stamp = GetTime();
    // Both calls go reliably ordered on channel 0, so "Record" arrives before "Missing" and the
    // two waits below can rely on that.
    ASSERT_TRUE(pair.client->RPC("Record", &arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0, pair.serverSeenByClient,
                                 false, &stamp));
    ASSERT_TRUE(pair.client->RPC("Missing", &arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0, pair.serverSeenByClient,
                                 false, nullptr));
    Received call;
    ASSERT_TRUE(WaitFor(*pair.server, ID_RPC, &call));
    // An empty string means that the call ran; otherwise the result is the text of the error.
    EXPECT_EQ(pair.server->HandleRPCPacket(call.bytes.data(), static_cast<uint32_t>(call.bytes.size()), call.from), "");
    ASSERT_EQ(log.values, std::vector<uint32_t>{0xCAFE});
    EXPECT_EQ(log.sender, pair.clientSeenByServer);
    EXPECT_LE(log.times[0] > stamp ? log.times[0] - stamp : stamp - log.times[0], 20u);

    ASSERT_TRUE(WaitFor(*pair.server, ID_RPC, &call));
    EXPECT_NE(pair.server->HandleRPCPacket(call.bytes.data(), static_cast<uint32_t>(call.bytes.size()), call.from)
                  .find("Unknown remote procedure call 'Missing'"),
              std::string::npos);

    // With the switch off, Receive runs the calls itself and the registry
    // outlives a shutdown.
    pair.server->SetRPCPacketsToReceive(false);
    ASSERT_TRUE(pair.client->RPC("Record", &arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0, pair.serverSeenByClient,
                                 false, nullptr));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Watches the log and not the packets, because a call that Receive runs itself is not handed
    // out as an ID_RPC packet.
    while (log.values.size() < 2 && std::chrono::steady_clock::now() < end)
    {
        if (Packet* packet = pair.server->Receive())
            pair.server->DeallocatePacket(packet);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(log.values.size(), 2u);
    // A call sent without a time stamp is recorded with the time 0.
    EXPECT_EQ(log.times.back(), 0u);
}

TEST(KitPeer, ARelayedCallCarriesItsTargetAndARelayMovesItsTime)
{
    // The receiving end plays the proxy: it gets the wrapper as sent, with
    // the time in the caller's clock, since receipt moves only a leading one.
    CallLog log;
    Pair pair = RecordingPair(log);
    ASSERT_TRUE(pair.server && pair.client);
    BitStream arguments;
    arguments.Write(uint32_t(0xBEEF));
    const Time stamp = 5000;
    const SystemAddress target(htonl(0x0A000001), 25000);
    ASSERT_TRUE(pair.client->RelayedRPC("Record", &arguments, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                        pair.serverSeenByClient, 133, target, &stamp));
    Received relayed;
    ASSERT_TRUE(WaitFor(*pair.server, 133, &relayed));
    ASSERT_GT(relayed.bytes.size(), 7u);
    const std::vector<unsigned char> header(relayed.bytes.begin() + 1, relayed.bytes.begin() + 7);
    EXPECT_EQ(header, (std::vector<unsigned char>{0xF5, 0xFF, 0xFF, 0xFE, 0x61, 0xA8}));

    // What follows the seven leading bytes is a complete call message, which can be shifted and
    // run by itself. The time 5000 moved by 250 reaches the function as 5250.
    std::vector<unsigned char> call(relayed.bytes.begin() + 7, relayed.bytes.end());
    ShiftMessageTime(call.data(), call.size(), 250);
    // The target is passed as the sender, and the called function must see exactly that address.
    EXPECT_EQ(pair.server->HandleRPCPacket(call.data(), static_cast<uint32_t>(call.size()), target), "");
    EXPECT_EQ(log.values, std::vector<uint32_t>{0xBEEF});
    EXPECT_EQ(log.times, std::vector<Time>{stamp + 250});
    EXPECT_EQ(log.sender, target);

    // A leading time stamp moves; a packet too short to hold one does not.
    std::vector<unsigned char> state = {ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0x10, 0x00, 127};
    ShiftMessageTime(state.data(), state.size(), -0x100);
    // The stamp 0x1000 less 0x100 is 0x0F00, and the byte after it stays as it was.
    EXPECT_EQ(state, (std::vector<unsigned char>{ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0x0F, 0x00, 127}));
    // Eight bytes hold the identifier and seven bytes of time, one too few, so the message must
    // come back unchanged.
    std::vector<unsigned char> cut = {ID_TIMESTAMP, 0, 0, 0, 0, 0, 0, 0x10};
    const std::vector<unsigned char> before = cut;
    ShiftMessageTime(cut.data(), cut.size(), 5);
    EXPECT_EQ(cut, before);
}

// The server closes a client's connection and the client connects again at
// once; the server's close then comes a second time, late, while the new
// attempt is under way (ENet checks no session on a connecting peer): the
// late close is dropped, and the attempt connects instead of failing.
TEST(KitPeer, AClientConnectingAgainAtOnceAfterTheServerClosedItConnectsThoughTheCloseComesTwice)
{
    PeerPtr server = StartPeer(2), client = StartPeer(1);
    ASSERT_TRUE(server && client);
    LateCopiesRelay relay(PortOf(*server));
    ASSERT_TRUE(client->Connect("127.0.0.1", relay.frontPort, nullptr, 0));
    ASSERT_TRUE(relay.WaitFor(*client, ID_CONNECTION_REQUEST_ACCEPTED));
    Received incoming;
    ASSERT_TRUE(relay.WaitFor(*server, ID_NEW_INCOMING_CONNECTION, &incoming));

    // Switched on just before the close and off before the client connects again, so the copies
    // hold the end of the first connection and nothing of the second.
    relay.keep = true;
    server->CloseConnection(incoming.from, true);
    ASSERT_TRUE(relay.WaitFor(*client, ID_DISCONNECTION_NOTIFICATION));
    relay.keep = false;
    // Without a copy there would be no late close, and the rest would pass without testing
    // anything.
    ASSERT_FALSE(relay.kept.empty());
    // The attempt must be under way before the copies are delivered, as the late close is meant to
    // meet a connecting peer.
    ASSERT_TRUE(client->Connect("127.0.0.1", relay.frontPort, nullptr, 0));
    relay.DeliverTheCopies();
    std::vector<Received> skipped;
    EXPECT_TRUE(relay.WaitFor(*client, ID_CONNECTION_REQUEST_ACCEPTED, nullptr, &skipped));
    for (const Received& other : skipped)
        EXPECT_NE(other.bytes.at(0), ID_CONNECTION_ATTEMPT_FAILED) << "the late close ended the new attempt";
    // The server must report the new connection too, so the attempt is not merely accepted on the
    // client's side.
    EXPECT_TRUE(relay.WaitFor(*server, ID_NEW_INCOMING_CONNECTION));
}
