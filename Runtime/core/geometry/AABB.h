#pragma once
// Axis-aligned boxes as centre and extent (half the size per axis), and the
// point queries and transforms on them. Nothing here requires a non-negative
// extent.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    void SetCenterAndExtent(const Vector3f& center, const Vector3f& extent)
    {
        m_Center = center;
        m_Extent = extent;
    }

    constexpr bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }
    constexpr bool operator!=(const AABB& b) const { return !(*this == b); }

    /// Zero centre, zero extent.
    static const AABB zero;
};

inline constexpr AABB AABB::zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

/// Squared distance from the point to the box; 0 inside and on the faces.
float SqrDistancePointAABB(const Vector3f& point, const AABB& box);
/// The point of the box nearest to point, and its squared distance.
void ClosestPointToAABB(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance);
/// True when the point lies in the box, faces included.
bool AABBContainsPoint(const AABB& box, const Vector3f& point);
/// Grows the box to contain the point.
void AABBEncapsulate(AABB& box, const Vector3f& point);
/// Corner i is center + (±x, ±y, ±z) extent, plus where bit 0 (x), 1 (y), 2 (z) of i is set.
void AABBGetCorners(const AABB& box, Vector3f outCorners[8]);

/// The box around the box mapped by the affine part of matrix; out may be box.
void TransformAABBByMatrix(const AABB& box, const Matrix4x4f& matrix, AABB& out);
/// The box around the box rotated by rotation, then moved by position.
void TransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
/// The box around the world-space box seen from the frame (position, rotation).
void InverseTransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                    AABB& out);
/// The box around the eight corners mapped by the affine part of matrix: tighter
/// than TransformAABBByMatrix where the matrix shears.
void TransformAABBCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out);
