// Wind zones over the object model: the force on a box of a directional and
// of a spherical zone, the pulse, and the list of enabled zones.

#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/renderers/wind/WindZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using componenttest::TestObject;

namespace
{
struct Zone
{
    explicit Zone(int mode = kWindZoneDirectional) { Get().m_Mode = mode; }
    WindZone& Get() const { return *object.Get<WindZone>(); }
    TestObject object{{ClassID(WindZone)}};
};

const AABB kUnitBoxAtOrigin(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
} // namespace

TEST(WindZone, ADirectionalZoneBlowsAlongItsForwardAxisScaledByThePulse)
{
    Zone zone;
    zone.object.gameObject->GetTransformPtr()->SetRotation(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    zone.Get().m_WindMain = 2.0f;
    zone.Get().m_WindTurbulence = 0.5f;
    zone.Get().m_WindPulseMagnitude = 0.0f;
    const Vector4f force = zone.Get().ComputeWindForce(kUnitBoxAtOrigin, 123.0f);
    // Turned a quarter about y, forward is +x; without a pulse the factor is exactly 1.
    EXPECT_NEAR(force.x, 2.0f, 1e-5f);
    EXPECT_NEAR(force.y, 0.0f, 1e-5f);
    EXPECT_NEAR(force.z, 0.0f, 1e-5f);
    EXPECT_EQ(force.w, 0.5f);
}

TEST(WindZone, ThePulseAtTimeZeroOnTheOriginIsItsFullSwing)
{
    Zone zone;
    zone.Get().m_WindPulseMagnitude = 0.5f;
    const Vector4f force = zone.Get().ComputeWindForce(kUnitBoxAtOrigin, 0.0f);
    EXPECT_FLOAT_EQ(force.w, 1.0f + 3.0f * 0.333f * 0.5f);
    // Objects apart pulse out of step: the phase grows with x and z of the box.
    const Vector4f moved = zone.Get().ComputeWindForce(AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 1)), 0.0f);
    const float phase = 1.0f;
    EXPECT_NEAR(moved.w, 1.0f + 0.5f * 0.333f * (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase)),
                1e-5f);
}

TEST(WindZone, ASphericalZoneWeakensWithTheSquaredDistanceToTheBox)
{
    Zone zone(kWindZoneSpherical);
    zone.Get().m_Radius = 20.0f;
    zone.Get().m_WindPulseMagnitude = 0.0f;
    struct Case
    {
        float boxX;
        float expectedTurbulence;
    } const cases[] = {
        {0.0f, 1.0f},          // the zone inside the box: full strength
        {10.5f, 0.75f},        // 10 from the box's near face
        {20.5f, 0.0f},         // the radius reached
        {40.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        const AABB box(Vector3f(c.boxX, 0, 0), Vector3f(0.5f, 2.0f, 0.5f));
        const Vector4f force = zone.Get().ComputeWindForce(box, 0.0f);
        EXPECT_NEAR(force.w, c.expectedTurbulence, 1e-5f) << "box at x " << c.boxX;
        if (c.expectedTurbulence == 0.0f)
        {
            EXPECT_EQ(force.x, 0.0f);
        }
    }
    // It blows from the zone towards halfway up the box.
    const Vector4f force = zone.Get().ComputeWindForce(AABB(Vector3f(10.5f, 0, 0), Vector3f(0.5f, 2, 0.5f)), 0.0f);
    const Vector3f aim = Normalize(Vector3f(10.5f, 1.0f, 0.0f)) * 0.75f;
    EXPECT_NEAR(force.x, aim.x, 1e-5f);
    EXPECT_NEAR(force.y, aim.y, 1e-5f);
}

TEST(WindZone, AZoneOnItsAimPointPushesNowhereInsteadOfGivingNaN)
{
    Zone zone(kWindZoneSpherical);
    const AABB flat(Vector3f(0, 0, 0), Vector3f(1, 0, 1));
    const Vector4f force = zone.Get().ComputeWindForce(flat, 0.0f);
    EXPECT_EQ(force.x, 0.0f);
    EXPECT_EQ(force.y, 0.0f);
    EXPECT_EQ(force.z, 0.0f);
    EXPECT_FALSE(std::isnan(force.w));
}

TEST(WindZone, TheListHoldsEnabledZonesInTheOrderTheyWereEnabled)
{
    EXPECT_TRUE(GetActiveWindZones().empty());
    EXPECT_EQ(ComputeTotalWindForce(kUnitBoxAtOrigin).w, 0.0f);
    auto first = std::make_unique<Zone>();
    auto second = std::make_unique<Zone>();
    ASSERT_EQ(GetActiveWindZones().size(), 2u);
    first->Get().SetEnabled(false);
    ASSERT_EQ(GetActiveWindZones().size(), 1u);
    EXPECT_EQ(GetActiveWindZones()[0], &second->Get());
    first->Get().SetEnabled(true);
    ASSERT_EQ(GetActiveWindZones().size(), 2u);
    EXPECT_EQ(GetActiveWindZones()[1], &first->Get());

    first->Get().m_WindPulseMagnitude = second->Get().m_WindPulseMagnitude = 0.0f;
    first->Get().m_WindTurbulence = 0.25f;
    EXPECT_FLOAT_EQ(ComputeTotalWindForce(kUnitBoxAtOrigin).w, 1.25f);
    EXPECT_FLOAT_EQ(ComputeTotalWindForce(kUnitBoxAtOrigin).z, 2.0f);

    second.reset();
    ASSERT_EQ(GetActiveWindZones().size(), 1u) << "a destroyed zone leaves the list";
    first.reset();
    EXPECT_TRUE(GetActiveWindZones().empty());
}
