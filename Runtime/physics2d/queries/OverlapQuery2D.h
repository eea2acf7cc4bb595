#pragma once
// The point, circle and area overlaps: every collider whose shape contains
// the point or overlaps the circle or the rectangle, each listed once, in
// ascending Transform z.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics2d/queries/QueryFilter2D.h"

class b2World;

class OverlapQuery2D
{
public:
    explicit OverlapQuery2D(const QueryFilter2D& filter) : m_Filter(filter) {}

    void OverlapPoint(b2World& world, const Vector2f& point, dynamic_array<Collider2D*>& out) const;
    void OverlapCircle(b2World& world, const Vector2f& center, float radius, dynamic_array<Collider2D*>& out) const;
    /// Non-finite corners give nothing.
    void OverlapArea(b2World& world, const Vector2f& pointA, const Vector2f& pointB,
                     dynamic_array<Collider2D*>& out) const;

    /// Ascending Transform z, stable.
    static void SortByDepth(dynamic_array<Collider2D*>& colliders);

private:
    const QueryFilter2D& m_Filter;
};
