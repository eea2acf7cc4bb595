// Starting as a server or client, connecting, disconnecting and the
// manager's settings.

#include "Runtime/network/manager/NetworkManager.h"

#include "Runtime/network/addresses/ServiceAddresses.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/masterserver/MasterServerInterface.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/rpc/ScriptRPC.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/player/components/GameObjectQueries.h"
#include "Runtime/player/managers/InputManager.h"

IMPLEMENT_CLASS(NetworkManager)
IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

using TransportKit::SystemAddress;
using TransportKit::UNASSIGNED_SYSTEM_ADDRESS;

namespace
{

// A peer serves at most this many connections; a server keeps two beyond
// its incoming ones.
constexpr int kMaximumServerConnections = static_cast<int>(TransportKit::kMaximumPeers) - 2;
constexpr int kViewIDBatchSize = 50;

} // namespace

void SendToEveryone(MessageDescriptor& message, int value)
{
    MessageData data = MessageData::FromInt(value);
    SendMessageToEveryActiveGameObject(message, data);
}

NetworkManager* GetNetworkManagerPtr()
{
    GameManager* manager = GetManagerPtrFromSlot(kNetworkManagerSlot);
    // The slot is typed as a plain GameManager, so the class is checked before the static_cast
    // below relies on it.
    if (manager == nullptr || !manager->IsDerivedFromClassID(ClassID(NetworkManager)))
        return nullptr;
    return static_cast<NetworkManager*>(manager);
}

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_Peer = TransportKit::RakPeerInterface::GetInstance();
    // The four handlers registered next are static functions and have no this of their own; the
    // manager is handed to the peer as their context.
    m_Peer->SetRPCContext(this);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCReceiveViewIDBatch", &NetworkManager::RPCReceiveViewIDBatch);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCRequestViewIDBatch", &NetworkManager::RPCRequestViewIDBatch);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkInstantiate", &NetworkManager::RPCNetworkInstantiate);
    m_Peer->RegisterAsRemoteProcedureCall("__RPCNetworkDestroy", &NetworkManager::RPCNetworkDestroy);
    RegisterScriptRPCNames(*m_Peer);
    m_Peer->SetOccasionalPing(true);
    // Uses the same reset as a later disconnect, so a new manager and a disconnected one start
    // from equal state. No message goes out, since m_PeerType is still disconnected.
    DisconnectWithTimeout(0, true);
}

NetworkManager::~NetworkManager()
{
    // The plug-in is detached while the peer still exists.
    m_NatPunchthrough.OnDetach();
    // No notices from a manager that goes away: the peer's own shutdown.
    TransportKit::RakPeerInterface::DestroyInstance(m_Peer);
}

// Ends any session and clears what belonged to it: players, buffered calls, scope indices, server
// address and password. Settings such as the proxy, NAT use and the connection limit stay. It may
// be called when nothing is running; every start or connect by address begins with it.
void NetworkManager::DisconnectWithTimeout(int timeoutMs, bool resetParameters)
{
    // The master server's client registers over the slot's manager only.
    MasterServerInterface* masterServer = GetMasterServerInterfacePtr();
    if (masterServer != nullptr && GetNetworkManagerPtr() == this)
    {
        masterServer->UnregisterHost();
        masterServer->CloseQueryConnection();
    }
    // Clamped before the cast, as -1 would otherwise become a wait of 4294967295 ms.
    m_Peer->Shutdown(static_cast<unsigned>(std::max(timeoutMs, 0)), 0, TransportKit::SYSTEM_PRIORITY);
    // Noted before m_PeerType is overwritten below; it decides whether the disconnect message is
    // sent at the end.
    const bool wasConnected = m_PeerType == kNetworkServer || m_PeerType == kNetworkClient;
    // InitializeServer passes false here, so a password or security set up beforehand survives
    // into the server it starts. Connect passes true and drops both.
    if (resetParameters)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Players.clear();
    m_PeerType = kNetworkDisconnected;
    m_MessageQueueRunning = true;
    m_SendingEnabled = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = UNASSIGNED_SYSTEM_ADDRESS;
    m_ServerPassword.clear();
    m_PlayerID = -1;
    m_HighestPlayerID = 0;
    m_LastSendTime = -1.0;
    m_PingingIPs = false;
    m_UsedScopeIndices.clear();
    m_RPCBuffer.clear();
    // The views outlive the session, so they stay listed and only their state is reset for the
    // next one.
    for (NetworkView* view : m_AllNetworkViews)
        view->ResetState();
    // The message goes out once the manager is in its disconnected state, so
    // a handler that starts again starts from it.
    if (wasConnected)
        SendToEveryone(kOnDisconnectedFromServer, TransportKit::ID_DISCONNECTION_NOTIFICATION);
}

void NetworkManager::Disconnect()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->m_ShouldQuit)
        return;
    // This clears the session but leaves the settings alone, so the lines after it put those back
    // to their defaults one by one.
    DisconnectWithTimeout(100, true);
    m_MinimumAllocatableViewIDs = 100;
    m_ConnectionTesterAddress = SystemAddress(0, kDefaultConnectionTesterPort);
    m_ConnectionTester.reset();
    m_ConnectionTesterStatus = kTesterUndetermined;
    m_MaxConnections = 0;
    m_ProxyAddress = SystemAddress(0, kDefaultProxyPort);
    m_UseProxy = false;
    m_ProxyPassword.clear();
    SetUseNat(false);
    m_FacilitatorAddress = SystemAddress(0, kDefaultFacilitatorPort);
}

bool NetworkManager::StartPeer(unsigned peers, int port)
{
    // The cast keeps only 16 bits, so callers check the range first: 65536 would turn into port 0.
    TransportKit::SocketDescriptor descriptor(static_cast<uint16_t>(port), nullptr);
    return m_Peer->Startup(peers, 1, &descriptor, 1);
}

int NetworkManager::InitializeServer(int connections, int listenPort, bool useNat)
{
    // Runs before the arguments are checked, so even a refused call ends the current session.
    DisconnectWithTimeout(200, false);
    if (connections < 0 || connections > kMaximumServerConnections || listenPort < 0 || listenPort > 65535)
    {
        NetworkError(this, "Network.InitializeServer needs 0 to %d connections and a port of 0 to 65535",
                     kMaximumServerConnections);
        return kNetworkCreateSocketOrThreadFailure;
    }
    m_MaxConnections = connections;
    SetUseNat(useNat);
    // The two extra places leave room for connections the server opens itself, such as those to
    // the facilitator and the proxy. With 32 connections the peer gets 34 places, and the incoming
    // limit below stays at 32. The upper bound checked above keeps the sum within kMaximumPeers.
    if (!StartPeer(static_cast<unsigned>(connections) + 2, listenPort))
    {
        NetworkError(this, "Failed to initialize network interface. Is the listen port already in use?");
        return kNetworkCreateSocketOrThreadFailure;
    }
    m_Peer->SetMaximumIncomingConnections(static_cast<unsigned short>(connections));
    m_PlayerID = 0;
    m_HighestPlayerID = 0;
    // Sets all 32 bits, so sending starts enabled for every group.
    m_SendingEnabled = 0xFFFFFFFFu;
    // The allocator is cleared before the first batch is drawn from it. The server is player 0 and
    // gives itself that batch directly, with no remote call.
    m_NetworkViewIDAllocator.Clear(kViewIDBatchSize, m_MinimumAllocatableViewIDs, 0, -1);
    m_NetworkViewIDAllocator.AddBatchOnServer(m_NetworkViewIDAllocator.AllocateBatch(0));
    // Set only after the peer has started, so a failed start leaves the manager disconnected, and
    // before the message below, so a handler of it already finds IsServer true.
    m_PeerType = kNetworkServer;
    NetworkLogInfo(this, "Running as server. Player ID is 0.");
    // The server starts whether or not the facilitator is reached.
    if (m_UseNat && !IsConnectedTo(*m_Peer, m_FacilitatorAddress) &&
        (!ResolveFacilitatorAddress() || !ConnectToFacilitator()))
        NetworkError(this, "Failed to connect to NAT facilitator\n");
    // Without a proxy the server is ready at once. A failure to reach the proxy is reported, but
    // the result is still kNetworkNoError because the peer itself is running.
    if (!m_UseProxy)
        SendToEveryone(kOnServerInitialized, m_PlayerID);
    // Through the proxy, "OnServerInitialized" follows its answer.
    else if (!ConnectToProxy())
        NetworkError(this, "Failed to connect to proxy server at %s.", m_ProxyAddress.ToString().c_str());
    return kNetworkNoError;
}

// Success means only that the request went out. m_PeerType is still disconnected and the player ID
// -1 when this returns, so callers must not treat the result as an established connection.
int NetworkManager::Connect(const std::string& address, int remotePort, int listenPort, const std::string& password)
{
    DisconnectWithTimeout(200, true);
    if (listenPort < 0 || listenPort > 65535 || !StartPeer(2, listenPort))
    {
        NetworkError(this, "Failed to initialize network connection before connecting.");
        return kNetworkCreateSocketOrThreadFailure;
    }
    return SendConnectRequest(address, remotePort, password);
}

int NetworkManager::SendConnectRequest(const std::string& address, int port, const std::string& password)
{
    // Connecting by address does not go through the facilitator, so punch-through is switched off.
    SetUseNat(false);
    if (m_UseProxy)
    {
        // The server behind the proxy, named by its relay port.
        SystemAddress server(0, static_cast<uint16_t>(port));
        // ConnectToProxy stands last in the chain, so the proxy is contacted only once the port,
        // address and password have passed.
        if (port < 0 || port > 65535 || !server.FromString(address.c_str()) ||
            password.size() > TransportKit::kMaximumPasswordLength || !ConnectToProxy())
        {
            NetworkError(this, "Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString().c_str());
            return kNetworkCreateSocketOrThreadFailure;
        }
        NetworkLogInfo(this, "Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        // Set again after FromString, so that the port argument holds whatever the parsing did to
        // the port.
        server.port = static_cast<uint16_t>(port);
        m_ServerAddress = server;
        // On the proxy path no password goes out from here; it is kept in m_ServerPassword. An
        // empty one leaves the stored password as it was, which after Connect is empty.
        if (!password.empty())
            m_ServerPassword = password;
        NetworkLogInfo(this, "Running as client. No player ID set yet.");
        return kNetworkNoError;
    }
    if (port < 0 || port > 65535 || password.size() > TransportKit::kMaximumPasswordLength ||
        !m_Peer->Connect(address.c_str(), static_cast<uint16_t>(port), password.data(),
                         static_cast<int>(password.size()), 12, 500))
    {
        NetworkError(this, "Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                           "existing connections.");
        return kNetworkIncorrectParameters;
    }
    NetworkLogInfo(this, "Running as client. No player ID set yet.");
    return kNetworkNoError;
}

// One address goes straight to Connect. Several are each pinged instead, and no connection is
// opened here: the call leaves m_PingingIPs and the start time set and returns. Unlike Connect,
// the path for several addresses does not end a running session first.
int NetworkManager::ConnectToIPs(const std::vector<std::string>& addresses, int remotePort, int listenPort,
                                 const std::string& password)
{
    if (addresses.empty())
    {
        NetworkError(this, "Empty host IP list given in Connect\n");
        return kNetworkEmptyConnectTarget;
    }
    if (addresses.size() == 1)
        return Connect(addresses[0], remotePort, listenPort, password);
    if (remotePort < 0 || remotePort > 65535)
    {
        NetworkError(this, "Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                           "existing connections.");
        return kNetworkIncorrectParameters;
    }
    // A ping carries no password, so it is stored for later.
    if (!password.empty())
        m_ServerPassword = password;
    for (const std::string& address : addresses)
    {
        if (address.empty())
            continue;
        // Starts the peer at the first address that is not empty; later rounds find it active. If
        // the peer was already running, it keeps its port and listenPort is not even checked.
        if (!m_Peer->IsActive() && (listenPort < 0 || listenPort > 65535 || !StartPeer(2, listenPort)))
        {
            NetworkError(this, "Failed to initialize network connection before connecting.");
            return kNetworkCreateSocketOrThreadFailure;
        }
        m_Peer->Ping(address.c_str(), static_cast<uint16_t>(remotePort), false);
        m_PingingIPs = true;
        // Each ping overwrites the start time, so after the loop it is that of the last ping sent.
        m_PingStartTime = TransportKit::GetTime();
    }
    return kNetworkNoError;
}

void NetworkManager::CloseConnection(int playerIndex, bool sendDisconnectionNotification)
{
    // Looks the player up by index to get the address the peer works with. The player's table
    // entry is not removed here.
    PlayerEntry* entry = FindPlayerEntryByIndex(playerIndex);
    if (entry == nullptr)
    {
        NetworkError(this, "Couldn't close connection because the player is not connected.");
        return;
    }
    m_Peer->CloseConnection(entry->address, sendDisconnectionNotification, 0, TransportKit::SYSTEM_PRIORITY);
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password.data(), static_cast<int>(password.size()));
}

std::string NetworkManager::GetIncomingPassword() const
{
    char buffer[TransportKit::kMaximumPasswordLength];
    // Goes in as the room in the buffer and comes back as the password's length. The string is
    // built from that length, so the bytes need no terminator.
    int length = sizeof(buffer);
    m_Peer->GetIncomingPassword(buffer, &length);
    return std::string(buffer, static_cast<size_t>(length));
}

void NetworkManager::SetMaxConnections(int count)
{
    // Replaced before the range check, so -1 with three players connected sets a limit of 3.
    if (count == -1)
        count = GetPlayerCount();
    if (count < 0 || count > kMaximumServerConnections)
    {
        NetworkError(this, "Network.maxConnections must be -1 or 0 to %d", kMaximumServerConnections);
        return;
    }
    m_Peer->SetMaximumIncomingConnections(static_cast<unsigned short>(count));
    m_MaxConnections = count;
}

void NetworkManager::SetMinimumAllocatableViewIDs(int count)
{
    // A refused count leaves the old minimum in force, both here and in the allocator.
    if (count < 1 || count >= static_cast<int>(kAllocatedViewIDLimit))
    {
        NetworkError(this, "Network.minimumAllocatableViewIDs must be 1 to %u", kAllocatedViewIDLimit - 1);
        return;
    }
    // Kept here as well as passed on, because InitializeServer clears the allocator and hands it
    // this value again.
    m_MinimumAllocatableViewIDs = count;
    m_NetworkViewIDAllocator.SetMinimumAvailable(count);
}

double NetworkManager::GetTime() const
{
    // Converted to double before dividing, so the milliseconds survive as a fraction: 1500 gives
    // 1.5.
    return static_cast<double>(TransportKit::GetTime()) / 1000.0;
}

void NetworkManager::FailedToConnect(int error)
{
    SendToEveryone(kOnFailedToConnect, error);
}

bool NetworkManager::CreateConnectionTester()
{
    // An existing tester is kept, so the name lookup happens only while there is none. A failed
    // lookup creates nothing, and the next call tries again.
    if (m_ConnectionTester != nullptr)
        return true;
    if (!ResolveAddress(m_ConnectionTesterAddress, "tester",
                        "Cannot resolve connection tester address, you must be connected to the internet before "
                        "performing this or set the address to something accessible to you."))
        return false;
    m_ConnectionTester = std::make_unique<ConnectionTester>(m_ConnectionTesterAddress, this);
    return true;
}

int NetworkManager::TestConnection(bool forceNATType, bool forceTest)
{
    // Any result other than undetermined is final until a test is forced or the address changes.
    // While a test is undecided, each call reaches Run again, so a script can poll this method
    // until the answer settles.
    if (m_ConnectionTesterStatus != kTesterUndetermined && !forceTest)
        return m_ConnectionTesterStatus;
    // The error is returned but not stored, so a later call is free to try again.
    if (!CreateConnectionTester())
        return kTesterError;
    m_ConnectionTesterStatus = m_ConnectionTester->Run(forceNATType, IsServer(), GetPort());
    return m_ConnectionTesterStatus;
}

void NetworkManager::SetConnectionTesterAddress(const SystemAddress& address)
{
    m_ConnectionTesterAddress = address;
    if (m_ConnectionTester == nullptr)
        m_ConnectionTester = std::make_unique<ConnectionTester>(m_ConnectionTesterAddress, this);
    // Needed for a tester that already existed, which still has the old address; for one just made
    // it repeats the same address.
    m_ConnectionTester->SetAddress(address);
    // The cached result belongs to the old address. Clearing it makes the next TestConnection run
    // a test even when not forced.
    m_ConnectionTesterStatus = kTesterUndetermined;
}
