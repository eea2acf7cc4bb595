#pragma once
// Axis-aligned boxes as minimum and maximum corners. The empty box has
// min = +inf and max = -inf, so encapsulating the first point gives that point.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Vector3f.h"

class MinMaxAABB
{
public:
    Vector3f min;
    Vector3f max;

    /// Starts empty: unlike the math value types, an uninitialised box would be
    /// a trap in every Encapsulate loop.
    MinMaxAABB() : min(Vector3f::infinityVec), max(-Vector3f::infinityVec) {}
    constexpr MinMaxAABB(const Vector3f& inMin, const Vector3f& inMax) : min(inMin), max(inMax) {}
    explicit MinMaxAABB(const AABB& box) : min(box.GetMin()), max(box.GetMax()) {}

    void Init()
    {
        min = Vector3f::infinityVec;
        max = -Vector3f::infinityVec;
    }
    /// False only for the empty box: min all +inf or max all -inf.
    bool IsValid() const { return !(min == Vector3f::infinityVec || max == -Vector3f::infinityVec); }

    void Encapsulate(const Vector3f& point)
    {
        min = Min(min, point);
        max = Max(max, point);
    }
    /// Grows by another box; an empty other leaves this box as it is.
    void Encapsulate(const MinMaxAABB& other)
    {
        min = Min(min, other.min);
        max = Max(max, other.max);
    }

    Vector3f GetCenter() const { return (min + max) * 0.5f; }
    Vector3f GetExtent() const { return (max - min) * 0.5f; }
    AABB ToAABB() const { return AABB(GetCenter(), GetExtent()); }
};

/// The corners in ring order: (min.x, min.y, min.z), (max.x, min.y, min.z),
/// (max.x, max.y, min.z), (min.x, max.y, min.z), then the same four at max.z.
void MinMaxAABBGetCorners(const MinMaxAABB& box, Vector3f outCorners[8]);
/// The smallest box holding the valid ones of a and b; empty when neither is.
void MinMaxAABBUnion(MinMaxAABB& out, const MinMaxAABB& a, const MinMaxAABB& b);
