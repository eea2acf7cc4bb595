// The external-forces module over the scene's wind zones: the snapshot the
// main thread takes (the pulse at the level's time), a directional push, a
// spherical zone's falloff and its test against the system's bounds, and
// nothing at all without zones.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"
#include "Runtime/renderers/wind/WindZone.h"

#include <gtest/gtest.h>

#include <cmath>

using particletest::MakeParticle;
using particletest::ParticleWorld;
using particletest::SystemObject;

namespace
{
constexpr float kWindDelta = 0.02f;

/// A wind zone on its own game object, enabled, at a pose.
struct Zone
{
    Zone(int mode, const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity)
        : gameObject(CreateGameObjectWithTransform("wind"))
    {
        gameObject->GetTransformPtr()->SetPositionAndRotation(position, rotation);
        zone = static_cast<WindZone*>(AddComponent(*gameObject, ClassID(WindZone), nullptr, nullptr));
        zone->m_Mode = mode;
        zone->m_WindPulseMagnitude = 0.0f;
    }
    ~Zone() { renderertest::DestroyGameObjectWithComponents(gameObject); }
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;

    GameObject* gameObject;
    WindZone* zone;
};

/// A world-space system with external forces at the multiplier and the particles at rest.
void Prepare(SystemObject& object, float multiplier, std::initializer_list<Vector3f> positions)
{
    ParticleSystem& system = *object.system;
    system.GetEmissionModule().SetEnabled(false);
    system.SetSimulationSpace(1);
    system.GetExternalForcesModule().SetEnabled(true);
    system.GetExternalForcesModule().SetMultiplier(multiplier);
    for (const Vector3f& position : positions)
    {
        ParticleSystemParticle particle = MakeParticle(position, 10.0f, 10.0f, 0.0f);
        system.EmitParticle(particle);
    }
}
} // namespace

TEST(ExternalForces, WithoutZonesNothingChanges)
{
    ParticleWorld world(kWindDelta);
    SystemObject object;
    Prepare(object, 1.0f, {Vector3f(1.0f, 2.0f, 3.0f)});
    world.Step(3);
    EXPECT_EQ(object.system->GetParticles().velocity[0], Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(ExternalForces, ADirectionalZonePushesAlongItsForwardAxis)
{
    // Main 2 under a multiplier of 0.5, turned a quarter about y: forward is +x.
    ParticleWorld world(kWindDelta);
    Zone wind(kWindZoneDirectional, Vector3f(50.0f, 0.0f, 0.0f),
              AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707964f));
    wind.zone->m_WindMain = 2.0f;
    SystemObject object;
    Prepare(object, 0.5f, {Vector3f(0.0f, 0.0f, 0.0f)});
    world.Step(3);
    const Vector3f velocity = object.system->GetParticles().velocity[0];
    EXPECT_NEAR(velocity.x, 3.0f * kWindDelta, 1e-6f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-6f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-6f);
}

TEST(ExternalForces, ASphericalZonePullsWithItsFalloff)
{
    // Radius 5 at the origin: no pull at the centre, three quarters of the
    // strength halfway out, none at the rim or beyond.
    ParticleWorld world(kWindDelta);
    Zone wind(kWindZoneSpherical, Vector3f(0.0f, 0.0f, 0.0f));
    wind.zone->m_Radius = 5.0f;
    wind.zone->m_WindMain = 4.0f;
    SystemObject object;
    Prepare(object, 1.0f,
            {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2.5f, 0.0f, 0.0f), Vector3f(0.0f, 5.0f, 0.0f),
             Vector3f(0.0f, 0.0f, -7.0f)});
    world.Step();
    const ParticleSystemParticles& particles = object.system->GetParticles();
    EXPECT_EQ(particles.velocity[0], Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(particles.velocity[1].x, -4.0f * 0.75f * kWindDelta, 1e-6f);
    EXPECT_EQ(particles.velocity[2], Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(particles.velocity[3], Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(ExternalForces, ASphereOutsideTheBoundsPullsNoParticle)
{
    // The bounds of the frame before the step decide: the particle moved next
    // to the zone since, but the zone stays unseen.
    ParticleWorld world(kWindDelta);
    Zone wind(kWindZoneSpherical, Vector3f(20.0f, 0.0f, 0.0f));
    wind.zone->m_Radius = 5.0f;
    SystemObject object;
    Prepare(object, 1.0f, {Vector3f(0.0f, 0.0f, 0.0f)});
    world.Step();
    object.system->GetParticles().position[0] = Vector3f(18.0f, 0.0f, 0.0f);
    world.Step();
    EXPECT_EQ(object.system->GetParticles().velocity[0], Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(ExternalForces, TheSnapshotTakesThePulseAtTheLevelsTime)
{
    ParticleWorld world(kWindDelta);
    Zone wind(kWindZoneDirectional, Vector3f(0.0f, 0.0f, 0.0f));
    wind.zone->m_WindMain = 3.0f;
    wind.zone->m_WindPulseMagnitude = 1.0f;
    wind.zone->m_WindPulseFrequency = 0.25f;
    ParticleSystemState state;
    world.Time().m_ActiveClock.m_Time = 0.0;
    ExternalForcesModule::BeforeUpdate(state);
    ASSERT_EQ(state.numWindZones, 1);
    EXPECT_FLOAT_EQ(state.windZones[0].strength, 3.0f * 1.999f) << "0.333, not a third";
    EXPECT_EQ(state.windZones[0].direction, Vector3f(0.0f, 0.0f, 1.0f));

    world.Time().m_ActiveClock.m_Time = 2.0;
    ExternalForcesModule::BeforeUpdate(state);
    const float theta = 2.0f * 3.14159274f * 0.25f;
    const float pulse = (std::cos(theta * 0.05f) + std::cos(theta) + std::cos(theta * 0.375f)) * 0.333f;
    EXPECT_FLOAT_EQ(state.windZones[0].strength, 3.0f * (pulse + 1.0f));
    ExternalForcesModule::AfterUpdate(state);
    EXPECT_EQ(state.windZones, nullptr);
    EXPECT_EQ(state.numWindZones, 0);
}
