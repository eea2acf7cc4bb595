#pragma once
// A box collider: one convex polygon of size and centre in the collider's
// local 2D coordinates.

#include "Runtime/physics2d/colliders/Collider2D.h"

class BoxCollider2D : public Collider2D
{
    REGISTER_DERIVED_CLASS(BoxCollider2D, Collider2D)
    DECLARE_OBJECT_SERIALIZE()

    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void ResetToDefaults() override;
    void Create(const Rigidbody2D* ignore) override;

    const Vector2f& GetSize() const { return m_Size; }
    /// Each component at least 1e-4; rebuilds when changed.
    void SetSize(const Vector2f& size);
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    Vector2f m_Size;
    Vector2f m_Center;
};

template <class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

void RegisterClass_BoxCollider2D();
