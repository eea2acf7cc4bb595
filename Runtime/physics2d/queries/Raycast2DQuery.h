#pragma once
// The segment query behind line casts, ray casts and the 2D part of 3D ray
// intersections: first the colliders containing the start point (fraction
// 0, the normal against the segment), then every fixture along the whole
// segment, each collider once with its nearest hit, sorted by fraction.
// Box2D gets no segment that is too short or not finite.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics2d/queries/QueryFilter2D.h"
#include "Runtime/physics2d/queries/RaycastHit2D.h"

class b2World;

class Raycast2DQuery
{
public:
    explicit Raycast2DQuery(const QueryFilter2D& filter) : m_Filter(filter) {}

    /// Appends to hits (which the caller gives empty).
    void Cast(b2World& world, const Vector2f& start, const Vector2f& end, dynamic_array<RaycastHit2D>& hits) const;

private:
    const QueryFilter2D& m_Filter;
};
