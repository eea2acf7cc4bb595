// The per-frame pump: packets from the transport peer dispatched by their
// identifier, the connection handshake of client and server, and the
// timer of a connect by pings.

#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/masterserver/MasterServerInterface.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/player/components/GameObjectQueries.h"

using TransportKit::BitStream;
using TransportKit::HIGH_PRIORITY;
using TransportKit::RELIABLE_ORDERED;
using TransportKit::SYSTEM_PRIORITY;
using TransportKit::SystemAddress;

namespace
{

// A connect by pings gives up after more than this many milliseconds.
constexpr TransportKit::Time kPingWait = 5000;

} // namespace

// Runs once per frame. m_Packet is shared state: the handlers below read the current packet from
// it instead of taking it as a parameter, so it is valid only between Receive and
// DeallocatePacket. With the message queue stopped no packets are taken, but the timers, the pings
// and the state updates go on.
void NetworkManager::NetworkUpdate()
{
    m_Packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    // With a start at 12000, a frame at 17000 still waits and one at 17001 gives up. The flag is
    // cleared first, so the failure is reported once and a late pong no longer starts a connect.
    if (m_PingingIPs && TransportKit::GetTime() > m_PingStartTime + kPingWait)
    {
        m_PingingIPs = false;
        NetworkError(this, "Unable to connect internally to NAT target(s), no response.");
        FailedToConnect(kNetworkInternalDirectConnectFailed);
    }
    if (m_ConnectionTester != nullptr)
        m_ConnectionTesterStatus = m_ConnectionTester->Update();
    m_Pings.Update();
    while (m_Packet != nullptr)
    {
        // The master server's packets are its client's.
        MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
        // Chosen by sender before any identifier is looked at, so these packets never reach
        // ProcessMessage.
        if (masterServer != nullptr && m_Packet->systemAddress == masterServer->GetMasterServerAddress())
            masterServer->ProcessPacket(*m_Packet);
        else
            ProcessMessage(DispatchIdentifier(m_Packet->data, m_Packet->length));
        // The packet is released only after its handler has returned, because handlers read its
        // data in place.
        m_Peer->DeallocatePacket(m_Packet);
        // The flag is tested again for each packet, so a handler that stops the queue also stops
        // this loop after the current packet.
        m_Packet = m_MessageQueueRunning ? m_Peer->Receive() : nullptr;
    }
    // Sent after the loop, so the updates go out with this frame's packets already handled.
    if (m_Peer->IsActive())
        SendStateUpdates();
}

// Dispatches the current m_Packet by an identifier that DispatchIdentifier has already found
// behind any time stamp. Most connection failures end in FailedToConnect with the identifier as
// the reason.
void NetworkManager::ProcessMessage(uint8_t identifier)
{
    const std::string sender = m_Packet->systemAddress.ToString();
    // The facilitator's handler looks first; an event it claims does not reach the switch, where
    // the same identifier could be taken for one from a game server.
    if (HandleFacilitatorEvent(identifier))
        return;
    switch (identifier)
    {
        // Dropped without a word, where the default case would log an error.
        case 1:
            break;
        case TransportKit::ID_RPC:
        {
            // The result is the error text, and an empty one means that the call was handled.
            const std::string error = m_Peer->HandleRPCPacket(m_Packet->data, m_Packet->length, m_Packet->systemAddress);
            if (!error.empty())
                NetworkError(this, "%s", error.c_str());
            break;
        }
        case TransportKit::ID_CONNECTION_REQUEST_ACCEPTED:
            HandleConnectionAccepted();
            break;
        case TransportKit::ID_CONNECTION_ATTEMPT_FAILED:
            NetworkError(this, "The connection request to %s failed. Are you sure the server can be connected to?",
                         sender.c_str());
            FailedToConnect(identifier);
            break;
        case TransportKit::ID_ALREADY_CONNECTED:
            NetworkError(this,
                         "Failed to connect to %s because this system is already connected. This can occur when the "
                         "network connection is disconnected too quickly for the remote system to receive the "
                         "disconnect notification, for example when using Network.Disconnect(0).",
                         sender.c_str());
            FailedToConnect(identifier);
            break;
        case TransportKit::ID_NEW_INCOMING_CONNECTION:
            // The tester is recognised before the server test, so its connection is not closed as
            // an unexpected one when this peer is not a server.
            if (m_ConnectionTester != nullptr && m_Packet->systemAddress == m_ConnectionTester->GetAddress())
            {
                // The tester service reached this server: the public test passed.
                m_ConnectionTester->ReportConnectedBack();
                m_ConnectionTesterStatus = m_ConnectionTester->GetStatus();
            }
            else if (IsServer())
            {
                // No player is added yet. That happens in AcceptNewClient, when the client's own
                // init request arrives.
                NetworkLogInfo(this, "New connection established (%s)", sender.c_str());
            }
            else
            {
                m_Peer->CloseConnection(m_Packet->systemAddress, true, 0, SYSTEM_PRIORITY);
                NetworkError(this, "New incoming connection but not a server.");
            }
            break;
        case TransportKit::ID_NO_FREE_INCOMING_CONNECTIONS:
            NetworkError(this, "The system we attempted to connect to is not accepting new connections.");
            FailedToConnect(identifier);
            break;
        case TransportKit::ID_DISCONNECTION_NOTIFICATION:
        case TransportKit::ID_CONNECTION_LOST:
            HandleDisconnection(identifier);
            break;
        case TransportKit::ID_RSA_PUBLIC_KEY_MISMATCH:
            NetworkError(this, "We preset an RSA public key which does not match what the system we connected to is "
                               "using.");
            FailedToConnect(identifier);
            break;
        case TransportKit::ID_CONNECTION_BANNED:
            NetworkError(this, "We are banned from the system we attempted to connect to.");
            FailedToConnect(identifier);
            break;
        case TransportKit::ID_INVALID_PASSWORD:
            // Only the wording depends on who refused; the attempt has failed in both cases.
            if (m_Packet->systemAddress == m_ProxyAddress)
                NetworkError(this, "The proxy server is using a password and has refused our connection because we "
                                   "did not set it correctly.");
            else
                NetworkError(this, "The remote system is using a password and has refused our connection because we "
                                   "did not set the correct password.");
            FailedToConnect(identifier);
            break;
        case TransportKit::ID_MODIFIED_PACKET:
            NetworkError(this, "A packet has been tampered with in transit.");
            break;
        case TransportKit::ID_PONG:
            NetworkLog(this, "Received pong from %s", sender.c_str());
            // The first target to answer wins. With two addresses pinged, the connect goes to
            // whichever pong comes first, and the second pong is only logged.
            if (m_PingingIPs)
            {
                // Cleared before the connect, which also stops the timeout in NetworkUpdate from
                // reporting a failure.
                m_PingingIPs = false;
                SendConnectRequest(m_Packet->systemAddress.ToString(false), m_Packet->systemAddress.port,
                                   m_ServerPassword);
            }
            break;
        case TransportKit::ID_NAT_TARGET_NOT_CONNECTED:
        case TransportKit::ID_NAT_CONNECTION_TO_TARGET_LOST:
        case TransportKit::ID_NAT_PUNCHTHROUGH_FAILED:
        case TransportKit::ID_NAT_PUNCHTHROUGH_SUCCEEDED:
            HandleNatResult();
            break;
        case kStateUpdateMessage:
        case kInitialStateMessage:
            // Direct packets pass their own sender; ReceiveRelayedMessage calls the same method
            // with the relayed address.
            ReceiveStateUpdate(m_Packet->systemAddress, m_Packet->data, m_Packet->length);
            break;
        case kRemoveRPCsMessage:
            ReceiveRemoveRPCs(m_Packet->systemAddress, m_Packet->data, m_Packet->length);
            break;
        case kClientInitMessage:
            ReceiveClientInit();
            break;
        case kClientInitRequestMessage:
        {
            BitStream request(m_Packet->data, m_Packet->length);
            request.IgnoreBits(8);
            // The unassigned address marks the request as direct, so AcceptNewClient takes the
            // sender from m_Packet. The identifier is skipped first, which leaves the stream at
            // the protocol version.
            AcceptNewClient(TransportKit::UNASSIGNED_SYSTEM_ADDRESS, request);
            break;
        }
        case kProxyRelayedMessage:
            ReceiveRelayedMessage();
            break;
        case kProxyServerInitMessage:
            ReceiveProxyServerInit();
            break;
        default:
            // An empty packet has no first byte to read, so 0 is logged for it.
            NetworkError(this, "Unhandled message %d from %s", m_Packet->length ? m_Packet->data[0] : 0,
                         sender.c_str());
            break;
    }
}

// Sends the first message on a new connection, which depends on who accepted: a server registers
// with its proxy, a proxied client asks through the proxy, and a direct client asks the server
// itself.
void NetworkManager::HandleConnectionAccepted()
{
    const SystemAddress server = m_Packet->systemAddress;
    // Has to come before the m_UseProxy test. A server that uses a proxy passes that one too and
    // would send a client's request instead of its registration.
    if (IsServer() && server == m_ProxyAddress)
    {
        SendProxyServerInit();
        return;
    }
    if (m_UseProxy)
    {
        SendProxyInitRequest();
        return;
    }
    m_BitStream.Reset();
    WriteClientInitRequest(m_BitStream);
    // Keeps the address that really accepted, because ReceiveClientInit takes the server's answer
    // from this address only. The proxied path above leaves m_ServerAddress alone, since there it
    // names the server to the proxy.
    m_ServerAddress = server;
    if (!m_Peer->Send(&m_BitStream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server, false))
        NetworkError(this, "Failed to send client init to server.");
    NetworkLogInfo(this, "Connected to %s\n", server.ToString().c_str());
}

// Turns an init request into a player: adds the entry, sends the player its ID and view ID
// batches, replays the buffered calls and then tells the game objects. relayed is the unassigned
// address for a direct client, and the stream must stand at the protocol version.
void NetworkManager::AcceptNewClient(const SystemAddress& relayed, BitStream& request)
{
    const bool proxied = relayed != TransportKit::UNASSIGNED_SYSTEM_ADDRESS;
    // The player is where it is, not the proxy that relays it.
    const SystemAddress sender = proxied ? relayed : m_Packet->systemAddress;
    // Only a server answers, and only once per connection: a second request
    // would add a player that no disconnection ever removes.
    if (!IsServer())
    {
        NetworkError(this, "Refused an initialisation request from %s: this peer is not a server",
                     sender.ToString().c_str());
        return;
    }
    if (FindPlayerEntry(sender) != nullptr)
    {
        NetworkError(this, "Refused a second initialisation request from %s, which is already a player",
                     sender.ToString().c_str());
        return;
    }
    int32_t version = 0;
    request.Read(version);

    // IDs count upwards, so with a highest ID of 4 the new player becomes 5. A player that leaves
    // does not free its number here.
    const int index = ++m_HighestPlayerID;
    NetworkLogFull(this, "Network protocol version %d connected", version);
    PlayerEntry entry;
    entry.playerIndex = index;
    entry.scopeIndex = AllocateScopeIndex();
    entry.address = sender;
    entry.relayedThroughProxy = proxied;
    entry.guid = m_Packet->guid.ToString();
    // The entry must be in the table before anything is sent: SendMessageTo and SendRPCTo look the
    // address up there to learn whether it lies behind the proxy.
    m_Players.push_back(entry);
    if (proxied)
        NetworkLogInfo(this, "Registering new proxied client %s", sender.ToString().c_str());

    ClientInitMessage message;
    message.serverPlayer = m_PlayerID;
    message.clientPlayer = index;
    message.batchSize = m_NetworkViewIDAllocator.GetBatchSize();
    // With a minimum of 100 view IDs and batches of 50, two batches are enough.
    const int count = ClientBatchCount(m_MinimumAllocatableViewIDs, message.batchSize);
    for (int i = 0; i < count; ++i)
    {
        const int batch = m_NetworkViewIDAllocator.AllocateBatch(index);
        // A negative batch means that the allocator has run out. The client still joins, with the
        // batches gathered so far.
        if (batch < 0)
        {
            NetworkError(this, "No view ID batch is left for player %d", index);
            break;
        }
        message.batches.push_back(batch);
    }
    NetworkLogFull(this, "Allocated %d batches of size %d for player %d", static_cast<int>(message.batches.size()),
                   message.batchSize, index);
    m_BitStream.Reset();
    WriteClientInit(m_BitStream, message);
    // The init message goes out before the buffered calls, and both are sent RELIABLE_ORDERED, so
    // the client knows its player ID and its batches when the first replayed call arrives.
    if (SendMessageTo(m_BitStream, RELIABLE_ORDERED, sender))
        NetworkLogInfo(this, "Sent initalization to player %d", index);
    else
        NetworkError(this, "Failed to send initialization message to new client");
    // back() is still the entry added above, as nothing in between adds another.
    SendRPCBuffer(m_Players.back());
    MessageData data = MessageData::FromInt(index);
    // Comes last, so a handler finds the player registered and its setup messages already handed
    // to the transport.
    SendMessageToEveryActiveGameObject(kOnPlayerConnected, data);
}

// The client's end of the handshake: checks the server's answer, takes over the player ID and the
// view ID batches, and enters the server as this client's player entry. The connection counts as
// made only after this.
void NetworkManager::ReceiveClientInit()
{
    const SystemAddress sender = m_Packet->systemAddress;
    // Through the proxy, the server's answer comes from the proxy.
    if (IsServer() || sender != (m_UseProxy ? m_ProxyAddress : m_ServerAddress) || !m_Players.empty())
    {
        NetworkError(this, "Refused an initialisation message from %s, which is not this client's server",
                     sender.ToString().c_str());
        return;
    }
    m_BitStream = BitStream(m_Packet->data, m_Packet->length);
    m_BitStream.IgnoreBits(8);
    ClientInitMessage message;
    std::string error;
    // Everything is read into a local message first, so a refused answer leaves the player ID, the
    // allocator and the player table as they were.
    if (!ReadClientInit(m_BitStream, message, error))
    {
        // Nothing sane can follow from this server: leave it.
        NetworkError(this, "Refused the initialisation message from %s: %s", sender.ToString().c_str(),
                     error.c_str());
        m_Peer->CloseConnection(sender, true, 0, SYSTEM_PRIORITY);
        return;
    }
    m_PlayerID = message.clientPlayer;
    // Clear resets the allocator for the new sizes and players, so it has to run before the
    // batches are added. It also needs the m_PlayerID set just above.
    m_NetworkViewIDAllocator.Clear(message.batchSize, m_MinimumAllocatableViewIDs, message.serverPlayer, m_PlayerID);
    for (int32_t batch : message.batches)
        m_NetworkViewIDAllocator.AddBatchOnClient(batch);
    PlayerEntry server;
    server.playerIndex = message.serverPlayer;
    server.scopeIndex = 0;
    // Through the proxy this is the proxy's address, because that is where the server's packets
    // come from.
    server.address = sender;
    m_Players.push_back(server);
    m_PeerType = kNetworkClient;
    m_SendingEnabled = 0xFFFFFFFFu;
    // From here on m_ServerAddress agrees with the address in the server's entry, so lookups by it
    // find that entry. The server's own address was needed only for the request through the proxy.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    MessageData none;
    // Sent once the peer type and the server entry are set, so a handler can already make calls to
    // the server.
    SendMessageToEveryActiveGameObject(kOnConnectedToServer, none);
    NetworkLogInfo(this, "Set player ID to %d\n", m_PlayerID);
}

// Handles both an orderly goodbye and a lost connection; the identifier tells ServerDisconnected
// which of them it was.
void NetworkManager::HandleDisconnection(uint8_t identifier)
{
    const SystemAddress sender = m_Packet->systemAddress;
    // The proxy is tested first, because it is not a player: a server would otherwise try to
    // remove one under the proxy's address.
    if (sender == m_ProxyAddress && (IsServer() || m_UseProxy))
    {
        NetworkLogFull(this, "Lost connection to proxy server at %s", sender.ToString().c_str());
        // A proxied client has lost its server with it.
        if (!IsServer())
            ServerDisconnected(identifier);
        return;
    }
    if (IsServer())
    {
        // The player's index is looked up for the log while the entry still exists.
        NetworkLogInfo(this, "A client has disconnected from this server. Player ID %d, IP %s", FindPlayerIndex(sender),
                       sender.ToString().c_str());
        RemovePlayer(sender);
    }
    else
    {
        NetworkLog(this, "The server has disconnected from the client. Most likely the server has shut down.");
        ServerDisconnected(identifier);
    }
}
