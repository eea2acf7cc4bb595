#pragma once
// An open line of points: the game's terrain. Box2D 2.4.1 chains are
// one-sided (contacts and rays count only from the right of each edge), so
// the collider builds two opposed chains over the same points, each with
// ghost vertices extrapolated at the open ends: the line is solid from both
// sides and smooth along it, and bodies do not catch on inner vertices.
// Scripts see the pair as one shape.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics2d/colliders/Collider2D.h"

class EdgeCollider2D : public Collider2D
{
    REGISTER_DERIVED_CLASS(EdgeCollider2D, Collider2D)
    DECLARE_OBJECT_SERIALIZE()

    static constexpr int kMinPoints = 2;

    EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void ResetToDefaults() override;
    void Create(const Rigidbody2D* ignore) override;
    int GetShapeCount() const override { return GetFixtures().empty() ? 0 : 1; }

    const dynamic_array<Vector2f>& GetPoints() const { return m_Points; }
    int GetPointCount() const { return static_cast<int>(m_Points.size()); }
    int GetEdgeCount() const { return std::max(GetPointCount() - 1, 0); }
    /// False, nothing changed, for fewer than 2 points; else replaces and rebuilds.
    bool SetPoints(const Vector2f* points, int count);

    /// The points mapped into the body's frame, neighbours closer than the
    /// weld distance dropped (as are points that are not finite).
    static void BuildChainPoints(const dynamic_array<Vector2f>& points, const Matrix4x4f& matrix,
                                 dynamic_array<Vector2f>& out);

private:
    dynamic_array<Vector2f> m_Points;
};

template <class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Points, "m_Points");
}

void RegisterClass_EdgeCollider2D();
