// World collision: one batch of segments to the raycast module per update.
// Without the cache every particle from fromIndex is cast along its motion
// of the step; with it only the budget's particles, round robin, along a
// fixed length of four voxels, against static colliders only, and their
// surfaces are cached per voxel and direction for the others to look up.

#include "Runtime/particles/modules/CollisionModule.h"
#include "Runtime/particles/modules/CollisionUpdateParameters.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/particles/system/ParticleSystemState.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <algorithm>
#include <cfloat>

namespace
{
// With a zero normal and distance FLT_MAX, every point measures FLT_MAX from this plane, so it
// stands for no surface near. The IDs are -1 for the same reason.
void SetNoCollision(CollisionQueryResult& result, bool exact)
{
    result.plane = Plane(Vector3f(0.0f, 0.0f, 0.0f), FLT_MAX);
    result.exact = exact;
    result.colliderInstanceID = result.bodyInstanceID = -1;
}

// Undoes the step, so the position must already have been advanced by the total velocity: position
// 10, velocities 3 and 1 and dt 0.5 give 8.
Vector3f PreviousPosition(const ParticleSystemParticles& particles, size_t i, float dt)
{
    return particles.position[i] - (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
}
} // namespace

// Writes a plane in simulation space, or no collision, for the particles it covers, and returns
// the number of segments cast, not of hits. m_QueryResults is indexed here without being resized,
// so it must already have an entry for each particle.
int CollisionModule::DetectWorld(IRaycast& raycaster, const UpdateParameters& parameters,
                                 const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                                 const ParticleSystemParticles& particles, size_t fromIndex)
{
    const size_t count = particles.array_size();
    const bool cached = parameters.cached;
    const float dt = parameters.dt;
    const bool local = readOnly.moveWithTransform;
    const size_t first = cached ? parameters.start : fromIndex;
    // The window stops at the last particle and does not wrap within a call: start 90, budget 20
    // and count 100 cast 10. The sum is done in long long so that a large budget cannot overflow
    // an int, and a negative budget counts as 0.
    const size_t last =
        cached ? static_cast<size_t>(std::min<long long>(static_cast<long long>(count),
                                                         static_cast<long long>(first) + std::max(0, parameters.budget)))
               : count;
    const float rayLength = std::max(m_VoxelSize, 4.0f * m_VoxelSize);

    // A start beyond the count gives an empty batch; without the test the unsigned subtraction
    // would wrap to a huge size.
    m_Segments.resize_uninitialized(last > first ? last - first : 0);
    for (size_t i = first; i < last; ++i)
    {
        // Cleared before the cast, because the loop over the hits writes only to particles that
        // hit something; a miss would otherwise keep an older plane.
        SetNoCollision(m_QueryResults[i], !cached);
        const Vector3f previous = PreviousPosition(particles, i, dt);
        Vector3f end = particles.position[i];
        if (cached)
        {
            const Vector3f motion = end - previous;
            const float length = Magnitude(motion);
            // A particle that did not move has no direction, and its segment shrinks to a point.
            const Vector3f direction = length > 0.0f ? motion / length : Vector3f(0.0f, 0.0f, 0.0f);
            end = previous + direction * rayLength;
        }
        SegmentRecord& segment = m_Segments[i - first];
        // The module answers with a segment's place in the batch; the record
        // keeps which particle it belongs to.
        segment.index = static_cast<SInt32>(i);
        segment.start = local ? state.localToWorld.MultiplyPoint3(previous) : previous;
        segment.end = local ? state.localToWorld.MultiplyPoint3(end) : end;
    }

    int hitCount = 0;
    if (!m_Segments.empty())
    {
        m_Hits.resize_uninitialized(m_Segments.size());
        hitCount = raycaster.RaycastSegments(m_Segments, m_Hits.data(), static_cast<int>(m_CollidesWith.m_Bits),
                                             cached);
        // Keeps the count within the buffer, as the check in the loop keeps each segment index
        // within the batch, before either is used for access.
        hitCount = std::clamp(hitCount, 0, static_cast<int>(m_Hits.size()));
    }
    for (int h = 0; h < hitCount; ++h)
    {
        const RaycastSegmentHit& hit = m_Hits[static_cast<size_t>(h)];
        if (hit.segmentIndex < 0 || static_cast<size_t>(hit.segmentIndex) >= m_Segments.size())
            continue;
        const SegmentRecord& segment = m_Segments[static_cast<size_t>(hit.segmentIndex)];
        // From place in the batch to particle: with first = 40, segment 3 belongs to particle 43.
        const size_t i = static_cast<size_t>(segment.index);
        Vector3f point = hit.point;
        Vector3f normal = hit.normal;
        if (local)
        {
            point = state.worldToLocal.MultiplyPoint3(point);
            normal = state.worldToLocal.MultiplyVector3(normal);
        }
        CollisionQueryResult& result = m_QueryResults[i];
        // The distance is chosen so that points on the surface give 0: normal (0, 1, 0) through
        // (3, 2, 5) has distance -2, and a particle at height 5 measures 3.
        result.plane = Plane(normal, -Dot(normal, point));
        result.colliderInstanceID = hit.colliderInstanceID;
        result.bodyInstanceID = hit.bodyInstanceID;
        // The key is the segment's start and direction in world space, while the stored plane is
        // in simulation space. The lookup below has to build its key in the same way.
        if (cached)
            m_HitCache.Insert(segment.start, segment.end - segment.start, result.plane, hit.colliderInstanceID,
                              hit.bodyInstanceID, m_VoxelSize);
    }

    if (cached)
    {
        // Runs after the hits are inserted, so these particles can already find surfaces cast in
        // this same update.
        for (size_t i = fromIndex; i < count; ++i)
        {
            // Particles in the window keep the result of their own cast.
            if (i >= first && i < last)
                continue;
            CollisionQueryResult& result = m_QueryResults[i];
            SetNoCollision(result, false);
            Vector3f previous = PreviousPosition(particles, i, dt);
            Vector3f position = particles.position[i];
            if (local)
            {
                previous = state.localToWorld.MultiplyPoint3(previous);
                position = state.localToWorld.MultiplyPoint3(position);
            }
            Plane plane;
            int32_t collider = 0;
            int32_t body = 0;
            // On a miss the locals are ignored and the result stays at no collision.
            if (m_HitCache.Lookup(previous, position - previous, plane, collider, body, m_VoxelSize))
            {
                result.plane = plane;
                result.colliderInstanceID = collider;
                result.bodyInstanceID = body;
            }
        }
    }
    return static_cast<int>(m_Segments.size());
}
