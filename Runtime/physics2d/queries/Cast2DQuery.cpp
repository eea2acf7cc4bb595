#include "Runtime/physics2d/queries/Cast2DQuery.h"

#include "Runtime/core/utilities/StableSort.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>
#include <box2d/b2_time_of_impact.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
struct Candidate
{
    b2Fixture* fixture;
    int32 child;
    float time;
};

bool EarlierImpact(const Candidate& a, const Candidate& b)
{
    return a.time < b.time;
}

class CandidateCallback : public b2QueryCallback
{
public:
    CandidateCallback(const QueryFilter2D& filter, std::vector<b2Fixture*>& out) : m_Filter(filter), m_Out(out) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (m_Filter.Accept(*fixture) != nullptr)
            m_Out.push_back(fixture);
        return true;
    }

private:
    const QueryFilter2D& m_Filter;
    std::vector<b2Fixture*>& m_Out;
};

// The manifold of the cast shape at its impact pose against one child of a
// fixture, with the normal pointing out of the hit shape. False without points.
bool CollideAtImpact(const b2Shape& cast, const b2Transform& castTransform, const b2Fixture& fixture, int32 child,
                     b2WorldManifold& world, int& pointCount)
{
    const b2Shape* target = fixture.GetShape();
    const b2Transform& targetTransform = fixture.GetBody()->GetTransform();
    b2Manifold manifold;
    manifold.pointCount = 0;
    bool castIsA = false;
    b2EdgeShape edge;
    const b2Shape* hit = target;
    if (target->GetType() == b2Shape::e_chain)
    {
        static_cast<const b2ChainShape*>(target)->GetChildEdge(&edge, child);
        hit = &edge;
    }
    const b2Shape::Type hitType = hit->GetType();
    if (cast.GetType() == b2Shape::e_circle)
    {
        const b2CircleShape& circle = static_cast<const b2CircleShape&>(cast);
        if (hitType == b2Shape::e_circle)
            b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(hit), targetTransform, &circle, castTransform);
        else if (hitType == b2Shape::e_polygon)
            b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(hit), targetTransform, &circle,
                                      castTransform);
        else if (hitType == b2Shape::e_edge)
            b2CollideEdgeAndCircle(&manifold, static_cast<const b2EdgeShape*>(hit), targetTransform, &circle,
                                   castTransform);
    }
    else
    {
        const b2PolygonShape& box = static_cast<const b2PolygonShape&>(cast);
        if (hitType == b2Shape::e_circle)
        {
            b2CollidePolygonAndCircle(&manifold, &box, castTransform, static_cast<const b2CircleShape*>(hit),
                                      targetTransform);
            castIsA = true;
        }
        else if (hitType == b2Shape::e_polygon)
            b2CollidePolygons(&manifold, static_cast<const b2PolygonShape*>(hit), targetTransform, &box, castTransform);
        else if (hitType == b2Shape::e_edge)
            b2CollideEdgeAndPolygon(&manifold, static_cast<const b2EdgeShape*>(hit), targetTransform, &box,
                                    castTransform);
    }
    if (manifold.pointCount == 0)
        return false;
    const float radiusA = castIsA ? cast.m_radius : hit->m_radius;
    const float radiusB = castIsA ? hit->m_radius : cast.m_radius;
    world.Initialize(&manifold, castIsA ? castTransform : targetTransform, radiusA,
                     castIsA ? targetTransform : castTransform, radiusB);
    if (castIsA)
        world.normal = -world.normal;
    pointCount = manifold.pointCount;
    return true;
}

void Sweep(b2World& world, const QueryFilter2D& filter, const b2Shape& cast, const Vector2f& origin, float angle,
           const Vector2f& end, dynamic_array<RaycastHit2D>& hits)
{
    const b2Vec2 from(origin.x, origin.y), to(end.x, end.y);
    const b2Transform start(from, b2Rot(angle)), finish(to, b2Rot(angle));
    b2AABB box, endBox;
    cast.ComputeAABB(&box, start, 0);
    cast.ComputeAABB(&endBox, finish, 0);
    box.Combine(endBox);

    std::vector<b2Fixture*> fixtures;
    CandidateCallback callback(filter, fixtures);
    world.QueryAABB(&callback, box);

    b2TOIInput input;
    input.proxyA.Set(&cast, 0);
    input.sweepA.localCenter.SetZero();
    input.sweepA.c0 = from;
    input.sweepA.c = to;
    input.sweepA.a0 = angle;
    input.sweepA.a = angle;
    input.sweepA.alpha0 = 0.0f;
    input.tMax = 1.0f;

    // Every touching child of every candidate: a chain's nearest child may
    // give no contact (the circle lies in its neighbour's region), and the
    // neighbour then answers.
    std::vector<Candidate> candidates;
    for (b2Fixture* fixture : fixtures)
    {
        const b2Transform& transform = fixture->GetBody()->GetTransform();
        for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
        {
            input.proxyB.Set(fixture->GetShape(), child);
            input.sweepB.localCenter.SetZero();
            input.sweepB.c0 = transform.p;
            input.sweepB.c = transform.p;
            input.sweepB.a0 = transform.q.GetAngle();
            input.sweepB.a = input.sweepB.a0;
            input.sweepB.alpha0 = 0.0f;
            b2TOIOutput output;
            b2TimeOfImpact(&output, &input);
            if (output.state == b2TOIOutput::e_touching)
                candidates.push_back(Candidate{fixture, child, output.t});
        }
    }
    StableSort(candidates.begin(), candidates.end(), &EarlierImpact);

    for (const Candidate& candidate : candidates)
    {
        Collider2D* collider = ColliderOfFixture(*candidate.fixture);
        bool known = false;
        for (const RaycastHit2D& hit : hits)
            known = known || hit.collider == collider;
        if (known)
            continue;
        const b2Vec2 at = from + candidate.time * (to - from);
        b2WorldManifold manifold;
        int pointCount = 0;
        if (!CollideAtImpact(cast, b2Transform(at, b2Rot(angle)), *candidate.fixture, candidate.child, manifold,
                             pointCount))
            continue;
        const Vector2f point(manifold.points[0].x, manifold.points[0].y);
        const float distance = candidate.time > 0.0f ? Magnitude(point - origin) : 0.0f;
        hits.push_back(RaycastHit2D{Vector2f(at.x, at.y), point, Vector2f(manifold.normal.x, manifold.normal.y),
                                    distance, candidate.time, collider});
    }
}
} // namespace

void Cast2DQuery::CircleCast(b2World& world, const Vector2f& origin, float radius, const Vector2f& end,
                             dynamic_array<RaycastHit2D>& hits) const
{
    if (!(radius > 0.0001f) || !std::isfinite(radius) || !IsFinitePhysics2D(origin) || !IsFinitePhysics2D(end))
        return;
    b2CircleShape circle;
    circle.m_radius = radius;
    Sweep(world, m_Filter, circle, origin, 0.0f, end, hits);
}

void Cast2DQuery::BoxCast(b2World& world, const Vector2f& origin, const Vector2f& size, float angle,
                          const Vector2f& end, dynamic_array<RaycastHit2D>& hits) const
{
    if (!(size.x > 0.0001f) || !(size.y > 0.0001f) || !IsFinitePhysics2D(size) || !std::isfinite(angle) || !IsFinitePhysics2D(origin) ||
        !IsFinitePhysics2D(end) || size.x > 1e6f || size.y > 1e6f)
        return;
    b2PolygonShape box;
    box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    box.m_radius = 0.01f;
    Sweep(world, m_Filter, box, origin, angle, end, hits);
}
