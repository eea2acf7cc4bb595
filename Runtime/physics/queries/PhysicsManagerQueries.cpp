// The manager's scene queries: ray casts against the main scene with the
// layer mask as the shapes' group mask.

#include "Runtime/core/geometry/Ray.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"

#include <cmath>

namespace
{
NxRay ToKitRay(const Ray& ray)
{
    return NxRay{ToNx(ray.origin), ToNx(ray.direction)};
}

NxReal KitDistance(float distance)
{
    return std::isinf(distance) ? NX_MAX_REAL : distance;
}

/// Appends every hit the kit reports and lets it go on.
class RaycastCollector : public NxUserRaycastReport
{
public:
    explicit RaycastCollector(dynamic_array<RaycastHit>& hits) : m_Hits(hits) {}
    bool onHit(const NxRaycastHit& hit) override
    {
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

bool PhysicsManager::RaycastTest(const Ray& ray, float distance, int layerMask) const
{
    const NxScene* scene = GetPhysicsScene();
    return scene != nullptr &&
           scene->raycastAnyShape(ToKitRay(ray), NX_ALL_SHAPES, static_cast<NxU32>(layerMask), KitDistance(distance));
}

bool PhysicsManager::Raycast(const Ray& ray, float distance, RaycastHit& hit, int layerMask) const
{
    const NxScene* scene = GetPhysicsScene();
    if (scene == nullptr)
        return false;
    NxRaycastHit kitHit;
    if (scene->raycastClosestShape(ToKitRay(ray), NX_ALL_SHAPES, kitHit, static_cast<NxU32>(layerMask),
                                   KitDistance(distance), 0xFFFFFFFFu) == nullptr)
        return false;
    hit = ToRaycastHit(kitHit);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float distance, int layerMask)
{
    m_RaycastAllHits.clear();
    if (const NxScene* scene = GetPhysicsScene())
    {
        RaycastCollector collector(m_RaycastAllHits);
        scene->raycastAllShapes(ToKitRay(ray), collector, NX_ALL_SHAPES, static_cast<NxU32>(layerMask),
                                KitDistance(distance), 0xFFFFFFFFu);
    }
    return m_RaycastAllHits;
}
