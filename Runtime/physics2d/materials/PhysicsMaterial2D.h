#pragma once
// The 2D material asset: friction and bounciness. Colliders read it when
// they build their fixtures; changing a value only stores it, existing
// fixtures keep theirs until their collider rebuilds them.

#include "Runtime/objects/model/NamedObject.h"

class PhysicsMaterial2D : public NamedObject
{
    REGISTER_DERIVED_CLASS(PhysicsMaterial2D, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kMaxFriction = 100000.0f;

    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;

    float GetFriction() const { return m_Friction; }
    /// Clamped to [0, 100000].
    void SetFriction(float friction);
    float GetBounciness() const { return m_Bounciness; }
    /// Clamped to [0, 1].
    void SetBounciness(float bounciness);

private:
    float m_Friction;
    float m_Bounciness;
};

template <class TransferFunction>
void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Friction, "friction");
    transfer.Transfer(m_Bounciness, "bounciness");
}

void RegisterClass_PhysicsMaterial2D();
