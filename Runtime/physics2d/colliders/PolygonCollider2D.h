#pragma once
// A polygon collider over its own Polygon2D.

#include "Runtime/physics2d/colliders/PolygonColliderBase2D.h"

class PolygonCollider2D : public PolygonColliderBase2D
{
    REGISTER_DERIVED_CLASS(PolygonCollider2D, PolygonColliderBase2D)
    DECLARE_OBJECT_SERIALIZE()

    PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void ResetToDefaults() override;
    const Polygon2D& GetPolygon() const override { return m_Poly; }
    Polygon2D& GetPolygonForChange() { return m_Poly; }

    /// Rebuilds the fixtures from the polygon (after a change to it).
    void RebuildShape();
    /// A regular polygon into the polygon, then a rebuild; the caller checks
    /// sides >= 3 and a positive scale.
    void CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset);

private:
    Polygon2D m_Poly;
};

template <class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Poly, "m_Poly");
}

void RegisterClass_PolygonCollider2D();
