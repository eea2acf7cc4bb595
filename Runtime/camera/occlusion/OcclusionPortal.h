#pragma once
// A gate of the baked occlusion data that scripts open and close. Its gate
// index is set while the data are linked; before that only its state is kept.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/serialize/TransferBase.h"

class OcclusionPortal : public Component
{
    REGISTER_DERIVED_CLASS(OcclusionPortal, Component)
    DECLARE_OBJECT_SERIALIZE()

    OcclusionPortal(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// A deactivated portal never blocks sight.
    void Deactivate(int operation) override;

    bool GetOpen() const { return m_Open; }
    void SetOpen(bool open);
    /// Open, or without an active game object.
    bool IsOpenForCulling() const;

    int GetGateIndex() const { return m_GateIndex; }
    void SetGateIndex(int gate) { m_GateIndex = gate; }

    Vector3f m_Center = Vector3f(0, 0, 0);
    Vector3f m_Size = Vector3f(1, 1, 1);

private:
    int m_GateIndex = -1;
    bool m_Open = true;
};

template <class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Open);
    transfer.Align();
    TRANSFER(m_Center);
    TRANSFER(m_Size);
}

void RegisterClass_OcclusionPortal();
