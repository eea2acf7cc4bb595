// A view's state: packing the observed component into a state packet, the
// receiving side, and the sends to the players in scope.

#include "Runtime/network/bitstream/DeltaBitStream.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <cstring>

using TransportKit::BitStream;
using TransportKit::SystemAddress;

// Builds a whole packet: the timestamp, the message type, the view ID, then the observed state.
// With newState null the state is written plainly. Otherwise it is written against previous and
// also recorded in newState, which the caller keeps as the next base. The result tells whether
// there is any state to send, not whether the header was written.
bool NetworkView::Pack(BitStream& stream, std::vector<uint8_t>* newState, const std::vector<uint8_t>* previous,
                       uint8_t messageType)
{
    stream.Reset();
    stream.Write(static_cast<uint8_t>(TransportKit::ID_TIMESTAMP));
    stream.Write(static_cast<uint64_t>(TransportKit::GetTime()));
    stream.Write(messageType);
    if (!m_ViewID.Write(stream))
        return false;
    // A script packing its state is told no sender and no time.
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    if (newState == nullptr)
    {
        DeltaBitStream serializer(stream, false);
        // SerializeObserved has to run first, since GetIsDataWritten tells what that run wrote.
        return SerializeObserved(serializer, false, info) && serializer.GetIsDataWritten();
    }
    // An empty previous is passed as null, the same as having no base, because data() of an empty
    // vector need not point at anything.
    DeltaBitStream serializer(stream, *newState, previous && !previous->empty() ? previous->data() : nullptr,
                              previous ? static_cast<int>(previous->size()) : 0, false);
    return SerializeObserved(serializer, false, info) && serializer.GetIsDataWritten();
}

// Reads a packet's state into the observed component. For delta views it also keeps the received
// state, which the next update is read against.
void NetworkView::Unpack(BitStream& stream, const NetworkMessageInfo& info, uint8_t messageType)
{
    // The sender packs an initial state without a base, so the old one is cleared to read it the
    // same way.
    if (messageType == kInitialStateMessage)
    {
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    }
    else if (m_StateSynchronization == kNetworkStateSyncReliableDeltaCompressed && !m_InitialStateReceived)
    {
        // Only delta updates are refused: they hold changes against a base this peer has not got.
        // Other updates stand alone and are read as they come.
        NetworkError(this, "Received state update for view ID %s but no initial state has ever been sent. Ignoring "
                           "message.\n",
                     m_ViewID.ToString().c_str());
        return;
    }
    bool kept = false;
    // A script reading the state may destroy this view: nothing of it is touched after that.
    const int self = GetInstanceID();
    const uint64_t destroyed = s_DestroyedCount;
    // It captures copies and not this, so it can still be called once the view is gone. The lookup
    // by ID is made only when the count has moved.
    const auto gone = [self, destroyed] {
        return s_DestroyedCount != destroyed && Object::FindObjectByInstanceID(self) == nullptr;
    };
    if (m_StateSynchronization == kNetworkStateSyncReliableDeltaCompressed)
    {
        // The new state needs its own buffer, because the last one is being read as the base at
        // the same time.
        std::vector<uint8_t> received;
        DeltaBitStream serializer(stream, received, m_LastReceivedState.empty() ? nullptr : m_LastReceivedState.data(),
                                  static_cast<int>(m_LastReceivedState.size()), true);
        // The stream's error flag counts here, as a state cut short must not become the base of
        // the next delta.
        kept = SerializeObserved(serializer, true, info) && serializer.GetNoErrorOccurred();
        if (gone())
            return;
        // A refused state leaves the last one as the base of the next delta.
        if (kept)
            m_LastReceivedState.swap(received);
    }
    else
    {
        // No base is kept in this mode, so the result only decides whether the line below is
        // logged.
        DeltaBitStream serializer(stream, true);
        kept = SerializeObserved(serializer, true, info);
        if (gone())
            return;
    }
    if (kept && NetworkLogsFull())
        NetworkLogFull(this, "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
}

// Sorts the players into those due an update and those due their first full state, packs once for
// each group and sends the same bytes to everyone in it. With broadcast the address is the one
// left out, otherwise the only one meant.
void NetworkView::SendState(NetworkManager& sender, const SystemAddress& address, bool broadcast)
{
    NetworkManager* manager = &sender;
    if (!m_ViewID.IsEncodable())
    {
        if (!m_ReportedUnencodable)
            NetworkError(this, "View ID %s cannot be sent", m_ViewID.ToString().c_str());
        m_ReportedUnencodable = true;
        return;
    }
    const bool delta = m_StateSynchronization == kNetworkStateSyncReliableDeltaCompressed;
    // The shortcut is for delta views alone. The other mode sends unreliably, so a still pose has
    // to go out again in case the last packet was lost.
    Transform* own = delta ? GetObservedOwnTransform() : nullptr;
    // A still pose that every player has been sent in full: packing it again
    // would write nothing.
    if (own != nullptr && IsPackedPoseUnchanged(*own) && HasSentInitialStateToAll(*manager, address, broadcast))
        return;
    // One send runs at a time: a script packing its state cannot start another.
    NetworkManager::StateSendScratch& scratch = manager->GetStateSendScratch();
    std::vector<const PlayerEntry*>& updates = scratch.updates;
    std::vector<const PlayerEntry*>& initials = scratch.initials;
    updates.clear();
    initials.clear();
    for (const PlayerEntry& player : manager->GetSendTickPlayers())
    {
        // With players A, B and C and the address of A, broadcast picks B and C; without it only A
        // is picked.
        const bool target = broadcast ? player.address != address : player.address == address;
        // On a client the address, the leaving flag and the group are not looked at; only the
        // scope test below decides.
        if (manager->IsServer() && (!target || player.disconnecting || !manager->MaySendToPlayer(player.address, m_Group)))
            continue;
        if (!GetScope(player.scopeIndex))
            continue;
        if (HasSentInitialState(player.scopeIndex))
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            // Marked before packing, while the view is certain to exist. From the next send on
            // this player gets updates.
            SetInitialStateSent(player.scopeIndex, true);
        }
    }
    // Each delta is read against the state before it, so none may be lost or swapped. A plain
    // state stands alone, and a newer one replaces it.
    const TransportKit::PacketReliability reliability =
        delta ? TransportKit::RELIABLE_ORDERED : TransportKit::UNRELIABLE_SEQUENCED;
    BitStream& stream = scratch.stream;
    // The record swaps with the last sent state's: both keep their capacity.
    std::vector<uint8_t>& recorded = scratch.record;
    // A script packing the state may destroy this view: nothing of it is touched after that.
    const int self = GetInstanceID();
    const uint64_t destroyed = s_DestroyedCount;
    const auto gone = [self, destroyed] {
        return s_DestroyedCount != destroyed && Object::FindObjectByInstanceID(self) == nullptr;
    };
    // Updates must go before initial states, because the pass below replaces m_LastSentState. Say
    // x was last sent as 1 and is now 2: with the initial pass first, the base would already hold
    // 2, the update would find no change, and the older players would stay at 1.
    if (!updates.empty())
    {
        recorded.clear();
        const bool packed =
            Pack(stream, delta ? &recorded : nullptr, delta ? &m_LastSentState : nullptr, kStateUpdateMessage);
        if (gone())
            return;
        // When nothing was written no update goes out, and the last sent state stays the base.
        if (packed)
        {
            for (const PlayerEntry* player : updates)
            {
                if (player->relayedThroughProxy && NetworkLogsFull())
                    NetworkLogFull(this, "Sending state update relay message through proxy, destination is %s",
                                   player->address.ToString().c_str());
                // A failed send is logged and the loop goes on to the other players.
                if (!manager->SendMessageTo(stream, reliability, player->address))
                    NetworkError(this, player->relayedThroughProxy ? "Failed to send relayed state update"
                                                                   : "Failed to send state update");
            }
            if (NetworkLogsFull())
                NetworkLogFull(this, "Sending generic state update, broadcast %s, view ID '%s'\n",
                               broadcast ? "on" : "off", m_ViewID.ToString().c_str());
            if (delta)
                m_LastSentState.swap(recorded);
        }
    }
    if (!initials.empty())
    {
        recorded.clear();
        // The result is not used: the packet goes out even when the component wrote nothing, since
        // its message type alone makes the receiver accept later deltas.
        Pack(stream, delta ? &recorded : nullptr, nullptr, kInitialStateMessage);
        if (gone())
            return;
        for (const PlayerEntry* player : initials)
        {
            if (player->relayedThroughProxy && NetworkLogsFull())
                NetworkLogFull(this, "Sending initial state relay message through proxy, destination is %s",
                               player->address.ToString().c_str());
            // Reliable and ordered in both modes, unlike the updates, as a player is sent its
            // initial state once.
            if (!manager->SendMessageTo(stream, TransportKit::RELIABLE_ORDERED, player->address))
                NetworkError(this, player->relayedThroughProxy ? "Failed to send relayed initial update"
                                                               : "Failed to send initial update");
        }
        if (NetworkLogsFull())
            NetworkLogFull(this, "Sending generic initial state update, broadcast %s, view ID '%s'\n",
                           broadcast ? "on" : "off", m_ViewID.ToString().c_str());
        if (delta)
            m_LastSentState.swap(recorded);
    }
    // A null own, for a view that observes something else than its own Transform, marks the pose
    // invalid and so keeps the shortcut off.
    if (delta)
        RememberPackedPose(own);
}

// Takes the players as a bit mask, which spares walking the list. With 0b0101 sent and 0b0111
// asked for, the and gives 0b0101, one player lacks the full state, and the answer is false. The
// cached Transform is used but not looked up here, so a view that has not remembered a pose yet is
// never still.
bool NetworkView::IsStillForPlayers(uint64_t players) const
{
    if (m_StateSynchronization != kNetworkStateSyncReliableDeltaCompressed || !m_PackedPoseValid ||
        m_OwnTransform == nullptr || m_OwnTransformID != m_Observed.GetInstanceID() ||
        (m_InitialStateSentLow & players) != players || !m_ViewID.IsEncodable())
        return false;
    return IsPackedPoseUnchanged(*m_OwnTransform);
}

bool NetworkView::HasSentInitialStateToAll(NetworkManager& manager, const SystemAddress& address, bool broadcast) const
{
    // Conservative: a player this send would skip for its group, scope or
    // leaving still counts when it never had the full state.
    for (const PlayerEntry& player : manager.GetSendTickPlayers())
    {
        // The same choice of players as in SendState; the two must stay alike. When no player
        // matches the result is true, and SendState returns early with nobody to send to.
        const bool target = broadcast ? player.address != address : player.address == address;
        if (manager.IsServer() && !target)
            continue;
        if (!HasSentInitialState(player.scopeIndex))
            return false;
    }
    return true;
}

Transform* NetworkView::GetObservedOwnTransform()
{
    // A game object keeps its Transform as long as it lives, and the view lives on it.
    if (m_OwnTransform == nullptr)
    {
        GameObject* gameObject = GetGameObjectPtr();
        m_OwnTransform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
        m_OwnTransformID = m_OwnTransform != nullptr ? m_OwnTransform->GetInstanceID() : 0;
    }
    // The observed ID is compared with the cached one on each call, so a view set to observe
    // another component gets null without a new lookup.
    return m_OwnTransform != nullptr && m_OwnTransformID == m_Observed.GetInstanceID() ? m_OwnTransform : nullptr;
}

namespace
{

void ReadLocalPose(const Transform& transform, float pose[10])
{
    const Vector3f position = transform.GetLocalPosition();
    const Quaternionf rotation = transform.GetLocalRotation();
    const Vector3f scale = transform.GetLocalScale();
    const float values[10] = {position.x, position.y, position.z, rotation.x, rotation.y,
                              rotation.z, rotation.w, scale.x,    scale.y,    scale.z};
    // The size comes from values, 10 floats or 40 bytes. The pose parameter is a plain pointer
    // here, and its sizeof would be that of a pointer.
    std::memcpy(pose, values, sizeof(values));
}

} // namespace

bool NetworkView::IsPackedPoseUnchanged(const Transform& transform) const
{
    // Bits, not values: the same bits pack the same way, NaN and -0 too.
    float pose[10];
    ReadLocalPose(transform, pose);
    // Stricter than the packing tolerances: a change of 1e-6 already differs here, and Pack then
    // decides whether it is worth sending.
    return m_PackedPoseValid && std::memcmp(pose, m_PackedPose, sizeof(pose)) == 0;
}

void NetworkView::RememberPackedPose(const Transform* transform)
{
    // For null only the flag is cleared. The old floats stay, but the flag is tested before they
    // are compared.
    m_PackedPoseValid = transform != nullptr;
    if (transform != nullptr)
        ReadLocalPose(*transform, m_PackedPose);
}

void NetworkView::SendStateToOthers(NetworkManager& sender)
{
    SendState(sender, m_OwnerAddress, true);
}
