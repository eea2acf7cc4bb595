#pragma once
// A secure kit server and a kit client in one process, the client reaching
// the server through a relay on loopback that the harness serves itself
// and that may flip one byte of the next new reliable ENet send on channel
// 0 from the client, after the handshake. The peers' threads run as in a
// game; the harness polls the relay and both peers until an outcome shows.
// Every input starts alike: one idle connection, nothing queued at either
// peer and no flip pending.

#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace sealed_relay
{

/// ENet's command numbers and sizes (Debian's enet/protocol.h): a command
/// starts with its number, its channel and its reliable sequence number
/// (big-endian); the reliable send's data length lies at byte 4 of its 6.
constexpr uint8_t kSendReliable = 6;
constexpr size_t kCommandSizes[13] = {0, 8, 48, 44, 8, 4, 6, 8, 24, 8, 12, 16, 24};
constexpr size_t kDataLengthAt[13] = {0, 0, 0, 0, 0, 0, 4, 6, 6, 6, 0, 0, 6};

/// The newest reliable sequence number on channel 0 the relay has carried
/// from the client on this connection.
struct ReliableWatch
{
    bool seen = false;
    uint16_t newest = 0;
};

/// Notes each reliable send on channel 0 the datagram carries and, with
/// `flip`, flips data byte (at % length) of the first one the relay has not
/// carried before; true when it flipped one. A send the client repeats
/// (ENet resends one whose acknowledgement came late, ahead of new ones) is
/// dropped by the server unopened, so a flip there would show nothing and
/// the packet after it would arrive whole.
inline bool NoteAndFlipReliableSend(std::vector<uint8_t>& datagram, ReliableWatch& watch, bool flip, size_t at,
                                    uint8_t mask)
{
    if (datagram.size() < 2)
        return false;
    bool flipped = false;
    size_t offset = (datagram[0] & 0x80) ? 4 : 2;
    while (offset + 4 <= datagram.size())
    {
        const uint8_t number = datagram[offset] & 0x0F;
        if (number == 0 || number > 12 || offset + kCommandSizes[number] > datagram.size())
            break;
        size_t length = 0;
        if (kDataLengthAt[number] != 0)
            length = size_t(datagram[offset + kDataLengthAt[number]]) << 8 | datagram[offset + kDataLengthAt[number] + 1];
        const size_t data = offset + kCommandSizes[number];
        if (data + length > datagram.size())
            break;
        if (number == kSendReliable && datagram[offset + 1] == 0)
        {
            const uint16_t sequence = uint16_t(datagram[offset + 2] << 8 | datagram[offset + 3]);
            const bool fresh = !watch.seen || int16_t(uint16_t(sequence - watch.newest)) > 0;
            if (fresh)
                watch.seen = true, watch.newest = sequence;
            if (flip && !flipped && fresh && length > 0)
            {
                datagram[data + at % length] ^= mask;
                flipped = true;
            }
        }
        offset = data + length;
    }
    return flipped;
}

inline int BoundSocket(uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        std::abort();
    fcntl(fd, F_SETFL, O_NONBLOCK);
    port = ntohs(address.sin_port);
    return fd;
}

struct Peers
{
    TransportKit::RakPeerInterface* server = TransportKit::RakPeerInterface::GetInstance();
    TransportKit::RakPeerInterface* client = TransportKit::RakPeerInterface::GetInstance();
    int front = -1; // the client's side
    int back = -1;  // the server's side
    uint16_t frontPort = 0;
    sockaddr_in serverAddress{};
    std::optional<sockaddr_in> clientAddress;
    bool connected = false;
    // The next reliable send from the client gets this flip, once.
    bool tamper = false;
    size_t tamperAt = 0;
    uint8_t tamperMask = 0;
    bool tampered = false;
    ReliableWatch watch;

    Peers()
    {
        using namespace TransportKit;
        server->InitializeSecurity();
        SocketDescriptor any(0, nullptr);
        if (!server->Startup(2, 1, &any, 1) || !client->Startup(1, 1, &any, 1))
            std::abort();
        server->SetMaximumIncomingConnections(1);
        uint16_t unused = 0;
        front = BoundSocket(frontPort);
        back = BoundSocket(unused);
        serverAddress.sin_family = AF_INET;
        serverAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        serverAddress.sin_port = htons(server->GetInternalID().port);
    }

    /// Forwards what waits on either side; the datagrams forwarded.
    unsigned Relay()
    {
        unsigned forwarded = 0;
        uint8_t buffer[2048];
        for (;;)
        {
            sockaddr_in from{};
            socklen_t size = sizeof(from);
            const ssize_t got = recvfrom(front, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (got <= 0)
                break;
            clientAddress = from;
            std::vector<uint8_t> datagram(buffer, buffer + got);
            if (NoteAndFlipReliableSend(datagram, watch, tamper, tamperAt, tamperMask))
                tamper = false, tampered = true;
            sendto(back, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&serverAddress),
                   sizeof(serverAddress));
            ++forwarded;
        }
        for (;;)
        {
            const ssize_t got = recv(back, buffer, sizeof(buffer), 0);
            if (got <= 0 || !clientAddress)
                break;
            sendto(front, buffer, size_t(got), 0, reinterpret_cast<const sockaddr*>(&*clientAddress),
                   sizeof(*clientAddress));
            ++forwarded;
        }
        return forwarded;
    }

    /// Wakes the client's thread at once with an empty datagram, which ENet
    /// reads and drops unseen: a packet just sent then leaves now, not at
    /// the end of the thread's 1 ms wait, which was half of an input's time.
    void WakeClient()
    {
        if (clientAddress)
            sendto(front, "", 0, 0, reinterpret_cast<const sockaddr*>(&*clientAddress), sizeof(*clientAddress));
    }

    /// Each peer's packets handed out so far, appended.
    void Collect(std::vector<std::vector<uint8_t>>& atServer, std::vector<std::vector<uint8_t>>& atClient)
    {
        for (auto [peer, into] : {std::pair{server, &atServer}, std::pair{client, &atClient}})
        {
            while (TransportKit::Packet* packet = peer->Receive())
            {
                into->emplace_back(packet->data, packet->data + packet->length);
                peer->DeallocatePacket(packet);
            }
        }
    }

    /// Relays and collects each peer's packets until done(), or until the
    /// relay has carried kDatagramBudget datagrams without it. The wait is
    /// counted in the peers' own traffic, never in wall time, so peers'
    /// threads slowed by a loaded machine only make it longer: an outcome
    /// takes a handful of datagrams, and when none comes ENet's pings and
    /// their acknowledgements (about eight a second on an idle connection)
    /// spend the budget in some 8 s. A peer that sends nothing at all is
    /// the fuzzer's per-input timeout's to report.
    template <class Done>
    bool Pump(std::vector<std::vector<uint8_t>>& atServer, std::vector<std::vector<uint8_t>>& atClient, Done done)
    {
        constexpr unsigned kDatagramBudget = 64;
        unsigned forwarded = 0;
        for (;;)
        {
            forwarded += Relay();
            Collect(atServer, atClient);
            if (done())
                return true;
            if (forwarded > kDatagramBudget)
                return false;
            // The peers' threads run meanwhile, on the same processor when
            // the fuzzer is pinned to one.
            AwaitDatagram();
        }
    }

    /// Waits up to 100 µs for a datagram at either side of the relay. A
    /// peer that hands out a packet has mostly sent one too (an
    /// acknowledgement, a notice): waking on it, where a sleep of the whole
    /// wait left the processor idle a fifth of the run.
    void AwaitDatagram()
    {
        pollfd sides[2] = {{front, POLLIN, 0}, {back, POLLIN, 0}};
        const timespec wait{0, 100000};
        ppoll(sides, 2, &wait, nullptr);
    }

    /// What either peer still holds from an earlier input is dropped, so
    /// each input's checks see its own packets only.
    void Forget()
    {
        std::vector<std::vector<uint8_t>> atServer, atClient;
        Relay();
        Collect(atServer, atClient);
        tamper = false;
        tampered = false;
    }

    static bool Has(const std::vector<std::vector<uint8_t>>& packets, uint8_t identifier)
    {
        for (const auto& packet : packets)
            if (!packet.empty() && packet[0] == identifier)
                return true;
        return false;
    }

    /// Connected through the relay, or aborts.
    void Connect()
    {
        if (connected)
            return;
        // A new connection numbers its sends afresh.
        watch = ReliableWatch();
        if (!client->Connect("127.0.0.1", frontPort, nullptr, 0))
            std::abort();
        std::vector<std::vector<uint8_t>> atServer, atClient;
        const auto accepted = [&] {
            return Has(atClient, TransportKit::ID_CONNECTION_REQUEST_ACCEPTED) &&
                   Has(atServer, TransportKit::ID_NEW_INCOMING_CONNECTION);
        };
        // A refused or failed attempt ends the wait at once: after it the
        // client sends nothing more to count.
        const auto ended = [&] {
            using namespace TransportKit;
            for (uint8_t refusal : {ID_CONNECTION_ATTEMPT_FAILED, ID_ALREADY_CONNECTED, ID_NO_FREE_INCOMING_CONNECTIONS,
                                    ID_CONNECTION_BANNED, ID_INVALID_PASSWORD})
                if (Has(atClient, refusal))
                    return true;
            return accepted();
        };
        if (!Pump(atServer, atClient, ended) || !accepted())
            std::abort();
        connected = true;
    }
};

} // namespace sealed_relay
