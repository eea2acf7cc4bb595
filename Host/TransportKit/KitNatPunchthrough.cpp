// The punch-through client: its messages with a facilitator, the open
// datagrams of a punch and the packets that tell the outcome.

#include "TransportKit/NatPunchthroughClient.h"

#include "KitPeer.h"
#include "KitWire.h"

#include "TransportKit/BitStream.h"
#include "TransportKit/RakPeerInterface.h"

#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cstdint>

namespace TransportKit
{
namespace
{

// An identifier and a GUID: the exact length of each message but kNatConnectAt.
constexpr size_t kGuidMessageLength = 1 + 8;
// Identifier, GUID, IPv4 address, port, start time and asker flag: 24 bytes.
constexpr size_t kConnectAtLength = 1 + 8 + 4 + 2 + 8 + 1;

// Builds an event for the application: the identifier, then the GUID of the remote it is about.
std::vector<unsigned char> GuidEvent(uint8_t id, uint64_t guid)
{
    BitStream stream;
    stream.Write(id);
    stream.Write(guid);
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// The facilitator's start in the local clock: one already past starts now, one
// far off (a clock gone wrong, or a start past the clock's range) no later
// than a punch lasts.
Time LocalStart(uint64_t start, int64_t offset, Time now, uint32_t duration)
{
    const Time latest = now + duration;
    int64_t local = 0;
    // The offset is the remote clock minus the local one, so it is taken off: a start of 5000 with
    // an offset of 2000 is 3000 here. A start past INT64_MAX, or a difference that overflows,
    // counts as far off.
    if (start > uint64_t(INT64_MAX) || __builtin_sub_overflow(static_cast<int64_t>(start), offset, &local))
        return latest;
    // With now at 2900 and a duration of 10000, a local start of 3000 is kept, 2000 becomes 2900
    // and 50000 becomes 12900.
    return local <= static_cast<int64_t>(now) ? now : std::min<Time>(static_cast<Time>(local), latest);
}

// Address and port in one integer, the port in the low 16 bits, so that two endpoints compare in
// one step.
uint64_t Packed(const SystemAddress& address)
{
    return uint64_t(address.binaryAddress) << 16 | address.port;
}

std::vector<unsigned char> OpenDatagram(const KitGUID& own)
{
    return Wire::EncodeOffline(Wire::kOfflineNatOpen, own.g);
}

} // namespace

// A range test: it holds only while the punch-through identifiers are contiguous and no other
// message has a number between them.
bool IsNatMessage(uint8_t id)
{
    return id >= kNatOpenRequest && id <= kNatTargetGone;
}

std::vector<unsigned char> EncodeNatMessage(const NatMessage& message)
{
    BitStream stream;
    stream.Write(message.id);
    stream.Write(message.guid);
    if (message.id == kNatConnectAt)
    {
        // Copied as four raw bytes, so the address keeps the byte order it has in memory; the
        // decoder reads it the same way.
        stream.Write(reinterpret_cast<const char*>(&message.address), 4);
        stream.Write(message.port);
        stream.Write(message.start);
        stream.Write(static_cast<uint8_t>(message.asked ? 1 : 0));
    }
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

bool DecodeNatMessage(const unsigned char* data, size_t length, NatMessage& message, std::string& error)
{
    if (length == 0 || !IsNatMessage(data[0]))
    {
        error = "not a punch-through message";
        return false;
    }
    const size_t wanted = data[0] == kNatConnectAt ? kConnectAtLength : kGuidMessageLength;
    // The length has to match exactly, so none of the reads below can run short and their results
    // need no test.
    if (length != wanted)
    {
        error = "punch-through message " + std::to_string(data[0]) + " of " + std::to_string(length) +
                " bytes, not " + std::to_string(wanted);
        return false;
    }
    BitStream stream(data + 1, static_cast<uint32_t>(length - 1));
    message = NatMessage();
    message.id = data[0];
    stream.Read(message.guid);
    if (message.id == kNatConnectAt)
    {
        uint8_t asked = 0;
        stream.Read(reinterpret_cast<char*>(&message.address), 4);
        stream.Read(message.port);
        stream.Read(message.start);
        stream.Read(asked);
        // Only 0 and 1 are written by the encoder, so another value is refused instead of being
        // read as true.
        if (asked > 1)
        {
            error = "punch-through start whose asker flag is " + std::to_string(asked);
            return false;
        }
        message.asked = asked == 1;
    }
    return true;
}

// The duration of a punch is read once, here. The environment may set 100 to 10000 ms; a value
// outside that gives 10000.
NatPunchthroughClient::NatPunchthroughClient()
    : m_PunchDuration(MillisecondsFromEnvironment("VELTO_TRANSPORT_PUNCH_MS", 100, 10000, 10000))
{
}

NatPunchthroughClient::~NatPunchthroughClient()
{
    // Leaves no pointer to this plug-in in the peer. The peer therefore has to exist still, unless
    // OnDetach was called before it went.
    OnDetach();
}

void NatPunchthroughClient::OnAttach(RakPeerInterface& peer)
{
    // Attaching again to the same peer changes nothing; attaching to another leaves the first, so
    // one peer at a time is served.
    if (m_Peer == &peer)
        return;
    OnDetach();
    m_Peer = &peer;
    peer.AttachPlugin(this);
}

void NatPunchthroughClient::OnDetach()
{
    if (m_Peer == nullptr)
        return;
    // The peer calls OnReset as it lets go, which drops the punches under way.
    m_Peer->DetachPlugin(this);
    m_Peer = nullptr;
}

void NatPunchthroughClient::SetFacilitator(const SystemAddress& facilitator)
{
    m_Facilitator = Packed(facilitator);
}

bool NatPunchthroughClient::OpenNAT(const KitGUID& target, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr)
        return false;
    // Set before the request leaves, because the service thread may handle the answer at once and
    // OnMessage drops what does not come from the facilitator.
    SetFacilitator(facilitator);
    NatMessage request;
    request.id = kNatOpenRequest;
    request.guid = target.g;
    const std::vector<unsigned char> bytes = EncodeNatMessage(request);
    return m_Peer->Send(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                        HIGH_PRIORITY, RELIABLE_ORDERED, 0, facilitator, false);
}

// Called by the peer with its lock held, so answers go through host: a public method of m_Peer
// would wait for that same lock. True is returned for each punch-through identifier, even a
// dropped one, so that none reaches the application as a packet.
bool NatPunchthroughClient::OnMessage(PluginHost& host, const SystemAddress& from, const KitGUID&,
                                      const unsigned char* data, size_t length, Time now)
{
    if (length == 0 || !IsNatMessage(data[0]))
        return false;
    NatMessage message;
    std::string error;
    if (Packed(from) != m_Facilitator)
    {
        ErrorString("The punch-through client dropped message " + std::to_string(data[0]) + " from " +
                    from.ToString() + ", which is not its facilitator");
        return true;
    }
    if (!DecodeNatMessage(data, length, message, error))
    {
        ErrorString("The punch-through client dropped a message from " + from.ToString() + ": " + error);
        return true;
    }
    switch (message.id)
    {
        case kNatPrepare:
        {
            // This side is the target: always ready.
            NatMessage ready;
            ready.id = kNatReady;
            ready.guid = message.guid;
            host.SendReliable(from, EncodeNatMessage(ready));
            break;
        }
        case kNatConnectAt:
        {
            Punch punch;
            punch.other = KitGUID(message.guid);
            punch.address = SystemAddress(message.address, message.port);
            punch.start = LocalStart(message.start, host.ClockOffset(from), now, m_PunchDuration);
            punch.end = punch.start + m_PunchDuration;
            punch.next = punch.start;
            punch.asked = message.asked;
            // One punch for each remote: a repeated start replaces the earlier one. The old one
            // goes before the limit is tested, so a replacement fits even when the list is full.
            m_Punches.erase(std::remove_if(m_Punches.begin(), m_Punches.end(),
                                           [&](const Punch& p) { return p.other == punch.other; }),
                            m_Punches.end());
            if (m_Punches.size() >= kMaximumPunches)
            {
                ErrorString("The punch-through client dropped a start from " + from.ToString() + ": " +
                            std::to_string(kMaximumPunches) + " punches are under way");
                break;
            }
            m_Punches.push_back(punch);
            // Mirrors the list's size and has to be set again after each change to the list.
            m_PunchCount = m_Punches.size();
            break;
        }
        case kNatUnknownTarget:
            // The event bears the facilitator's address but the GUID of the target that could not
            // be reached.
            host.HandOut(GuidEvent(ID_NAT_TARGET_NOT_CONNECTED, message.guid), from, KitGUID(message.guid));
            break;
        case kNatTargetGone:
            host.HandOut(GuidEvent(ID_NAT_CONNECTION_TO_TARGET_LOST, message.guid), from, KitGUID(message.guid));
            break;
        default:
            ErrorString("The punch-through client dropped message " + std::to_string(message.id) + " from " +
                        from.ToString() + ", which only a facilitator takes");
            break;
    }
    return true;
}

// An open from the other side shows that its datagrams get through, so the punch succeeds. The
// outcome bears the address the datagram came from, which may differ from the one the facilitator
// named.
void NatPunchthroughClient::OnOpenDatagram(PluginHost& host, const SystemAddress& from, uint64_t guid, Time)
{
    const auto punch =
        std::find_if(m_Punches.begin(), m_Punches.end(), [&](const Punch& p) { return p.other.g == guid; });
    // Opens that come after the punch ended (the other side's last ones) are dropped.
    if (punch == m_Punches.end())
        return;
    // One more open back: the other side may still wait for one through the path that is open now.
    host.SendOffline(from, OpenDatagram(host.OwnGUID()));
    const uint8_t outcome[2] = {ID_NAT_PUNCHTHROUGH_SUCCEEDED, static_cast<uint8_t>(punch->asked ? 1 : 0)};
    host.HandOut(std::vector<unsigned char>(outcome, outcome + 2), from, punch->other);
    // Last, because the outcome above still reads the entry.
    m_Punches.erase(punch);
    m_PunchCount = m_Punches.size();
}

// Ends the punches whose time is up and sends the opens that are due. The index moves on only when
// nothing was erased, since an erase brings the next punch into the same place.
void NatPunchthroughClient::OnUpdate(PluginHost& host, Time now)
{
    for (size_t i = 0; i < m_Punches.size();)
    {
        Punch& punch = m_Punches[i];
        // Tested before the next open, so a punch whose time is up sends no more.
        if (now >= punch.end)
        {
            // One bit, the first of the payload: this side asked.
            const uint8_t outcome[2] = {ID_NAT_PUNCHTHROUGH_FAILED, static_cast<uint8_t>(punch.asked ? 0x80 : 0)};
            host.HandOut(std::vector<unsigned char>(outcome, outcome + 2), punch.address, punch.other);
            m_Punches.erase(m_Punches.begin() + static_cast<std::ptrdiff_t>(i));
            m_PunchCount = m_Punches.size();
            continue;
        }
        if (now >= punch.next)
        {
            host.SendOffline(punch.address, OpenDatagram(host.OwnGUID()));
            // From now, not from the last due time: a late service sends one, not a burst.
            punch.next = now + kOpenInterval;
        }
        ++i;
    }
}

void NatPunchthroughClient::OnReset()
{
    // Dropped without an outcome: the application gets no event for these.
    m_Punches.clear();
    m_PunchCount = 0;
}

} // namespace TransportKit
