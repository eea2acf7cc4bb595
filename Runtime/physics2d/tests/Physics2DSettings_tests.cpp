/*
 * Changes values on the settings object that the scene fixture puts in the manager slot, then
 * checks where each change arrives. Plain values are read back through their getters, while
 * gravity and the restitution threshold are also read from the Box2D world and its fixtures, so
 * storing a value without passing it on would fail. SetUp makes a new settings object for each
 * test, so no test sees the values another one left.
 */
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include <box2d/box2d.h>

#include <functional>
#include <limits>

namespace
{
class Physics2DSettingsTest : public Physics2DScene
{
};

TEST_F(Physics2DSettingsTest, SettersClampIntoTheirRanges)
{
    using Setter = std::function<void(Physics2DSettings&, float)>;
    using Getter = std::function<float(const Physics2DSettings&)>;
    struct Case
    {
        const char* name;
        Setter set;
        Getter get;
        float value;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The comparison is exact, so each expected value is the very bound: 0 rises to 0.0001, 5e9
    // drops to 1e6 and NaN ends at the lower bound. 0.3 is in range and must come back untouched.
    const Case cases[] = {
        {"rotation 0", &Physics2DSettings::SetMaxRotationSpeed, &Physics2DSettings::GetMaxRotationSpeed, 0.0f, 0.0001f},
        {"threshold huge", &Physics2DSettings::SetVelocityThreshold, &Physics2DSettings::GetVelocityThreshold, 5e9f, 1e6f},
        {"sleep NaN", &Physics2DSettings::SetTimeToSleep, &Physics2DSettings::GetTimeToSleep, nan, 0.0001f},
        {"baumgarte kept", &Physics2DSettings::SetBaumgarteScale, &Physics2DSettings::GetBaumgarteScale, 0.3f, 0.3f},
        {"velocity iterations 0", [](Physics2DSettings& s, float v) { s.SetVelocityIterations(static_cast<int>(v)); },
         [](const Physics2DSettings& s) { return static_cast<float>(s.GetVelocityIterations()); }, 0.0f, 1.0f},
        {"position iterations -3", [](Physics2DSettings& s, float v) { s.SetPositionIterations(static_cast<int>(v)); },
         [](const Physics2DSettings& s) { return static_cast<float>(s.GetPositionIterations()); }, -3.0f, 1.0f},
    };
    for (const Case& test : cases)
    {
        test.set(Settings(), test.value);
        EXPECT_EQ(test.get(Settings()), test.expected) << test.name;
    }
}

TEST_F(Physics2DSettingsTest, LayerMatrixIsSymmetricAndRefusesLayersOutOfRange)
{
    Settings().IgnoreLayerCollision(3, 5, true);
    EXPECT_TRUE(Settings().GetIgnoreLayerCollision(5, 3));
    EXPECT_FALSE(Settings().LayersCollide(3, 5));
    // Set as (3, 5) and cleared as (5, 3): either order must reach the same pair.
    Settings().IgnoreLayerCollision(5, 3, false);
    EXPECT_FALSE(Settings().GetIgnoreLayerCollision(3, 5));

    testsupport::LogCapture log;
    Settings().IgnoreLayerCollision(3, 32, true);
    EXPECT_TRUE(log.Contains("Failed IgnoreLayerCollision : layer numbers must be between 0 and 31"));
    EXPECT_FALSE(Settings().GetIgnoreLayerCollision(-1, 2));
    EXPECT_TRUE(log.Contains("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"));
    // The refused call with layer 32 must not have touched the last valid layer, 31.
    EXPECT_TRUE(Settings().LayersCollide(3, 31));
}

TEST_F(Physics2DSettingsTest, GravityWakesSleepingDynamicBodiesUnlessItIsZero)
{
    Rigidbody2D& falling = MakeBox("falling", Vector3f(0, 0, 0), Vector2f(1, 1));
    Rigidbody2D& floating = MakeBox("floating", Vector3f(5, 0, 0), Vector2f(1, 1));
    floating.SetGravityScale(0.0f);
    falling.Sleep();
    floating.Sleep();
    // A change to zero gravity leaves the sleeper asleep. The change to -20 wakes it, but not the
    // body whose gravity scale is 0.
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(falling.IsSleeping());
    Settings().SetGravity(Vector2f(0.0f, -20.0f));
    EXPECT_FALSE(falling.IsSleeping());
    EXPECT_TRUE(floating.IsSleeping());
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity().y, -20.0f);
}

TEST_F(Physics2DSettingsTest, VelocityThresholdReachesEveryFixture)
{
    Rigidbody2D& body = MakeBox("box", Vector3f(0, 0, 0), Vector2f(1, 1));
    Settings().SetVelocityThreshold(3.0f);
    // Box2D keeps this threshold in each fixture, so existing ones must be updated and later ones
    // must start with it.
    EXPECT_EQ(body.GetBody()->GetFixtureList()->GetRestitutionThreshold(), 3.0f);
    Rigidbody2D& later = MakeBox("later", Vector3f(3, 0, 0), Vector2f(1, 1));
    EXPECT_EQ(later.GetBody()->GetFixtureList()->GetRestitutionThreshold(), 3.0f);
}

} // namespace
