#include "Runtime/particles/modules/CollisionModule.h"

#include "Runtime/particles/modules/CollisionUpdateParameters.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/particles/system/ParticleTempArrays.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

#include <algorithm>
#include <cfloat>

namespace
{
/// A hit point sits this far outside its surface, so the next ray starts clear of it.
constexpr float kSurfaceOffset = 1e-5f;

bool HasPlane(const CollisionQueryResult& result)
{
    return result.plane.distance != FLT_MAX;
}

/// Events of one collider next to each other, first collider first, so a
/// collider's messages go out once; equal colliders keep their order.
void FinishEvents(dynamic_array<ParticleCollisionEvent>& events)
{
    std::stable_sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.colliderInstanceID < b.colliderInstanceID;
    });
}
} // namespace

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), m_Type(kCollisionTypePlanes), m_Dampen(0.0f), m_Bounce(1.0f),
      m_EnergyLossOnCollision(0.0f), m_MinKillSpeed(0.0f), m_ParticleRadius(0.01f), m_Quality(0), m_VoxelSize(0.5f),
      m_CollisionMessages(false), m_QueryResults(kMemParticles), m_Segments(kMemParticles), m_Hits(kMemParticles)
{
}

void CollisionModule::CheckConsistency()
{
    m_Dampen = std::clamp(m_Dampen, 0.0f, 1.0f);
    m_Bounce = std::clamp(m_Bounce, 0.0f, 2.0f);
    m_EnergyLossOnCollision = std::clamp(m_EnergyLossOnCollision, 0.0f, 1.0f);
    m_ParticleRadius = std::max(0.01f, m_ParticleRadius);
}

void CollisionModule::BeforeUpdate(const ParticleSystemReadOnlyState& readOnly, ParticleSystemState& state) const
{
    AfterUpdate(state);
    Transform* transforms[kMaxPlanes];
    int count = 0;
    for (const PPtr<Transform>& plane : m_Planes)
    {
        if (Transform* transform = plane.Resolve())
            transforms[count++] = transform;
    }
    state.collisionPlanes = AllocateParticleTempArray<Plane>(count);
    state.numCollisionPlanes = state.collisionPlanes != nullptr ? count : 0;
    // Planes are kept in simulation space.
    const Matrix4x4f& toSimulation = readOnly.moveWithTransform ? state.worldToLocal : Matrix4x4f::identity;
    for (int i = 0; i < state.numCollisionPlanes; ++i)
    {
        Vector3f position;
        Quaternionf rotation;
        transforms[i]->GetPositionAndRotation(position, rotation);
        const Vector3f normal = toSimulation.MultiplyVector3(RotateVectorByQuat(rotation, Vector3f(0.0f, 1.0f, 0.0f)));
        const Vector3f point = toSimulation.MultiplyPoint3(position);
        Plane plane(normal, -Dot(normal, point));
        plane.Normalize();
        state.collisionPlanes[i] = plane;
    }
}

void CollisionModule::AfterUpdate(ParticleSystemState& state)
{
    FreeParticleTempArray(state.collisionPlanes);
    state.numCollisionPlanes = 0;
}

void CollisionModule::DetectPlanes(const ParticleSystemState& state, const ParticleSystemParticles& particles,
                                   size_t fromIndex)
{
    const size_t count = particles.array_size();
    for (size_t i = fromIndex; i < count; ++i)
    {
        CollisionQueryResult& result = m_QueryResults[i];
        result.plane = Plane(Vector3f(0.0f, 0.0f, 0.0f), FLT_MAX);
        result.exact = false;
        result.colliderInstanceID = result.bodyInstanceID = 0;
        for (int p = 0; p < state.numCollisionPlanes; ++p)
        {
            const Plane& plane = state.collisionPlanes[p];
            if (plane.GetDistanceToPoint(particles.position[i]) <= m_ParticleRadius)
            {
                result.plane = plane;
                break;
            }
        }
    }
}

void CollisionModule::Update(ParticleSystem& system, const ParticleSystemReadOnlyState& readOnly,
                             ParticleSystemState& state, ParticleSystemParticles& particles, size_t fromIndex,
                             float dt)
{
    const size_t count = particles.array_size();
    if (fromIndex >= count)
        return;
    particles.SetUsesCollisionEvents(m_CollisionMessages);

    UpdateParameters parameters;
    parameters.oneMinusBounce = 1.0f - m_Bounce;
    parameters.energyLoss = m_EnergyLossOnCollision;
    parameters.minKillSpeedSqr = m_MinKillSpeed * m_MinKillSpeed;
    parameters.radius = m_ParticleRadius;
    parameters.oneMinusDampen = 1.0f - m_Dampen;
    parameters.cached = m_Quality > 0;
    parameters.budget = state.rayBudget;
    parameters.dt = dt;
    parameters.world = m_Type == kCollisionTypeWorld;
    parameters.start = static_cast<size_t>(state.nextRaycastIndex) < count
                           ? std::max(fromIndex, static_cast<size_t>(std::max(0, state.nextRaycastIndex)))
                           : fromIndex;

    m_QueryResults.resize_uninitialized(count);
    int raysCast = 0;
    if (parameters.world)
    {
        IRaycast* raycaster = GetIRaycast();
        // Without the physics module nothing collides with the world.
        if (raycaster == nullptr)
            return;
        raysCast = DetectWorld(*raycaster, parameters, readOnly, state, particles, fromIndex);
    }
    else
        DetectPlanes(state, particles, fromIndex);

    const long long next = static_cast<long long>(parameters.start) + parameters.budget;
    state.nextRaycastIndex = static_cast<int>(std::min<long long>(next, INT32_MAX));
    state.rayBudget = std::max(0, state.rayBudget - raysCast);

    Respond(system, parameters, readOnly, state, particles, fromIndex);
    if (particles.usesCollisionEvents)
        FinishEvents(particles.collisionEvents[particles.currentCollisionBuffer]);
}

void CollisionModule::Respond(ParticleSystem& system, const UpdateParameters& parameters,
                              const ParticleSystemReadOnlyState& readOnly, ParticleSystemState& state,
                              ParticleSystemParticles& particles, size_t fromIndex)
{
    const float dt = parameters.dt;
    const SubEmitterList& collisionSubEmitters = state.collisionSubEmitters;
    dynamic_array<ParticleCollisionEvent>& events = particles.collisionEvents[particles.currentCollisionBuffer];
    size_t count = particles.array_size();
    for (size_t i = fromIndex; i < count;)
    {
        const CollisionQueryResult result = m_QueryResults[i];
        if (!HasPlane(result))
        {
            ++i;
            continue;
        }
        const Vector3f& n = result.plane.normal;
        const float d = result.plane.distance;
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        Vector3f hit;
        if (parameters.world)
        {
            const Vector3f w = v * dt;
            const Vector3f prev = particles.position[i] - w;
            const float den = Dot(n, w);
            // An exact hit moving parallel to its surface has no crossing to
            // put the particle back to: it is left alone.
            if (!(result.exact ? den != 0.0f : den < 0.0f))
            {
                ++i;
                continue;
            }
            const float s = -(d + Dot(n, prev)) / den;
            if (!result.exact && !(s >= 0.0f && s <= 1.0f))
            {
                ++i;
                continue;
            }
            hit = prev + w * s + n * kSurfaceOffset;
        }
        else
        {
            const float distance = d + Dot(n, particles.position[i]);
            const float towards = Dot(n, v);
            if (!(distance <= parameters.radius) || towards == 0.0f)
            {
                ++i;
                continue;
            }
            const float s = -(distance - parameters.radius) / towards;
            hit = particles.position[i] + v * s;
        }

        // The tangential part keeps (1 - dampen), the normal part (1 - dampen) x bounce.
        Vector3f offset = particles.position[i] - hit;
        offset = offset - n * (2.0f * Dot(offset, n));
        offset = offset * parameters.oneMinusDampen;
        particles.position[i] = hit + offset - n * (parameters.oneMinusBounce * Dot(n, offset));
        Vector3f u = v - n * (2.0f * Dot(v, n));
        u = u * parameters.oneMinusDampen;
        u = u - n * (parameters.oneMinusBounce * Dot(n, u));
        particles.velocity[i] = u - particles.animatedVelocity[i];

        for (int j = 0; j < collisionSubEmitters.count; ++j)
        {
            ParticleSystemEmissionState emission;
            system.EmitSubEmitter(emission, collisionSubEmitters.data[j], kSubEmitterCollision, j, particles, i, 0.0f,
                                  0.0001f, 1.0f);
        }
        particles.lifetime[i] -= parameters.energyLoss * particles.startLifetime[i];

        // Plane collisions carry collider 0 and give no event.
        if (particles.usesCollisionEvents && result.colliderInstanceID != 0)
        {
            ParticleCollisionEvent event;
            event.intersection = hit;
            event.normal = n;
            event.velocity = v;
            event.colliderInstanceID = result.colliderInstanceID;
            event.bodyInstanceID = result.bodyInstanceID;
            // Events are always in world space.
            if (readOnly.moveWithTransform)
            {
                event.intersection = state.localToWorld.MultiplyPoint3(event.intersection);
                event.normal = state.localToWorld.MultiplyVector3(event.normal);
                event.velocity = state.localToWorld.MultiplyVector3(event.velocity);
            }
            events.push_back(event);
        }

        const Vector3f after = particles.velocity[i] + particles.animatedVelocity[i];
        if (particles.lifetime[i] < 0.0f || SqrMagnitude(after) < parameters.minKillSpeedSqr)
        {
            // The last particle and its result take this slot, which is tested again.
            m_QueryResults[i] = m_QueryResults[count - 1];
            system.KillParticle(particles, i, count);
            continue;
        }
        ++i;
    }
    particles.array_resize(count);
}
