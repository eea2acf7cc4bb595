#pragma once
// Opens a path through address translators to a peer known only by its GUID,
// with a facilitator both are connected to. OpenNAT asks the facilitator;
// it asks the target to get ready and then tells both sides the other's
// address as it sees it and a start time. From then both send offline open
// datagrams to each other every 50 ms for up to 10 s. The outcome is handed
// out as a packet:
//   ID_NAT_PUNCHTHROUGH_SUCCEEDED, a byte (1: this side asked); the sender is the target
//   ID_NAT_PUNCHTHROUGH_FAILED, a bit (1: this side asked); the GUID is the target's
//   ID_NAT_TARGET_NOT_CONNECTED, the target GUID (u64); from the facilitator
//   ID_NAT_CONNECTION_TO_TARGET_LOST, the target GUID (u64); from the facilitator
// The plug-in's own messages (below) never reach Receive while it is attached.

#include "TransportKit/KitTypes.h"
#include "TransportKit/PluginInterface.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace TransportKit
{

class RakPeerInterface;

constexpr uint8_t ID_NAT_TARGET_NOT_CONNECTED = 69;
constexpr uint8_t ID_NAT_CONNECTION_TO_TARGET_LOST = 71;
constexpr uint8_t ID_NAT_PUNCHTHROUGH_FAILED = 73;
constexpr uint8_t ID_NAT_PUNCHTHROUGH_SUCCEEDED = 74;

/// The punch-through messages between the plug-in and a facilitator, reliable
/// and ordered over their connection; numbers big-endian.
enum NatMessageID : uint8_t
{
    kNatOpenRequest = 60,   // client to facilitator: the target GUID
    kNatPrepare = 61,       // facilitator to target: the asker's GUID
    kNatReady = 62,         // target to facilitator: the asker's GUID
    kNatConnectAt = 63,     // facilitator to both: the other side's GUID, address, port, start, asker flag
    kNatUnknownTarget = 64, // facilitator to asker: the target GUID, not connected to it
    kNatTargetGone = 65,    // facilitator to asker: the target GUID, lost before the punch began
};

struct NatMessage
{
    uint8_t id = kNatOpenRequest;
    /// The GUID every message names.
    uint64_t guid = 0;
    // kNatConnectAt only: the other side as the facilitator sees it (IPv4 in
    // network order), when to start in the facilitator's clock, and whether
    // the receiver is the side that asked.
    uint32_t address = 0;
    uint16_t port = 0;
    uint64_t start = 0;
    bool asked = false;
};

bool IsNatMessage(uint8_t id);
std::vector<unsigned char> EncodeNatMessage(const NatMessage& message);
/// false with error set for another identifier or bytes missing or left over.
bool DecodeNatMessage(const unsigned char* data, size_t length, NatMessage& message, std::string& error);

class NatPunchthroughClient final : public PluginInterface
{
public:
    NatPunchthroughClient();
    ~NatPunchthroughClient() override;

    void OnAttach(RakPeerInterface& peer);
    void OnDetach();
    bool IsAttached() const { return m_Peer != nullptr; }
    /// Asks the facilitator (connected) for a path to the target; false when
    /// detached or the request cannot be queued. The facilitator becomes the
    /// one whose messages are taken.
    bool OpenNAT(const KitGUID& target, const SystemAddress& facilitator);
    /// Only the facilitator's messages are taken: another connected system
    /// (a server's client) could otherwise send this peer's opens anywhere.
    void SetFacilitator(const SystemAddress& facilitator);

    /// Whether a punch is under way (its outcome is still to come).
    bool IsPunching() const { return m_PunchCount > 0; }
    /// At most this many punches at once; a start past them is dropped.
    static constexpr size_t kMaximumPunches = 8;
    /// How long a punch goes on before it fails, in ms: 10 s, or
    /// VELTO_TRANSPORT_PUNCH_MS (100..10000) read at construction.
    uint32_t GetPunchDuration() const { return m_PunchDuration; }
    static constexpr uint32_t kOpenInterval = 50;

    bool OnMessage(PluginHost& host, const SystemAddress& from, const KitGUID& guid, const unsigned char* data,
                   size_t length, Time now) override;
    void OnOpenDatagram(PluginHost& host, const SystemAddress& from, uint64_t guid, Time now) override;
    void OnUpdate(PluginHost& host, Time now) override;
    void OnReset() override;

private:
    struct Punch
    {
        KitGUID other;
        SystemAddress address;
        Time start = 0;
        Time end = 0;
        Time next = 0;
        bool asked = false;
    };

    RakPeerInterface* m_Peer = nullptr;
    uint32_t m_PunchDuration = 10000;
    /// The facilitator's address and port, set by the main thread and read by the peer's.
    std::atomic<uint64_t> m_Facilitator{~0ull};
    // Touched by the peer's thread only, under its lock.
    std::vector<Punch> m_Punches;
    /// m_Punches' size, for the main thread.
    std::atomic<size_t> m_PunchCount{0};
};

} // namespace TransportKit
