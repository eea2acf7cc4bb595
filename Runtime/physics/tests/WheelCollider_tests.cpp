// The wheel collider in the engine: a 1000 kg box on four wheels rests with
// each suspension compressed by m g / (4 k) and the ground hits carrying the
// weight, rolls at rpm = v / (2 pi r) 60, locks under the brake; the scaled
// radius and travel, the degree conversion of the steer angle, the stored
// mass floor, the missing-body report and the ground hit in the air.

#include "PhysicsKit/PhysicsKit.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"
#include "Runtime/physics/wheels/WheelCollider.h"

#include <cmath>

namespace
{
// One set of car numbers feeds both the setup and the expected results, so changing one moves the
// two together. With these values the weight is 1000 * 9.81 = 9810, a quarter of it on each wheel.
constexpr float kCarWheelRadius = 0.35f;
constexpr float kCarTravel = 0.3f;
constexpr float kCarSpring = 35000.0f;
constexpr float kCarMass = 1000.0f;
constexpr float kCarGravity = 9.81f;

// SetUp lays only the ground; a test that wants the car calls MakeCar itself, and body and wheels
// hold nothing usable before that call.
class WheelTest : public PhysicsScene
{
protected:
    void SetUp() override
    {
        PhysicsScene::SetUp();
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the height the
        // ground hits are checked against.
        MakeBox("ground", Vector3f(0, -0.5f, 0), Vector3f(400, 1, 400), false);
    }
    /// A 2 x 0.5 x 4 box of 1000 kg with a wheel at each lower corner.
    void MakeCar()
    {
        // This gives 0.25 + 0.35 + 0.3 - 0.05 = 0.85, so the wheel objects sit at 0.60 and start
        // with 0.05 of compression. That is near the resting 0.07, which keeps the first bounce
        // small.
        const float height = 0.25f + kCarWheelRadius + kCarTravel - 0.05f;
        BoxCollider& box = MakeBox("car", Vector3f(0, height, 0), Vector3f(2, 0.5f, 4), true);
        body = box.GetRigidbody();
        body->SetMass(kCarMass);
        int index = 0;
        for (float x : {-0.9f, 0.9f})
            for (float z : {-1.5f, 1.5f})
            {
                GameObject& corner = MakeObject(index++ < 2 ? "rear" : "front", Vector3f(x, height - 0.25f, z),
                                                Quaternionf::identity, &box.GetGameObject());
                WheelCollider& wheel = Add<WheelCollider>(corner);
                wheel.SetRadius(kCarWheelRadius);
                wheel.SetSuspensionDistance(kCarTravel);
                JointSpring spring;
                spring.spring = kCarSpring;
                spring.damper = 4500.0f;
                wheel.SetSuspensionSpring(spring);
                wheel.SetMass(20.0f);
                wheel.SetForwardFriction(WheelFrictionCurve());
                wheel.SetSidewaysFriction(WheelFrictionCurve());
                wheels.push_back(&wheel);
            }
    }
    // Height of the wheel's object, from which the suspension reaches down: fully extended, the
    // tyre's lowest point is travel plus radius = 0.65 below it.
    float TopY(const WheelCollider& wheel) { return TransformOf(wheel.GetGameObject()).GetPosition().y; }

    Rigidbody* body = nullptr;
    // Plain pointers in creation order, not owned here; wheels[0] is the one at x = -0.9, z =
    // -1.5.
    std::vector<WheelCollider*> wheels;
};

TEST_F(WheelTest, TheCarRestsOnItsWheelsAndTheGroundHitsCarryItsWeight)
{
    MakeCar();
    // The formula below holds only at rest, so the springs need time to settle first.
    Step(400);
    // 9810 / (4 * 35000) = 0.0701.
    const float expected = kCarMass * kCarGravity / (4.0f * kCarSpring);
    float carried = 0.0f;
    for (WheelCollider* wheel : wheels)
    {
        ASSERT_NE(wheel->GetShape(), nullptr);
        EXPECT_EQ(wheel->GetShape()->getMaterial(), 2);
        EXPECT_TRUE(wheel->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-4f);
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->GetGameObject().GetName(), std::string("ground"));
        // Travel minus the part still extended: at rest the object is at about 0.58, so 0.3 -
        // (0.58 - 0 - 0.35) = 0.07.
        const float compression = kCarTravel - (TopY(*wheel) - hit.point.y - kCarWheelRadius);
        EXPECT_NEAR(compression, expected, expected * 0.01f);
        carried += hit.force;
    }
    // Only the sum is compared, so a slightly uneven split between the wheels still passes.
    EXPECT_NEAR(carried, kCarMass * kCarGravity, kCarMass * kCarGravity * 0.01f);
}

TEST_F(WheelTest, RollingWheelsTurnAtTheGroundSpeedAndTheBrakeLocksThem)
{
    MakeCar();
    Step(200);
    // Only the body is given speed; the wheels have to pick up their spin from the ground.
    body->SetVelocity(Vector3f(0, 0, 10));
    Step(100);
    const float speed = body->GetVelocity().z;
    EXPECT_GT(speed, 9.0f);
    // Uses the speed read back, as the car may have slowed since it was set. At 10 the result is
    // 10 / 2.199 * 60, about 273 rpm.
    const float expected = speed / (2.0f * 3.14159265f * kCarWheelRadius) * 60.0f;
    for (WheelCollider* wheel : wheels)
        EXPECT_NEAR(wheel->GetRpm(), expected, expected * 0.01f);
    for (WheelCollider* wheel : wheels)
        wheel->SetBrakeTorque(5000.0f);
    // A single step has to be enough to lock the wheels, while the car itself is still sliding.
    Step();
    for (WheelCollider* wheel : wheels)
    {
        EXPECT_EQ(wheel->GetRpm(), 0.0f);
        EXPECT_EQ(wheel->GetBrakeTorque(), 5000.0f);
    }
    Step(150);
    EXPECT_LT(std::fabs(body->GetVelocity().z), 0.05f);
}

TEST_F(WheelTest, MotorTorqueAndSteeringDriveTheCar)
{
    MakeCar();
    Step(200);
    // The torque is never reset, so it also drives the car through the steering phase below.
    for (WheelCollider* wheel : wheels)
        wheel->SetMotorTorque(400.0f);
    Step(100);
    EXPECT_GT(body->GetVelocity().z, 1.0f);
    for (WheelCollider* wheel : wheels)
        if (wheel->GetGameObject().GetName() == std::string("front"))
            wheel->SetSteerAngle(20.0f);
    Step(100);
    EXPECT_GT(body->GetVelocity().x, 0.0f);
}

TEST_F(WheelTest, ScaledSizesConversionsAndStoredValues)
{
    MakeCar();
    WheelCollider& wheel = *wheels[0];
    // No step runs in this test: each setter or scale change must show in the shape at once. The
    // shape is fetched again after each scale change instead of relying on the earlier pointer.
    NxWheelShape* kit = wheel.GetShape()->isWheel();
    ASSERT_NE(kit, nullptr);
    EXPECT_FLOAT_EQ(kit->getRadius(), kCarWheelRadius);
    TransformOf(wheel.GetGameObject()).SetLocalScale(Vector3f(1, 2, 1));
    kit = wheel.GetShape()->isWheel();
    EXPECT_FLOAT_EQ(kit->getRadius(), 2.0f * kCarWheelRadius);
    EXPECT_FLOAT_EQ(kit->getSuspensionTravel(), 2.0f * kCarTravel);
    // A zero y scale leaves the shape a radius of 1e-5 instead of 0, while the collider keeps its
    // unscaled 0.35.
    TransformOf(wheel.GetGameObject()).SetLocalScale(Vector3f(1, 0, 1));
    EXPECT_FLOAT_EQ(wheel.GetShape()->isWheel()->getRadius(), 1e-5f);
    EXPECT_FLOAT_EQ(wheel.GetRadius(), kCarWheelRadius);

    wheel.SetSteerAngle(90.0f);
    EXPECT_NEAR(wheel.GetSteerAngle(), 90.0f, 1e-4f);
    // The collider speaks degrees and the shape radians: 90 becomes pi / 2.
    EXPECT_NEAR(wheel.GetShape()->isWheel()->getSteerAngle(), 1.5707964f, 1e-6f);
    // The floor keeps the inverse mass finite: 1 / 1e-5 = 1e5.
    wheel.SetMass(0.0f);
    EXPECT_FLOAT_EQ(wheel.GetMass(), 1e-5f);
    EXPECT_FLOAT_EQ(wheel.GetShape()->isWheel()->getInverseWheelMass(), 1e5f);
    // Axle speed is in radians per second, so 2 pi is one turn a second, or 60 rpm.
    wheel.GetShape()->isWheel()->setAxleSpeed(2.0f * 3.14159265f);
    EXPECT_NEAR(wheel.GetRpm(), 60.0f, 1e-4f);
    EXPECT_FALSE(wheel.SupportsMaterial());

    // The same value again still reaches the shape and wakes the body.
    body->GetActor()->putToSleep();
    wheel.SetRadius(wheel.GetRadius());
    EXPECT_FALSE(body->GetActor()->isSleeping());
}

TEST_F(WheelTest, WithoutABodyAWheelReportsAndInTheAirItHasNoGroundHit)
{
    // Must exist before the wheel is added, or the report would be missed.
    testsupport::LogCapture log;
    GameObject& loose = MakeObject("loose", Vector3f(0, 5, 0));
    WheelCollider& wheel = Add<WheelCollider>(loose);
    EXPECT_EQ(wheel.GetShape(), nullptr);
    EXPECT_TRUE(log.Contains("WheelCollider requires an attached Rigidbody to function."));
    // Without a shape the getters fall back to zero or false.
    EXPECT_EQ(wheel.GetMotorTorque(), 0.0f);
    EXPECT_EQ(wheel.GetRpm(), 0.0f);
    EXPECT_FALSE(wheel.IsGrounded());

    GameObject& flyer = MakeObject("flyer", Vector3f(0, 50, 0));
    // The body is added before the wheel so that the wheel finds it and gets a shape; with gravity
    // off it stays far above the ground.
    Rigidbody& held = Add<Rigidbody>(flyer);
    held.SetUseGravity(false);
    WheelCollider& high = Add<WheelCollider>(flyer);
    ASSERT_NE(high.GetShape(), nullptr);
    Step(2);
    WheelHit hit;
    // Marker values: a failed GetGroundHit must leave the caller's struct untouched.
    hit.force = 7.0f;
    hit.collider = &high;
    EXPECT_FALSE(high.GetGroundHit(hit));
    EXPECT_EQ(hit.force, 7.0f);
    EXPECT_EQ(hit.collider, &high);
    EXPECT_FALSE(high.IsGrounded());
}
} // namespace
