// The 3D joints in the engine's fixed step: a pendulum's period against
// 2 pi sqrt(L/g), the hinge's limits, motor and their conversions for the
// kit, a spring's rest length against max + m g / k, breaking and its
// message with the exact force, the anchors' frames and auto-configuration,
// the fixed pair, the configurable joint locked and swapped, and the
// character joint's limits.

#include "PhysicsKit/PhysicsKit.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/SphereCollider.h"
#include "Runtime/physics/joints/CharacterJoint.h"
#include "Runtime/physics/joints/ConfigurableJoint.h"
#include "Runtime/physics/joints/FixedJoint.h"
#include "Runtime/physics/joints/HingeJoint.h"
#include "Runtime/physics/joints/SpringJoint.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kJointTestGravity = 9.81f;
constexpr float kJointTestPi = 3.1415927f;

NxRevoluteJointDesc RevoluteOf(const Joint& joint)
{
    NxRevoluteJointDesc desc;
    joint.GetKitJoint()->isRevoluteJoint()->saveToDesc(desc);
    return desc;
}

NxDistanceJointDesc DistanceOf(const Joint& joint)
{
    NxDistanceJointDesc desc;
    joint.GetKitJoint()->isDistanceJoint()->saveToDesc(desc);
    return desc;
}

NxD6JointDesc SixAxisOf(const Joint& joint)
{
    NxD6JointDesc desc;
    joint.GetKitJoint()->isD6Joint()->saveToDesc(desc);
    return desc;
}
} // namespace

class JointsTest : public PhysicsScene
{
protected:
    /// A dynamic sphere of the radius and mass at the position.
    Rigidbody& MakeBall(const char* name, const Vector3f& position, float radius = 0.05f, float mass = 1.0f)
    {
        GameObject& gameObject = MakeObject(name, position);
        Rigidbody& body = Add<Rigidbody>(gameObject);
        Add<SphereCollider>(gameObject).SetRadius(radius);
        body.SetMass(mass);
        body.SetAngularDrag(0.0f);
        return body;
    }
    Rigidbody& MakeBody(const char* name, const Vector3f& position, const Vector3f& size, float mass = 1.0f)
    {
        BoxCollider& box = MakeBox(name, position, size, true);
        Rigidbody& body = *box.GetRigidbody();
        body.SetMass(mass);
        return body;
    }
    template <class T>
    T& AddJoint(Rigidbody& body, const Vector3f& anchor, const Vector3f& axis = Vector3f(0, 0, 1))
    {
        T& joint = Add<T>(body.GetGameObject());
        joint.SetAnchor(anchor);
        joint.SetAxis(axis);
        return joint;
    }
    /// Errors logged while the action runs that contain the text.
    template <class Action>
    int CountErrors(const char* text, Action&& action)
    {
        testsupport::LogCapture log;
        action();
        int count = 0;
        for (const testsupport::LoggedEntry& entry : log.Entries())
            count += entry.message.find(text) != std::string::npos;
        return count;
    }
};

TEST_F(JointsTest, APendulumReleasedFromFiveDegreesSwingsWithTheSmallAnglePeriod)
{
    // A hinge about z at the origin; the ball 1 m below it, 5 degrees out.
    const float length = 1.0f;
    const float start = 5.0f * kJointTestPi / 180.0f;
    Rigidbody& ball = MakeBall("bob", Vector3f(length * std::sin(start), -length * std::cos(start), 0.0f));
    ball.SetDrag(0.0f);
    // The anchor in the ball's space: the hinge point.
    HingeJoint& hinge =
        AddJoint<HingeJoint>(ball, Vector3f(-length * std::sin(start), length * std::cos(start), 0.0f));
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    // Without a connected body the connected anchor is the world point.
    EXPECT_NEAR(hinge.GetConnectedAnchor().x, 0.0f, 1e-5f);
    EXPECT_NEAR(hinge.GetConnectedAnchor().y, 0.0f, 1e-5f);

    const float dt = m_Clock.m_FixedDelta;
    std::vector<float> crossings;
    float previous = ball.GetPosition().x;
    for (int i = 1; i <= 400 && crossings.size() < 3; ++i)
    {
        Step();
        const float x = ball.GetPosition().x;
        if (previous > 0.0f && x <= 0.0f)
            crossings.push_back((i - 1) * dt + dt * previous / (previous - x));
        previous = x;
    }
    ASSERT_EQ(crossings.size(), 3u);
    const float expected = 2.0f * kJointTestPi * std::sqrt(length / kJointTestGravity);
    EXPECT_NEAR((crossings[2] - crossings[0]) / 2.0f, expected, 0.02f * expected);
    // The hinge turns as the ball swings: its angle is the swing's.
    EXPECT_LT(std::fabs(hinge.GetAngle()), 5.5f);
}

TEST_F(JointsTest, HingeSettingsReachTheKitConvertedClampedAndSwapped)
{
    Rigidbody& arm = MakeBody("arm", Vector3f(0.5f, 0, 0), Vector3f(1, 0.1f, 0.1f));
    HingeJoint& hinge = AddJoint<HingeJoint>(arm, Vector3f(-0.5f, 0, 0), Vector3f(0, 1, 0));
    ASSERT_NE(hinge.GetKitJoint(), nullptr);

    JointMotor motor;
    motor.targetVelocity = 90.0f;
    motor.force = 10.0f;
    hinge.SetMotor(motor);
    EXPECT_FLOAT_EQ(RevoluteOf(hinge).motor.velTarget, 1.5707964f);

    struct Case
    {
        float min, max;
        float low, high;
        float lowBounce;
        int errors;
    };
    const Case cases[] = {
        {-400.0f, 30.0f, -2.0f * kJointTestPi, 30.0f / 360.0f * 2.0f * kJointTestPi, 0.1f, 1},
        {50.0f, -50.0f, -50.0f / 360.0f * 2.0f * kJointTestPi, 50.0f / 360.0f * 2.0f * kJointTestPi, 0.2f, 0},
    };
    for (const Case& c : cases)
    {
        JointLimits limits;
        limits.min = c.min;
        limits.max = c.max;
        limits.minBounce = 0.1f;
        limits.maxBounce = 0.2f;
        const int errors = CountErrors("Joint limits for hinge joint out of bounds", [&] { hinge.SetLimits(limits); });
        EXPECT_EQ(errors, c.errors) << c.min;
        const NxRevoluteJointDesc desc = RevoluteOf(hinge);
        EXPECT_FLOAT_EQ(desc.limit.low.value, c.low) << c.min;
        EXPECT_FLOAT_EQ(desc.limit.high.value, c.high) << c.min;
        // The bounces go with their angles.
        EXPECT_FLOAT_EQ(desc.limit.low.restitution, c.lowBounce) << c.min;
        // The stored limits keep what was given.
        EXPECT_EQ(hinge.GetLimits().min, c.min);
        // Setting the limits sends the motor again.
        EXPECT_FLOAT_EQ(desc.motor.velTarget, 1.5707964f);
    }
    // Switches change the kit's flags alone.
    hinge.SetUseLimits(true);
    hinge.SetUseMotor(true);
    EXPECT_EQ(RevoluteOf(hinge).flags, NX_RJF_LIMIT_ENABLED | NX_RJF_MOTOR_ENABLED);
    hinge.SetUseLimits(false);
    EXPECT_EQ(RevoluteOf(hinge).flags, static_cast<NxU32>(NX_RJF_MOTOR_ENABLED));

    // The motor turns the arm at its speed, answered in degrees per second.
    arm.SetUseGravity(false);
    Step(60);
    EXPECT_NEAR(hinge.GetVelocity(), 90.0f, 0.02f * 90.0f);
    EXPECT_NEAR(arm.GetAngularVelocity().y, 90.0f / 180.0f * kJointTestPi, 0.03f);

    // Refused descriptions leave no kit joint; the setters then only store.
    JointMotor negative = motor;
    negative.force = -1.0f;
    hinge.SetMotor(negative);
    hinge.Cleanup();
    hinge.Create();
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetAngle(), 0.0f);
    EXPECT_EQ(hinge.GetVelocity(), 0.0f);
    hinge.SetMotor(motor);
    EXPECT_EQ(hinge.GetMotor().force, 10.0f);
}

TEST_F(JointsTest, ASpringJointSendsTheSmallerDistanceFirstAndRestsAtMaxPlusWeightOverK)
{
    Rigidbody& weight = MakeBall("weight", Vector3f(0, -1, 0), 0.1f, 1.0f);
    weight.SetDrag(0.0f);
    SpringJoint& spring = Add<SpringJoint>(weight.GetGameObject());
    ASSERT_NE(spring.GetKitJoint(), nullptr);
    // The reset values.
    NxDistanceJointDesc desc = DistanceOf(spring);
    EXPECT_EQ(desc.minDistance, 0.0f);
    EXPECT_EQ(desc.maxDistance, 0.5f);
    EXPECT_EQ(desc.spring.spring, 2.0f);
    EXPECT_FLOAT_EQ(desc.spring.damper, 0.2f);
    EXPECT_EQ(desc.flags, 7u);

    spring.SetMaxDistance(2.0f);
    spring.SetMinDistance(3.0f);
    desc = DistanceOf(spring);
    EXPECT_EQ(desc.minDistance, 2.0f);
    EXPECT_EQ(desc.maxDistance, 3.0f);
    EXPECT_EQ(spring.GetMinDistance(), 3.0f);
    EXPECT_EQ(spring.GetMaxDistance(), 2.0f);

    // Hung 1 m below a world anchor at the origin, the range ending at 1.
    const float k = 100.0f;
    spring.SetMinDistance(0.0f);
    spring.SetMaxDistance(1.0f);
    spring.SetSpring(k);
    spring.SetDamper(2.0f * std::sqrt(k));
    spring.SetAutoConfigureConnectedAnchor(false);
    spring.SetConnectedAnchor(Vector3f(0, 0, 0));
    Step(300);
    const float expected = 1.0f + kJointTestGravity / k;
    EXPECT_NEAR(-weight.GetPosition().y, expected, 0.02f * expected);

    // A negative spring is refused by the kit.
    spring.SetSpring(-1.0f);
    spring.Cleanup();
    spring.Create();
    EXPECT_EQ(spring.GetKitJoint(), nullptr);
}

TEST_F(JointsTest, AHungMassBreaksInTheFirstStepAndTheScriptGetsTheExactForce)
{
    struct Case
    {
        float factor;
        bool breaks;
    };
    for (const Case& c : {Case{1.05f, false}, Case{0.95f, true}})
    {
        Rigidbody& weight = MakeBody("weight", Vector3f(10.0f * c.factor, -1, 0), Vector3f(0.4f, 0.4f, 0.4f), 2.0f);
        MessageRecorder3D& recorder = Add<MessageRecorder3D>(weight.GetGameObject());
        FixedJoint& joint = Add<FixedJoint>(weight.GetGameObject());
        const float mg = 2.0f * kJointTestGravity;
        joint.SetBreakForce(c.factor * mg);
        ASSERT_NE(joint.GetKitJoint(), nullptr);
        NxReal maxForce = 0.0f, maxTorque = 0.0f;
        joint.GetKitJoint()->getBreakable(maxForce, maxTorque);
        EXPECT_FLOAT_EQ(maxForce, c.factor * mg);
        // +infinity reaches the kit as its largest float.
        EXPECT_EQ(maxTorque, NX_MAX_REAL);
        const int jointID = joint.GetInstanceID();
        Step();
        if (!c.breaks)
        {
            Step(10);
            EXPECT_TRUE(recorder.m_Lines.empty());
            EXPECT_NEAR(weight.GetPosition().y, -1.0f, 1e-3f);
            continue;
        }
        ASSERT_EQ(recorder.m_Lines.size(), 1u);
        EXPECT_EQ(recorder.m_Lines[0].message, "OnJointBreak");
        // The float the kit reported, not rounded to an integer.
        EXPECT_NEAR(recorder.m_Lines[0].number, mg, 0.03f * mg);
        EXPECT_NE(recorder.m_Lines[0].number, std::round(recorder.m_Lines[0].number));
        // The broken joint's component is gone.
        EXPECT_EQ(PPtr<Joint>::Deref(jointID), nullptr);
        Step(10);
        EXPECT_LT(weight.GetPosition().y, -1.1f);
    }
}

TEST_F(JointsTest, BreakLimitsOfZeroOrLessGiveNoKitJointAndSettersOnlyStore)
{
    Rigidbody& body = MakeBody("body", Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    FixedJoint& joint = Add<FixedJoint>(body.GetGameObject());
    joint.SetBreakTorque(0.0f);
    joint.Cleanup();
    joint.Create();
    EXPECT_EQ(joint.GetKitJoint(), nullptr);
    joint.SetBreakForce(-5.0f);
    joint.SetEnableCollision(true);
    EXPECT_EQ(joint.GetBreakForce(), -5.0f);
    EXPECT_TRUE(joint.GetEnableCollision());
    EXPECT_EQ(joint.GetKitJoint(), nullptr);
}

TEST_F(JointsTest, ConnectedAnchorsFollowAutoConfigurationAndTheConsistencyCheck)
{
    Rigidbody& own = MakeBody("own", Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    Rigidbody& other = MakeBody("other", Vector3f(3, 0, 0), Vector3f(1, 1, 1));
    HingeJoint& hinge = AddJoint<HingeJoint>(own, Vector3f(0.5f, 0, 0));
    hinge.SetConnectedBody(&other);
    // Auto-configured: the anchor's place in the connected body's space.
    EXPECT_NEAR(hinge.GetConnectedAnchor().x, -2.5f, 1e-5f);
    NxRevoluteJointDesc desc = RevoluteOf(hinge);
    EXPECT_EQ(desc.actor[0], own.GetActor());
    EXPECT_EQ(desc.actor[1], other.GetActor());
    EXPECT_NEAR(desc.localAnchor[1].x, -2.5f, 1e-5f);

    // Without auto-configuration the stored connected anchor is used as it is.
    hinge.SetAutoConfigureConnectedAnchor(false);
    hinge.SetConnectedAnchor(Vector3f(-1.0f, 0.5f, 0));
    desc = RevoluteOf(hinge);
    EXPECT_NEAR(desc.localAnchor[1].x, -1.0f, 1e-5f);
    EXPECT_NEAR(desc.localAnchor[1].y, 0.5f, 1e-5f);

    // The same body again reloads the kit joint; another body makes a new one.
    NxJoint* kit = hinge.GetKitJoint();
    hinge.SetConnectedBody(&other);
    EXPECT_EQ(hinge.GetKitJoint(), kit);
    hinge.SetConnectedBody(PPtr<Rigidbody>());
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(RevoluteOf(hinge).actor[1], nullptr);

    // The joint's own body as the connected one is forgotten.
    hinge.SetConnectedBody(&own);
    hinge.CheckConsistency();
    EXPECT_TRUE(hinge.GetConnectedBody().IsNull());

    hinge.Reset();
    EXPECT_TRUE(hinge.GetAutoConfigureConnectedAnchor());
    EXPECT_EQ(hinge.GetAxis(), Vector3f(1, 0, 0));
}

TEST_F(JointsTest, AFixedPairHoldsTogetherAndALockedConfigurableJointMovesAsAFixedOne)
{
    // Two pairs side by side, one held by a fixed joint, one by a
    // configurable joint with every motion locked, each first body hinged.
    Rigidbody* seconds[2];
    Rigidbody* firsts[2];
    for (int i = 0; i < 2; ++i)
    {
        const float x = 10.0f * i;
        Rigidbody& first = MakeBody(i == 0 ? "fixed1" : "config1", Vector3f(x + 1, 0, 0), Vector3f(1, 0.2f, 0.2f));
        Rigidbody& second = MakeBody(i == 0 ? "fixed2" : "config2", Vector3f(x + 2, 0.3f, 0), Vector3f(1, 0.2f, 0.2f));
        AddJoint<HingeJoint>(first, Vector3f(-1, 0, 0));
        if (i == 0)
            Add<FixedJoint>(second.GetGameObject()).SetConnectedBody(&first);
        else
        {
            ConfigurableJoint& locked = Add<ConfigurableJoint>(second.GetGameObject());
            for (auto setter : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion,
                                &ConfigurableJoint::SetZMotion, &ConfigurableJoint::SetAngularXMotion,
                                &ConfigurableJoint::SetAngularYMotion, &ConfigurableJoint::SetAngularZMotion})
                (locked.*setter)(0);
            locked.SetConnectedBody(&first);
        }
        firsts[i] = &first;
        seconds[i] = &second;
    }
    float drift = 0.0f;
    float apart = 0.0f;
    const Vector3f start = seconds[0]->GetPosition() - firsts[0]->GetPosition();
    for (int step = 0; step < 60; ++step)
    {
        Step();
        const Vector3f local = Inverse(firsts[0]->GetRotation()) * (seconds[0]->GetPosition() - firsts[0]->GetPosition());
        drift = std::max(drift, Magnitude(local - start));
        const Vector3f offset(10, 0, 0);
        apart = std::max(apart, Magnitude(seconds[1]->GetPosition() - offset - seconds[0]->GetPosition()));
    }
    EXPECT_LT(drift, 5e-3f);
    EXPECT_LT(apart, 1e-4f);
    EXPECT_LT(seconds[0]->GetPosition().y, -0.5f);
}

TEST_F(JointsTest, SwappingAConfigurableJointsBodiesKeepsEachFrameWithItsActor)
{
    Rigidbody& own = MakeBody("own", Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    Rigidbody& other = MakeBody("other", Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    ConfigurableJoint& joint = Add<ConfigurableJoint>(own.GetGameObject());
    joint.SetAnchor(Vector3f(0.5f, 0, 0));
    joint.SetConnectedBody(&other);
    const NxD6JointDesc before = SixAxisOf(joint);
    joint.SetSwapBodies(true);
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    const NxD6JointDesc after = SixAxisOf(joint);
    EXPECT_EQ(after.actor[0], before.actor[1]);
    EXPECT_EQ(after.actor[1], before.actor[0]);
    EXPECT_EQ(after.localAnchor[1], before.localAnchor[0]);
    EXPECT_EQ(after.localAnchor[0], before.localAnchor[1]);
    EXPECT_EQ(after.localAxis[1], before.localAxis[0]);
    // Changing the anchor or creating again leaves every frame with its actor.
    joint.SetAnchor(Vector3f(0.25f, 0, 0));
    joint.SetConnectedBody(&other);
    const NxD6JointDesc moved = SixAxisOf(joint);
    EXPECT_EQ(moved.actor[1], own.GetActor());
    EXPECT_NEAR(moved.localAnchor[1].x, 0.25f, 1e-5f);
    // Auto-configured, the connected anchor follows to the same world point.
    EXPECT_NEAR(moved.localAnchor[0].x, -1.75f, 1e-5f);

    // The slerp drive with a locked angle is refused by the kit.
    joint.SetAngularXMotion(0);
    joint.SetRotationDriveMode(1);
    joint.SetSwapBodies(false);
    EXPECT_EQ(joint.GetKitJoint(), nullptr);
}

TEST_F(JointsTest, ACharacterJointsTwistStaysWithinItsLimits)
{
    Rigidbody& limb = MakeBody("limb", Vector3f(0.5f, 0, 0), Vector3f(1, 0.2f, 0.2f));
    CharacterJoint& joint = AddJoint<CharacterJoint>(limb, Vector3f(-0.5f, 0, 0), Vector3f(1, 0, 0));
    SoftJointLimit low, high;
    low.limit = 50.0f;
    low.bounciness = 0.1f;
    high.limit = -30.0f;
    high.bounciness = 0.2f;
    joint.SetLowTwistLimit(low);
    joint.SetHighTwistLimit(high);
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    const NxD6JointDesc desc = SixAxisOf(joint);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.value, -30.0f / 360.0f * 2.0f * kJointTestPi);
    EXPECT_FLOAT_EQ(desc.twistLimit.low.restitution, 0.2f);
    EXPECT_FLOAT_EQ(desc.twistLimit.high.value, 50.0f / 360.0f * 2.0f * kJointTestPi);
    EXPECT_EQ(desc.xMotion, NX_D6JOINT_MOTION_LOCKED);
    EXPECT_EQ(desc.twistMotion, NX_D6JOINT_MOTION_LIMITED);

    // Spun about its axis, the limb stops at the limits.
    limb.SetUseGravity(false);
    limb.SetAngularVelocity(Vector3f(8, 0, 0));
    float largest = -1000.0f;
    for (int i = 0; i < 50; ++i)
    {
        Step();
        Vector3f up = limb.GetRotation() * Vector3f(0, 1, 0);
        largest = std::max(largest, std::atan2(up.z, up.y) * 180.0f / kJointTestPi);
    }
    EXPECT_LE(largest, 50.5f);
    EXPECT_GT(largest, 40.0f);

    // The consistency check keeps the angles in range.
    low.limit = -200.0f;
    joint.SetLowTwistLimit(low);
    SoftJointLimit swing;
    swing.limit = -5.0f;
    joint.SetSwing1Limit(swing);
    joint.CheckConsistency();
    EXPECT_EQ(joint.GetLowTwistLimit().limit, -180.0f);
    EXPECT_EQ(joint.GetSwing1Limit().limit, 0.0f);

    // A zero target rotation becomes the identity on a live joint.
    joint.SetTargetRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(joint.GetTargetRotation(), Quaternionf::identity);
}
