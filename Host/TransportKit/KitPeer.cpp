// The peer: an ENet host served by one thread under the peer's lock, the
// kit's handshake over ENet's connection, and the mapping of ENet's events
// onto the kit's identifiers.

#include "KitPeer.h"
#include "KitHalfOpenLinks.h"
#include "KitStaleDatagrams.h"

#include "KitCapture.h"
#include "KitWire.h"

#include "Runtime/core/utilities/LogReport.h"

#include <enet/enet.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace TransportKit
{
namespace
{

// A connection's seal is made with this many sealers and openers, so both ends have to agree on
// the number.
constexpr size_t kChannelCount = 4;
// Channels by reliability: ordered reliable data, sequenced unreliable data
// (ENet holds a channel's unreliable packets behind its reliable ones),
// plain reliable data and unsequenced data.
constexpr uint8_t kOrderedChannel = 0;
constexpr uint8_t kSequencedChannel = 1;
constexpr uint8_t kReliableChannel = 2;
constexpr uint8_t kUnsequencedChannel = 3;
// In milliseconds: how often a connected link measures the remote's clock again while occasional
// pings are on.
constexpr Time kClockExchangeInterval = 5000;
// In milliseconds: how long a remote has, once its link is noticed, to finish ENet's handshake and
// send its request.
constexpr Time kHandshakeWait = 6000;
constexpr std::chrono::microseconds kBurstGather{250};

// ENet passes its hook the host alone, so the peer being serviced is left here for it. It is per
// thread because the service thread and a caller of Receive both service hosts, perhaps those of
// different peers.
thread_local KitPeer* t_ServicingPeer = nullptr;

int ENET_CALLBACK InterceptHook(ENetHost* host, ENetEvent*)
{
    // 0 leaves the datagram to ENet, 1 keeps it from ENet.
    return t_ServicingPeer ? t_ServicingPeer->InterceptDatagram(host) : 0;
}

KitAllocator g_Allocator;

void InitializeENetOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ENetCallbacks callbacks{};
        callbacks.malloc = g_Allocator.allocate;
        callbacks.free = g_Allocator.release;
        // Both functions or neither: with only one given, ENet keeps its own for both.
        const bool given = callbacks.malloc != nullptr && callbacks.free != nullptr;
        if ((given ? enet_initialize_with_callbacks(ENET_VERSION, &callbacks) : enet_initialize()) != 0)
            ErrorString("The transport kit could not initialise ENet");
    });
}

} // namespace

// Read once, when the process makes its first peer, so it has to be set before then; a later
// change does nothing.
void SetKitAllocator(const KitAllocator& allocator)
{
    g_Allocator = allocator;
}

uint32_t MillisecondsFromEnvironment(const char* name, long low, long high, uint32_t fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr)
        return fallback;
    const long value = std::strtol(text, nullptr, 10);
    // A value out of range gives the fallback and is not clamped: with a low of 100, 50 gives the
    // fallback. Text after the digits is ignored, so 250ms counts as 250.
    return value >= low && value <= high ? static_cast<uint32_t>(value) : fallback;
}

namespace
{

uint64_t RandomGuid()
{
    uint64_t value = 0;
    // Drawn again if it hits the value that stands for no GUID, which would make this peer look
    // unknown.
    do
    {
        if (getrandom(&value, sizeof(value), 0) != sizeof(value))
            value = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    } while (value == UNASSIGNED_KIT_GUID.g);
    return value;
}

SystemAddress ToSystemAddress(const ENetAddress& address, uint16_t index)
{
    SystemAddress result(address.host, address.port);
    // The index is the peer's place in ENet's table, so a later link may get the same one.
    result.systemIndex = index;
    return result;
}

bool EqualPasswords(const std::string& a, const std::string& b)
{
    // Every byte is compared whatever the first difference, so the time
    // taken tells nothing about the password.
    unsigned difference = static_cast<unsigned>(a.size() ^ b.size());
    // Bytes past the end of b count as 0; the sizes noted above already make such a pair unequal.
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    return difference == 0;
}

// A packet together with the memory its data pointer leads into. Each packet in m_Incoming is one
// of these, and it has to be deleted as this type so that the vector goes with it.
struct OwnedPacket : Packet
{
    std::vector<unsigned char> bytes;
};

} // namespace

SocketDescriptor::SocketDescriptor(uint16_t p, const char* host) : port(p)
{
    if (host != nullptr)
        std::strncpy(hostAddress, host, sizeof(hostAddress) - 1);
}

// The caller owns the peer and ends it with DestroyInstance.
RakPeerInterface* RakPeerInterface::GetInstance()
{
    return new KitPeer();
}

void RakPeerInterface::DestroyInstance(RakPeerInterface* peer)
{
    delete peer;
}

KitPeer::KitPeer() : m_WakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    InitializeENetOnce();
    // Not fatal: the service thread then waits on the socket alone and finds queued sends when its
    // sleep ends.
    if (m_WakeFd < 0)
        ErrorString("The transport kit could not make its service thread's wake: sends wait for its sleep");
}

KitPeer::~KitPeer()
{
    // With no time allowed, one service round sends the disconnection notices and no answer is
    // waited for.
    Shutdown(0, 0, LOW_PRIORITY);
    // Closed after Shutdown has joined the thread that polls it.
    if (m_WakeFd >= 0)
        close(m_WakeFd);
}

// Builds the host first, then fills in the connections and settings under the lock, and starts the
// thread last. A failure on the way leaves m_Host null, so the peer still counts as not started
// and can be started again.
bool KitPeer::Startup(unsigned maxConnections, int threadSleepTimer, const SocketDescriptor* socketDescriptors,
                      unsigned socketDescriptorCount, int)
{
    if (IsActive())
    {
        ErrorString("The transport peer is already started");
        return false;
    }
    if (maxConnections == 0 || maxConnections > kMaximumPeers || socketDescriptors == nullptr ||
        socketDescriptorCount == 0)
    {
        ErrorString("The transport peer needs 1 to 4095 connections and one socket descriptor");
        return false;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = socketDescriptors[0].port;
    if (socketDescriptors[0].hostAddress[0] != '\0' &&
        enet_address_set_host_ip(&address, socketDescriptors[0].hostAddress) != 0)
    {
        ErrorString(std::string("The transport peer cannot bind to ") + socketDescriptors[0].hostAddress);
        return false;
    }
    // The spare peers take handshakes under way, so that these use up no connections: 64
    // connections give 96 peers. Near kMaximumPeers the cap leaves fewer spares.
    const unsigned peers = std::min(maxConnections + kSpareHandshakePeers, kMaximumPeers);
    ENetHost* host = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (host == nullptr)
        return false;
    // Port 0 binds a free port; ENet keeps the one asked for.
    ENetAddress bound{};
    if (enet_socket_get_address(host->socket, &bound) == 0)
        host->address.port = bound.port;
    // Lets InterceptDatagram see each datagram before ENet does.
    host->intercept = InterceptHook;

    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Secure && !PrepareKeys())
    {
        // Not yet stored in m_Host, so nothing else would free it.
        enet_host_destroy(host);
        return false;
    }
    m_Host = host;
    // One entry for each ENet peer, at the same index. ConnectionOf and the loops over both rely
    // on this, so the vector must keep its size while the host lives.
    m_Connections.assign(peers, Connection());
    m_MaxConnections = maxConnections;
    // At least 1: with 0 the thread would spin, and a negative time would make poll wait without
    // end.
    m_SleepMs = threadSleepTimer > 0 ? threadSleepTimer : 1;
    m_TimeoutMs = MillisecondsFromEnvironment("VELTO_TRANSPORT_TIMEOUT_MS", 100, 600000, 10000);
    // Each start gets a new GUID, so remotes see a restarted peer as a different one.
    m_Guid = KitGUID(RandomGuid());
    m_Running = true;
    // Started with the lock held, so its first round waits until everything here is set.
    m_Thread = std::thread([this] { ServiceLoop(); });
    return true;
}

void KitPeer::Shutdown(unsigned blockDuration, unsigned char, PacketPriority)
{
    if (!IsActive())
        return;
    // Before the lock is taken: the thread needs the lock to finish its round, so joining it with
    // the lock held would never end. From here on this call serves the host itself.
    StopThread();
    std::unique_lock<std::mutex> lock(m_Lock);
    for (PluginInterface* plugin : m_Plugins)
        plugin->OnReset();
    bool waiting = false;
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        Connection& connection = m_Connections[i];
        ENetPeer* peer = &m_Host->peers[i];
        // Connected links get a notice and are waited for. Links still in their handshake are
        // reset without a word, and links already closing are no reason to wait by themselves.
        if (connection.state == State::Connected)
        {
            // ENet sends what is already queued for the peer before it disconnects.
            enet_peer_disconnect_later(peer, ID_DISCONNECTION_NOTIFICATION);
            connection.state = State::Closing;
            waiting = true;
        }
        else if (connection.state != State::Free && connection.state != State::Closing)
        {
            enet_peer_reset(peer);
            connection = Connection();
        }
    }
    // Serve the host until the notices are acknowledged or the time is up.
    const Time end = GetTime() + blockDuration;
    while (waiting)
    {
        // A round turns an acknowledged or timed-out close into a free entry, so the entries are
        // counted again after it. With a duration of 0 this runs once.
        ServiceLocked();
        waiting = false;
        for (const Connection& connection : m_Connections)
            waiting = waiting || connection.state == State::Closing;
        if (!waiting || GetTime() >= end)
            break;
        // Released for the sleep, so that other calls on the peer are not held up for the whole
        // wait.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.lock();
    }
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    // The entries describe peers of the host just destroyed, so they go with it.
    m_Connections.clear();
    // Packets nobody received are discarded; those already handed out stay with their receiver.
    FreeQueued();
}

bool KitPeer::IsActive() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // A host exists exactly while the peer is started.
    return m_Host != nullptr;
}

void KitPeer::StopThread()
{
    m_Running = false;
    // Cleared so that WakeService really writes, even if an earlier wake was asked for; the thread
    // then leaves poll at once and sees m_Running.
    m_WakeAsked = false;
    WakeService();
    if (m_Thread.joinable())
        m_Thread.join();
}

void KitPeer::FreeQueued()
{
    for (Packet* packet : m_Incoming)
        delete static_cast<OwnedPacket*>(packet);
    m_Incoming.clear();
}

void KitPeer::WakeService()
{
    // The exchange lets one caller write until the thread clears the flag; the others are covered
    // by that write, so a burst of sends costs one system call.
    if (m_WakeFd < 0 || m_WakeAsked.exchange(true))
        return;
    const uint64_t one = 1;
    // A full counter already wakes the thread: nothing to report.
    [[maybe_unused]] const ssize_t written = write(m_WakeFd, &one, sizeof(one));
}

void KitPeer::ServiceLoop()
{
    // The thread waits for a datagram, a send or its sleep, whichever comes
    // first: waiting on the socket alone, each hop of a round trip waited
    // out one sleep (2.4 ms a round trip against ENet's 22 us).
    while (m_Running)
    {
        // Copied out so that poll can run without the lock, which leaves senders and receivers
        // free to take it. Shutdown destroys the host only after this thread has ended, so m_Host
        // is valid throughout the loop.
        ENetSocket socket;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // Cleared before the flush: a send from here on wakes the wait.
            m_WakeAsked = false;
            ServiceLocked();
            socket = m_Host->socket;
        }
        pollfd waits[2] = {{socket, POLLIN, 0}, {m_WakeFd, POLLIN, 0}};
        poll(waits, m_WakeFd >= 0 ? 2 : 1, m_SleepMs);
        uint64_t count = 0;
        // Reading sets the counter back to 0; otherwise the next poll would return at once.
        if (m_WakeFd >= 0 && (waits[1].revents & POLLIN) && read(m_WakeFd, &count, sizeof(count)) < 0)
            count = 0;
        // Woken by a send that came after another (the first flushed): the
        // rest of its burst is gathered before the flush. Serving at once
        // flushed a few packets at a time against the sender for the lock,
        // and a tick of 1,000 states to 4 clients took 2.5 times as long.
        if (count != 0 && !(waits[0].revents & POLLIN))
            std::this_thread::sleep_for(kBurstGather);
    }
}

// The caller holds m_Lock. This is the part Receive needs too: it handles ENet's events but runs
// no timers and no plug-in updates.
void KitPeer::ServeSocketLocked()
{
    // The hook runs inside enet_host_service, so it has to find the peer for as long as that call
    // lasts.
    t_ServicingPeer = this;
    ENetEvent event;
    // ENet's service sends what is queued (acknowledgements too) as it goes.
    while (enet_host_service(m_Host, &event, 0) > 0)
        HandleEvent(event);
    // What was queued has just gone out, so the next Send may flush at once again.
    m_SentSinceService = false;
    t_ServicingPeer = nullptr;
}

// One full round, with m_Lock held. Events come first, so that a link whose answer has just
// arrived is not timed out; then half-open links are noted, timers run and plug-ins are updated,
// and the flush sends what those steps queued.
void KitPeer::ServiceLocked()
{
    ServeSocketLocked();
    t_ServicingPeer = this;
    const Time now = GetTime();
    NoteHalfOpenLinks(now);
    RunTimers(now);
    for (PluginInterface* plugin : m_Plugins)
        plugin->OnUpdate(*this, now);
    enet_host_flush(m_Host);
    m_SentSinceService = false;
    t_ServicingPeer = nullptr;
}

KitPeer::Connection& KitPeer::ConnectionOf(ENetPeer* peer)
{
    // The peer's distance from the start of ENet's array is its entry here: peers + 5 is entry 5.
    // The peer has to belong to m_Host.
    return m_Connections[static_cast<size_t>(peer - m_Host->peers)];
}

void KitPeer::HandleEvent(const ENetEvent& event)
{
    switch (event.type)
    {
        case ENET_EVENT_TYPE_CONNECT:
        {
            Connection& connection = ConnectionOf(event.peer);
            // Minimum and maximum are the same, so a silent remote is given up after m_TimeoutMs
            // whatever its round-trip time.
            enet_peer_timeout(event.peer, ENET_PEER_TIMEOUT_LIMIT, m_TimeoutMs, m_TimeoutMs);
            // Hold the unreliable throttle at full scale: state updates are
            // dropped by the game's own rate, not by ENet's guess.
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
            // Connect alone sets this state, so the link is one this side opened and this side
            // sends the request. In any other state a remote has reached us and owes us its
            // request.
            if (connection.state == State::Connecting)
            {
                Wire::ConnectRequest request;
                request.guid = m_Guid.g;
                request.password = connection.password;
                request.clock = GetTime();
                // The key is always offered; the server decides whether the connection is sealed.
                request.hasKey = true;
                request.publicKey = connection.ownKeys.publicKey;
                // Kept to work out the clock offset when the acceptance comes.
                connection.requestSentAt = request.clock;
                SendKit(event.peer, Wire::Encode(request));
            }
            else
            {
                // The handshake's time runs from the link's first datagram.
                const bool noted =
                    connection.state == State::HalfOpen && connection.connectID == ConnectIdOf(*event.peer);
                // A noted entry with another connect ID belongs to an earlier link on this peer,
                // so the new one gets a full wait of its own.
                const Time deadline = noted ? connection.deadline : GetTime() + kHandshakeWait;
                connection = Connection();
                connection.state = State::AwaitingRequest;
                connection.incoming = true;
                connection.address = ToSystemAddress(event.peer->address, event.peer->incomingPeerID);
                connection.deadline = deadline;
            }
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            HandleReceive(event.peer, event.channelID, event.packet);
            // A received packet belongs to the receiver. HandleReceive has copied what it keeps.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            HandleDisconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

// Opens the packet if the connection has a seal and passes the plain bytes on; without a seal they
// go on as they came.
void KitPeer::HandleReceive(ENetPeer* peer, uint8_t channel, ENetPacket* packet)
{
    Connection& connection = ConnectionOf(peer);
    // What comes after our own close is not looked at.
    if (connection.state == State::Closing)
        return;
    if (connection.seal == nullptr)
        return HandleOpened(peer, connection, channel, packet->data, packet->dataLength);
    // This also keeps the subtraction below from wrapping round.
    if (packet->dataLength < Seal::kOverhead)
        return CloseTampered(peer, connection);
    // One scratch buffer for every opened packet: the bytes are copied out
    // when queued.
    m_Opened.resize(packet->dataLength - Seal::kOverhead);
    if (!connection.seal->OpenInto(channel, packet->data, packet->dataLength, m_Opened.data()))
        return CloseTampered(peer, connection);
    HandleOpened(peer, connection, channel, m_Opened.data(), m_Opened.size());
}

// The order of the tests matters. Kit messages come first, as they have to get through before a
// connection is accepted; other data needs a connected link. Plug-ins are then asked in the order
// they were attached, and what none of them takes is queued for the application.
void KitPeer::HandleOpened(ENetPeer* peer, Connection& connection, uint8_t channel, const unsigned char* data,
                           size_t length)
{
    if (length == 0)
        return;
    // Kit messages are looked for on the ordered channel only, the one SendKit uses.
    if (channel == kOrderedChannel && Wire::IsKitMessage(data[0]))
    {
        HandleKitMessage(peer, connection, data, length);
        return;
    }
    if (connection.state != State::Connected)
    {
        ErrorString("The transport kit dropped a packet from " + connection.address.ToString() +
                    " that came before its connection was accepted");
        return;
    }
    for (PluginInterface* plugin : m_Plugins)
    {
        if (plugin->OnMessage(*this, connection.address, connection.guid, data, length, GetTime()))
            return;
    }
    Queue(data, length, connection.address, connection.guid, static_cast<int>(channel));
    // Queue has just put it at the back, and the lock keeps Receive from taking it before its time
    // stamp is changed.
    OwnedPacket* queued = static_cast<OwnedPacket*>(m_Incoming.back());
    // Time stamps arrive in the local clock, rewritten while the connection
    // is known: a call handled after its sender left keeps a local time.
    ShiftMessageTime(queued->bytes.data(), length, -connection.clockOffset);
}

// Runs the kit's handshake above ENet's. The client sends a request once ENet has connected, and
// the server answers with an acceptance or a refusal; each is heard only in the state that awaits
// it. Clock messages count only between connected links.
void KitPeer::HandleKitMessage(ENetPeer* peer, Connection& connection, const unsigned char* data, size_t length)
{
    std::string error;
    const Time now = GetTime();
    switch (data[0])
    {
        case Wire::kConnectRequest:
        {
            Wire::ConnectRequest request;
            // When the state alone is wrong nothing is decoded and error stays empty, which is how
            // the message below knows the request came twice.
            if (connection.state != State::AwaitingRequest || !Wire::Decode(data, length, request, error))
            {
                ErrorString("The transport kit refused a connection request from " + connection.address.ToString() +
                            ": " + (error.empty() ? "it came twice" : error));
                Refuse(peer, connection, ID_CONNECTION_ATTEMPT_FAILED);
                return;
            }
            // The ban is tested first, then the key, the password, a repeated GUID and the room
            // left. The first test that fails gives the reason the remote is told.
            if (IsBannedLocked(connection.address.binaryAddress, now))
                return Refuse(peer, connection, ID_CONNECTION_BANNED);
            // Stays null on a peer that is not secure, which leaves the connection plain.
            std::shared_ptr<Seal::ConnectionSeal> seal;
            if (m_Secure)
            {
                seal = request.hasKey ? Seal::ConnectionSeal::Agree(m_Keys, request.publicKey, true, kChannelCount)
                                      : nullptr;
                if (seal == nullptr)
                {
                    ErrorString("The transport kit refused a connection request from " +
                                connection.address.ToString() +
                                (request.hasKey ? ": its public key is unusable"
                                                : ": it has no public key, and this peer seals its connections"));
                    return Refuse(peer, connection, ID_CONNECTION_ATTEMPT_FAILED);
                }
            }
            if (!EqualPasswords(request.password, m_IncomingPassword))
                return Refuse(peer, connection, ID_INVALID_PASSWORD);
            // Lookups by GUID return the first match, so two connected links must not share one.
            for (const Connection& other : m_Connections)
            {
                if (other.state == State::Connected && other.guid.g == request.guid)
                    return Refuse(peer, connection, ID_ALREADY_CONNECTED);
            }
            // Incoming links have their own limit, and links in both directions share
            // m_MaxConnections. This link still awaits its request and is in neither count, so
            // with a limit of 4 the fifth link is refused.
            if (IncomingConnected() >= m_MaximumIncoming || LiveConnections() >= m_MaxConnections)
                return Refuse(peer, connection, ID_NO_FREE_INCOMING_CONNECTIONS);
            connection.state = State::Connected;
            connection.guid = KitGUID(request.guid);
            connection.guid.systemIndex = connection.address.systemIndex;
            // The remote clock minus ours: 7000 seen at 5000 gives 2000. Both are made signed
            // first, as the remote clock may be behind. The request's travel time is still in this
            // value; the later clock exchange corrects for it.
            connection.clockOffset = static_cast<int64_t>(request.clock) - static_cast<int64_t>(now);
            connection.nextClockExchange = now + kClockExchangeInterval;
            Wire::ConnectAccept accept;
            accept.guid = m_Guid.g;
            // Tells the remote how its address looks from outside, which its GetExternalID then
            // returns.
            accept.seenAddress = peer->address.host;
            accept.seenPort = peer->address.port;
            accept.clock = now;
            accept.hasKey = seal != nullptr;
            accept.publicKey = m_Keys.publicKey;
            // The acceptance goes out plain; everything after it sealed.
            SendKit(peer, Wire::Encode(accept));
            // Set after the send, because SendOn seals as soon as the connection has a seal, and
            // the client cannot derive its keys before it has read this acceptance.
            connection.seal = std::move(seal);
            Queue(ID_NEW_INCOMING_CONNECTION, connection);
            return;
        }
        case Wire::kConnectAccept:
        {
            Wire::ConnectAccept accept;
            if (connection.state != State::Connecting || !Wire::Decode(data, length, accept, error))
            {
                ErrorString("The transport kit dropped a connection acceptance from " +
                            connection.address.ToString() + ": " + (error.empty() ? "none was awaited" : error));
                return;
            }
            if (accept.hasKey)
            {
                // The false marks this as the client's side, so its sending key is the one the
                // server opens with.
                connection.seal =
                    Seal::ConnectionSeal::Agree(connection.ownKeys, accept.publicKey, false, kChannelCount);
                if (connection.seal == nullptr)
                {
                    ErrorString("The transport kit dropped the connection to " + connection.address.ToString() +
                                ": the server's public key is unusable");
                    // Queued before the entry is cleared, since the event takes its address from
                    // it.
                    Queue(ID_CONNECTION_ATTEMPT_FAILED, connection);
                    enet_peer_reset(peer);
                    connection = Connection();
                    return;
                }
            }
            connection.state = State::Connected;
            connection.guid = KitGUID(accept.guid);
            connection.guid.systemIndex = connection.address.systemIndex;
            connection.external = SystemAddress(accept.seenAddress, accept.seenPort);
            // The server's clock is taken as read halfway through the round trip. A request sent
            // at 1000 and accepted at 1100 with a server clock of 5050 gives 5050 - 1050 = 4000.
            connection.clockOffset = static_cast<int64_t>(accept.clock) -
                                     static_cast<int64_t>((connection.requestSentAt + now) / 2);
            connection.nextClockExchange = now + kClockExchangeInterval;
            // The request has been answered, so the password is not needed again.
            connection.password.clear();
            Queue(ID_CONNECTION_REQUEST_ACCEPTED, connection);
            return;
        }
        case Wire::kConnectRefuse:
        {
            uint8_t reason = 0;
            if (connection.state != State::Connecting || !Wire::DecodeRefuse(data, length, reason, error))
            {
                ErrorString("The transport kit dropped a connection refusal from " + connection.address.ToString());
                return;
            }
            // The reason is itself an event identifier, as Refuse sends it, so it is handed out as
            // it is.
            Queue(reason, connection);
            // The remote closes the link after its refusal; that close is
            // already told.
            connection.state = State::Closing;
            return;
        }
        case Wire::kTimeRequest:
        case Wire::kTimeReply:
        {
            Wire::TimeMessage time;
            if (connection.state != State::Connected || !Wire::DecodeTime(data, length, time, error))
            {
                ErrorString("The transport kit dropped a clock message from " + connection.address.ToString());
                return;
            }
            if (data[0] == Wire::kTimeRequest)
            {
                // The reply returns the asker's time and adds ours, so the asker has to remember
                // nothing between the two messages.
                SendKit(peer, Wire::EncodeTime(Wire::kTimeReply, {time.clock, now}));
            }
            else if (time.echo <= now)
            {
                // The echo is our own sending time, so the halfway rule applies again: an echo of
                // 2000, now 2040 and a remote clock of 6020 give 6020 - 2020 = 4000.
                connection.clockOffset =
                    static_cast<int64_t>(time.clock) - static_cast<int64_t>((time.echo + now) / 2);
            }
            return;
        }
        default:
            return;
    }
}

// The reason goes out twice, as a kit message and as the number of ENet's disconnect, and
// HandleDisconnect on the other side understands the second. Once the entry is closing, whatever
// the remote still sends is ignored.
void KitPeer::Refuse(ENetPeer* peer, Connection& connection, uint8_t reason)
{
    SendKit(peer, Wire::EncodeRefuse(reason));
    enet_peer_disconnect_later(peer, reason);
    connection.state = State::Closing;
}

void KitPeer::HandleDisconnect(ENetPeer* peer, uint32_t data)
{
    Connection& connection = ConnectionOf(peer);
    switch (connection.state)
    {
        case State::Connected:
            // The kit closes its links with a number other than 0, so 0 is taken as a link that
            // broke off.
            Queue(data == 0 ? ID_CONNECTION_LOST : ID_DISCONNECTION_NOTIFICATION, connection);
            break;
        case State::Connecting:
        {
            // Only these refusals are passed on as events of their own. Another number, the 0 of a
            // time-out included, becomes a failed attempt.
            const bool refusal = data == ID_ALREADY_CONNECTED || data == ID_NO_FREE_INCOMING_CONNECTIONS ||
                                 data == ID_CONNECTION_BANNED || data == ID_INVALID_PASSWORD;
            Queue(refusal ? static_cast<uint8_t>(data) : uint8_t(ID_CONNECTION_ATTEMPT_FAILED), connection);
            break;
        }
        // No event: this side closed the link itself, or the application was never told of it.
        default:
            break;
    }
    // Cleared last, since Queue reads the address and GUID from the entry.
    connection = Connection();
}

void KitPeer::RunTimers(Time now)
{
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        Connection& connection = m_Connections[i];
        ENetPeer* peer = &m_Host->peers[i];
        if ((connection.state == State::Connecting || connection.state == State::AwaitingRequest ||
             connection.state == State::HalfOpen) &&
            now >= connection.deadline)
        {
            // Only an attempt made with Connect is reported. An incoming handshake that runs out
            // was never announced, so it ends in silence.
            if (connection.state == State::Connecting)
                Queue(ID_CONNECTION_ATTEMPT_FAILED, connection);
            // ENet raises no disconnect event for a reset, so the entry has to be cleared here as
            // well.
            enet_peer_reset(peer);
            connection = Connection();
        }
        else if (connection.state == State::Connected && m_OccasionalPing && now >= connection.nextClockExchange)
        {
            // A request has nothing to echo, hence the 0; the remote sends now back in its reply.
            SendKit(peer, Wire::EncodeTime(Wire::kTimeRequest, {0, now}));
            connection.nextClockExchange = now + kClockExchangeInterval;
        }
    }
}

// ENet raises no event until a link is connected, so its peers are looked through instead. Noting
// a half-open link gives it a deadline for RunTimers and an age for DropOldestHandshake.
void KitPeer::NoteHalfOpenLinks(Time now)
{
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        Connection& connection = m_Connections[i];
        const ENetPeer& peer = m_Host->peers[i];
        const bool halfOpen = IsHalfOpen(peer);
        if (connection.state == State::HalfOpen && (!halfOpen || connection.connectID != ConnectIdOf(peer)))
            connection = Connection(); // ENet ended it, or took the peer for another link
        // A test of its own, not an else: a peer that passed to another link is cleared above and
        // noted again in the same pass, with a new deadline.
        if (connection.state == State::Free && halfOpen)
        {
            connection.state = State::HalfOpen;
            connection.incoming = true;
            connection.address = ToSystemAddress(peer.address, peer.incomingPeerID);
            connection.connectID = ConnectIdOf(peer);
            connection.deadline = now + kHandshakeWait;
        }
    }
}

// Frees one peer for a new link and returns false if no handshake is under way. The application
// gets no event, as it was never told of the link.
bool KitPeer::DropOldestHandshake()
{
    // Half-open links first, those ENet took since the last service (not
    // yet noted) last; then links that never sent their request. Oldest first.
    size_t oldest = m_Connections.size();
    // Ranks compare by group first, then by deadline: {0, 8000} goes before {0, 9000}, and both
    // before {1, 0}. Deadlines lie one fixed wait after a link's start, so the earliest deadline
    // belongs to the oldest link.
    std::pair<int, Time> oldestRank{3, 0};
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        const Connection& connection = m_Connections[i];
        std::pair<int, Time> rank;
        if (connection.state == State::HalfOpen)
            rank = {0, connection.deadline};
        else if (connection.state == State::Free && IsHalfOpen(m_Host->peers[i]))
            rank = {1, 0};
        else if (connection.state == State::AwaitingRequest)
            rank = {2, connection.deadline};
        else
            continue;
        if (oldest == m_Connections.size() || rank < oldestRank)
        {
            oldest = i;
            oldestRank = rank;
        }
    }
    // Every peer is free, connecting, connected or closing, and none of those is given up for a
    // newcomer.
    if (oldest == m_Connections.size())
        return false;
    enet_peer_reset(&m_Host->peers[oldest]);
    m_Connections[oldest] = Connection();
    return true;
}

// Counts what uses up m_MaxConnections. Incoming links not yet accepted are left out, as the spare
// peers are there for them; a closing link counts until ENet has ended it.
unsigned KitPeer::LiveConnections() const
{
    unsigned count = 0;
    for (const Connection& connection : m_Connections)
        count += connection.state == State::Connecting || connection.state == State::Connected ||
                 connection.state == State::Closing;
    return count;
}

void KitPeer::SendKit(ENetPeer* peer, const std::vector<unsigned char>& bytes)
{
    // HandleOpened looks for kit messages on this channel, so they must not go out on another.
    SendOn(peer, kOrderedChannel, bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
}

// Sends to one peer, sealed if its connection has a seal. The caller holds m_Lock and sees to the
// flush.
bool KitPeer::SendOn(ENetPeer* peer, uint8_t channel, const unsigned char* data, size_t length, uint32_t flags)
{
    const std::shared_ptr<Seal::ConnectionSeal>& seal = ConnectionOf(peer).seal;
    ENetPacket* packet = nullptr;
    if (seal != nullptr)
    {
        // Made without data and with room for the seal, so the bytes are sealed straight into the
        // packet with no buffer between.
        packet = enet_packet_create(nullptr, length + Seal::kOverhead, flags);
        if (packet != nullptr)
            seal->SealInto(channel, data, length, packet->data);
    }
    else
    {
        packet = enet_packet_create(data, length, flags);
    }
    if (packet == nullptr)
        return false;
    // ENet takes the packet over only when this succeeds; otherwise it is still ours to free.
    if (enet_peer_send(peer, channel, packet) != 0)
    {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void KitPeer::Queue(uint8_t identifier, const Connection& connection)
{
    // An event is a packet of one byte, its identifier.
    Queue(&identifier, 1, connection.address, connection.guid);
}

// Copies the bytes, so data may lie in an ENet packet or in the scratch buffer of opened packets.
// The caller holds m_Lock.
void KitPeer::Queue(const unsigned char* data, size_t length, const SystemAddress& from, const KitGUID& guid,
                    int channel)
{
    CapturePacket(CaptureDirection::Received, from, -1, channel, data, length);
    auto* packet = new OwnedPacket();
    packet->bytes.assign(data, data + length);
    // Points into the packet's own vector, which must not change its size after this.
    packet->data = packet->bytes.data();
    packet->length = static_cast<uint32_t>(length);
    packet->bitSize = static_cast<uint32_t>(length * 8);
    packet->systemAddress = from;
    packet->guid = guid;
    m_Incoming.push_back(packet);
}

// Only begins an attempt: true means that an event with the outcome will come through Receive,
// false that nothing was begun. The kit's request follows once ENet reports the link as connected.
bool KitPeer::Connect(const char* host, uint16_t remotePort, const char* passwordData, int passwordDataLength,
                      unsigned connectionAttempts, unsigned timeBetweenSendConnectionAttemptsMS, uint32_t)
{
    SystemAddress target(0, remotePort);
    if (host == nullptr || !target.FromString(host))
    {
        ErrorString(std::string("The transport kit cannot resolve ") + (host ? host : "(null)"));
        return false;
    }
    // The argument wins over whatever port the parsing left behind.
    target.port = remotePort;
    if (passwordDataLength < 0 || passwordDataLength > kMaximumPasswordLength ||
        (passwordDataLength > 0 && passwordData == nullptr))
    {
        ErrorString("A connection password is at most 255 bytes");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Host == nullptr)
        return false;
    // An attempt under way or a link awaiting its request counts too, so a second call for the
    // same address opens no second link.
    if (FindPeer(target, false) != nullptr)
    {
        // A temporary entry that only carries the address into the event.
        Connection already;
        already.address = target;
        Queue(ID_ALREADY_CONNECTED, already);
        return true;
    }
    if (LiveConnections() >= m_MaxConnections)
        return false;
    // The connection limit still has room, so a handshake has to make way. If none can be dropped,
    // enet_host_connect returns null below.
    if (!HasAFreePeer(*m_Host))
        DropOldestHandshake();
    ENetAddress address{};
    address.host = target.binaryAddress;
    address.port = target.port;
    ENetPeer* peer = enet_host_connect(m_Host, &address, kChannelCount, 0);
    if (peer == nullptr)
        return false;
    Connection& connection = ConnectionOf(peer);
    // Cleared first: the entry may still describe a half-open link that ENet has since ended.
    connection = Connection();
    // Each attempt has a key pair of its own.
    connection.ownKeys = Seal::MakeKeyPair();
    connection.state = State::Connecting;
    connection.address = ToSystemAddress(address, peer->incomingPeerID);
    connection.password.assign(passwordData ? passwordData : "", static_cast<size_t>(passwordDataLength));
    // The two numbers only make up a total time: 12 attempts of 500 ms allow 6000 ms. ENet repeats
    // its connect command at its own pace.
    connection.deadline = GetTime() + Time(connectionAttempts) * timeBetweenSendConnectionAttemptsMS;
    // Sends the connect command now instead of at the service thread's next round.
    enet_host_flush(m_Host);
    return true;
}

// The caller holds m_Lock. Without connectedOnly it also finds attempts and links awaiting their
// request, but not closing or half-open ones.
ENetPeer* KitPeer::FindPeer(const SystemAddress& address, bool connectedOnly) const
{
    if (m_Host == nullptr)
        return nullptr;
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        const Connection& connection = m_Connections[i];
        const bool live = connectedOnly ? connection.state == State::Connected
                                        : connection.state != State::Free && connection.state != State::Closing &&
                                              connection.state != State::HalfOpen;
        if (live && connection.address == address)
            return &m_Host->peers[i];
    }
    return nullptr;
}

// Handshakes not yet accepted do not count, so they cannot use up the incoming limit.
unsigned KitPeer::IncomingConnected() const
{
    unsigned count = 0;
    for (const Connection& connection : m_Connections)
        count += connection.incoming && connection.state == State::Connected;
    return count;
}

void KitPeer::CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification, unsigned char,
                              PacketPriority)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ENetPeer* peer = FindPeer(target, false);
    if (peer == nullptr)
        return;
    Connection& connection = ConnectionOf(peer);
    // With a notice the entry stays closing until ENet reports the end. Otherwise the link is
    // dropped at once and the remote finds out by its own time-out. Neither way gives this side's
    // application an event.
    if (sendDisconnectionNotification && connection.state == State::Connected)
    {
        enet_peer_disconnect_later(peer, ID_DISCONNECTION_NOTIFICATION);
        connection.state = State::Closing;
        enet_host_flush(m_Host);
    }
    else
    {
        enet_peer_reset(peer);
        connection = Connection();
    }
}

bool KitPeer::Send(const char* data, uint32_t length, PacketPriority, PacketReliability reliability,
                   char orderingChannel, const SystemAddress& target, bool broadcast)
{
    if (data == nullptr || length == 0)
        return false;
    // The remote would take such a packet on the ordered channel for one of the kit's own.
    if (Wire::IsKitMessage(static_cast<uint8_t>(data[0])))
    {
        ErrorString("The transport kit keeps identifiers 2 to 6 for its own messages");
        return false;
    }
    // Reliability is the index into the two tables below, so it has to be in range before they are
    // read.
    if (reliability < UNRELIABLE || reliability > RELIABLE_ORDERED || orderingChannel != 0)
    {
        ErrorString("The transport kit sends with reliabilities 0 to 3 on ordering channel 0 only");
        return false;
    }
    // Indexed by reliability: 0 goes out on channel 3, 1 on channel 1, 2 on channel 2 and 3 on
    // channel 0. Both tables have to follow the order of PacketReliability.
    static const uint8_t kChannels[] = {kUnsequencedChannel, kSequencedChannel, kReliableChannel, kOrderedChannel};
    static const enet_uint32 kFlags[] = {ENET_PACKET_FLAG_UNSEQUENCED, ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT,
                                         ENET_PACKET_FLAG_RELIABLE, ENET_PACKET_FLAG_RELIABLE};
    const uint8_t channel = kChannels[reliability];

    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Host == nullptr)
        return false;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    // Plain connections share one packet; a sealed one gets its own.
    ENetPacket* packet = nullptr;
    bool sent = false;
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        const Connection& connection = m_Connections[i];
        // With broadcast the target is the one link left out; without it, the only one reached. A
        // link is skipped when it matches in a broadcast or fails to match in a single send.
        if (connection.state != State::Connected || (connection.address == target) == broadcast)
            continue;
        bool queued = false;
        if (connection.seal != nullptr)
        {
            queued = SendOn(&m_Host->peers[i], channel, bytes, length, kFlags[reliability]);
        }
        else
        {
            if (packet == nullptr && (packet = enet_packet_create(data, length, kFlags[reliability])) == nullptr)
                return sent;
            // ENet counts the queues that hold a packet, which is what lets several peers share
            // it.
            queued = enet_peer_send(&m_Host->peers[i], channel, packet) == 0;
        }
        if (queued)
        {
            sent = true;
            // Captured as the caller gave it, before any sealing, and once for each remote it was
            // queued to.
            CapturePacket(CaptureDirection::Sent, connection.address, reliability, channel,
                          reinterpret_cast<const unsigned char*>(data), length);
        }
    }
    // No peer took it, so ENet will not free it. With at least one reference ENet does that itself
    // after the last use.
    if (packet != nullptr && packet->referenceCount == 0)
        enet_packet_destroy(packet);
    // The thread flushes, woken by the first send since its last service:
    // packets sent together still leave in shared datagrams (one flush a
    // send cost 8 times bare ENet's time).
    if (sent && !m_SentSinceService)
    {
        // The first send since a service goes out at once; the ones after it are left to the
        // thread, until its next service clears this again.
        m_SentSinceService = true;
        enet_host_flush(m_Host);
    }
    else if (sent)
    {
        WakeService();
    }
    return sent;
}

bool KitPeer::Send(const BitStream* bitStream, PacketPriority priority, PacketReliability reliability,
                   char orderingChannel, const SystemAddress& target, bool broadcast)
{
    return Send(reinterpret_cast<const char*>(bitStream->GetData()), bitStream->GetNumberOfBytesUsed(), priority,
                reliability, orderingChannel, target, broadcast);
}

// Returns the next packet, which the caller gives back through DeallocatePacket, or null when
// there is none. The loop is there because an RPC packet may be run here instead of returned, and
// the one behind it is then tried.
Packet* KitPeer::Receive()
{
    for (;;)
    {
        Packet* packet = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // Nothing yet: the socket is read here rather than after the
            // thread's next wake-up.
            if (m_Incoming.empty() && m_Host != nullptr)
                ServeSocketLocked();
            if (m_Incoming.empty())
                return nullptr;
            packet = m_Incoming.front();
            m_Incoming.pop_front();
        }
        // With m_HandOutRPCs set, RPC packets go to the caller like the rest.
        if (m_HandOutRPCs || packet->length == 0 || packet->data[0] != ID_RPC)
            return packet;
        // Run outside the lock: a handler may send.
        const std::string error = HandleRPCPacket(packet->data, packet->length, packet->systemAddress);
        if (!error.empty())
            ErrorString(error);
        DeallocatePacket(packet);
    }
}

void KitPeer::DeallocatePacket(Packet* packet)
{
    delete static_cast<OwnedPacket*>(packet);
}

void KitPeer::SetMaximumIncomingConnections(unsigned short numberAllowed)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_MaximumIncoming = numberAllowed;
}

unsigned short KitPeer::GetMaximumIncomingConnections() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_MaximumIncoming;
}

unsigned short KitPeer::NumberOfConnections() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    unsigned short count = 0;
    for (const Connection& connection : m_Connections)
        count += connection.state == State::Connected;
    return count;
}

bool KitPeer::IsBannedLocked(uint32_t address, Time now)
{
    const auto ban = m_Bans.find(address);
    if (ban == m_Bans.end())
        return false;
    // An end time of 0 marks a ban without end. One that has run out is erased when it is next
    // looked up, so no timer is needed.
    if (ban->second != 0 && now >= ban->second)
    {
        m_Bans.erase(ban);
        return false;
    }
    return true;
}

namespace
{
// The address of a ban's text; false for text that is not an IPv4 address.
bool BanAddress(const char* text, uint32_t& address)
{
    SystemAddress parsed;
    if (text == nullptr || !parsed.FromString(text))
        return false;
    address = parsed.binaryAddress;
    return true;
}
} // namespace

bool KitPeer::AddToBanList(const char* address, Time milliseconds)
{
    uint32_t binary = 0;
    if (!BanAddress(address, binary))
    {
        ErrorString(std::string("The transport kit cannot ban '") + (address ? address : "") +
                    "': not an IPv4 address");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    // A new ban replaces an earlier one on the same address. It is looked at when a connection
    // request comes in, so links already connected stay up.
    m_Bans[binary] = milliseconds == 0 ? 0 : GetTime() + milliseconds;
    return true;
}

void KitPeer::RemoveFromBanList(const char* address)
{
    uint32_t binary = 0;
    if (!BanAddress(address, binary))
        return;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Bans.erase(binary);
}

void KitPeer::ClearBanList()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Bans.clear();
}

bool KitPeer::IsBanned(const char* address)
{
    uint32_t binary = 0;
    if (!BanAddress(address, binary))
        return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    return IsBannedLocked(binary, GetTime());
}

void KitPeer::SetIncomingPassword(const char* passwordData, int passwordDataLength)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // A null or empty password clears the one set, and clients then have to send an empty one.
    if (passwordData == nullptr || passwordDataLength <= 0)
        m_IncomingPassword.clear();
    else
        m_IncomingPassword.assign(passwordData,
                                  static_cast<size_t>(std::min(passwordDataLength, kMaximumPasswordLength)));
}

// On entry the length is the size of the caller's buffer, on return the number of bytes copied. A
// small buffer gets the front part, and no terminator is added.
void KitPeer::GetIncomingPassword(char* passwordData, int* passwordDataLength)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const int length = std::min(*passwordDataLength, static_cast<int>(m_IncomingPassword.size()));
    std::memcpy(passwordData, m_IncomingPassword.data(), static_cast<size_t>(std::max(length, 0)));
    *passwordDataLength = std::max(length, 0);
}

// Sends one datagram outside any connection, with no repeat if it is lost. The answer, if one
// comes, is an ID_PONG packet with the sending time in it, so now minus that time is the round
// trip.
bool KitPeer::Ping(const char* host, uint16_t remotePort, bool onlyReplyOnAcceptingConnections)
{
    SystemAddress target(0, remotePort);
    if (host == nullptr || !target.FromString(host))
        return false;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Host == nullptr)
        return false;
    target.port = remotePort;
    return SendOffline(target, Wire::EncodeOffline(onlyReplyOnAcceptingConnections ? Wire::kOfflinePingIfAccepting
                                                                                  : Wire::kOfflinePing,
                                                   GetTime()));
}

// Runs inside enet_host_service, with the lock held, for each datagram before ENet reads it. The
// kit's own offline datagrams are handled here and kept from ENet; the others go on to it.
int KitPeer::InterceptDatagram(ENetHost* host)
{
    // Dropped: it would end the attempt under way.
    if (IsForAConnectingPeerFromAnEarlierSession(*host))
        return 1;
    // A new link always finds a peer: a flood of connects that never
    // complete holds only the spare peers, each for as long as it is new.
    if (IsANewConnect(*host) && !HasAFreePeer(*host))
        DropOldestHandshake();
    Wire::OfflineKind kind;
    uint64_t time = 0;
    if (!Wire::DecodeOffline(host->receivedData, host->receivedDataLength, kind, time))
        return 0;
    const SystemAddress from(host->receivedAddress.host, host->receivedAddress.port);
    // An open datagram carries its sender's GUID in the field that holds the time in a ping.
    if (kind == Wire::kOfflineNatOpen)
    {
        // Taken whether or not a plug-in wants it: never answered as a ping.
        for (PluginInterface* plugin : m_Plugins)
            plugin->OnOpenDatagram(*this, from, time, GetTime());
        return 1;
    }
    if (kind == Wire::kOfflinePong)
    {
        BitStream pong;
        pong.Write(static_cast<uint8_t>(ID_PONG));
        pong.Write(time);
        Queue(pong.GetData(), pong.GetNumberOfBytesUsed(), from, UNASSIGNED_KIT_GUID);
        return 1;
    }
    // Dropped without an answer, so that a full peer stays silent to those who ask only for one
    // that accepts.
    if (kind == Wire::kOfflinePingIfAccepting && IncomingConnected() >= m_MaximumIncoming)
        return 1;
    // The asker's time goes back unchanged, so nothing about the ping is kept here.
    SendOffline(from, Wire::EncodeOffline(Wire::kOfflinePong, time));
    return 1;
}

void KitPeer::SetOccasionalPing(bool doPing)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_OccasionalPing = doPing;
}

int KitPeer::GetLastPing(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const ENetPeer* peer = FindPeer(address, true);
    // ENet's latest measured round trip in milliseconds, or -1 for an address that is not
    // connected.
    return peer ? static_cast<int>(peer->lastRoundTripTime) : -1;
}

int KitPeer::GetAveragePing(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const ENetPeer* peer = FindPeer(address, true);
    // ENet's smoothed round trip, which moves more slowly than the last one.
    return peer ? static_cast<int>(peer->roundTripTime) : -1;
}

SystemAddress KitPeer::GetInternalID(const SystemAddress&) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The port is the one really bound, or 0 while the peer is not started.
    SystemAddress result(FirstInterfaceAddress(), m_Host ? m_Host->address.port : 0);
    return result;
}

SystemAddress KitPeer::GetExternalID(const SystemAddress& target) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (const Connection& connection : m_Connections)
    {
        // The unassigned address asks for the first connected link. The external address comes
        // with an acceptance, so it is known for links this side opened.
        if (connection.state == State::Connected &&
            (connection.address == target || target == UNASSIGNED_SYSTEM_ADDRESS))
            return connection.external;
    }
    return UNASSIGNED_SYSTEM_ADDRESS;
}

const KitGUID& KitPeer::GetMyGUID() const
{
    return m_Guid;
}

KitGUID KitPeer::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The unassigned address stands for this peer itself.
    if (address == UNASSIGNED_SYSTEM_ADDRESS)
        return m_Guid;
    for (const Connection& connection : m_Connections)
    {
        if (connection.state == State::Connected && connection.address == address)
            return connection.guid;
    }
    return UNASSIGNED_KIT_GUID;
}

SystemAddress KitPeer::GetSystemAddressFromGuid(const KitGUID& guid) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    for (const Connection& connection : m_Connections)
    {
        if (connection.state == State::Connected && connection.guid == guid)
            return connection.address;
    }
    return UNASSIGNED_SYSTEM_ADDRESS;
}

void KitPeer::GetConnectionList(std::vector<SystemAddress>* addresses) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    addresses->clear();
    for (const Connection& connection : m_Connections)
    {
        if (connection.state == State::Connected)
            addresses->push_back(connection.address);
    }
}

int64_t KitPeer::GetClockOffset(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return ClockOffset(address);
}

// Takes no lock, because plug-ins call it while the peer is being serviced and the lock is already
// held; GetClockOffset is the form for callers outside. An unknown address gives 0, the same as
// clocks that agree.
int64_t KitPeer::ClockOffset(const SystemAddress& address) const
{
    for (const Connection& connection : m_Connections)
    {
        if (connection.state == State::Connected && connection.address == address)
            return connection.clockOffset;
    }
    return 0;
}

// Attaching twice adds nothing. The peer keeps only the pointer, so a plug-in has to be detached
// before it is destroyed, and not from within a callback, where the lock is already held.
void KitPeer::AttachPlugin(PluginInterface* plugin)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (plugin != nullptr && std::find(m_Plugins.begin(), m_Plugins.end(), plugin) == m_Plugins.end())
        m_Plugins.push_back(plugin);
}

void KitPeer::DetachPlugin(PluginInterface* plugin)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto found = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (found == m_Plugins.end())
        return;
    // Callbacks run under this same lock, so none is under way here and none comes after this call
    // returns.
    plugin->OnReset();
    m_Plugins.erase(found);
}

bool KitPeer::SendReliable(const SystemAddress& target, const std::vector<unsigned char>& bytes)
{
    ENetPeer* peer = FindPeer(target, true);
    if (peer == nullptr || bytes.empty())
        return false;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, kOrderedChannel, packet) != 0)
    {
        enet_packet_destroy(packet);
        return false;
    }
    CapturePacket(CaptureDirection::Sent, target, RELIABLE_ORDERED, kOrderedChannel, bytes.data(), bytes.size());
    return true;
}

// Goes straight to the socket, past ENet's queues: no connection is needed, and nothing is
// repeated or put in order. The caller holds m_Lock.
bool KitPeer::SendOffline(const SystemAddress& target, const std::vector<unsigned char>& bytes)
{
    if (m_Host == nullptr)
        return false;
    ENetAddress address{target.binaryAddress, target.port};
    ENetBuffer buffer;
    // ENet's buffer has no const form; a send only reads from it.
    buffer.data = const_cast<unsigned char*>(bytes.data());
    buffer.dataLength = bytes.size();
    return enet_socket_send(m_Host->socket, &address, &buffer, 1) > 0;
}

void KitPeer::HandOut(const std::vector<unsigned char>& bytes, const SystemAddress& from, const KitGUID& guid)
{
    // A plug-in's event joins the same queue as received packets, so Receive returns both in the
    // order they came.
    Queue(bytes.data(), bytes.size(), from, guid);
}

} // namespace TransportKit
