/*
 * Pushes particles with the scene's wind zones. BeforeUpdate copies the active zones' position,
 * direction and pulsed strength into a temporary array on the state, Update reads that array
 * instead of scene objects, and AfterUpdate releases it. They have to run in that order, since
 * Update takes both the array and its count from the state.
 */
#include "Runtime/particles/modules/ExternalForcesModule.h"

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/particles/system/ParticleSystemState.h"
#include "Runtime/particles/system/ParticleTempArrays.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/renderers/wind/WindZone.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMinDistance = 1e-5f;

float TimeSinceLevelLoad()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0f;
}
} // namespace

void ExternalForcesModule::BeforeUpdate(ParticleSystemState& state)
{
    // Releases a snapshot still held by the state, because the allocation below overwrites the
    // pointer.
    AfterUpdate(state);
    const dynamic_array<WindZone*> zones = GetActiveWindZones();
    state.windZones = AllocateParticleTempArray<WindZoneSnapshot>(static_cast<int>(zones.size()));
    // A failed allocation gives a count of zero, so the loops here and in Update do nothing.
    state.numWindZones = state.windZones != nullptr ? static_cast<int>(zones.size()) : 0;
    const float time = TimeSinceLevelLoad();
    for (int i = 0; i < state.numWindZones; ++i)
    {
        const WindZone& zone = *zones[static_cast<size_t>(i)];
        Transform& transform = *zone.GetGameObject().GetTransformPtr();
        const Matrix4x4f& matrix = transform.GetLocalToWorldMatrix();
        WindZoneSnapshot& snapshot = state.windZones[i];
        snapshot.position = transform.GetPosition();
        // The third matrix column is the zone's forward axis in world space.
        snapshot.direction = Vector3f(matrix.Get(0, 2), matrix.Get(1, 2), matrix.Get(2, 2));
        snapshot.mode = zone.m_Mode;
        snapshot.radius = zone.m_Radius;
        // The factor is 0.333 as the zones' own wind has it, not a third.
        const float theta = time * kPI * zone.m_WindPulseFrequency;
        // Three cosines at unrelated rates make the gusts look irregular. At time 0 each is 1, so
        // pulse is 0.999 and a zone with main 2 and magnitude 0.5 has strength 2.999.
        const float pulse = (std::cos(theta * 0.05f) + std::cos(theta) + std::cos(theta * 0.375f)) * 0.333f;
        snapshot.strength = zone.m_WindMain * (zone.m_WindPulseMagnitude * pulse + 1.0f);
    }
}

void ExternalForcesModule::AfterUpdate(ParticleSystemState& state)
{
    FreeParticleTempArray(state.windZones);
    state.numWindZones = 0;
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                                  ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex,
                                  float dt) const
{
    if (state.numWindZones == 0 || fromIndex >= toIndex)
        return;
    // Zones are seen in the system's own space.
    Matrix4x4f toSimulation = Matrix4x4f::identity;
    // Particles that move with the transform are stored in local space, so the zones are brought
    // there; otherwise the identity leaves them in world space.
    if (readOnly.moveWithTransform)
        InvertAffineMatrix4x4(state.localToWorld, toSimulation);
    // The box is built from its centre and half extents. It must be in the same space as the
    // particles, as it is tested against the transformed centre.
    const AABB bounds((state.minBounds + state.maxBounds) * 0.5f, (state.maxBounds - state.minBounds) * 0.5f);
    for (int z = 0; z < state.numWindZones; ++z)
    {
        const WindZoneSnapshot& zone = state.windZones[z];
        const float strength = zone.strength * m_Multiplier;
        if (zone.mode == 0)
        {
            // A directional zone has no falloff, so one push serves the whole range. Modes other
            // than 0 and 1 have no effect.
            const Vector3f push = toSimulation.MultiplyVector3(zone.direction) * strength * dt;
            for (size_t i = fromIndex; i < toIndex; ++i)
                particles.velocity[i] += push;
        }
        else if (zone.mode == 1)
        {
            const Vector3f centre = toSimulation.MultiplyPoint3(zone.position);
            if (!AABBOverlapsSphere(bounds, Sphere(centre, zone.radius)))
                continue;
            for (size_t i = fromIndex; i < toIndex; ++i)
            {
                const Vector3f towards = centre - particles.position[i];
                const float distance = Magnitude(towards);
                // At the centre there is no direction to take, and the zero vector avoids a
                // division by zero.
                const Vector3f direction =
                    distance > kMinDistance ? towards / distance : Vector3f(0.0f, 0.0f, 0.0f);
                // A zone of radius 0 reaches nothing (0 / 0 counts as its centre).
                const float reach = distance / zone.radius;
                // NaN fails both comparisons and ends as 0, so the order of the tests matters.
                const float q = reach > 1.0f ? 1.0f : (reach >= 0.0f ? reach : 0.0f);
                // The pull fades with the square of the distance: at 5 units in a radius of 10, q
                // is 0.5 and 0.75 of the strength remains.
                particles.velocity[i] += direction * strength * (1.0f - q * q) * dt;
            }
        }
    }
}
