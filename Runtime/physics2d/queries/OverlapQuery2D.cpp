#include "Runtime/physics2d/queries/OverlapQuery2D.h"

#include "Runtime/core/utilities/StableSort.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/world/Physics2DMath.h"
#include "Runtime/physics2d/colliders/PolygonShapeValidity.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPointRadius = 0.00001f;

// Collects the colliders of the fixtures that pass the filter and the test.
template <class Test>
class OverlapCallback : public b2QueryCallback
{
public:
    OverlapCallback(const QueryFilter2D& filter, Test test, dynamic_array<Collider2D*>& out)
        : m_Filter(filter), m_Test(test), m_Out(out)
    {
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = m_Filter.Accept(*fixture);
        if (collider == nullptr || std::find(m_Out.begin(), m_Out.end(), collider) != m_Out.end())
            return true;
        if (m_Test(*fixture))
            m_Out.push_back(collider);
        return true;
    }

private:
    const QueryFilter2D& m_Filter;
    Test m_Test;
    dynamic_array<Collider2D*>& m_Out;
};

template <class Test>
void Run(b2World& world, const b2AABB& box, const QueryFilter2D& filter, Test test, dynamic_array<Collider2D*>& out)
{
    OverlapCallback<Test> callback(filter, test, out);
    world.QueryAABB(&callback, box);
    OverlapQuery2D::SortByDepth(out);
}

bool ShapeOverlapsFixture(const b2Shape& shape, const b2Fixture& fixture)
{
    const b2Shape* other = fixture.GetShape();
    const b2Transform identity(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    const b2Transform& transform = fixture.GetBody()->GetTransform();
    for (int32 child = 0; child < other->GetChildCount(); ++child)
    {
        if (b2TestOverlap(&shape, 0, other, child, identity, transform))
            return true;
    }
    return false;
}
} // namespace

void OverlapQuery2D::SortByDepth(dynamic_array<Collider2D*>& colliders)
{
    StableSort(colliders.begin(), colliders.end(), [](const Collider2D* a, const Collider2D* b) {
        return QueryFilter2D::DepthOf(*a) < QueryFilter2D::DepthOf(*b);
    });
}

void OverlapQuery2D::OverlapPoint(b2World& world, const Vector2f& point, dynamic_array<Collider2D*>& out) const
{
    if (!IsFinitePhysics2D(point))
        return;
    const b2Vec2 p(point.x, point.y);
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    Run(world, box, m_Filter,
        [p](const b2Fixture& fixture) { return fixture.GetShape()->TestPoint(fixture.GetBody()->GetTransform(), p); },
        out);
}

void OverlapQuery2D::OverlapCircle(b2World& world, const Vector2f& center, float radius,
                                   dynamic_array<Collider2D*>& out) const
{
    if (!IsFinitePhysics2D(center) || !std::isfinite(radius))
        return;
    if (radius < kPointRadius)
    {
        OverlapPoint(world, center, out);
        return;
    }
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    Run(world, box, m_Filter, [&circle](const b2Fixture& fixture) { return ShapeOverlapsFixture(circle, fixture); }, out);
}

void OverlapQuery2D::OverlapArea(b2World& world, const Vector2f& pointA, const Vector2f& pointB,
                                 dynamic_array<Collider2D*>& out) const
{
    if (!IsFinitePhysics2D(pointA) || !IsFinitePhysics2D(pointB))
        return;
    const b2Vec2 lower(std::min(pointA.x, pointB.x), std::min(pointA.y, pointB.y));
    const b2Vec2 upper(std::max(pointA.x, pointB.x), std::max(pointA.y, pointB.y));
    b2AABB box;
    box.lowerBound = lower;
    box.upperBound = upper;
    const b2Vec2 corners[4] = {lower, b2Vec2(upper.x, lower.y), upper, b2Vec2(lower.x, upper.y)};
    b2PolygonShape area;
    // A flat or tiny rectangle is no polygon Box2D takes; its corners then test as points.
    const Vector2f points[4] = {Vector2f(lower.x, lower.y), Vector2f(upper.x, lower.y), Vector2f(upper.x, upper.y),
                                Vector2f(lower.x, upper.y)};
    const bool flat = !IsValidPolygonShape(points, 4);
    if (!flat)
    {
        area.Set(corners, 4);
        area.m_radius = 0.01f;
    }
    Run(world, box, m_Filter,
        [&](const b2Fixture& fixture) {
            if (!flat)
                return ShapeOverlapsFixture(area, fixture);
            const b2Transform& transform = fixture.GetBody()->GetTransform();
            return fixture.GetShape()->TestPoint(transform, lower) || fixture.GetShape()->TestPoint(transform, upper);
        },
        out);
}
