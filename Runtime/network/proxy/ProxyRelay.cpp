// The proxy relay: a server registers with the proxy and is told its relay
// port; clients connect to the proxy and name the server by that port.
// Everything between them goes through the proxy wrapped: a client's
// messages in 133, the server's in 134 with the client's address, and the
// proxy hands each side the other's as 135 with the sender's address (to
// the server) or unwrapped (to a client, which takes them as the server's).

#include "Runtime/network/addresses/ServiceAddresses.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/protocol/ProxyMessages.h"
#include "Runtime/objects/model/MessageIdentifier.h"

using TransportKit::BitStream;
using TransportKit::HIGH_PRIORITY;
using TransportKit::RELIABLE_ORDERED;
using TransportKit::SystemAddress;

namespace
{
constexpr const char* kProxyResolveFailure =
    "Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.";
} // namespace

// Connects only once the proxy's address is resolved; when that fails, the && skips the attempt.
// The outcome arrives later as a packet, and HandleConnectionAccepted then sends the registration
// on a server or the init request on a client.
bool NetworkManager::ConnectToProxy()
{
    return ResolveAddress(m_ProxyAddress, "proxy", kProxyResolveFailure) &&
           m_Peer->Connect(m_ProxyAddress.ToString(false).c_str(), m_ProxyAddress.port, m_ProxyPassword.data(),
                           static_cast<int>(m_ProxyPassword.size()), kServiceConnectAttempts,
                           kServiceConnectInterval);
}

// Registers this server with the proxy. The proxy's answer comes back under the same identifier
// and ends in ReceiveProxyServerInit, which stores the relay port.
void NetworkManager::SendProxyServerInit()
{
    // HandleConnectionAccepted compares only the address before it calls this, so the setting
    // itself is tested here.
    if (!m_UseProxy)
    {
        NetworkError(this, "Connected to proxy server but proxy support not enabled.");
        return;
    }
    m_BitStream.Reset();
    WriteProxyServerInitRequest(m_BitStream);
    if (!m_Peer->Send(&m_BitStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false))
    {
        NetworkError(this, "Failed to send server init to proxy server.");
        return;
    }
    NetworkLogInfo(this, "Sending init req. to proxy server at %s", m_ProxyAddress.ToString().c_str());
}

// A proxied client's counterpart to the direct request in HandleConnectionAccepted. The packet
// goes to the proxy that accepted the connection, while the server is named inside the message.
void NetworkManager::SendProxyInitRequest()
{
    const SystemAddress proxy = m_Packet->systemAddress;
    m_BitStream.Reset();
    // m_ServerAddress must still name the real server here. ReceiveClientInit replaces it with the
    // proxy's address once the handshake is done.
    WriteProxyInitRequest(m_BitStream, m_ServerAddress, m_ServerPassword, false);
    NetworkLogInfo(this, "Sending init req. to %s, relayed through proxy", m_ServerAddress.ToString().c_str());
    if (!m_Peer->Send(&m_BitStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, proxy, false))
        NetworkError(this, "Failed to send client init to server.");
    NetworkLogInfo(this, "Connected to %s\n", proxy.ToString().c_str());
}

// Takes the relay port from the proxy's answer. An answer is accepted only on a server and only
// from m_ProxyAddress, as otherwise another peer could set the port.
void NetworkManager::ReceiveProxyServerInit()
{
    if (!IsServer() || m_Packet->systemAddress != m_ProxyAddress)
    {
        NetworkError(this, "Refused a relay port from %s, which is not this server's proxy",
                     m_Packet->systemAddress.ToString().c_str());
        return;
    }
    BitStream answer(m_Packet->data, m_Packet->length);
    answer.IgnoreBits(8);
    int32_t version = 0;
    uint16_t port = 0;
    if (!ReadProxyServerInit(answer, version, port))
    {
        NetworkError(this, "Refused a relay port answer from %s that is cut short",
                     m_Packet->systemAddress.ToString().c_str());
        return;
    }
    NetworkLogFull(this, "Proxy version %d", version);
    // Port 0 means that the proxy had none to give. m_RelayPort then keeps its value, and the
    // notification carries -1 instead of -2, so handlers can tell the two outcomes apart.
    if (port != 0)
    {
        // Stored before the notification, so a handler that runs from it already finds the port.
        m_RelayPort = port;
        NetworkLogFull(this, "Successfully initialized relay service from proxy server. Using port %u.",
                       static_cast<unsigned>(port));
        SendToEveryone(kOnServerInitialized, -2);
    }
    else
    {
        NetworkLogFull(this, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendToEveryone(kOnServerInitialized, -1);
    }
}

// Unpacks a message that the proxy passes on and hands it to the handlers that direct packets use.
// They get the relayed address in place of the packet's, so they act on the player behind the
// proxy and not on the proxy itself.
void NetworkManager::ReceiveRelayedMessage()
{
    // Only the proxy this peer uses speaks for other addresses: from anyone
    // else a relayed request would add players that no one is.
    if (!m_UseProxy || m_Packet->systemAddress != m_ProxyAddress)
    {
        NetworkError(this, "Refused a relayed message from %s, which is not this peer's proxy",
                     m_Packet->systemAddress.ToString().c_str());
        return;
    }
    SystemAddress relayed;
    uint8_t inner = 0;
    if (!ReadRelayedHeader(m_Packet->data, m_Packet->length, relayed, inner))
    {
        NetworkError(this, "Refused a relayed message from %s that is cut short",
                     m_Packet->systemAddress.ToString().c_str());
        return;
    }
    // The inner message begins with its own identifier, or with its time stamp if it has one. A
    // packet of 20 bytes leaves 13 for the message, and ReadRelayedHeader has made sure that at
    // least one is left.
    const unsigned char* message = m_Packet->data + kRelayedMessageOffset;
    const uint32_t length = m_Packet->length - kRelayedMessageOffset;
    switch (inner)
    {
        case TransportKit::ID_RPC:
        {
            const std::string error = m_Peer->HandleRPCPacket(message, length, relayed);
            if (!error.empty())
                NetworkError(this, "Error receiving proxy RPC: %s", error.c_str());
            break;
        }
        case TransportKit::ID_DISCONNECTION_NOTIFICATION:
            // The index is looked up for the log before RemovePlayer takes the player away. Only
            // this one player goes; the connection to the proxy stays open for the others.
            NetworkLogInfo(this, "A proxied client has disconnected from this server. Player ID %d, IP %s",
                           FindPlayerIndex(relayed), relayed.ToString().c_str());
            RemovePlayer(relayed);
            break;
        case kStateUpdateMessage:
        case kInitialStateMessage:
            if (NetworkLogsFull())
                NetworkLogFull(this, "State update from client %s, through proxy", relayed.ToString().c_str());
            ReceiveStateUpdate(relayed, message, length);
            break;
        case kRemoveRPCsMessage:
            ReceiveRemoveRPCs(relayed, message, length);
            break;
        case kClientInitRequestMessage:
        {
            BitStream request(message, length);
            request.IgnoreBits(8);
            int32_t version = 0;
            request.Read(version);
            NetworkLogFull(this, "Proxy version %d", version);
            // The request now stands behind the proxy version, where AcceptNewClient reads the
            // network protocol version. The order matches the end of a direct request, so both
            // kinds share that method.
            AcceptNewClient(relayed, request);
            break;
        }
        default:
            NetworkError(this, "Unhandled relayed message %d from %s", inner,
                         m_Packet->systemAddress.ToString().c_str());
            break;
    }
}

// Decides the route for one target. A server may have direct and proxied clients at once, so it
// looks at the player's entry, and an address without an entry counts as direct. A client has a
// single route, so its own setting decides for every target.
bool NetworkManager::SendsThroughProxy(const SystemAddress& target)
{
    if (IsServer())
    {
        const PlayerEntry* player = FindPlayerEntry(target);
        return player != nullptr && player->relayedThroughProxy;
    }
    return m_UseProxy;
}

// Sends a finished message directly or inside a proxy wrapper. On a server the target must already
// be in m_Players, or a proxied client would be taken for a direct one.
bool NetworkManager::SendMessageTo(const BitStream& message, TransportKit::PacketReliability reliability,
                                   const SystemAddress& target)
{
    if (!SendsThroughProxy(target))
        return m_Peer->Send(&message, HIGH_PRIORITY, reliability, 0, target, false);
    // Every wrapper names its target, a client's state updates too: a bare
    // marker before a message could not be told from the start of an address.
    m_ProxyWrapper.Reset();
    // The wrapper has its own stream because callers such as AcceptNewClient pass m_BitStream as
    // the message, and building the wrapper in that stream would destroy it.
    WriteProxyWrapper(m_ProxyWrapper, IsServer() ? kProxyServerWrapperMessage : kProxyClientWrapperMessage, target,
                      message);
    // The transport sends to the proxy; the real target travels only inside the wrapper.
    return m_Peer->Send(&m_ProxyWrapper, HIGH_PRIORITY, reliability, 0, m_ProxyAddress, false);
}

// The same choice of route for calls. Here the peer is given the wrapper identifier and the target
// instead of a stream that is already wrapped.
bool NetworkManager::SendRPCTo(const char* name, const BitStream* payload, const SystemAddress& target,
                               const TransportKit::Time* time)
{
    if (!SendsThroughProxy(target))
        return m_Peer->RPC(name, payload, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target, false, time);
    const uint8_t wrapper = IsServer() ? kProxyServerWrapperMessage : kProxyClientWrapperMessage;
    return m_Peer->RelayedRPC(name, payload, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, wrapper, target,
                              time);
}
