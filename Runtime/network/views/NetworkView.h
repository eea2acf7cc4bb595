#pragma once
// The networked component: the view ID other peers address it by, and the
// state of one observed component that its owner sends at the manager's
// send rate, in full the first time to each player and then, in mode 1,
// as a delta over the last state sent. Main thread.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/network/viewids/NetworkViewID.h"
#include "Runtime/network/views/NetworkMessageInfo.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/PPtr.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"
#include "Host/TransportKit/include/TransportKit/KitTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class NetworkManager;
class Transform;

enum NetworkStateSynchronization
{
    kNetworkStateSyncOff = 0,
    kNetworkStateSyncReliableDeltaCompressed = 1,
    kNetworkStateSyncUnreliable = 2,
};

class NetworkView : public Behaviour
{
    REGISTER_DERIVED_CLASS(NetworkView, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Observes the game object's Transform when nothing is observed.
    void Reset() override;
    /// Into the manager's synchronised or unsynchronised list, by the mode.
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    Component* GetObserved() const;
    void SetObserved(Component* observed);
    int GetStateSynchronization() const { return m_StateSynchronization; }
    /// Only stored: the lists follow at the next enable.
    /// An active view moves to the manager's list its mode sends from.
    void SetStateSynchronization(int mode);
    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& viewID);
    int GetGroup() const { return m_Group; }
    void SetGroup(int group);
    const TransportKit::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }

    bool GetScope(int slot);
    void SetScopeBit(int slot, bool inScope);
    /// By player index; false with a report for an unknown player.
    bool SetScope(int playerIndex, bool inScope);
    void SetInitialStateSent(int slot, bool sent);
    bool HasSentInitialState(int slot) const;

    /// A script call by name to the receivers the mode names (mode 2 runs it
    /// here first), or to one player; refused with a report when not
    /// connected, when the view's group is not sending, or when the
    /// arguments do not match the scripts' declarations.
    void RPCCall(const std::string& name, int mode, MonoArray* arguments);
    void RPCCallSpecificTarget(const std::string& name, int playerIndex, MonoArray* arguments);
    /// The manager reset its connection: no initial state was sent to anyone.
    void ResetState();

    /// Writes the state packet (time stamp, type, view ID, state); whether
    /// anything was written.
    bool Pack(TransportKit::BitStream& stream, std::vector<uint8_t>* newState, const std::vector<uint8_t>* previous,
              uint8_t messageType);
    /// Reads the state that follows the view ID.
    void Unpack(TransportKit::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageType);
    /// To the player at address, or with broadcast to every player but it,
    /// through the manager whose send tick runs.
    void SendState(NetworkManager& sender, const TransportKit::SystemAddress& address, bool broadcast);
    void SendStateToOthers(NetworkManager& sender);
    /// How many views have been destroyed in this process: a walk that holds
    /// views by pointer looks them up again once it changed.
    static uint64_t GetDestroyedCount() { return s_DestroyedCount; }
    /// Whether a server's send of this view would find nothing to send: a
    /// mode-1 view whose own Transform holds the bits its last pack read, and
    /// which has had the full state sent to every player of players (the
    /// tick's players' slots, all below 64). The send tick asks first, in one
    /// pass over the view's and the Transform's fields.
    bool IsStillForPlayers(uint64_t players) const;

private:
    /// The observed component when it is the view's own Transform, which
    /// lives as long as the view; else null.
    Transform* GetObservedOwnTransform();
    /// Whether every player this send goes to has had the full state.
    bool HasSentInitialStateToAll(NetworkManager& manager, const TransportKit::SystemAddress& address,
                                  bool broadcast) const;
    /// Whether the own Transform holds the bits the last delta pack read.
    bool IsPackedPoseUnchanged(const Transform& transform) const;
    /// After a delta pack: the pose it read, when it read the own Transform.
    void RememberPackedPose(const Transform* transform);

    /// The observed component's state through the serializer: a Transform,
    /// a Rigidbody, a legacy Animation or a script's OnSerializeNetworkView.
    bool SerializeObserved(class DeltaBitStream& serializer, bool reading, const NetworkMessageInfo& info);

    NetworkViewID m_ViewID;
    PPtr<Component> m_Observed;
    TransportKit::SystemAddress m_OwnerAddress{0, 0};
    int m_Group = 0;
    int m_StateSynchronization = kNetworkStateSyncReliableDeltaCompressed;
    // What a still view's send reads, together after the fields above.
    /// The own Transform's local position, rotation and scale as the last
    /// delta pack read them. While they hold the same bits, packing again over
    /// the last sent state would write nothing, so a still view's send stops
    /// here.
    float m_PackedPose[10] = {};
    bool m_PackedPoseValid = false;
    Transform* m_OwnTransform = nullptr;
    int m_OwnTransformID = 0;
    /// A copy of m_InitialStateSent's first 64 slots.
    uint64_t m_InitialStateSentLow = 0;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    bool m_InitialStateReceived = false;
    bool m_ReportedNonFinite = false;
    bool m_ReportedUnencodable = false;
    static uint64_t s_DestroyedCount;
};

template <class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID", 16);
}

void RegisterClass_NetworkView();
