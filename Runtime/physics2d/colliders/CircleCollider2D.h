#pragma once
// A circle collider of radius and centre in the collider's local 2D
// coordinates; a non-uniformly scaled circle stays a circle of the larger
// scale.

#include "Runtime/physics2d/colliders/Collider2D.h"

class CircleCollider2D : public Collider2D
{
    REGISTER_DERIVED_CLASS(CircleCollider2D, Collider2D)
    DECLARE_OBJECT_SERIALIZE()

    CircleCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void ResetToDefaults() override;
    void Create(const Rigidbody2D* ignore) override;

    float GetRadius() const { return m_Radius; }
    /// [1e-4, 1e6]; rebuilds only when the collider has fixtures.
    void SetRadius(float radius);
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    float m_Radius;
    Vector2f m_Center;
};

template <class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_CircleCollider2D();
