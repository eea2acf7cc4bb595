/*
 * Answers ray queries for other subsystems against the main physics scene and reports hits by
 * instance ID instead of by pointer. Single casts go straight to the scene. A batch gathers the
 * shapes around all its segments with one box query, then tests each segment against those
 * candidates itself. Both take the scene's query lock before touching shapes and hold it until
 * they return. The flare test goes through the physics manager and takes no lock here.
 */
#include "Runtime/physics/queries/PhysicsRaycast.h"

#include "Runtime/core/geometry/Ray.h"
#include "Runtime/core/threads/FastMutex.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"

#include <cmath>

namespace
{
// Added on every side of the boxes, so a flat one keeps some thickness: segments all lying at y =
// 2 would otherwise give a query box of zero height.
constexpr float kBoundsMargin = 1e-5f;
constexpr float kMinSegmentLength = 1e-6f;
constexpr NxU32 kInitialShapeRoom = 256;

// The shapes' own ray tests of concurrent batches run one at a time.
FastMutex g_ShapeRaycastLock;

// Holds the query lock for a scope, so each early return releases it. Copying is deleted because a
// copy would unlock a second time.
class SceneQueryLock
{
public:
    explicit SceneQueryLock(const NxScene& scene) : m_Scene(scene) { m_Scene.lockQueries(); }
    ~SceneQueryLock() { m_Scene.unlockQueries(); }
    SceneQueryLock(const SceneQueryLock&) = delete;
    SceneQueryLock& operator=(const SceneQueryLock&) = delete;

private:
    const NxScene& m_Scene;
};

// An ID of 0 means no collider. A collider without a body reports its own ID as the body's:
// collider 12 alone gives 12 and 12, while on body 40 it gives 12 and 40.
void FillIdentities(const NxShape* shape, SInt32& colliderID, SInt32& bodyID)
{
    const Collider* collider = shape != nullptr ? ColliderOfShape(*shape) : nullptr;
    colliderID = collider != nullptr ? collider->GetInstanceID() : 0;
    const Rigidbody* body = collider != nullptr ? collider->GetRigidbody() : nullptr;
    bodyID = body != nullptr ? body->GetInstanceID() : colliderID;
}

// AABB takes a centre and half sizes: min 2 and max 6 on an axis become centre 4 and extent 2.
AABB ToAABB(const NxBounds3& bounds)
{
    const Vector3f min = ToVector3f(bounds.min);
    const Vector3f max = ToVector3f(bounds.max);
    return AABB((min + max) * 0.5f, (max - min) * 0.5f);
}

// Kept per thread and grown, so a dense scene loses no shapes and a batch allocates nothing once warm.
struct SegmentBuffers
{
    dynamic_array<NxShape*> shapes{kMemPhysics};
    dynamic_array<AABB> bounds{kMemPhysics};
};

// Every call on a thread gets the same buffers, so their contents last only until that thread's
// next batch.
SegmentBuffers& ThreadSegmentBuffers()
{
    thread_local SegmentBuffers buffers;
    return buffers;
}
} // namespace

// Unlike the batch below, this does not filter out triggers itself. The hit is written only on
// success.
bool RaycastForService(const Ray& ray, float distance, int layerMask, RaycastServiceHit& hit)
{
    const NxScene* scene = FindPhysicsScene();
    if (scene == nullptr)
        return false;
    SceneQueryLock lock(*scene);
    NxRaycastHit kitHit;
    const NxRay kitRay{ToNx(ray.origin), ToNx(ray.direction)};
    const NxShape* shape = scene->raycastClosestShape(kitRay, NX_ALL_SHAPES, kitHit, static_cast<NxU32>(layerMask),
                                                      std::isinf(distance) ? NX_MAX_REAL : distance, 0xFFFFFFFFu);
    if (shape == nullptr)
        return false;
    hit.point = ToVector3f(kitHit.worldImpact);
    hit.normal = ToVector3f(kitHit.worldNormal);
    FillIdentities(shape, hit.colliderInstanceID, hit.bodyInstanceID);
    return true;
}

int RaycastSegmentsForService(const dynamic_array<SegmentRecord>& segments, RaycastSegmentHit* hits, int layerMask,
                              bool staticsOnly)
{
    const NxScene* scene = FindPhysicsScene();
    if (scene == nullptr || segments.empty())
        return 0;
    MinMaxAABB all = ComputeSegmentBounds(segments);
    all.min -= Vector3f(kBoundsMargin, kBoundsMargin, kBoundsMargin);
    all.max += Vector3f(kBoundsMargin, kBoundsMargin, kBoundsMargin);
    NxBounds3 queryBounds;
    queryBounds.min = ToNx(all.min);
    queryBounds.max = ToNx(all.max);

    SceneQueryLock lock(*scene);
    SegmentBuffers& buffers = ThreadSegmentBuffers();
    const NxShapesType kinds = staticsOnly ? NX_STATIC_SHAPES : NX_ALL_SHAPES;
    // The size of this array is the room offered to the kit, not the number of shapes found; it
    // only ever grows, and just the first count entries are valid.
    if (buffers.shapes.size() < kInitialShapeRoom)
        buffers.shapes.resize_uninitialized(kInitialShapeRoom);
    NxU32 count = scene->overlapAABBShapes(queryBounds, kinds, static_cast<NxU32>(buffers.shapes.size()),
                                           buffers.shapes.data(), static_cast<NxU32>(layerMask));
    // A count above the room leads to a second query with an array of that size. The lock is still
    // held from the first one.
    if (count > buffers.shapes.size())
    {
        buffers.shapes.resize_uninitialized(count);
        count = scene->overlapAABBShapes(queryBounds, kinds, count, buffers.shapes.data(),
                                         static_cast<NxU32>(layerMask));
    }
    buffers.bounds.resize_uninitialized(count);
    for (NxU32 i = 0; i < count; ++i)
    {
        NxBounds3 bounds;
        buffers.shapes[i]->getWorldBounds(bounds);
        bounds.fatten(kBoundsMargin);
        buffers.bounds[i] = ToAABB(bounds);
    }

    int hitCount = 0;
    for (size_t s = 0; s < segments.size(); ++s)
    {
        const SegmentRecord& segment = segments[s];
        const Vector3f delta = segment.end - segment.start;
        const float length = Magnitude(delta);
        // Written as a negated comparison so that a NaN length is skipped too. The test against
        // all boxes drops a segment that is near nothing before any shape is asked.
        if (!(length > kMinSegmentLength) || !BoundsOverlapAny(segment, buffers.bounds.data(), count))
            continue;
        const NxRay ray{ToNx(segment.start), ToNx(delta / length)};
        const NxShape* closest = nullptr;
        NxRaycastHit best;
        float bestDistance = 0.0f;
        for (NxU32 i = 0; i < count; ++i)
        {
            NxShape* shape = buffers.shapes[i];
            // The cheap flag and box tests come first, so the shared lock below is taken only for
            // shapes this segment may touch.
            if ((shape->getFlags() & NX_TRIGGER_ENABLE) != 0 || !BoundsOverlapAny(segment, &buffers.bounds[i], 1))
                continue;
            NxRaycastHit hit;
            bool didHit;
            {
                // Always taken inside the scene's query lock; keep that order. Its scope is the
                // one ray test, so other batches can interleave between shapes.
                FastMutex::AutoLock shapeLock(g_ShapeRaycastLock);
                didHit = shape->raycast(ray, length, NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL, hit, false);
            }
            if (!didHit)
                continue;
            // Squared distances are enough to find the smallest: 2 and 3 compare as 4 and 9. On a
            // tie the shape tested first stays.
            const float distance = SqrMagnitude(ToVector3f(hit.worldImpact) - segment.start);
            if (closest == nullptr || distance < bestDistance)
            {
                closest = shape;
                best = hit;
                bestDistance = distance;
            }
        }
        if (closest == nullptr)
            continue;
        // Hits are packed without gaps, and segmentIndex leads back to the input: if only segments
        // 0 and 3 hit, they fill hits[0] and hits[1] and the result is 2.
        RaycastSegmentHit& out = hits[hitCount++];
        out.segmentIndex = static_cast<SInt32>(s);
        out.point = ToVector3f(best.worldImpact);
        out.normal = ToVector3f(best.worldNormal);
        FillIdentities(closest, out.colliderInstanceID, out.bodyInstanceID);
    }
    return hitCount;
}

bool RaycastForFlare(const Vector3f& origin, const Vector3f& direction, float length, UInt32 layerMask)
{
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const float magnitude = Magnitude(direction);
    if (manager == nullptr || !(magnitude > 0.0f))
        return false;
    // Normalising makes length a world distance: direction (0, 0, 4) with length 10 tests 10 units
    // along z, not 40.
    return manager->RaycastTest(Ray(origin, direction / magnitude), length, static_cast<int>(layerMask));
}
