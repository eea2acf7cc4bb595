#pragma once
// The global manager that makes this process a multiplayer peer: a server
// that accepts clients, or a client of one server. It owns the transport
// peer, the player table and the view-ID allocator, and is pumped once a
// frame by the player loop. Main thread only.

#include "Runtime/network/manager/PlayerEntry.h"
#include "Runtime/network/objects/PrefabGUID.h"
#include "Runtime/network/ping/PingQueue.h"
#include "Runtime/network/protocol/ProxyMessages.h"
#include "Runtime/network/tester/ConnectionTester.h"
#include "Runtime/network/rpc/BufferedRPC.h"
#include "Runtime/network/viewids/NetworkViewIDAllocator.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"
#include "Host/TransportKit/include/TransportKit/NatPunchthroughClient.h"
#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class NetworkView;
class Transform;

/// The values of "NetworkConnectionError" the operations return.
enum NetworkConnectionError
{
    kNetworkNoError = 0,
    kNetworkCreateSocketOrThreadFailure = -2,
    kNetworkIncorrectParameters = -3,
    kNetworkEmptyConnectTarget = -4,
    kNetworkInternalDirectConnectFailed = -5,
};

enum NetworkPeerType
{
    kNetworkDisconnected = 0,
    kNetworkServer = 1,
    kNetworkClient = 2,
};

/// The connection tester service's port until one is set; its host comes
/// from the services file.
constexpr uint16_t kDefaultConnectionTesterPort = 10737;
/// The NAT facilitator's port until one is set; its host comes from the
/// services file.
constexpr uint16_t kDefaultFacilitatorPort = 50005;

class NetworkManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(NetworkManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    /// Slot 19: closes the connection and restores the defaults, only while
    /// the application quits.
    void Disconnect() override;
    /// Slot 20: the per-frame pump.
    void NetworkUpdate() override;

    int InitializeServer(int connections, int listenPort, bool useNat);
    int Connect(const std::string& address, int remotePort, int listenPort, const std::string& password);
    int ConnectToIPs(const std::vector<std::string>& addresses, int remotePort, int listenPort,
                     const std::string& password);
    int SendConnectRequest(const std::string& address, int port, const std::string& password);
    void DisconnectWithTimeout(int timeoutMs, bool resetParameters);
    void CloseConnection(int playerIndex, bool sendDisconnectionNotification);

    /// Sealed connections from the next server start on, no keys given (the
    /// remote is not authenticated); refused with a report while the peer
    /// is active. The reset of a disconnect switches them off.
    void InitializeSecurity();
    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;
    /// -1 means the current number of players.
    void SetMaxConnections(int count);
    int GetMaxConnections() const { return m_MaxConnections; }

    bool IsServer() const { return m_PeerType == kNetworkServer; }
    bool IsClient() const { return m_PeerType == kNetworkClient; }
    int GetPeerType() const { return m_PeerType; }
    int GetPlayerID() const { return m_PlayerID; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(int prefix) { m_LevelPrefix = prefix; }
    int GetMinimumAllocatableViewIDs() const { return m_MinimumAllocatableViewIDs; }
    /// Refused with a report below 1 or past the IDs the wire can carry.
    void SetMinimumAllocatableViewIDs(int count);

    // Players.
    int GetPlayerCount() const { return static_cast<int>(m_Players.size()); }
    std::vector<int> GetConnectedPlayers() const;
    int FindPlayerIndex(const TransportKit::SystemAddress& address) const;
    PlayerEntry* FindPlayerEntry(const TransportKit::SystemAddress& address);
    PlayerEntry* FindPlayerEntryByIndex(int playerIndex);
    TransportKit::SystemAddress GetPlayerAddress(int playerIndex) const;
    bool MaySendToPlayer(const TransportKit::SystemAddress& address, int group);
    bool MayReceiveFromPlayer(const TransportKit::SystemAddress& address, int group);
    void SetReceivingEnabled(int playerIndex, int group, bool enabled);
    void SetSendingEnabled(int group, bool enabled);
    void SetSendingEnabled(int playerIndex, int group, bool enabled);
    bool GetSendingEnabled(int group) const;
    int AllocateScopeIndex();

    // What scripts ask about a player, by index: "" or 0 for one not
    // connected; the GUID as decimal text, "0" for one not connected.
    std::string GetIPAddress(int playerIndex) const;
    int GetPort(int playerIndex) const;
    std::string GetGUID(int playerIndex) const;
    /// This peer's own GUID, its bound port (0 while stopped) and the address
    /// the remote side reported seeing it at.
    std::string GetGUID() const;
    int GetPort() const;
    std::string GetExternalIP() const;
    int GetExternalPort() const;
    /// The last round trip to the player, in ms; -1 when unknown.
    int GetLastPing(int playerIndex) const;

    // View IDs.
    NetworkViewID AllocateViewID();
    bool IsViewIDMine(const NetworkViewID& viewID) const;
    int GetOwnerOfViewID(const NetworkViewID& viewID) const;
    NetworkViewIDAllocator& GetViewIDAllocator() { return m_NetworkViewIDAllocator; }

    // Views.
    void AddNetworkView(NetworkView& view);
    void RemoveNetworkView(NetworkView& view);
    /// Into the synchronised list, or the unsynchronised one.
    void LinkSyncList(NetworkView& view, bool synchronised);
    void UnlinkSyncLists(NetworkView& view);
    /// The first view with the ID, synchronised ones first; null with a
    /// report when there is none.
    NetworkView* LookUpView(const NetworkViewID& viewID);
    size_t GetScopeIndexCount() const { return m_UsedScopeIndices.size(); }
    /// The copy of the player list a send tick works from.
    const std::vector<PlayerEntry>& GetSendTickPlayers() const { return m_SendTickPlayers; }
    /// What a view's state send works in: kept from send to send, so that a
    /// tick allocates nothing once the sizes have been reached.
    struct StateSendScratch
    {
        std::vector<const PlayerEntry*> updates;
        std::vector<const PlayerEntry*> initials;
        std::vector<uint8_t> record;
        TransportKit::BitStream stream;
    };
    StateSendScratch& GetStateSendScratch() { return m_StateSendScratch; }

    // Remote calls. Mode bits 0-1: 0 server, 1 others, 2 all, 3 one player;
    // bit 2: buffered.
    void PerformRPC(const std::string& name, int mode, const TransportKit::BitStream& payload,
                    const NetworkViewID& viewID, int group);
    void PerformRPCSpecificTarget(const std::string& name, const PlayerEntry& target,
                                  const TransportKit::BitStream& payload, int group);
    /// Whether a server passes a call of this mode on (to others or all) or keeps it (buffered).
    static bool RelaysRPCMode(int mode) { return (mode & 3) == 1 || (mode & 3) == 2 || (mode & 4) != 0; }
    /// Run for every arriving call: the server passes it on by its mode and
    /// keeps a buffered one.
    void RelayRPC(const std::string& name, int mode, const NetworkViewID& viewID, int group, TransportKit::Time time,
                  const TransportKit::SystemAddress& sender, const TransportKit::BitStream& payload);
    void RelayRPCSpecificTarget(const std::string& name, const TransportKit::BitStream& payload, int playerIndex);
    /// Player -1 matches every player, the unassigned ID every view; bit g of
    /// the mask selects group g. A client asks the server.
    void RemoveRPCs(int player, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }

    // Network instantiation.
    /// A clone of the prefab (a game object or one of its components) here
    /// and on every other peer, at the pose, with the same view IDs; null
    /// with a report when not connected or the prefab is not listed.
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group);
    /// Reads an instantiate message and makes its clone; null with a report.
    Object* InstantiateReceived(TransportKit::BitStream& stream, int senderPlayer, TransportKit::Time time);
    /// Destroys the view's game object here and on every other peer.
    void NetworkDestroy(const NetworkViewID& viewID);
    /// Every networked object whose view ID the player owns; a client may
    /// name only itself.
    void DestroyPlayerObjects(int playerIndex);
    /// The table of prefabs peers may instantiate (the data file's); the
    /// first entry of a GUID or of a prefab stays.
    void AddInstantiablePrefab(const PrefabGUID& guid, GameObject& prefab);
    /// The prefab the table lists under the GUID, or null.
    GameObject* FindInstantiablePrefab(const PrefabGUID& guid) const;

    /// A script's ping: measured on the ping thread now, or after the ones
    /// before it (the pump starts the next).
    void AddPing(PingTime& ping) { m_Pings.Add(ping); }
    const PingQueue& GetPings() const { return m_Pings; }

    /// The connection test: the cached result unless forced or none yet;
    /// else a test is started (or its result so far answered).
    int TestConnection(bool forceNATType, bool forceTest);
    /// A new tester address resets the tester and its cached result.
    void SetConnectionTesterAddress(const TransportKit::SystemAddress& address);
    const TransportKit::SystemAddress& GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }
    ConnectionTester* GetConnectionTester() { return m_ConnectionTester.get(); }

    /// Seconds of the transport clock, for scripts.
    double GetTime() const;
    /// One send tick now, whatever the send rate says: every synchronised
    /// view's state to the players in scope. The pump runs it once the send
    /// interval has passed.
    void SendStateTick();
    TransportKit::RakPeerInterface& GetPeer() { return *m_Peer; }
    const TransportKit::SystemAddress& GetServerAddress() const { return m_ServerAddress; }

    // The proxy relay (proxy/): a server asks the proxy for a relay port and
    // its clients reach it through the proxy; both wrap what they send. The
    // settings are stored here and read at the next connect or server start.
    const TransportKit::SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    void SetProxyAddress(const TransportKit::SystemAddress& address) { m_ProxyAddress = address; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetUseProxy(bool enabled) { m_UseProxy = enabled; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    /// Whether what goes to target goes through the proxy: a server's
    /// proxied player, or a proxied client's server.
    bool SendsThroughProxy(const TransportKit::SystemAddress& target);
    /// A message to target, wrapped for the proxy when target is reached
    /// through it (priority 1, ordering channel 0).
    bool SendMessageTo(const TransportKit::BitStream& message, TransportKit::PacketReliability reliability,
                       const TransportKit::SystemAddress& target);
    /// A call by name to target, relayed by the proxy when target is reached
    /// through it (priority 1, reliable ordered, channel 0).
    bool SendRPCTo(const char* name, const TransportKit::BitStream* payload, const TransportKit::SystemAddress& target,
                   const TransportKit::Time* time);

    // NAT punch-through: a server that uses it stays connected to the
    // facilitator; a client reaches a server by its GUID through it.
    /// Attaches or detaches the punch-through plug-in when the value changes.
    void SetUseNat(bool enabled);
    bool GetUseNat() const { return m_UseNat; }
    /// The GUID text is read by ReadGuidText; the peer starts on any free port.
    int ConnectToGuid(const std::string& guid, const std::string& password);
    /// With resolve, an unset address is first filled from the services file.
    const TransportKit::SystemAddress& GetFacilitatorAddress(bool resolve);
    void SetFacilitatorAddress(const TransportKit::SystemAddress& address) { m_FacilitatorAddress = address; }
    /// The master server's redirect: the current facilitator is left with a
    /// notice and becomes the old one, and a server that was connected to it
    /// connects to the new one.
    void ChangeFacilitatorAddress(const TransportKit::SystemAddress& address);
    const TransportKit::KitGUID& GetConnectGuid() const { return m_ConnectGuid; }

private:
    static void RPCRequestViewIDBatch(TransportKit::RPCParameters* parameters);
    static void RPCReceiveViewIDBatch(TransportKit::RPCParameters* parameters);
    static void RPCNetworkInstantiate(TransportKit::RPCParameters* parameters);
    static void RPCNetworkDestroy(TransportKit::RPCParameters* parameters);
    void RebuildPrefabToAsset();
    void ProcessMessage(uint8_t identifier);
    void HandleConnectionAccepted();
    void HandleDisconnection(uint8_t identifier);
    /// relayed: a proxied client's own address, or unassigned for a direct
    /// one; request: at the protocol version.
    void AcceptNewClient(const TransportKit::SystemAddress& relayed, TransportKit::BitStream& request);
    void ReceiveClientInit();
    void RemovePlayer(const TransportKit::SystemAddress& address);
    void ServerDisconnected(int identifier);
    void FailedToConnect(int error);
    /// data: the state message (led by 27 or its identifier) from sender.
    void ReceiveStateUpdate(const TransportKit::SystemAddress& sender, const unsigned char* data, uint32_t length);
    void BroadcastRPC(const std::string& name, const TransportKit::BitStream& payload,
                      const TransportKit::SystemAddress& except, TransportKit::Time time, int group);
    void BufferRPC(const std::string& name, int player, const NetworkViewID& viewID, int group,
                   const TransportKit::BitStream& payload);
    void SendRPCBuffer(const PlayerEntry& player);
    void ReceiveRemoveRPCs(const TransportKit::SystemAddress& sender, const unsigned char* data, uint32_t length);
    void SendStateUpdates();
    bool StartPeer(unsigned peers, int port);
    void FreeScopeIndex(int index);
    bool CreateConnectionTester();
    bool ConnectToProxy();
    void SendProxyServerInit();
    void SendProxyInitRequest();
    void ReceiveProxyServerInit();
    void ReceiveRelayedMessage();
    bool ResolveFacilitatorAddress();
    bool ConnectToFacilitator();
    /// The facilitator's connection events (and a server's old facilitator's
    /// losses); false for what the dispatch handles as usual.
    bool HandleFacilitatorEvent(uint8_t identifier);
    /// 69, 71, 73 and 74 from the punch-through plug-in.
    void HandleNatResult();

    bool m_MessageQueueRunning = true;
    float m_Sendrate = 15.0f;
    double m_LastSendTime = -1.0;
    int m_PeerType = kNetworkDisconnected;
    int m_PlayerID = -1;
    int m_HighestPlayerID = 0;
    int m_MinimumAllocatableViewIDs = 100;
    TransportKit::RakPeerInterface* m_Peer = nullptr;
    TransportKit::Packet* m_Packet = nullptr;
    int m_LevelPrefix = 0;
    TransportKit::BitStream m_BitStream;
    TransportKit::SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    std::vector<PlayerEntry> m_Players;
    std::vector<BufferedRPC> m_RPCBuffer;
    int m_DebugLevel = 0;
    NetworkViewIDAllocator m_NetworkViewIDAllocator;
    uint32_t m_SendingEnabled = 0;
    bool m_PingingIPs = false;
    uint64_t m_PingStartTime = 0;
    std::vector<bool> m_UsedScopeIndices;
    std::vector<NetworkView*> m_SyncedViews;
    std::vector<NetworkView*> m_UnsyncedViews;
    std::vector<NetworkView*> m_AllNetworkViews;
    std::vector<PlayerEntry> m_SendTickPlayers;
    /// A send tick's views, by pointer and by instance ID (for after a
    /// script's send destroyed a view).
    std::vector<std::pair<NetworkView*, int>> m_SendTickViews;
    StateSendScratch m_StateSendScratch;
    int m_MaxConnections = 0;
    std::map<PrefabGUID, PPtr<GameObject>> m_AssetToPrefab;
    std::map<int, PrefabGUID> m_PrefabToAsset;
    PingQueue m_Pings;
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    int m_ConnectionTesterStatus = kTesterUndetermined;
    TransportKit::SystemAddress m_ConnectionTesterAddress{0, kDefaultConnectionTesterPort};
    TransportKit::SystemAddress m_ProxyAddress{0, kDefaultProxyPort};
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    /// The wrapper of a message sent through the proxy, kept from send to send.
    TransportKit::BitStream m_ProxyWrapper;
    bool m_UseNat = false;
    TransportKit::NatPunchthroughClient m_NatPunchthrough;
    TransportKit::SystemAddress m_FacilitatorAddress{0, kDefaultFacilitatorPort};
    TransportKit::SystemAddress m_OldFacilitatorAddress;
    TransportKit::KitGUID m_ConnectGuid;
};

void RegisterClass_NetworkManager();

/// The manager in its slot, or null.
NetworkManager* GetNetworkManagerPtr();
/// A connection message with one int to every active game object.
void SendToEveryone(struct MessageDescriptor& message, int value);
/// The groups 0..31 a bit mask holds.
constexpr int kNetworkGroupCount = 32;

template <class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
        RebuildPrefabToAsset();
}
