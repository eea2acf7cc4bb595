#pragma once
// The shape casts: a circle or a box moved from an origin to an end point.
// Candidates come from the swept box; each is hit at its time of impact,
// and the contact point and normal come from Box2D's collision functions at
// that pose. Shapes overlapping the cast shape at the origin are not hit.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics2d/queries/QueryFilter2D.h"
#include "Runtime/physics2d/queries/RaycastHit2D.h"

class b2World;

class Cast2DQuery
{
public:
    explicit Cast2DQuery(const QueryFilter2D& filter) : m_Filter(filter) {}

    void CircleCast(b2World& world, const Vector2f& origin, float radius, const Vector2f& end,
                    dynamic_array<RaycastHit2D>& hits) const;
    /// angle in radians.
    void BoxCast(b2World& world, const Vector2f& origin, const Vector2f& size, float angle, const Vector2f& end,
                 dynamic_array<RaycastHit2D>& hits) const;

private:
    const QueryFilter2D& m_Filter;
};
