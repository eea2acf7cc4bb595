#pragma once
// The kit's plain values: message identifiers, priorities, reliabilities,
// system addresses, peer GUIDs and packets.

#include <cstddef>
#include <cstdint>
#include <string>

namespace TransportKit
{

/// The kit's event identifiers, as the first byte of a packet it hands out.
/// The engine's own identifiers start at kUserPacketEnum.
enum MessageIdentifier : uint8_t
{
    ID_RPC = 11,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_ALREADY_CONNECTED = 16,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_RSA_PUBLIC_KEY_MISMATCH = 21,
    ID_CONNECTION_BANNED = 22,
    ID_INVALID_PASSWORD = 23,
    ID_MODIFIED_PACKET = 26,
    ID_TIMESTAMP = 27,
    ID_PONG = 28,
};

/// First identifier free for the kit's users.
constexpr uint8_t kUserPacketEnum = 127;

/// Send priorities, most urgent first. Accepted and not applied: every
/// packet leaves in the order it was sent.
enum PacketPriority : int
{
    SYSTEM_PRIORITY = 0,
    HIGH_PRIORITY = 1,
    MEDIUM_PRIORITY = 2,
    LOW_PRIORITY = 3,
};

enum PacketReliability : int
{
    UNRELIABLE = 0,
    UNRELIABLE_SEQUENCED = 1,
    RELIABLE = 2,
    RELIABLE_ORDERED = 3,
    RELIABLE_SEQUENCED = 4,
};

/// An IPv4 address (network order) with its port (host order) and the
/// kit's index of the connection it names (0xFFFF when none).
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF;

    SystemAddress() = default;
    SystemAddress(uint32_t address, uint16_t p) : binaryAddress(address), port(p) {}

    /// "a.b.c.d:port", or "UNASSIGNED_SYSTEM_ADDRESS".
    std::string ToString(bool writePort = true) const;
    /// Reads "a.b.c.d", "a.b.c.d:port" or "a.b.c.d|port"; false leaves the
    /// address unassigned. Host names are not resolved here.
    bool FromString(const char* text);
    /// Addresses compare by IPv4 and port only.
    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
};

extern const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;

/// A peer's 64-bit identifier, drawn at random each time a peer starts.
struct KitGUID
{
    uint64_t g = ~0ull;
    uint16_t systemIndex = 0xFFFF;

    KitGUID() = default;
    explicit KitGUID(uint64_t value) : g(value) {}
    /// Decimal text; "UNASSIGNED_KIT_GUID" for the unassigned value.
    std::string ToString() const;
    /// Reads an unsigned decimal number; false leaves the value unchanged.
    bool FromString(const char* text);
    bool operator==(const KitGUID& other) const { return g == other.g; }
    bool operator!=(const KitGUID& other) const { return g != other.g; }
};

extern const KitGUID UNASSIGNED_KIT_GUID;

/// A packet handed out by the peer's Receive. Owned by the peer until
/// DeallocatePacket.
struct Packet
{
    SystemAddress systemAddress;
    KitGUID guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    unsigned char* data = nullptr;
};

/// Milliseconds of the monotonic clock, the kit's time for time stamps.
using Time = uint64_t;
Time GetTime();

/// Where ENet takes its memory: a pair of plain functions, so that the
/// engine can give its labelled heap without this layer knowing it. Set
/// before the first peer starts; ENet keeps what it started with.
struct KitAllocator
{
    void* (*allocate)(size_t size) = nullptr;
    void (*release)(void* block) = nullptr;
};
void SetKitAllocator(const KitAllocator& allocator);

} // namespace TransportKit
