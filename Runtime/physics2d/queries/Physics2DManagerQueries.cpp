// The query operations of Physics2DManager: each question runs into a
// temporary list through its query object and is copied into the caller's
// buffer, or handed over as the list.

#include "Runtime/physics2d/world/Physics2DManager.h"

#include "Runtime/core/utilities/StableSort.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/queries/Cast2DQuery.h"
#include "Runtime/physics2d/queries/OverlapQuery2D.h"
#include "Runtime/physics2d/queries/QueryFilter2D.h"
#include "Runtime/physics2d/queries/Raycast2DQuery.h"
#include "Runtime/physics2d/world/Physics2DMath.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kInfiniteLength = 100000.0f;
constexpr float kParallelEpsilon = 0.000001f;

// A capped cast's hits before they are copied out: a cast meets few colliders,
// so they go on the stack, and to the heap only beyond its room (growing a
// temporary list hit by hit was a tenth of a script's RaycastNonAlloc).
class FoundHits
{
public:
    FoundHits() : m_List(kMemTempAlloc) { m_List.assign_external(m_Room, 0, kRoom); }
    FoundHits(const FoundHits&) = delete;
    FoundHits& operator=(const FoundHits&) = delete;
    dynamic_array<RaycastHit2D>& List() { return m_List; }

private:
    static constexpr size_t kRoom = 16;
    RaycastHit2D m_Room[kRoom];
    dynamic_array<RaycastHit2D> m_List;
};

int CopyHits(const dynamic_array<RaycastHit2D>& found, RaycastHit2D* hits, int capacity)
{
    const int count = std::min(capacity, static_cast<int>(found.size()));
    std::copy(found.begin(), found.begin() + count, hits);
    return count;
}

// The end of a ray of the given length along the normalised direction; an
// infinite length is 100000 units and scales the fractions by as much.
struct RaySegment
{
    Vector2f end;
    float fractionScale;
};

RaySegment MakeRaySegment(const Vector2f& origin, const Vector2f& direction, float distance)
{
    const float length = Magnitude(direction);
    const Vector2f unit = length > 1e-12f && std::isfinite(length) ? direction / length : Vector2f(0.0f, 0.0f);
    if (std::isinf(distance) && distance > 0.0f)
        return RaySegment{origin + unit * kInfiniteLength, kInfiniteLength};
    const float finite = std::isfinite(distance) ? distance : 0.0f;
    return RaySegment{origin + unit * finite, 1.0f};
}

void ScaleFractions(dynamic_array<RaycastHit2D>& hits, float scale)
{
    if (scale == 1.0f)
        return;
    for (RaycastHit2D& hit : hits)
        hit.fraction *= scale;
}
} // namespace

int Physics2DManager::LinecastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth,
                                  float maxDepth, dynamic_array<RaycastHit2D>& hits)
{
    if (b2World* world = GetPhysics2DWorld())
        Raycast2DQuery(QueryFilter2D(layerMask, minDepth, maxDepth)).Cast(*world, start, end, hits);
    return static_cast<int>(hits.size());
}

int Physics2DManager::Linecast(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth,
                               float maxDepth, RaycastHit2D* hits, int capacity)
{
    if (capacity <= 0)
        return 0;
    FoundHits found;
    LinecastAll(start, end, layerMask, minDepth, maxDepth, found.List());
    return CopyHits(found.List(), hits, capacity);
}

int Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                                 float minDepth, float maxDepth, dynamic_array<RaycastHit2D>& hits)
{
    const RaySegment segment = MakeRaySegment(origin, direction, distance);
    LinecastAll(origin, segment.end, layerMask, minDepth, maxDepth, hits);
    ScaleFractions(hits, segment.fractionScale);
    return static_cast<int>(hits.size());
}

int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                              float minDepth, float maxDepth, RaycastHit2D* hits, int capacity)
{
    if (capacity <= 0)
        return 0;
    FoundHits found;
    RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth, found.List());
    return CopyHits(found.List(), hits, capacity);
}

int Physics2DManager::CircleCastAll(const Vector2f& origin, float radius, const Vector2f& direction, float distance,
                                    int layerMask, float minDepth, float maxDepth, dynamic_array<RaycastHit2D>& hits)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    const RaySegment segment = MakeRaySegment(origin, direction, distance);
    Cast2DQuery(QueryFilter2D(layerMask, minDepth, maxDepth)).CircleCast(*world, origin, radius, segment.end, hits);
    ScaleFractions(hits, segment.fractionScale);
    return static_cast<int>(hits.size());
}

int Physics2DManager::CircleCast(const Vector2f& origin, float radius, const Vector2f& direction, float distance,
                                 int layerMask, float minDepth, float maxDepth, RaycastHit2D* hits, int capacity)
{
    if (capacity <= 0)
        return 0;
    FoundHits found;
    CircleCastAll(origin, radius, direction, distance, layerMask, minDepth, maxDepth, found.List());
    return CopyHits(found.List(), hits, capacity);
}

int Physics2DManager::BoxCastAll(const Vector2f& origin, const Vector2f& size, float angle, const Vector2f& direction,
                                 float distance, int layerMask, float minDepth, float maxDepth,
                                 dynamic_array<RaycastHit2D>& hits)
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    const RaySegment segment = MakeRaySegment(origin, direction, distance);
    Cast2DQuery(QueryFilter2D(layerMask, minDepth, maxDepth))
        .BoxCast(*world, origin, size, angle * kPhysics2DDegreesToRadians, segment.end, hits);
    ScaleFractions(hits, segment.fractionScale);
    return static_cast<int>(hits.size());
}

int Physics2DManager::BoxCast(const Vector2f& origin, const Vector2f& size, float angle, const Vector2f& direction,
                              float distance, int layerMask, float minDepth, float maxDepth, RaycastHit2D* hits,
                              int capacity)
{
    if (capacity <= 0)
        return 0;
    FoundHits found;
    BoxCastAll(origin, size, angle, direction, distance, layerMask, minDepth, maxDepth, found.List());
    return CopyHits(found.List(), hits, capacity);
}

int Physics2DManager::GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance,
                                            int layerMask, dynamic_array<RaycastHit2D>& hits)
{
    const float length = Magnitude(direction);
    if (!(length > 1e-12f) || !std::isfinite(length))
        return 0;
    const Vector3f unit = direction / length;
    const bool infinite = std::isinf(distance) && distance > 0.0f;
    const float rayLength = infinite ? kInfiniteLength : (std::isfinite(distance) ? distance : 0.0f);
    const float endZ = origin.z + unit.z * rayLength;
    if (std::fabs(origin.z - endZ) < kParallelEpsilon)
        return 0;
    const Vector2f start(origin.x, origin.y);
    const Vector2f flat(unit.x, unit.y);
    dynamic_array<RaycastHit2D> found(kMemTempAlloc);
    LinecastAll(start, start + flat * rayLength, layerMask, origin.z, endZ, found);
    const bool towardPositiveZ = unit.z > 0.0f;
    StableSort(found.begin(), found.end(), [towardPositiveZ](const RaycastHit2D& a, const RaycastHit2D& b) {
        const float za = QueryFilter2D::DepthOf(*a.collider), zb = QueryFilter2D::DepthOf(*b.collider);
        return towardPositiveZ ? za < zb : za > zb;
    });
    for (RaycastHit2D hit : found)
    {
        if (std::fabs(unit.z) < kParallelEpsilon)
            continue;
        const float t = (QueryFilter2D::DepthOf(*hit.collider) - origin.z) / unit.z;
        if (!(t > 0.0f))
            continue;
        const Vector2f crossing = start + flat * t;
        if (!hit.collider->OverlapPoint(crossing))
            continue;
        hit.point = crossing;
        hit.distance = infinite ? t : t / distance;
        hit.fraction = hit.distance;
        hits.push_back(hit);
    }
    return static_cast<int>(hits.size());
}

int Physics2DManager::GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance,
                                         int layerMask, RaycastHit2D* hits, int capacity)
{
    if (capacity <= 0)
        return 0;
    FoundHits found;
    GetRayIntersectionAll(origin, direction, distance, layerMask, found.List());
    return CopyHits(found.List(), hits, capacity);
}

int Physics2DManager::OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                                      dynamic_array<Collider2D*>& colliders)
{
    if (b2World* world = GetPhysics2DWorld())
    {
        const QueryFilter2D filter(layerMask, minDepth, maxDepth);
        OverlapQuery2D(filter).OverlapPoint(*world, point, colliders);
    }
    return static_cast<int>(colliders.size());
}

Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, int layerMask, float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    OverlapPointAll(point, layerMask, minDepth, maxDepth, found);
    return found.empty() ? nullptr : found[0];
}

int Physics2DManager::OverlapCircleAll(const Vector2f& center, float radius, int layerMask, float minDepth,
                                       float maxDepth, dynamic_array<Collider2D*>& colliders)
{
    if (b2World* world = GetPhysics2DWorld())
    {
        const QueryFilter2D filter(layerMask, minDepth, maxDepth);
        OverlapQuery2D(filter).OverlapCircle(*world, center, radius, colliders);
    }
    return static_cast<int>(colliders.size());
}

Collider2D* Physics2DManager::OverlapCircle(const Vector2f& center, float radius, int layerMask, float minDepth,
                                            float maxDepth)
{
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    OverlapCircleAll(center, radius, layerMask, minDepth, maxDepth, found);
    return found.empty() ? nullptr : found[0];
}

int Physics2DManager::OverlapAreaAll(const Vector2f& pointA, const Vector2f& pointB, int layerMask, float minDepth,
                                     float maxDepth, dynamic_array<Collider2D*>& colliders)
{
    if (b2World* world = GetPhysics2DWorld())
    {
        const QueryFilter2D filter(layerMask, minDepth, maxDepth);
        OverlapQuery2D(filter).OverlapArea(*world, pointA, pointB, colliders);
    }
    return static_cast<int>(colliders.size());
}

Collider2D* Physics2DManager::OverlapArea(const Vector2f& pointA, const Vector2f& pointB, int layerMask,
                                          float minDepth, float maxDepth)
{
    dynamic_array<Collider2D*> found(kMemTempAlloc);
    OverlapAreaAll(pointA, pointB, layerMask, minDepth, maxDepth, found);
    return found.empty() ? nullptr : found[0];
}
