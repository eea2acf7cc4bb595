#pragma once
// The peer over one ENet host. Only the kit's .cpp files include this; ENet's
// own header stays in them, so its types are only named here.

#include "KitConnectionSeal.h"
#include "KitWire.h"
#include "TransportKit/PluginInterface.h"
#include "TransportKit/RakPeerInterface.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;
typedef struct _ENetPacket ENetPacket;

namespace TransportKit
{

/// The first non-loopback IPv4 interface that is up, in network order, else
/// 127.0.0.1; or the first of the list set for tests.
uint32_t FirstInterfaceAddress();
/// A test setting in ms: the variable's value when it lies in low..high,
/// else fallback.
uint32_t MillisecondsFromEnvironment(const char* name, long low, long high, uint32_t fallback);

class KitPeer final : public RakPeerInterface, private PluginHost
{
public:
    KitPeer();
    ~KitPeer() override;

    bool Startup(unsigned maxConnections, int threadSleepTimer, const SocketDescriptor* socketDescriptors,
                 unsigned socketDescriptorCount, int threadPriority) override;
    void Shutdown(unsigned blockDuration, unsigned char orderingChannel, PacketPriority priority) override;
    bool IsActive() const override;
    bool Connect(const char* host, uint16_t remotePort, const char* passwordData, int passwordDataLength,
                 unsigned connectionAttempts, unsigned timeBetweenSendConnectionAttemptsMS,
                 uint32_t timeoutTime) override;
    void CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification,
                         unsigned char orderingChannel, PacketPriority priority) override;
    bool Send(const char* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
              char orderingChannel, const SystemAddress& target, bool broadcast) override;
    bool Send(const BitStream* bitStream, PacketPriority priority, PacketReliability reliability,
              char orderingChannel, const SystemAddress& target, bool broadcast) override;
    Packet* Receive() override;
    void DeallocatePacket(Packet* packet) override;
    void SetMaximumIncomingConnections(unsigned short numberAllowed) override;
    unsigned short GetMaximumIncomingConnections() const override;
    unsigned short NumberOfConnections() const override;
    bool InitializeSecurity() override;
    void DisableSecurity() override;
    bool IsSecure() const override;
    void SetIncomingPassword(const char* passwordData, int passwordDataLength) override;
    void GetIncomingPassword(char* passwordData, int* passwordDataLength) override;
    bool AddToBanList(const char* address, Time milliseconds) override;
    void RemoveFromBanList(const char* address) override;
    void ClearBanList() override;
    bool IsBanned(const char* address) override;
    bool Ping(const char* host, uint16_t remotePort, bool onlyReplyOnAcceptingConnections) override;
    void SetOccasionalPing(bool doPing) override;
    int GetLastPing(const SystemAddress& address) const override;
    int GetAveragePing(const SystemAddress& address) const override;
    SystemAddress GetInternalID(const SystemAddress& systemAddress) const override;
    SystemAddress GetExternalID(const SystemAddress& target) const override;
    const KitGUID& GetMyGUID() const override;
    KitGUID GetGuidFromSystemAddress(const SystemAddress& address) const override;
    SystemAddress GetSystemAddressFromGuid(const KitGUID& guid) const override;
    void GetConnectionList(std::vector<SystemAddress>* addresses) const override;
    int64_t GetClockOffset(const SystemAddress& address) const override;
    void RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function) override;
    void UnregisterAsRemoteProcedureCall(const char* uniqueID) override;
    void SetRPCContext(void* context) override;
    bool RPC(const char* uniqueID, const BitStream* arguments, PacketPriority priority, PacketReliability reliability,
             char orderingChannel, const SystemAddress& target, bool broadcast,
             const Time* includedTimestamp) override;
    bool RelayedRPC(const char* uniqueID, const BitStream* arguments, PacketPriority priority,
                    PacketReliability reliability, char orderingChannel, const SystemAddress& proxy,
                    unsigned char wrapper, const SystemAddress& finalTarget, const Time* includedTimestamp) override;
    std::string HandleRPCPacket(const unsigned char* data, uint32_t length, const SystemAddress& sender) override;
    void SetRPCPacketsToReceive(bool handOut) override;
    void AttachPlugin(PluginInterface* plugin) override;
    void DetachPlugin(PluginInterface* plugin) override;

    /// Called by ENet's intercept hook for each raw datagram while this
    /// peer's thread services its host.
    int InterceptDatagram(ENetHost* host);

private:
    enum class State
    {
        Free,
        HalfOpen,        // incoming: ENet's own handshake under way, from the remote's first datagram
        AwaitingRequest, // incoming: ENet connected, the handshake not yet received
        Connecting,      // outgoing: ENet connecting or the acceptance not yet received
        Connected,
        Closing, // our own close: ENet's echo of it is dropped
    };

    struct Connection
    {
        State state = State::Free;
        bool incoming = false;
        SystemAddress address;
        KitGUID guid;
        SystemAddress external;
        std::string password;
        Time deadline = 0;
        /// ENet's connect ID of a half-open link, so a peer ENet reused is told apart.
        uint32_t connectID = 0;
        Time requestSentAt = 0;
        Time nextClockExchange = 0;
        int64_t clockOffset = 0;
        /// A client's key pair for this connection's request.
        Seal::KeyPair ownKeys;
        /// Set once the keys are agreed: every packet from then on is sealed.
        std::shared_ptr<Seal::ConnectionSeal> seal;
    };

    void ServiceLoop();
    /// The thread's service: the socket, the timers, the plug-ins, a flush.
    void ServiceLocked();
    /// ENet's events alone, for a Receive that finds nothing queued.
    void ServeSocketLocked();
    void HandleEvent(const ENetEvent& event);
    void HandleReceive(ENetPeer* peer, uint8_t channel, ENetPacket* packet);
    void HandleOpened(ENetPeer* peer, Connection& connection, uint8_t channel, const unsigned char* data,
                      size_t length);
    void HandleKitMessage(ENetPeer* peer, Connection& connection, const unsigned char* data, size_t length);
    void HandleDisconnect(ENetPeer* peer, uint32_t data);
    void RunTimers(Time now);
    /// Marks the links ENet took since the last service as half-open, from now.
    void NoteHalfOpenLinks(Time now);
    /// Resets the oldest half-open link (else the oldest awaiting its
    /// request), so ENet has a peer for a new link; false when none is.
    bool DropOldestHandshake();
    /// The connections that count against the peer's number: every one
    /// past its handshake or asked for here.
    unsigned LiveConnections() const;
    void Refuse(ENetPeer* peer, Connection& connection, uint8_t reason);
    void SendKit(ENetPeer* peer, const std::vector<unsigned char>& bytes);
    /// Queues bytes on one connection's channel, sealed when it is.
    bool SendOn(ENetPeer* peer, uint8_t channel, const unsigned char* data, size_t length, uint32_t flags);
    /// The server's side of a request's key: false (refused, reported) when
    /// this peer is secure and the request has no usable key.
    bool AgreeAsServer(Connection& connection, const Wire::ConnectRequest& request);
    /// The client's side of an acceptance's key; false when it is unusable.
    bool AgreeAsClient(Connection& connection, const Wire::ConnectAccept& accept);
    /// A packet that failed to open: 26 and the connection's loss handed
    /// out, the remote told with a notice.
    void CloseTampered(ENetPeer* peer, Connection& connection);
    /// Under the lock at Startup: the key pair of a secure peer.
    bool PrepareKeys();
    void Queue(uint8_t identifier, const Connection& connection);
    /// Every packet handed out passes here and is captured; channel -1: the kit's own event.
    void Queue(const unsigned char* data, size_t length, const SystemAddress& from, const KitGUID& guid,
               int channel = -1);
    Connection& ConnectionOf(ENetPeer* peer);
    ENetPeer* FindPeer(const SystemAddress& address, bool connectedOnly) const;
    unsigned IncomingConnected() const;
    void StopThread();
    /// Wakes the service thread from its wait, once however many sends
    /// come before it serves the host: it flushes what they queued.
    void WakeService();
    void FreeQueued();

    mutable std::mutex m_Lock;
    ENetHost* m_Host = nullptr;
    std::thread m_Thread;
    std::atomic<bool> m_Running{false};
    /// An eventfd the service thread waits on beside the socket.
    int m_WakeFd = -1;
    /// Set by the first send after a service; the thread clears it as it serves.
    std::atomic<bool> m_WakeAsked{false};
    /// Under the lock: a send since the thread's last service flushed at once.
    bool m_SentSinceService = false;
    int m_SleepMs = 1;
    /// The connections Startup was asked for; ENet has spare peers beyond them.
    unsigned m_MaxConnections = 0;
    uint32_t m_TimeoutMs = 10000;
    std::vector<Connection> m_Connections;
    std::deque<Packet*> m_Incoming;
    unsigned short m_MaximumIncoming = 0;
    std::string m_IncomingPassword;
    bool m_Secure = false;
    Seal::KeyPair m_Keys;
    /// Under the lock: the plain bytes of the packet being handled.
    std::vector<uint8_t> m_Opened;
    /// Banned addresses (network order) and when each ban ends (0: never).
    std::map<uint32_t, Time> m_Bans;
    /// Under the lock; drops a ban that has ended.
    bool IsBannedLocked(uint32_t address, Time now);
    KitGUID m_Guid;
    bool m_OccasionalPing = false;
    // Touched by the main thread only, so outside the lock.
    std::map<std::string, RPCFunction> m_RPCs;
    void* m_RPCContext = nullptr;
    std::atomic<bool> m_HandOutRPCs{true};

    // What the plug-ins do, from their hooks under the lock.
    bool SendReliable(const SystemAddress& target, const std::vector<unsigned char>& bytes) override;
    bool SendOffline(const SystemAddress& target, const std::vector<unsigned char>& bytes) override;
    void HandOut(const std::vector<unsigned char>& bytes, const SystemAddress& from, const KitGUID& guid) override;
    int64_t ClockOffset(const SystemAddress& connected) const override;
    const KitGUID& OwnGUID() const override { return m_Guid; }
    std::vector<PluginInterface*> m_Plugins;
};

} // namespace TransportKit
