// A proxy service on 127.0.0.1 for the tests:
//   proxy_standin [--port P] --log FILE [--ports P,Q,...] [--password TEXT]
// A server's 136 is answered with the first free relay port of --ports (0
// when none is left, or none was given). A client's 132 names its server by
// that relay port; the server is then told of the client by a 135 holding
// the client's address and 131, the proxy protocol version and the
// protocol version. A client's 133 + target + message reaches its server as
// 135 + the client's address + message; a server's 134 + client + message
// reaches that client unwrapped, so the client takes it as the server's. A
// time stamp inside is moved into the receiver's clock as the kit moves a
// leading one. A client that leaves is told to its server as 135 + 19.
// With --password the proxy accepts only connections that give it.

#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/tests/standins/StandinLog.h"

#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

using namespace TransportKit;

namespace
{

constexpr uint8_t kProxyInitRequest = 132, kClientWrapper = 133, kServerWrapper = 134, kRelayed = 135,
                  kServerInit = 136, kClientInitRequest = 131;
// The identifier and a system address in front of a wrapped message.
constexpr uint32_t kWrapperHeader = 7;

SystemAddress ReadAddress(BitStream& stream)
{
    SystemAddress address;
    ReadSystemAddress(stream, address);
    return address;
}

std::vector<uint16_t> Ports(const std::string& list)
{
    std::vector<uint16_t> ports;
    const char* at = list.c_str();
    while (*at != '\0')
    {
        char* end = nullptr;
        const unsigned long port = std::strtoul(at, &end, 10);
        if (end == at)
            break;
        ports.push_back(static_cast<uint16_t>(port));
        at = *end == ',' ? end + 1 : end;
    }
    return ports;
}

class Proxy
{
public:
    Proxy(RakPeerInterface& peer, std::FILE* log, std::vector<uint16_t> ports)
        : m_Peer(peer), m_Log(log), m_Free(std::move(ports))
    {
    }

    void Handle(const Packet& packet)
    {
        const uint8_t id = packet.length > 0 ? packet.data[0] : 0;
        if (id == kServerInit)
            RegisterServer(packet);
        else if (id == kProxyInitRequest)
            RegisterClient(packet);
        else if (id == kClientWrapper && packet.length > kWrapperHeader)
            FromClient(packet);
        else if (id == kServerWrapper && packet.length > kWrapperHeader)
            FromServer(packet);
        else if (id == ID_DISCONNECTION_NOTIFICATION || id == ID_CONNECTION_LOST)
            Left(packet);
        else
            standin::LogMessage(m_Log, "other", packet);
    }

private:
    void Send(const char* event, const BitStream& message, const SystemAddress& to)
    {
        standin::LogSent(m_Log, event, to, message.GetData(), message.GetNumberOfBytesUsed());
        m_Peer.Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
    }

    void RegisterServer(const Packet& packet)
    {
        standin::LogMessage(m_Log, "server init", packet);
        uint16_t port = 0;
        if (!m_Free.empty())
        {
            port = m_Free.front();
            m_Free.erase(m_Free.begin());
            m_Servers[port] = packet.systemAddress;
        }
        BitStream answer;
        answer.Write(kServerInit);
        answer.Write(int32_t(1));
        answer.Write(port);
        Send("relay port", answer, packet.systemAddress);
    }

    void RegisterClient(const Packet& packet)
    {
        standin::LogMessage(m_Log, "client init", packet);
        BitStream request(packet.data, packet.length);
        request.IgnoreBits(8);
        int32_t proxyVersion = 0, version = 0;
        request.Read(proxyVersion);
        const SystemAddress named = ReadAddress(request);
        bool hasPassword = false, useNat = false;
        request.Read(hasPassword);
        if (hasPassword)
        {
            int32_t length = 0;
            request.Read(length);
            request.IgnoreBits(8 * static_cast<uint32_t>(std::max(length, 0)));
        }
        request.Read(useNat);
        request.Read(version);
        const auto server = m_Servers.find(named.port);
        if (server == m_Servers.end())
        {
            standin::LogMessage(m_Log, "unknown relay port", packet);
            m_Peer.CloseConnection(packet.systemAddress, true);
            return;
        }
        m_Clients[packet.systemAddress] = server->second;
        BitStream relayed;
        relayed.Write(kRelayed);
        WriteSystemAddress(relayed, packet.systemAddress);
        relayed.Write(kClientInitRequest);
        relayed.Write(proxyVersion);
        relayed.Write(version);
        Send("relayed", relayed, server->second);
    }

    void FromClient(const Packet& packet)
    {
        standin::LogMessage(m_Log, "from client", packet);
        const auto client = m_Clients.find(packet.systemAddress);
        if (client == m_Clients.end())
            return;
        // From the client's clock to the server's.
        std::vector<unsigned char> message(packet.data + kWrapperHeader, packet.data + packet.length);
        ShiftMessageTime(message.data(), message.size(),
                         m_Peer.GetClockOffset(client->second) - m_Peer.GetClockOffset(packet.systemAddress));
        BitStream relayed;
        relayed.Write(kRelayed);
        WriteSystemAddress(relayed, packet.systemAddress);
        relayed.Write(reinterpret_cast<const char*>(message.data()), static_cast<uint32_t>(message.size()));
        Send("relayed", relayed, client->second);
    }

    void FromServer(const Packet& packet)
    {
        standin::LogMessage(m_Log, "from server", packet);
        BitStream header(packet.data + 1, kWrapperHeader - 1);
        const SystemAddress target = ReadAddress(header);
        const auto client = m_Clients.find(target);
        if (client == m_Clients.end() || client->second != packet.systemAddress)
            return;
        // From the server's clock to this proxy's, which the client's kit
        // moves on into its own.
        std::vector<unsigned char> bytes(packet.data + kWrapperHeader, packet.data + packet.length);
        ShiftMessageTime(bytes.data(), bytes.size(), -m_Peer.GetClockOffset(packet.systemAddress));
        Send("unwrapped", BitStream(bytes.data(), static_cast<uint32_t>(bytes.size())), target);
    }

    void Left(const Packet& packet)
    {
        standin::LogMessage(m_Log, "left", packet);
        const auto client = m_Clients.find(packet.systemAddress);
        if (client != m_Clients.end())
        {
            BitStream relayed;
            relayed.Write(kRelayed);
            WriteSystemAddress(relayed, packet.systemAddress);
            relayed.Write(static_cast<uint8_t>(ID_DISCONNECTION_NOTIFICATION));
            Send("relayed", relayed, client->second);
            m_Clients.erase(client);
            return;
        }
        // A server gone: its port is free again and its clients are told.
        for (auto server = m_Servers.begin(); server != m_Servers.end(); ++server)
        {
            if (server->second != packet.systemAddress)
                continue;
            m_Free.push_back(server->first);
            m_Servers.erase(server);
            break;
        }
        for (auto it = m_Clients.begin(); it != m_Clients.end();)
        {
            if (it->second == packet.systemAddress)
            {
                m_Peer.CloseConnection(it->first, true);
                it = m_Clients.erase(it);
            }
            else
                ++it;
        }
    }

    struct Order
    {
        bool operator()(const SystemAddress& a, const SystemAddress& b) const
        {
            return a.binaryAddress != b.binaryAddress ? a.binaryAddress < b.binaryAddress : a.port < b.port;
        }
    };

    RakPeerInterface& m_Peer;
    std::FILE* m_Log;
    std::vector<uint16_t> m_Free;
    std::map<uint16_t, SystemAddress> m_Servers;
    std::map<SystemAddress, SystemAddress, Order> m_Clients;
};

} // namespace

constexpr const char* kUsage =
    "usage: proxy_standin [--port P] [--log FILE] [--ports P1,P2,...] [--password TEXT]\n"
    "A proxy: a server asks for a relay port and gets the first free one of --ports\n"
    "(0 when none is left or none was given); clients connect to the proxy, name\n"
    "the server by that relay port, and their messages are relayed both ways.\n"
    "With --password the proxy accepts only connections that give it.";

int main(int argc, char** argv)
{
    if (standin::PrintedHelp(argc, argv, kUsage))
        return 0;
    const int port = standin::PortOption(argc, argv);
    std::FILE* log = std::fopen(standin::Option(argc, argv, "--log", "/dev/null").c_str(), "w");
    const std::string password = standin::Option(argc, argv, "--password", "");
    RakPeerInterface* peer = RakPeerInterface::GetInstance();
    SocketDescriptor loopback(static_cast<uint16_t>(port), "127.0.0.1");
    if (log == nullptr || port < 0 || !peer->Startup(34, 1, &loopback, 1))
        return 1;
    peer->SetMaximumIncomingConnections(32);
    peer->SetIncomingPassword(password.data(), static_cast<int>(password.size()));
    standin::AnnouncePort(peer->GetInternalID().port);
    // Servers answer for it as player -2.
    std::fprintf(log, "{\"event\": \"guid\", \"guid\": \"%s\"}\n", peer->GetMyGUID().ToString().c_str());
    Proxy proxy(*peer, log, Ports(standin::Option(argc, argv, "--ports", "")));
    while (standin::KeepRunning())
    {
        while (Packet* packet = peer->Receive())
        {
            proxy.Handle(*packet);
            peer->DeallocatePacket(packet);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RakPeerInterface::DestroyInstance(peer);
    std::fclose(log);
    return 0;
}
