#pragma once
// The kit's peer: one UDP socket, its connections, and a network thread that
// serves them. Every call is safe from the main thread; packets reach the
// caller only through Receive.

#include "TransportKit/BitStream.h"
#include "TransportKit/KitTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TransportKit
{

/// A local socket to bind: port 0 asks the system for a free one.
struct SocketDescriptor
{
    uint16_t port = 0;
    char hostAddress[32] = {};

    SocketDescriptor() = default;
    SocketDescriptor(uint16_t p, const char* host);
};

class RakPeerInterface;
class PluginInterface;

/// What a remote call's handler is given. input holds the arguments' bits;
/// remoteTimestamp is in the local clock (0 when the caller sent none).
struct RPCParameters
{
    const char* functionName = nullptr;
    const unsigned char* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    KitGUID guid;
    Time remoteTimestamp = 0;
    RakPeerInterface* recipient = nullptr;
    /// The peer's RPC context (SetRPCContext).
    void* context = nullptr;
};
using RPCFunction = void (*)(RPCParameters* parameters);

/// The most connections one peer serves (ENet's peer identifiers are 12 bits).
constexpr unsigned kMaximumPeers = 4095;
/// The longest incoming password the kit keeps, in bytes.
constexpr int kMaximumPasswordLength = 255;

class RakPeerInterface
{
public:
    virtual ~RakPeerInterface() = default;

    /// Makes a peer; free it with DestroyInstance.
    static RakPeerInterface* GetInstance();
    static void DestroyInstance(RakPeerInterface* peer);

    /// Binds the socket and starts the network thread. maxConnections counts
    /// incoming and outgoing ones (1..kMaximumPeers); threadSleepTimer is the
    /// thread's wait between services, in ms. false with a report when the
    /// port is taken or the counts are out of range.
    virtual bool Startup(unsigned maxConnections, int threadSleepTimer, const SocketDescriptor* socketDescriptors,
                         unsigned socketDescriptorCount, int threadPriority = -99999) = 0;
    /// Closes every connection with notice, waiting up to blockDuration ms
    /// for the notices to leave, then stops the thread and frees the socket.
    /// Undelivered packets are freed. The RPC registry is kept.
    virtual void Shutdown(unsigned blockDuration, unsigned char orderingChannel = 0,
                          PacketPriority disconnectionNotificationPriority = LOW_PRIORITY) = 0;
    virtual bool IsActive() const = 0;

    /// Starts an attempt; the outcome arrives as a packet (14 accepted, 15
    /// failed after connectionAttempts x timeBetweenSendConnectionAttemptsMS,
    /// 16, 18, 22, 23 refused). false when the attempt cannot be made.
    virtual bool Connect(const char* host, uint16_t remotePort, const char* passwordData, int passwordDataLength,
                         unsigned connectionAttempts = 12, unsigned timeBetweenSendConnectionAttemptsMS = 500,
                         uint32_t timeoutTime = 0) = 0;
    /// Closes one connection: with notice the remote gets 19, without it
    /// the link is dropped at once and the remote sees 20 after its time-out.
    virtual void CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification,
                                 unsigned char orderingChannel = 0,
                                 PacketPriority disconnectionNotificationPriority = LOW_PRIORITY) = 0;

    /// Sends to one connected system, or with broadcast to every connected
    /// system but target. false when nothing could be queued.
    virtual bool Send(const char* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
                      char orderingChannel, const SystemAddress& target, bool broadcast) = 0;
    virtual bool Send(const BitStream* bitStream, PacketPriority priority, PacketReliability reliability,
                      char orderingChannel, const SystemAddress& target, bool broadcast) = 0;
    /// The next packet, or null. Free it with DeallocatePacket.
    virtual Packet* Receive() = 0;
    virtual void DeallocatePacket(Packet* packet) = 0;

    virtual void SetMaximumIncomingConnections(unsigned short numberAllowed) = 0;
    virtual unsigned short GetMaximumIncomingConnections() const = 0;
    virtual unsigned short NumberOfConnections() const = 0;
    /// Secure connections from the next Startup on, with no keys given: the
    /// peer makes a key pair at Startup (or reads its secret from the file
    /// VELTO_TRANSPORT_KEY_FILE names), sends its public key in every
    /// acceptance, and seals every packet after it; a request without a key
    /// is refused. A client needs nothing: it sends a key of its own with
    /// every request and seals when the acceptance carries the server's. A
    /// packet that fails to open, or repeats a nonce, is handed out as 26
    /// and its connection closed (20 here, 19 there). The remote is not
    /// authenticated: only the traffic is kept secret and whole. false with
    /// a report while the peer is active.
    virtual bool InitializeSecurity() = 0;
    /// Plain connections from the next Startup on.
    virtual void DisableSecurity() = 0;
    virtual bool IsSecure() const = 0;
    /// The password a connecting system must give; at most
    /// kMaximumPasswordLength bytes are kept, null or 0 clears it.
    virtual void SetIncomingPassword(const char* passwordData, int passwordDataLength) = 0;
    virtual void GetIncomingPassword(char* passwordData, int* passwordDataLength) = 0;

    /// Connection requests from a banned IPv4 address (dotted text; a port
    /// is ignored) are refused with 22: for milliseconds, or with 0 until
    /// the address is removed. false for text that is not such an address.
    virtual bool AddToBanList(const char* address, Time milliseconds = 0) = 0;
    virtual void RemoveFromBanList(const char* address) = 0;
    virtual void ClearBanList() = 0;
    virtual bool IsBanned(const char* address) = 0;
    /// Sends an unconnected ping; a live peer there answers with a 28.
    /// onlyReplyOnAcceptingConnections asks the remote to stay silent while
    /// it has no free incoming connection. false when the host is not an
    /// IPv4 address or the peer is not started.
    virtual bool Ping(const char* host, uint16_t remotePort, bool onlyReplyOnAcceptingConnections) = 0;
    /// Pings every connection every 5 s, which keeps the clock offsets fresh.
    virtual void SetOccasionalPing(bool doPing) = 0;
    /// The last round trip to a connected system, in ms; -1 when unknown.
    virtual int GetLastPing(const SystemAddress& address) const = 0;
    virtual int GetAveragePing(const SystemAddress& address) const = 0;

    /// The first non-loopback IPv4 interface (else 127.0.0.1) with the bound
    /// port; or, given a connected system, the address this peer has on it.
    virtual SystemAddress GetInternalID(const SystemAddress& systemAddress = UNASSIGNED_SYSTEM_ADDRESS) const = 0;
    /// The address the remote system reported seeing this peer at.
    virtual SystemAddress GetExternalID(const SystemAddress& target) const = 0;
    virtual const KitGUID& GetMyGUID() const = 0;
    virtual KitGUID GetGuidFromSystemAddress(const SystemAddress& address) const = 0;
    virtual SystemAddress GetSystemAddressFromGuid(const KitGUID& guid) const = 0;
    /// The connected systems, in order of their connection index.
    virtual void GetConnectionList(std::vector<SystemAddress>* addresses) const = 0;
    /// Registers a remote call by name; the registry outlives Shutdown.
    virtual void RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function) = 0;
    virtual void UnregisterAsRemoteProcedureCall(const char* uniqueID) = 0;
    /// Given to every handler this peer runs.
    virtual void SetRPCContext(void* context) = 0;
    /// Sends a call by name with the argument bits, and the time when given
    /// (in this peer's clock). false when nothing could be queued.
    virtual bool RPC(const char* uniqueID, const BitStream* arguments, PacketPriority priority,
                     PacketReliability reliability, char orderingChannel, const SystemAddress& target, bool broadcast,
                     const Time* includedTimestamp) = 0;
    /// Sends a call for finalTarget to a proxy: wrapper (an identifier the
    /// proxy knows), finalTarget (its IPv4 bits inverted, then the port u16),
    /// then the call's packet as RPC would send it.
    virtual bool RelayedRPC(const char* uniqueID, const BitStream* arguments, PacketPriority priority,
                            PacketReliability reliability, char orderingChannel, const SystemAddress& proxy,
                            unsigned char wrapper, const SystemAddress& finalTarget,
                            const Time* includedTimestamp) = 0;
    /// Runs a received call packet (led by 11) from sender; the error text,
    /// or empty when the handler ran.
    virtual std::string HandleRPCPacket(const unsigned char* data, uint32_t length, const SystemAddress& sender) = 0;
    /// With true (the default), packets led by 11 are handed out by Receive
    /// for HandleRPCPacket; with false Receive runs them itself.
    virtual void SetRPCPacketsToReceive(bool handOut) = 0;

    /// The remote system's clock minus the local one, in ms (0 when unknown).
    virtual int64_t GetClockOffset(const SystemAddress& address) const = 0;

    /// A plug-in sees its own packets before they are handed out, the
    /// offline datagrams meant for it and every service of the thread
    /// (PluginInterface.h). Detaching resets it; a plug-in attached twice
    /// is kept once.
    virtual void AttachPlugin(PluginInterface* plugin) = 0;
    virtual void DetachPlugin(PluginInterface* plugin) = 0;
};

/// Moves the time of a message by offset ms in place, as receipt does for
/// a packet led by 27 (at least 9 bytes) or by a call (11) with a time:
/// for a relay that carries a message inside its own. Anything else, and a
/// malformed call, is left as it is.
void ShiftMessageTime(unsigned char* data, size_t length, int64_t offset);

/// The IPv4 addresses of the interfaces that are up, in network order and
/// the system's order (loopback included).
std::vector<uint32_t> GetInterfaceAddresses();
/// Replaces the interface list (tests); an empty list restores the system's
/// own.
void SetInterfaceAddressesForTesting(const std::vector<uint32_t>& networkOrderAddresses);

} // namespace TransportKit
