// A view's state: packing the observed component into a state packet, the
// receiving side, and the sends to the players in scope.

#include "Runtime/network/bitstream/DeltaBitStream.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/Transform.h"

#include <cmath>

using TransportKit::BitStream;
using TransportKit::SystemAddress;

namespace
{

constexpr float kVectorTolerance = 1e-5f;
constexpr float kRotationTolerance = 1e-4f;

bool IsFiniteVector(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

bool NetworkView::SerializeObserved(DeltaBitStream& serializer, bool reading)
{
    Component* observed = m_Observed.Resolve();
    if (observed == nullptr)
    {
        if (reading)
            NetworkLog(this, "Receiving state for an object whose network view exists but the observed object no "
                             "longer exists");
        return false;
    }
    if (observed->IsDerivedFromClassID(ClassID(Transform)))
    {
        Transform& transform = static_cast<Transform&>(*observed);
        Vector3f position = transform.GetLocalPosition();
        Quaternionf rotation = transform.GetLocalRotation();
        Vector3f scale = transform.GetLocalScale();
        serializer.Serialize(position, kVectorTolerance);
        serializer.Serialize(rotation, kRotationTolerance);
        serializer.Serialize(scale, kVectorTolerance);
        if (reading)
        {
            // A peer's NaN or infinity would spread through the hierarchy.
            const bool finite = IsFiniteVector(position) && IsFiniteVector(scale) && std::isfinite(rotation.x) &&
                                std::isfinite(rotation.y) && std::isfinite(rotation.z) && std::isfinite(rotation.w);
            if (!finite)
            {
                if (!m_ReportedNonFinite)
                    NetworkError(this, "Dropped a state for view %s with a pose that is not finite",
                                 m_ViewID.ToString().c_str());
                m_ReportedNonFinite = true;
                return false;
            }
            if (serializer.GetNoErrorOccurred())
                transform.SetLocalTRS(position, rotation, scale);
        }
        return true;
    }
    if (reading)
        NetworkError(this, "Network View synchronization error. Received packet but the observed class is not "
                           "supported as a synchronization type");
    else
        NetworkError(this, "Network View synchronization of  %s is not supported. Pack the state manually from a "
                           "script.",
                     observed->GetOwnClassName().c_str());
    return false;
}

bool NetworkView::Pack(BitStream& stream, std::vector<uint8_t>* newState, const std::vector<uint8_t>* previous,
                       uint8_t messageType)
{
    stream.Reset();
    stream.Write(static_cast<uint8_t>(TransportKit::ID_TIMESTAMP));
    stream.Write(static_cast<uint64_t>(TransportKit::GetTime()));
    stream.Write(messageType);
    if (!m_ViewID.Write(stream))
        return false;
    if (newState == nullptr)
    {
        DeltaBitStream serializer(stream, false);
        return SerializeObserved(serializer, false) && serializer.GetIsDataWritten();
    }
    DeltaBitStream serializer(stream, *newState, previous && !previous->empty() ? previous->data() : nullptr,
                              previous ? static_cast<int>(previous->size()) : 0, false);
    return SerializeObserved(serializer, false) && serializer.GetIsDataWritten();
}

void NetworkView::Unpack(BitStream& stream, const NetworkMessageInfo&, uint8_t messageType)
{
    if (messageType == kInitialStateMessage)
    {
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    }
    else if (m_StateSynchronization == kNetworkStateSyncReliableDeltaCompressed && !m_InitialStateReceived)
    {
        NetworkError(this, "Received state update for view ID %s but no initial state has ever been sent. Ignoring "
                           "message.\n",
                     m_ViewID.ToString().c_str());
        return;
    }
    bool kept = false;
    if (m_StateSynchronization == kNetworkStateSyncReliableDeltaCompressed)
    {
        std::vector<uint8_t> received;
        DeltaBitStream serializer(stream, received, m_LastReceivedState.empty() ? nullptr : m_LastReceivedState.data(),
                                  static_cast<int>(m_LastReceivedState.size()), true);
        kept = SerializeObserved(serializer, true) && serializer.GetNoErrorOccurred();
        // A refused state leaves the last one as the base of the next delta.
        if (kept)
            m_LastReceivedState.swap(received);
    }
    else
    {
        DeltaBitStream serializer(stream, true);
        kept = SerializeObserved(serializer, true);
    }
    if (kept)
        NetworkLogFull(this, "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
}

void NetworkView::SendState(const SystemAddress& address, bool broadcast)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    if (!m_ViewID.IsEncodable())
    {
        if (!m_ReportedUnencodable)
            NetworkError(this, "View ID %s cannot be sent", m_ViewID.ToString().c_str());
        m_ReportedUnencodable = true;
        return;
    }
    std::vector<const PlayerEntry*> updates, initials;
    for (const PlayerEntry& player : manager->GetSendTickPlayers())
    {
        const bool target = broadcast ? player.address != address : player.address == address;
        if (manager->IsServer() && (!target || player.disconnecting || !manager->MaySendToPlayer(player.address, m_Group)))
            continue;
        if (!GetScope(player.scopeIndex))
            continue;
        const size_t slot = static_cast<size_t>(player.scopeIndex);
        if (slot < m_InitialStateSent.size() && m_InitialStateSent[slot])
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            SetInitialStateSent(player.scopeIndex, true);
        }
    }
    TransportKit::RakPeerInterface& peer = manager->GetPeer();
    const bool delta = m_StateSynchronization == kNetworkStateSyncReliableDeltaCompressed;
    const TransportKit::PacketReliability reliability =
        delta ? TransportKit::RELIABLE_ORDERED : TransportKit::UNRELIABLE_SEQUENCED;
    BitStream stream;
    if (!updates.empty())
    {
        std::vector<uint8_t> recorded;
        if (Pack(stream, delta ? &recorded : nullptr, delta ? &m_LastSentState : nullptr, kStateUpdateMessage))
        {
            for (const PlayerEntry* player : updates)
            {
                if (!peer.Send(&stream, TransportKit::HIGH_PRIORITY, reliability, 0, player->address, false))
                    NetworkError(this, "Failed to send state update");
            }
            NetworkLogFull(this, "Sending generic state update, broadcast %s, view ID '%s'\n", broadcast ? "on" : "off",
                           m_ViewID.ToString().c_str());
            if (delta)
                m_LastSentState.swap(recorded);
        }
    }
    if (!initials.empty())
    {
        std::vector<uint8_t> recorded;
        Pack(stream, delta ? &recorded : nullptr, nullptr, kInitialStateMessage);
        for (const PlayerEntry* player : initials)
        {
            if (!peer.Send(&stream, TransportKit::HIGH_PRIORITY, TransportKit::RELIABLE_ORDERED, 0, player->address,
                           false))
                NetworkError(this, "Failed to send initial update");
        }
        NetworkLogFull(this, "Sending generic initial state update, broadcast %s, view ID '%s'\n",
                       broadcast ? "on" : "off", m_ViewID.ToString().c_str());
        if (delta)
            m_LastSentState.swap(recorded);
    }
}

void NetworkView::SendStateToOthers()
{
    SendState(m_OwnerAddress, true);
}
