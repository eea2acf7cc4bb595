/*
 * Drives hinge, distance, slider and wheel joints on small scenes and checks both the component's
 * own values and the Box2D joint behind it. The tests build bodies first, add a joint to one of
 * them, connect and configure it, and then step the world or read the joint back. Angles and motor
 * speeds are in degrees on the component side and in radians on the Box2D side. A Box2D joint
 * pointer is fetched anew after a rebuild, since the old one may no longer be valid. The later
 * tests put wheel joints together as a suspension and as a driven cart.
 */
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/CircleCollider2D.h"
#include "Runtime/physics2d/joints/DistanceJoint2D.h"
#include "Runtime/physics2d/joints/HingeJoint2D.h"
#include "Runtime/physics2d/joints/SliderJoint2D.h"
#include "Runtime/physics2d/joints/SpringJoint2D.h"
#include "Runtime/physics2d/joints/WheelJoint2D.h"
#include "Runtime/physics2d/joints/JointLimitState2D.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace
{
class JointsTest : public Physics2DScene
{
};

TEST_F(JointsTest, AJointWithoutItsOwnBodyOrLinkedToItselfMakesNoJoint)
{
    // The capture has to exist before the joint is added, since the warning must be in it by the
    // time GetBox2DJoint has returned null.
    testsupport::LogCapture log;
    GameObject& lonely = MakeObject("lonely");
    HingeJoint2D& orphan = Add<HingeJoint2D>(lonely);
    EXPECT_EQ(orphan.GetBox2DJoint(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot create 2D joint on 'lonely' as it has no Rigidbody2D."));
    // Emptying the log means that a match after Recreate could only be a second warning.
    log.Clear();
    orphan.Recreate();
    EXPECT_FALSE(log.Contains("lonely")) << "warned once";

    Rigidbody2D& body = MakeBox("selfish", Vector3f(0, 0, 0), Vector2f(1, 1));
    HingeJoint2D& self = Add<HingeJoint2D>(body.GetGameObject());
    // Until this call the hinge has no connected body, which for a hinge means a pin to the world.
    // Naming its own body must leave it with no joint at all.
    self.SetConnectedBody(PPtr<Rigidbody2D>(&body));
    EXPECT_EQ(self.GetBox2DJoint(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot create 2D joint on 'selfish' as it connects to itself."));
}

TEST_F(JointsTest, AHingeWithoutAConnectedBodyPinsAtTheWorldAnchor)
{
    Rigidbody2D& pendulum = MakeBox("pendulum", Vector3f(0, 0, 0), Vector2f(0.2f, 0.2f));
    HingeJoint2D& hinge = Add<HingeJoint2D>(pendulum.GetGameObject());
    hinge.SetAnchor(Vector2f(0.0f, 2.0f));
    // With no connected body this anchor is a world position. The box starts at the origin, so it
    // coincides with the local anchor and the joint starts without error.
    hinge.SetConnectedAnchor(Vector2f(0.0f, 2.0f));
    ASSERT_NE(hinge.GetBox2DJoint(), nullptr);
    pendulum.SetVelocity(Vector2f(3.0f, 0.0f));
    for (int i = 0; i < 100; ++i)
    {
        Step();
        // The local anchor is carried to world space after each step: the box may swing, but this
        // point must stay at (0, 2).
        const Vector2f anchor = pendulum.GetRelativePoint(Vector2f(0.0f, 2.0f));
        ASSERT_NEAR(anchor.x, 0.0f, 0.02f);
        ASSERT_NEAR(anchor.y, 2.0f, 0.02f);
    }
}

TEST_F(JointsTest, UnsortedHingeLimitsReachBox2DSorted)
{
    Rigidbody2D& arm = MakeBox("arm", Vector3f(0, 0, 0), Vector2f(1, 0.2f));
    HingeJoint2D& hinge = Add<HingeJoint2D>(arm.GetGameObject());
    // Lower 90 and upper -90 are the wrong way round for Box2D, which needs lower <= upper. The
    // component keeps them as given and sorts only what it passes on, giving -pi/2 and pi/2.
    hinge.SetLimits(JointAngleLimits2D{90.0f, -90.0f});
    EXPECT_EQ(hinge.GetLimits().m_LowerAngle, 90.0f) << "the stored value keeps the script's order";
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(hinge.GetBox2DJoint());
    ASSERT_NE(joint, nullptr);
    // Nothing has called SetUseLimits yet: setting limits also turns them on.
    EXPECT_TRUE(hinge.GetUseLimits());
    EXPECT_NEAR(joint->GetLowerLimit(), -b2_pi / 2.0f, 1e-5f);
    EXPECT_NEAR(joint->GetUpperLimit(), b2_pi / 2.0f, 1e-5f);
    hinge.Recreate();
    joint = static_cast<b2RevoluteJoint*>(hinge.GetBox2DJoint());
    EXPECT_NEAR(joint->GetLowerLimit(), -b2_pi / 2.0f, 1e-5f);
    // Limits are on, but the arm's angle of 0 lies between -90 and 90, so neither is reached.
    EXPECT_EQ(hinge.GetLimitState(), kJointLimitInactive);
    hinge.SetLimits(JointAngleLimits2D{0.0f, 0.0f});
    EXPECT_EQ(hinge.GetLimitState(), kJointLimitEqual);
    hinge.SetUseLimits(false);
    EXPECT_EQ(hinge.GetLimitState(), kJointLimitInactive);
}

TEST_F(JointsTest, AHingeKeepsItsReferenceAngleAcrossRebuildsButNotAcrossDisabling)
{
    Rigidbody2D& base = MakeBox("base", Vector3f(0, 0, 0), Vector2f(1, 1));
    base.SetIsKinematic(true);
    // The last argument turns the arm by 30 degrees. The reference angle is the connected body's
    // angle minus the arm's, here 0 - 30 = -30.
    Rigidbody2D& arm = MakeBox("arm", Vector3f(0, 0, 0), Vector2f(1, 1), 30.0f);
    HingeJoint2D& hinge = Add<HingeJoint2D>(arm.GetGameObject());
    hinge.SetConnectedBody(PPtr<Rigidbody2D>(&base));
    EXPECT_NEAR(hinge.GetReferenceAngle(), -30.0f, 1e-3f);
    arm.SetRotation(50.0f);
    // Changing the anchor rebuilds the joint while the arm stands at 50. A reference angle
    // captured again here would read -50.
    hinge.SetAnchor(Vector2f(0.1f, 0.0f));
    EXPECT_NEAR(hinge.GetReferenceAngle(), -30.0f, 1e-3f);
    // Disabling drops the kept angle, so enabling captures the current pose: 0 - 50 = -50.
    hinge.SetEnabled(false);
    hinge.SetEnabled(true);
    EXPECT_NEAR(hinge.GetReferenceAngle(), -50.0f, 1e-3f);
}

TEST_F(JointsTest, DistanceJointsAreRodsOrRopes)
{
    Rigidbody2D& anchorBody = MakeBox("anchor", Vector3f(0, 0, 0), Vector2f(0.2f, 0.2f));
    // A kinematic anchor stays at the origin, so the length of the weight's position is the
    // joint's length.
    anchorBody.SetIsKinematic(true);
    Rigidbody2D& weight = MakeBox("weight", Vector3f(0, -2, 0), Vector2f(0.2f, 0.2f));
    DistanceJoint2D& joint = Add<DistanceJoint2D>(weight.GetGameObject());
    joint.SetConnectedBody(PPtr<Rigidbody2D>(&anchorBody));
    joint.SetDistance(2.0f);
    // The velocity points straight at the anchor, so only a joint that also resists shortening can
    // hold the weight at 2.
    weight.SetVelocity(Vector2f(0.0f, 10.0f));
    Step(5);
    EXPECT_NEAR(Magnitude(weight.GetPosition()), 2.0f, 0.05f) << "a rod keeps the distance";
    joint.SetMaxDistanceOnly(true);
    weight.SetVelocity(Vector2f(0.0f, 20.0f));
    Step(3);
    EXPECT_LT(Magnitude(weight.GetPosition()), 1.9f) << "a rope lets the ends come closer";
    // Zero is raised to a small positive minimum instead of being stored.
    joint.SetDistance(0.0f);
    EXPECT_EQ(joint.GetDistance(), 0.005f);
    // A time step of zero has no inverse to scale the force by, so the answer must be a zero
    // vector.
    EXPECT_EQ(joint.GetReactionForce(0.0f), Vector2f(0.0f, 0.0f));
}

TEST_F(JointsTest, ASliderAtNinetyDegreesSlidesAlongTheLocalYAxis)
{
    Rigidbody2D& base = MakeBox("base", Vector3f(0, 0, 0), Vector2f(1, 1));
    base.SetIsKinematic(true);
    Rigidbody2D& carriage = MakeBox("carriage", Vector3f(0, 0, 0), Vector2f(1, 1));
    carriage.SetGravityScale(0.0f);
    SliderJoint2D& slider = Add<SliderJoint2D>(carriage.GetGameObject());
    slider.SetConnectedBody(PPtr<Rigidbody2D>(&base));
    slider.SetAngle(90.0f);
    // The diagonal velocity tests both directions at once: the joint must cancel the x part and
    // leave the y part alone. Gravity is off, so nothing else moves the carriage along y.
    carriage.SetVelocity(Vector2f(5.0f, 5.0f));
    Step(10);
    EXPECT_NEAR(carriage.GetPosition().x, 0.0f, 0.01f);
    EXPECT_GT(carriage.GetPosition().y, 0.5f);
    // Unlike the hinge, the slider changes what it stores: the upper limit of -1 becomes 2.
    slider.SetLimits(JointTranslationLimits2D{2.0f, -1.0f});
    EXPECT_EQ(slider.GetLimits().m_UpperTranslation, 2.0f) << "raised to the lower limit";
}

TEST_F(JointsTest, AWheelWithoutAConnectedBodyHasNoJoint)
{
    Rigidbody2D& body = MakeBox("cart", Vector3f(0, 0, 0), Vector2f(1, 1));
    // A wheel joint does not fall back to a pin in the world as the hinge does, and its readings
    // must be zero when there is no joint to ask.
    WheelJoint2D& wheel = Add<WheelJoint2D>(body.GetGameObject());
    EXPECT_EQ(wheel.GetBox2DJoint(), nullptr);
    EXPECT_EQ(wheel.GetMotorTorque(0.02f), 0.0f);
    EXPECT_EQ(wheel.GetJointTranslation(), 0.0f);
}

// The cart's suspension: a body hanging on a wheel joint from a kinematic
// mount oscillates at the period the frequency and damping ratio give.
TEST_F(JointsTest, TheWheelSuspensionOscillatesAtItsPeriod)
{
    // The small step samples the motion finely: periods of about 0.5 s and 0.25 s take some 250
    // and 125 steps.
    m_Clock.m_FixedDelta = 0.002f;
    // Without gravity the spring rests at translation 0, which the zero crossings below rely on.
    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    struct Case
    {
        float frequency;
        float dampingRatio;
    };
    for (const Case& test : {Case{2.0f, 0.1f}, Case{4.0f, 0.1f}})
    {
        Rigidbody2D& mount = MakeBox("mount", Vector3f(0, 0, 0), Vector2f(1, 1));
        mount.SetIsKinematic(true);
        GameObject& wheelObject = MakeObject("wheel", Vector3f(0, -1, 0));
        Rigidbody2D& wheelBody = Add<Rigidbody2D>(wheelObject);
        Add<CircleCollider2D>(wheelObject).SetRadius(0.3f);
        WheelJoint2D& wheel = Add<WheelJoint2D>(mount.GetGameObject());
        wheel.SetConnectedBody(PPtr<Rigidbody2D>(&wheelBody));
        // The mount's anchor lies on the wheel's centre, so the spring starts at rest.
        wheel.SetAnchor(Vector2f(0.0f, -1.0f));
        // The damping ratio comes before the frequency here, the reverse of Case. The angle of 90
        // puts the axis along y, the direction of the kick below.
        wheel.SetSuspension(JointSuspension2D{test.dampingRatio, test.frequency, 90.0f});
        ASSERT_NE(wheel.GetBox2DJoint(), nullptr);
        wheelBody.SetVelocity(Vector2f(0.0f, 1.0f));
        // Upward zero crossings of the axis translation.
        std::vector<double> crossings;
        float previous = wheel.GetJointTranslation();
        for (int step = 0; step < 3000 && crossings.size() < 4; ++step)
        {
            Step();
            const float translation = wheel.GetJointTranslation();
            // Counting only the change from negative to non-negative gives one crossing per
            // period. The start at 0 is not counted, because the previous value must be below
            // zero.
            if (previous < 0.0f && translation >= 0.0f)
                crossings.push_back(step * m_Clock.m_FixedDelta);
            previous = translation;
        }
        ASSERT_GE(crossings.size(), 3u) << test.frequency;
        // Four crossings span three periods, so the sum is divided by one less than their count.
        // The assertion above keeps the divisor at 2 or more.
        const double period = (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
        // Damping lengthens the period slightly: 2 Hz at ratio 0.1 gives 1 / (2 * sqrt(0.99)),
        // about 0.503 s.
        const double expected = 1.0 / (test.frequency * std::sqrt(1.0 - test.dampingRatio * test.dampingRatio));
        EXPECT_NEAR(period, expected, expected * 0.1) << test.frequency;
        Destroy(wheelObject);
        Destroy(mount.GetGameObject());
    }
}

TEST_F(JointsTest, TheWheelMotorIsReadChangedAndWrittenBackWhole)
{
    Rigidbody2D& cart = MakeBox("cart", Vector3f(0, 0, 0), Vector2f(2, 0.5f));
    GameObject& wheelObject = MakeObject("wheel", Vector3f(0.8f, -0.5f, 0));
    Rigidbody2D& wheelBody = Add<Rigidbody2D>(wheelObject);
    Add<CircleCollider2D>(wheelObject).SetRadius(0.3f);
    WheelJoint2D& wheel = Add<WheelJoint2D>(cart.GetGameObject());
    wheel.SetConnectedBody(PPtr<Rigidbody2D>(&wheelBody));
    wheel.SetAnchor(Vector2f(0.8f, -0.5f));
    // The motor is a value with several fields. Starting from the current one keeps the maximum
    // force of 10000 when only the speed changes.
    JointMotor2D motor = wheel.GetMotor();
    motor.m_MotorSpeed = -360.0f;
    wheel.SetMotor(motor);
    // Writing a motor also switches it on.
    EXPECT_TRUE(wheel.GetUseMotor());
    EXPECT_EQ(wheel.GetMotor().m_MaximumMotorForce, 10000.0f);
    b2WheelJoint* joint = static_cast<b2WheelJoint*>(wheel.GetBox2DJoint());
    ASSERT_NE(joint, nullptr);
    EXPECT_TRUE(joint->IsMotorEnabled());
    // -360 degrees per second is one turn, -2 pi radians, with the sign kept.
    EXPECT_NEAR(joint->GetMotorSpeed(), -2.0f * b2_pi, 1e-4f);
}

// The game's cart: a body on two motor-driven wheels climbs a 10 degree
// slope; the script pattern reads the motor, changes it and writes it back.
TEST_F(JointsTest, TwoWheelMotorsDriveTheCartUpTheSlope)
{
    const float slope = 10.0f * 0.017453292f;
    MakeGroundLine("slope", {Vector2f(-20.0f, -20.0f * std::tan(slope)), Vector2f(60.0f, 60.0f * std::tan(slope))});
    Rigidbody2D& cart = MakeBox("cart", Vector3f(0, 2.2f, 0), Vector2f(3.0f, 0.6f), 10.0f);
    cart.SetMass(4.0f);
    std::vector<WheelJoint2D*> wheels;
    for (float x : {-1.1f, 1.1f})
    {
        const Vector2f local(x, -0.6f);
        // The cart is tilted, so the wheel is placed through its frame to land on the anchor:
        // local (1.1, -0.6) becomes about (1.19, 1.80).
        const Vector2f world = cart.GetRelativePoint(local);
        GameObject& wheelObject = MakeObject("wheel", Vector3f(world.x, world.y, 0));
        Rigidbody2D& wheelBody = Add<Rigidbody2D>(wheelObject);
        Add<CircleCollider2D>(wheelObject).SetRadius(0.5f);
        WheelJoint2D& wheel = Add<WheelJoint2D>(cart.GetGameObject());
        wheel.SetConnectedBody(PPtr<Rigidbody2D>(&wheelBody));
        wheel.SetAnchor(local);
        ASSERT_NE(wheel.GetBox2DJoint(), nullptr);
        wheels.push_back(&wheel);
    }
    // The cart drops and settles first, so that the fall is not measured as driving.
    Step(50);
    const Vector2f start = cart.GetPosition();
    for (WheelJoint2D* wheel : wheels)
    {
        JointMotor2D motor = wheel->GetMotor();
        // Negative speed rolls the cart towards +x. Two turns a second on a radius of 0.5 is about
        // 6.3 units per second.
        motor.m_MotorSpeed = -720.0f;
        motor.m_MaximumMotorForce = 200.0f;
        wheel->SetMotor(motor);
    }
    Step(250);
    const Vector2f end = cart.GetPosition();
    EXPECT_GT(end.x - start.x, 5.0f) << "the cart drives up the slope";
    // Rise over run must match the slope, tan(10 degrees) or about 0.176, so a cart that flies off
    // or sinks fails.
    EXPECT_NEAR((end.y - start.y) / (end.x - start.x), std::tan(slope), 0.05f) << "along it";
    EXPECT_LT(std::fabs(cart.GetRotation() - 10.0f), 5.0f) << "wheels down";
    for (WheelJoint2D* wheel : wheels)
    {
        EXPECT_NEAR(wheel->GetJointSpeed(), -720.0f, 72.0f);
        EXPECT_GT(std::fabs(wheel->GetMotorTorque(0.02f)), 0.0f);
    }
}

} // namespace
