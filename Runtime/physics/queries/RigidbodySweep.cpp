// A body's sweep tests: the kit's actor sweep of its solid shapes, statics
// and dynamics, the hits in the engine's form.

#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"

namespace
{
constexpr NxU32 kBodySweepShapes = NX_SF_STATICS | NX_SF_DYNAMICS;
} // namespace

// Returns false without touching hit when the body has no actor or the sweep meets nothing.
bool Rigidbody::SweepTest(const Vector3f& direction, float distance, RaycastHit& hit) const
{
    NxActor* actor = GetActor();
    if (actor == nullptr)
        return false;
    // Scales the motion and later turns the hit's fraction back into a distance, so both uses need
    // the same value and direction should be a unit vector.
    const float reach = SweepDistance(distance);
    NxSweepQueryHit kitHit;
    if (actor->linearSweep(ToNx(direction * reach), kBodySweepShapes, nullptr, 1, &kitHit, nullptr) == 0)
        return false;
    hit = ToRaycastHit(kitHit, reach);
    return true;
}

const dynamic_array<RaycastHit>& Rigidbody::SweepTestAll(const Vector3f& direction, float distance) const
{
    // One array serves all bodies: the next SweepTestAll on any of them overwrites the result, so
    // copy it to keep it.
    static dynamic_array<RaycastHit> hits;
    hits.clear();
    NxActor* actor = GetActor();
    if (actor == nullptr)
        return hits;
    const float reach = SweepDistance(distance);
    NxSweepQueryHit kitHits[kSweepHitCapacity];
    const NxU32 count =
        actor->linearSweep(ToNx(direction * reach), kBodySweepShapes | NX_SF_ALL_HITS, nullptr, kSweepHitCapacity, kitHits,
                           nullptr);
    for (NxU32 i = 0; i < count; ++i)
        hits.push_back(ToRaycastHit(kitHits[i], reach));
    return hits;
}
