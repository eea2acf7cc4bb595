// The manager's scene queries: ray casts, sphere and capsule sweeps and
// overlaps against the main scene, with the layer mask as the shapes' group
// mask.

#include "Runtime/core/geometry/Ray.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"

#include <cmath>

namespace
{
// The direction is copied as it stands, without normalising, so its length is the caller's
// responsibility.
NxRay ToKitRay(const Ray& ray)
{
    return NxRay{ToNx(ray.origin), ToNx(ray.direction)};
}

// Only infinity is replaced, of either sign, because isinf ignores the sign. Finite values, zero
// and negatives included, reach the kit unchanged.
NxReal KitDistance(float distance)
{
    return std::isinf(distance) ? NX_MAX_REAL : distance;
}

// Sweeps select shapes through their own NX_SF flags, not the NX_ALL_SHAPES value that the ray and
// overlap queries take. CapsuleCastAll adds NX_SF_ALL_HITS to this set.
constexpr NxU32 kSweepShapes = NX_SF_STATICS | NX_SF_DYNAMICS;

NxCapsule ToKitCapsule(const Vector3f& point1, const Vector3f& point2, float radius)
{
    NxCapsule capsule;
    capsule.p0 = ToNx(point1);
    capsule.p1 = ToNx(point2);
    capsule.radius = radius;
    return capsule;
}

/// Appends the collider of every shape the kit reports and lets it go on.
class CollideShapesReport : public NxUserEntityReport<NxShape*>
{
public:
    explicit CollideShapesReport(dynamic_array<Collider*>& colliders) : m_Colliders(colliders) {}
    // The kit may deliver its shapes in several batches, so each call adds to what is already
    // there. Shapes without a collider are skipped, which makes the reserved room an upper bound.
    bool onEvent(NxU32 count, NxShape** shapes) override
    {
        m_Colliders.reserve(m_Colliders.size() + count);
        for (NxU32 i = 0; i < count; ++i)
            if (Collider* collider = ColliderOfShape(*shapes[i]))
                m_Colliders.push_back(collider);
        return true;
    }

private:
    dynamic_array<Collider*>& m_Colliders;
};

/// Appends every hit the kit reports and lets it go on.
class RaycastCollector : public NxUserRaycastReport
{
public:
    explicit RaycastCollector(dynamic_array<RaycastHit>& hits) : m_Hits(hits) {}
    bool onHit(const NxRaycastHit& hit) override
    {
        // The hit is converted at once, since the kit's record is only lent for the duration of
        // the callback.
        m_Hits.push_back(ToRaycastHit(hit));
        return true;
    }

private:
    dynamic_array<RaycastHit>& m_Hits;
};
} // namespace

RaycastHit ToRaycastHit(const NxRaycastHit& hit)
{
    RaycastHit out;
    out.point = ToVector3f(hit.worldImpact);
    out.normal = ToVector3f(hit.worldNormal);
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    out.uv = Vector2f(hit.u, hit.v);
    out.collider = hit.shape != nullptr ? ColliderOfShape(*hit.shape) : nullptr;
    return out;
}

RaycastHit ToRaycastHit(const NxSweepQueryHit& hit, float sweptDistance)
{
    RaycastHit out;
    out.point = ToVector3f(hit.point);
    out.normal = ToVector3f(hit.normal);
    out.faceID = hit.faceID;
    // The kit gives the hit as a fraction of the motion: t = 0.25 over a swept distance of 8
    // becomes 2. The caller must pass the same length it used to build the motion vector.
    out.distance = hit.t * sweptDistance;
    out.uv = Vector2f(0.0f, 0.0f);
    out.collider = hit.hitShape != nullptr ? ColliderOfShape(*hit.hitShape) : nullptr;
    return out;
}

// Asks only whether anything is hit, so the kit can stop at the first shape it finds. Without a
// scene the answer is false. A mask of -1 casts to all 32 bits set and lets every group through.
bool PhysicsManager::RaycastTest(const Ray& ray, float distance, int layerMask) const
{
    const NxScene* scene = FindPhysicsScene();
    return scene != nullptr &&
           scene->raycastAnyShape(ToKitRay(ray), NX_ALL_SHAPES, static_cast<NxU32>(layerMask), KitDistance(distance));
}

// Writes hit only when it returns true; on a miss or without a scene the caller's value stays as
// it was.
bool PhysicsManager::Raycast(const Ray& ray, float distance, RaycastHit& hit, int layerMask) const
{
    const NxScene* scene = FindPhysicsScene();
    if (scene == nullptr)
        return false;
    NxRaycastHit kitHit;
    // The full hint mask asks the kit to fill every field of the hit, and ToRaycastHit reads the
    // face and barycentric coordinate as well as the point and normal.
    if (scene->raycastClosestShape(ToKitRay(ray), NX_ALL_SHAPES, kitHit, static_cast<NxU32>(layerMask),
                                   KitDistance(distance), 0xFFFFFFFFu) == nullptr)
        return false;
    hit = ToRaycastHit(kitHit);
    return true;
}

// The result is a member array that the next RaycastAll refills, so a caller that needs it longer
// must copy it. Hits stay in the order the kit reports them; nothing here sorts by distance.
const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float distance, int layerMask)
{
    // Cleared before the scene is looked up, so that without a scene the result is empty and not
    // the previous call's hits.
    m_RaycastAllHits.clear();
    if (const NxScene* scene = FindPhysicsScene())
    {
        RaycastCollector collector(m_RaycastAllHits);
        scene->raycastAllShapes(ToKitRay(ray), collector, NX_ALL_SHAPES, static_cast<NxU32>(layerMask),
                                KitDistance(distance), 0xFFFFFFFFu);
    }
    return m_RaycastAllHits;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius,
                                 const Vector3f& direction, float distance, RaycastHit& hit, int layerMask) const
{
    const NxScene* scene = FindPhysicsScene();
    if (scene == nullptr)
        return false;
    // One reach serves both the motion vector and the conversion of the hit. The distance reported
    // is a true length only when direction is a unit vector.
    const float reach = SweepDistance(distance);
    NxSweepQueryHit kitHit;
    // With room for one hit and no NX_SF_ALL_HITS, the kit returns just the nearest. Zero means
    // the sweep met nothing, and hit is left untouched.
    if (scene->linearCapsuleSweep(ToKitCapsule(point1, point2, radius), ToNx(direction * reach), kSweepShapes,
                                  nullptr, 1, &kitHit, nullptr, static_cast<NxU32>(layerMask)) == 0)
        return false;
    hit = ToRaycastHit(kitHit, reach);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsManager::CapsuleCastAll(const Vector3f& point1, const Vector3f& point2,
                                                                float radius, const Vector3f& direction,
                                                                float distance, int layerMask)
{
    m_CapsuleCastAllHits.clear();
    if (const NxScene* scene = FindPhysicsScene())
    {
        const float reach = SweepDistance(distance);
        // A fixed array on the stack receives the hits, and its capacity is passed along so the
        // kit cannot write past it.
        NxSweepQueryHit kitHits[kSweepHitCapacity];
        const NxU32 count = scene->linearCapsuleSweep(ToKitCapsule(point1, point2, radius), ToNx(direction * reach),
                                                      kSweepShapes | NX_SF_ALL_HITS, nullptr, kSweepHitCapacity,
                                                      kitHits, nullptr, static_cast<NxU32>(layerMask));
        for (NxU32 i = 0; i < count; ++i)
            m_CapsuleCastAllHits.push_back(ToRaycastHit(kitHits[i], reach));
    }
    return m_CapsuleCastAllHits;
}

const dynamic_array<Collider*>& PhysicsManager::OverlapSphere(const Vector3f& centre, float radius, int layerMask)
{
    m_OverlapColliders.clear();
    if (const NxScene* scene = FindPhysicsScene())
    {
        CollideShapesReport report(m_OverlapColliders);
        // No result array is given (0, nullptr); the shapes come through the report instead, so
        // their number has no fixed limit.
        scene->overlapSphereShapes(NxSphere{ToNx(centre), radius}, NX_ALL_SHAPES, 0, nullptr, &report,
                                   static_cast<NxU32>(layerMask));
    }
    return m_OverlapColliders;
}

bool PhysicsManager::CheckSphere(const Vector3f& centre, float radius, int layerMask) const
{
    const NxScene* scene = FindPhysicsScene();
    return scene != nullptr &&
           scene->checkOverlapSphere(NxSphere{ToNx(centre), radius}, NX_ALL_SHAPES, static_cast<NxU32>(layerMask));
}

bool PhysicsManager::CheckCapsule(const Vector3f& start, const Vector3f& end, float radius, int layerMask) const
{
    const NxScene* scene = FindPhysicsScene();
    return scene != nullptr && scene->checkOverlapCapsule(ToKitCapsule(start, end, radius), NX_ALL_SHAPES,
                                                          static_cast<NxU32>(layerMask));
}
