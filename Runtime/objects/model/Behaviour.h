#pragma once
// A component that can be switched on and off and takes part in the per-frame
// passes. It is registered with its update manager(s) exactly while it is
// enabled and its game object is active in the hierarchy; every join is
// matched by one leave. Which managers and which execution order is the
// subclass's choice: it embeds one ListNode per manager and queues them in
// JoinUpdateManager, unlinks them in LeaveUpdateManager.

#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/objects/model/Component.h"

#include <cstdint>

class Behaviour : public Component
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Behaviour, Component)
    DECLARE_OBJECT_SERIALIZE()

    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    /// A subclass must leave its managers before this runs (its nodes unlink
    /// themselves on destruction in any case).
    ~Behaviour() override;

    /// Component's awake, then joins or leaves according to the game object's activity.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The game object became inactive: leaves when registered.
    void Deactivate(int operation) override;

    /// Slot 23: the script update pass and the general update pass.
    virtual void Update() {}
    /// Slot 24: once per fixed step.
    virtual void FixedUpdate() {}
    /// Slot 25: after the update pass.
    virtual void LateUpdate() {}
    /// Slot 26: stores the flag and joins or leaves; nothing when unchanged.
    virtual void SetEnabled(bool enabled);
    /// Slot 27: queue the subclass's nodes with the managers it uses.
    virtual void JoinUpdateManager() = 0;
    /// Slot 28: unlink the same nodes.
    virtual void LeaveUpdateManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    /// Currently registered with its manager(s).
    bool IsAddedToManager() const { return m_IsAdded; }
    /// Joins when enabled and active, leaves otherwise; each only on a change.
    void UpdateManagerState(bool active);

private:
    std::uint8_t m_Enabled;
    bool m_IsAdded;
};

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

void RegisterClass_Behaviour();
