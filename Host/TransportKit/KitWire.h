#pragma once
// The kit's own messages: the connection handshake and the clock exchange
// on ENet channel 0, and the unconnected ping datagrams. The layouts are
// in the README. Only the kit's .cpp files and its tests include this.

#include "KitSeal.h"
#include "TransportKit/BitStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TransportKit::Wire
{

enum KitMessage : uint8_t
{
    kConnectRequest = 2,
    kConnectAccept = 3,
    kConnectRefuse = 4,
    kTimeRequest = 5,
    kTimeReply = 6,
};

constexpr uint8_t kProtocolVersion = 1;

/// Identifiers the kit keeps for itself; users may not send them.
inline bool IsKitMessage(uint8_t id)
{
    return id >= kConnectRequest && id <= kTimeReply;
}

/// The request and the acceptance may end with a public key: a client's
/// for the connection, a secure server's for its run. A connection whose
/// acceptance carries one is sealed from then on.
struct ConnectRequest
{
    uint8_t version = kProtocolVersion;
    uint64_t guid = 0;
    std::string password;
    uint64_t clock = 0;
    bool hasKey = false;
    Seal::Key publicKey{};
};

struct ConnectAccept
{
    uint64_t guid = 0;
    uint32_t seenAddress = 0;
    uint16_t seenPort = 0;
    uint64_t clock = 0;
    bool hasKey = false;
    Seal::Key publicKey{};
};

struct TimeMessage
{
    uint64_t echo = 0;
    uint64_t clock = 0;
};

std::vector<unsigned char> Encode(const ConnectRequest& request);
std::vector<unsigned char> Encode(const ConnectAccept& accept);
std::vector<unsigned char> EncodeRefuse(uint8_t reason);
std::vector<unsigned char> EncodeTime(KitMessage kind, const TimeMessage& time);

/// Each decoder checks the leading identifier and every length against the
/// bytes present; on false, error says what was wrong.
bool Decode(const unsigned char* data, size_t length, ConnectRequest& request, std::string& error);
bool Decode(const unsigned char* data, size_t length, ConnectAccept& accept, std::string& error);
bool DecodeRefuse(const unsigned char* data, size_t length, uint8_t& reason, std::string& error);
bool DecodeTime(const unsigned char* data, size_t length, TimeMessage& time, std::string& error);

/// A remote call by name: 11, the name (a string of at most 255 bytes), a
/// bit (a time follows), the time u64, the argument bit count u32, the bits.
struct RPCPacket
{
    std::string name;
    bool hasTime = false;
    uint64_t time = 0;
    BitStream arguments;
};

constexpr int kMaximumRPCNameLength = 256;

void EncodeRPC(BitStream& out, const char* name, const BitStream* arguments, const uint64_t* time);
/// false with error set for another identifier, a name that is missing,
/// too long or holds a NUL byte, or a bit count past the bits present.
bool DecodeRPC(const unsigned char* data, size_t length, RPCPacket& packet, std::string& error);
/// A call's time, if it has one, moved by offset in place; a malformed
/// packet is left as it is (its handler reports it).
void ShiftRPCTime(unsigned char* data, size_t length, int64_t offset);

// Unconnected pings: a 16-byte marker, a kind byte, a 64-bit time. A
// punch-through open carries the sender's GUID in place of the time.
enum OfflineKind : uint8_t
{
    kOfflinePing = 1,
    kOfflinePingIfAccepting = 2,
    kOfflinePong = 3,
    kOfflineNatOpen = 4,
};
constexpr size_t kOfflineMarkerSize = 16;
constexpr size_t kOfflineDatagramSize = kOfflineMarkerSize + 1 + 8;
extern const unsigned char kOfflineMarker[kOfflineMarkerSize];

std::vector<unsigned char> EncodeOffline(OfflineKind kind, uint64_t time);
/// false for anything that is not one of the kit's offline datagrams.
bool DecodeOffline(const unsigned char* data, size_t length, OfflineKind& kind, uint64_t& time);

} // namespace TransportKit::Wire
