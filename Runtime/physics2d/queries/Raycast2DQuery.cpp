/*
 * Collects the hits of a segment in two passes over one shared array. Cast first adds the
 * colliders that contain the start point, then lets RayCallback add or improve entries while Box2D
 * walks the segment, and sorts last. Because the callback searches the same array, a collider
 * already found at the start is not listed twice.
 */
#include "Runtime/physics2d/queries/Raycast2DQuery.h"

#include "Runtime/core/utilities/StableSort.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/queries/OverlapQuery2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMinSegmentLengthSquared = 1.4210855e-14f;

class RayCallback : public b2RayCastCallback
{
public:
    RayCallback(const QueryFilter2D& filter, const Vector2f& start, dynamic_array<RaycastHit2D>& hits)
        : m_Filter(filter), m_Start(start), m_Hits(hits)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = m_Filter.Accept(*fixture);
        // Returning -1 tells Box2D to ignore this fixture and carry on with the ray unchanged.
        if (collider == nullptr)
            return -1.0f;
        const Vector2f p(point.x, point.y);
        const float distance = fraction > 0.0f ? Magnitude(p - m_Start) : 0.0f;
        for (RaycastHit2D& hit : m_Hits)
        {
            if (hit.collider != collider)
                continue;
            // Box2D reports fixtures in no set order, so a later fixture of the same collider may
            // be nearer. An entry from the start point has fraction 0 and is never replaced.
            if (fraction < hit.fraction)
                hit = RaycastHit2D{p, p, Vector2f(normal.x, normal.y), distance, fraction, collider};
            return 1.0f;
        }
        m_Hits.push_back(RaycastHit2D{p, p, Vector2f(normal.x, normal.y), distance, fraction, collider});
        // Never clip the ray: every fixture along the whole segment is wanted.
        return 1.0f;
    }

private:
    const QueryFilter2D& m_Filter;
    Vector2f m_Start;
    dynamic_array<RaycastHit2D>& m_Hits;
};
} // namespace

void Raycast2DQuery::Cast(b2World& world, const Vector2f& start, const Vector2f& end,
                          dynamic_array<RaycastHit2D>& hits) const
{
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) || !std::isfinite(end.y))
        return;
    const Vector2f segment = end - start;
    const float lengthSquared = SqrMagnitude(segment);
    const bool hasLength = lengthSquared > kMinSegmentLengthSquared;
    const Vector2f backwards = hasLength ? -segment / std::sqrt(lengthSquared) : Vector2f(0.0f, 0.0f);

    dynamic_array<Collider2D*> inside(kMemTempAlloc);
    OverlapQuery2D(m_Filter).OverlapPoint(world, start, inside);
    for (Collider2D* collider : inside)
        hits.push_back(RaycastHit2D{start, start, backwards, 0.0f, 0.0f, collider});
    // A segment this short still reports the colliders around its start.
    if (!hasLength)
        return;
    RayCallback callback(m_Filter, start, hits);
    world.RayCast(&callback, b2Vec2(start.x, start.y), b2Vec2(end.x, end.y));
    // Stability keeps the start-point colliders, all at fraction 0, in the order they were found.
    StableSort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}
