// The kit's joints by physics: a pendulum's period against 2 pi sqrt(L/g),
// a limited hinge, a motor's speed, a spring's rest length against
// max + m g / k, breaking at the hung weight, a fixed pair's drift, the
// six-axis joint locked as a fixed one, and the descriptions refused.

#include "KitTestWorld.h"

#include <algorithm>
#include <cmath>

namespace
{
// The expected period, spring length and break forces are computed from this, so it has to match
// the gravity the test world's scene uses.
constexpr float kGravity = 9.81f;
constexpr float kPiF = 3.14159265f;

// Records the breaks the scene reports and answers with a preset choice. With release true the
// scene frees the joint afterwards, so a stored pointer may then be compared but not followed.
class BreakLog : public NxUserNotify
{
public:
    bool onJointBreak(NxReal force, NxJoint& joint) override
    {
        forces.push_back(force);
        joints.push_back(&joint);
        return release;
    }
    std::vector<NxReal> forces;
    std::vector<NxJoint*> joints;
    bool release = true;
};
} // namespace

class KitJoints : public KitWorld
{
protected:
    NxActor* Ball(NxVec3 position, NxReal radius = 0.05f)
    {
        NxSphereShapeDesc sphere;
        sphere.radius = radius;
        return Make(sphere, At(position), true, 1000.0f);
    }
    /// A hinge about world z at the origin between the actor and the world.
    NxRevoluteJointDesc HingeToWorld(NxActor* actor, NxVec3 anchor = NxVec3(), NxVec3 axis = NxVec3(0, 0, 1))
    {
        // The actor goes in before the anchor and axis, because the global setters turn them into
        // local frames using the actors' poses. actor[1] stays null, which stands for the world.
        NxRevoluteJointDesc desc;
        desc.actor[0] = actor;
        desc.setGlobalAnchor(anchor);
        desc.setGlobalAxis(axis);
        return desc;
    }
    // Starts with all six axes locked; a test then frees or drives the ones it needs on the
    // returned description.
    NxD6JointDesc LockedToWorld(NxActor* actor, NxVec3 anchor)
    {
        NxD6JointDesc desc;
        desc.actor[0] = actor;
        desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
        desc.setGlobalAnchor(anchor);
        desc.setGlobalAxis(NxVec3(1, 0, 0));
        return desc;
    }
};

TEST_F(KitJoints, APendulumReleasedFromFiveDegreesSwingsWithTheSmallAnglePeriod)
{
    const float length = 1.0f;
    const float start = 5.0f * kPiF / 180.0f;
    // Places the centre exactly one length from the hinge, about (0.087, -0.996), so the joint has
    // no error to correct at the start.
    NxActor* ball = Ball(NxVec3(length * std::sin(start), -length * std::cos(start), 0.0f));
    NxJoint* joint = scene->createJoint(HingeToWorld(ball));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
    EXPECT_EQ(scene->getNbJoints(), 1u);
    // The period from the times the ball crosses the bottom going the same way.
    const float dt = 0.005f;
    std::vector<float> crossings;
    float previous = ball->getGlobalPosition().x;
    // The third crossing in one direction comes after 2.25 periods, about 4.5 s. 1200 steps of
    // 0.005 s allow 6 s and keep a stuck ball from looping forever.
    for (int i = 1; i <= 1200 && crossings.size() < 3; ++i)
    {
        Step(1, dt);
        const float x = ball->getGlobalPosition().x;
        // Crossing from positive to negative x picks one direction of swing. The time within the
        // step is interpolated: 0.002 before and -0.003 after gives 0.4 of the step, or 0.002 s
        // past its beginning.
        if (previous > 0.0f && x <= 0.0f)
            crossings.push_back((i - 1) * dt + dt * previous / (previous - x));
        previous = x;
    }
    ASSERT_EQ(crossings.size(), 3u);
    // A sphere of radius r swings as a physical pendulum: I = m (L^2 + 2 r^2 / 5).
    const float r = 0.05f;
    const float expected = 2.0f * kPiF * std::sqrt((length * length + 0.4f * r * r) / (kGravity * length));
    // First to third crossing spans two periods, hence the half. The expected value is about 2.007
    // s.
    EXPECT_NEAR((crossings[2] - crossings[0]) / 2.0f, expected, 0.02f * expected);
    // The ball stays on its circle.
    EXPECT_NEAR(ball->getGlobalPosition().magnitude(), length, 1e-3f);
}

TEST_F(KitJoints, ALimitedHingeStopsAtItsLimitAndTheMotorReachesItsSpeed)
{
    // Limits of plus and minus 30 degrees, the body spun hard against them.
    NxActor* arm = DynamicBox(NxVec3(0.5f, 0.0f, 0.0f), NxVec3(0.5f, 0.05f, 0.05f));
    // The hinge turns about the vertical, so gravity has no torque on the arm and just the given
    // spin drives it to the limits.
    NxRevoluteJointDesc limited = HingeToWorld(arm, NxVec3(0, 0, 0), NxVec3(0, 1, 0));
    limited.flags = NX_RJF_LIMIT_ENABLED;
    limited.limit.low.value = -30.0f * kPiF / 180.0f;
    limited.limit.high.value = 30.0f * kPiF / 180.0f;
    auto* hinge = static_cast<NxRevoluteJoint*>(scene->createJoint(limited));
    ASSERT_NE(hinge, nullptr);
    arm->setAngularVelocity(NxVec3(0, 6, 0));
    float largest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        Step(1);
        // Takes the size of the angle, so one number covers both limits; the spin is reversed
        // halfway to send the arm against the lower one as well.
        largest = std::max(largest, std::fabs(hinge->getAngle()));
        if (i == 100)
            arm->setAngularVelocity(NxVec3(0, -6, 0));
    }
    // Half a degree of overshoot is allowed. The lower bound of 25 shows that the arm really came
    // to its limits and was not simply stuck.
    EXPECT_LE(largest * 180.0f / kPiF, 30.5f);
    EXPECT_GT(largest * 180.0f / kPiF, 25.0f);

    // A free wheel with a motor: its speed comes to the target.
    NxActor* wheel = DynamicBox(NxVec3(5, 0, 0), NxVec3(0.3f, 0.3f, 0.1f));
    // Hinged through its centre, so gravity does not speed up or slow down the wheel.
    NxRevoluteJointDesc motored = HingeToWorld(wheel, NxVec3(5, 0, 0));
    motored.flags = NX_RJF_MOTOR_ENABLED;
    motored.motor.velTarget = 2.0f;
    motored.motor.maxForce = 50.0f;
    auto* motor = static_cast<NxRevoluteJoint*>(scene->createJoint(motored));
    ASSERT_NE(motor, nullptr);
    Step(50);
    EXPECT_NEAR(motor->getVelocity(), 2.0f, 0.04f);
    EXPECT_NEAR(wheel->getAngularVelocity().z, 2.0f, 0.04f);
    // Turning by the motor's speed, the angle grows the same way.
    const float before = motor->getAngle();
    Step(5);
    // Five default steps make 0.1 s. The angle is about 2 before and 2.2 after, still below pi, so
    // the plain difference holds even for an angle kept within a half turn.
    EXPECT_NEAR(motor->getAngle() - before, 2.0f * 0.1f, 0.01f);
}

TEST_F(KitJoints, AMassOnASpringRestsAtItsMaximumPlusItsWeightOverK)
{
    const float k = 100.0f;
    NxActor* weight = Ball(NxVec3(0, -1.0f, 0), 0.1f);
    weight->setMass(1.0f);
    const float mass = weight->getMass();
    NxDistanceJointDesc desc;
    desc.actor[0] = weight;
    desc.setGlobalAnchor(NxVec3(0, 0, 0));
    // setGlobalAnchor puts both anchors at the origin. The ball's is moved back to its centre, so
    // that the joint measures the distance from there to the world anchor.
    desc.localAnchor[0] = NxVec3();
    desc.maxDistance = 1.0f;
    desc.minDistance = 0.0f;
    desc.spring.spring = k;
    // Critical damping, 20 for k = 100 and a mass of 1, so the weight settles within the 3 s
    // without swinging about its rest length.
    desc.spring.damper = 2.0f * std::sqrt(k * mass);
    desc.flags = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    ASSERT_NE(scene->createJoint(desc), nullptr);
    Step(300, 0.01f);
    // With a mass of 1 this is 1 + 9.81 / 100 = 1.098.
    const float expected = 1.0f + mass * kGravity / k;
    EXPECT_NEAR(-weight->getGlobalPosition().y, expected, 0.02f * expected);

    // Without the spring the range holds rigidly.
    NxActor* hard = Ball(NxVec3(3, -0.5f, 0), 0.1f);
    // Starts 0.5 below the anchor, inside the range, and so falls freely until the maximum of 1
    // stops it.
    NxDistanceJointDesc rigid;
    rigid.actor[0] = hard;
    rigid.setGlobalAnchor(NxVec3(3, 0, 0));
    rigid.localAnchor[0] = NxVec3();
    rigid.maxDistance = 1.0f;
    rigid.flags = NX_DJF_MAX_DISTANCE_ENABLED;
    ASSERT_NE(scene->createJoint(rigid), nullptr);
    Step(200, 0.01f);
    EXPECT_NEAR(-hard->getGlobalPosition().y, 1.0f, 5e-3f);
}

TEST_F(KitJoints, AHungMassBreaksItsJointInTheFirstStepBelowItsWeight)
{
    BreakLog log;
    scene->setUserNotify(&log);
    struct Case
    {
        float factor;
        bool breaks;
    };
    // The factor also sets the place along x, 10.5 and 9.5, so the two boxes of width 0.4 do not
    // touch.
    for (const Case& c : {Case{1.05f, false}, Case{0.95f, true}})
    {
        NxActor* weight = DynamicBox(NxVec3(10.0f * c.factor, -1, 0), NxVec3(0.2f, 0.2f, 0.2f), 10.0f);
        const float mg = weight->getMass() * kGravity;
        NxD6JointDesc desc = LockedToWorld(weight, NxVec3(10.0f * c.factor, 0, 0));
        // The limit follows the measured weight: 5 percent above must hold and 5 percent below
        // must break.
        desc.maxForce = c.factor * mg;
        NxJoint* joint = scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        log.forces.clear();
        Step(1);
        // An ASSERT, because the lines below read the first entry of both lists.
        ASSERT_EQ(log.forces.size(), c.breaks ? 1u : 0u) << c.factor;
        if (c.breaks)
        {
            // Told the force that passed the limit: the weight.
            EXPECT_NEAR(log.forces[0], mg, 0.03f * mg);
            EXPECT_EQ(log.joints[0], joint);
        }
        else
        {
            Step(20);
            EXPECT_TRUE(log.forces.empty());
            EXPECT_NEAR(weight->getGlobalPosition().y, -1.0f, 1e-3f);
            EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
        }
    }
    // The broken joint was released; the held one stays.
    EXPECT_EQ(scene->getNbJoints(), 1u);

    // Kept broken when the notify says so: it acts no more.
    log.release = false;
    // Reading the joint's state after the break is possible here because the notify kept it from
    // being released.
    NxActor* kept = DynamicBox(NxVec3(20, -1, 0), NxVec3(0.2f, 0.2f, 0.2f));
    NxD6JointDesc weak = LockedToWorld(kept, NxVec3(20, 0, 0));
    weak.maxForce = 0.5f * kept->getMass() * kGravity;
    NxJoint* brokenJoint = scene->createJoint(weak);
    Step(10);
    EXPECT_EQ(brokenJoint->getState(), NX_JS_BROKEN);
    // Ten default steps are 0.2 s, enough for a free fall of nearly 0.2 from -1.
    EXPECT_LT(kept->getGlobalPosition().y, -1.1f);
    // The log is a local object, so the scene has to drop its pointer before the test returns.
    scene->setUserNotify(nullptr);
}

TEST_F(KitJoints, AFixedPairHoldsItsPoseAndReleasedActorsLeaveJointsUnbound)
{
    // Two boxes locked together, tumbling as they fall; then a pair whose
    // first box swings hard on a hinge from the horizontal.
    struct Case
    {
        const char* what;
        bool hinged;
        float drift;
    };
    // Declared outside the loop because the checks after it go on with the swinging pair.
    NxJoint* lock = nullptr;
    NxActor* first = nullptr;
    NxActor* second = nullptr;
    for (const Case& c : {Case{"tumbling", false, 1e-3f}, Case{"swinging", true, 5e-3f}})
    {
        const float x = c.hinged ? 10.0f : 0.0f;
        first = DynamicBox(NxVec3(x + 1, 0, 0), NxVec3(0.5f, 0.1f, 0.1f));
        second = DynamicBox(NxVec3(x + 2, 0.3f, 0), NxVec3(0.5f, 0.1f, 0.1f));
        if (c.hinged)
            ASSERT_NE(scene->createJoint(HingeToWorld(first, NxVec3(x, 0, 0))), nullptr);
        else
            first->setAngularVelocity(NxVec3(1, 2, 3));
        NxD6JointDesc fixed;
        fixed.actor[0] = second;
        fixed.actor[1] = first;
        fixed.xMotion = fixed.yMotion = fixed.zMotion = NX_D6JOINT_MOTION_LOCKED;
        fixed.swing1Motion = fixed.swing2Motion = fixed.twistMotion = NX_D6JOINT_MOTION_LOCKED;
        // Halfway between the two centres, (x + 1, 0) and (x + 2, 0.3).
        fixed.setGlobalAnchor(NxVec3(x + 1.5f, 0.15f, 0));
        fixed.setGlobalAxis(NxVec3(1, 0, 0));
        lock = scene->createJoint(fixed);
        ASSERT_NE(lock, nullptr);
        // The second box's pose seen from the first. What the pair does together cancels out, so
        // any change in this is drift in the joint.
        const NxMat34 start = first->getGlobalPose().inverseRT() * second->getGlobalPose();
        float drift = 0.0f;
        for (int i = 0; i < 100; ++i)
        {
            Step(1);
            const NxMat34 relative = first->getGlobalPose().inverseRT() * second->getGlobalPose();
            drift = std::max(drift, (relative.t - start.t).magnitude());
        }
        EXPECT_LT(drift, c.drift) << c.what;
        // Shows that the pair really fell or swung; a pair hanging still would pass the drift
        // check without testing it.
        EXPECT_LT(second->getGlobalPosition().y, -0.5f) << c.what;
    }

    NxActor* a0 = nullptr;
    NxActor* a1 = nullptr;
    lock->getActors(&a0, &a1);
    EXPECT_EQ(a0, second);
    EXPECT_EQ(a1, first);
    scene->releaseActor(*first);
    // Releasing an actor does not delete its joints: the joint remains as an unbound object whose
    // slot for that actor reads null.
    EXPECT_EQ(lock->getState(), NX_JS_UNBOUND);
    lock->getActors(&a0, &a1);
    EXPECT_EQ(a1, nullptr);
    Step(2);
    scene->releaseJoint(*lock);
    // Three joints were made, two locks and one hinge. One lock is released here; the hinge still
    // counts although its actor is gone.
    EXPECT_EQ(scene->getNbJoints(), 2u);
}

TEST_F(KitJoints, SettingsChangedAfterAnActorIsReleasedNeverReachIt)
{
    // Each setter tests (and may rebuild from) the joint's description: it
    // must hold the actors the joint holds now, not the one released.
    struct Case
    {
        const char* what;
        void (*change)(NxJoint& joint);
    };
    const Case cases[] = {
        {"a hinge's limits", [](NxJoint& j) { static_cast<NxRevoluteJoint&>(j).setLimits(NxJointLimitPairDesc()); }},
        {"a hinge's motor", [](NxJoint& j) { static_cast<NxRevoluteJoint&>(j).setMotor(NxMotorDesc()); }},
        {"a hinge's spring", [](NxJoint& j) { static_cast<NxRevoluteJoint&>(j).setSpring(NxSpringDesc()); }},
        {"a hinge's flags", [](NxJoint& j) { static_cast<NxRevoluteJoint&>(j).setFlags(0); }},
        {"a drive's target", [](NxJoint& j) { static_cast<NxD6Joint&>(j).setDrivePosition(NxVec3(0, 1, 0)); }},
    };
    for (const Case& c : cases)
    {
        NxActor* kept = DynamicBox(NxVec3(0, 0, 0), NxVec3(0.5f, 0.1f, 0.1f));
        NxActor* released = DynamicBox(NxVec3(1, 0, 0), NxVec3(0.5f, 0.1f, 0.1f));
        // The last entry is the one that casts to the six-axis joint, and it is recognised by its
        // function pointer. A case added to the table has to keep it at index 4, or a setter would
        // be called on the wrong type of joint.
        const bool hinge = c.change != cases[4].change;
        NxRevoluteJointDesc hinged = HingeToWorld(kept, NxVec3(0.5f, 0, 0));
        NxD6JointDesc driven = LockedToWorld(kept, NxVec3(0.5f, 0, 0));
        hinged.actor[1] = driven.actor[1] = released;
        NxJoint* joint = hinge ? scene->createJoint(hinged) : scene->createJoint(driven);
        ASSERT_NE(joint, nullptr) << c.what;
        scene->releaseActor(*released);
        c.change(*joint);
        NxActor* a0 = nullptr;
        // Begins as the released actor, so reading null afterwards proves that getActors wrote to
        // it.
        NxActor* a1 = released;
        joint->getActors(&a0, &a1);
        EXPECT_EQ(a0, kept) << c.what;
        EXPECT_EQ(a1, nullptr) << c.what;
        // A step after the change would bring out a joint rebuilt with the released body.
        Step(1);
        scene->releaseJoint(*joint);
        scene->releaseActor(*kept);
    }
}

TEST_F(KitJoints, DescriptionsOutsideTheKitsRulesAreRefused)
{
    NxActor* body = DynamicBox(NxVec3(0, 0, 0), NxVec3(0.5f, 0.5f, 0.5f));
    NxActor* ground = StaticBox(NxVec3(0, -2, 0), NxVec3(5, 0.5f, 5));
    struct Case
    {
        const char* what;
        void (*spoil)(NxRevoluteJointDesc&, NxActor* body, NxActor* ground);
    };
    // Each entry breaks one rule and leaves the rest of the description good. The slanted normal
    // leans towards the z axis, to which it has to be perpendicular.
    const Case cases[] = {
        {"no actor", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.actor[0] = nullptr; }},
        {"the same actor twice", [](NxRevoluteJointDesc& d, NxActor* b, NxActor*) { d.actor[1] = b; }},
        {"a static actor", [](NxRevoluteJointDesc& d, NxActor*, NxActor* g) { d.actor[1] = g; }},
        {"a long axis", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.localAxis[0] = NxVec3(0, 0, 1.2f); }},
        {"a slanted normal", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.localNormal[1] = NxVec3(0.7f, 0, 0.7f); }},
        {"a NaN anchor", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.localAnchor[0].x = std::nanf(""); }},
        {"break force 0", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.maxForce = 0.0f; }},
        {"break torque below 0", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.maxTorque = -1.0f; }},
        {"extrapolation 3", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.solverExtrapolationFactor = 3.0f; }},
        {"a bounce above 1", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.limit.high.restitution = 1.5f; }},
        {"a hardness below 0", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.limit.low.hardness = -0.1f; }},
        {"low above high", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.limit.low.value = 0.5f; }},
        {"a negative motor force", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.motor.maxForce = -1.0f; }},
        {"a negative spring", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.spring.spring = -1.0f; }},
        {"a small projection angle", [](NxRevoluteJointDesc& d, NxActor*, NxActor*) { d.projectionAngle = 0.01f; }},
    };
    NxRevoluteJointDesc good = HingeToWorld(body);
    ASSERT_TRUE(good.isValid());
    for (const Case& c : cases)
    {
        NxRevoluteJointDesc desc = good;
        c.spoil(desc, body, ground);
        EXPECT_FALSE(desc.isValid()) << c.what;
        EXPECT_EQ(scene->createJoint(desc), nullptr) << c.what;
    }
    // A refused description must not leave a half-made joint in the scene.
    EXPECT_EQ(scene->getNbJoints(), 0u);

    NxDistanceJointDesc distance;
    distance.actor[0] = body;
    distance.maxDistance = 1.0f;
    distance.minDistance = 2.0f;
    distance.flags = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED;
    EXPECT_FALSE(distance.isValid());
    // A minimum above the maximum is refused for a rigid range but accepted once the spring is on.
    // A negative minimum stays refused with it.
    distance.flags |= NX_DJF_SPRING_ENABLED;
    EXPECT_TRUE(distance.isValid());
    distance.minDistance = -1.0f;
    EXPECT_FALSE(distance.isValid());

    NxD6JointDesc six;
    six.actor[0] = body;
    ASSERT_TRUE(six.isValid());
    six.flags = NX_D6JOINT_SLERP_DRIVE;
    six.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    EXPECT_FALSE(six.isValid()) << "slerp with a locked angle";
    // Starts again from the defaults, so the slerp flag and the locked twist do not carry over
    // into the next case.
    six = NxD6JointDesc();
    six.actor[0] = body;
    six.swing1Motion = NX_D6JOINT_MOTION_LIMITED;
    // 2 radians is past the quarter turn of about 1.57. The same value is accepted below as soon
    // as the second swing is limited too.
    six.swing1Limit.value = 2.0f;
    EXPECT_FALSE(six.isValid()) << "a limited swing past a quarter turn beside a free one";
    six.swing2Motion = NX_D6JOINT_MOTION_LIMITED;
    EXPECT_TRUE(six.isValid());
    six.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    six.twistLimit.low.value = 1.0f;
    six.twistLimit.high.value = -1.0f;
    EXPECT_FALSE(six.isValid()) << "twist low above high";
    // A motion number from data that names no motion.
    for (int motion : {-1, 3, 200})
    {
        six = NxD6JointDesc();
        six.actor[0] = body;
        six.swing2Motion = static_cast<NxD6JointMotion>(motion);
        EXPECT_FALSE(six.isValid()) << "motion " << motion;
        EXPECT_EQ(scene->createJoint(six), nullptr) << "motion " << motion;
    }
}

TEST_F(KitJoints, ASixAxisJointDrivesToItsTargetAndProjectsADriftedBody)
{
    // Linear x free with a position drive to 0.5 along the frame's axis.
    NxActor* slider = DynamicBox(NxVec3(0, 0, 0), NxVec3(0.1f, 0.1f, 0.1f), 125.0f);
    NxD6JointDesc desc = LockedToWorld(slider, NxVec3(0, 0, 0));
    // The free axis is horizontal and the others stay locked, so gravity does not shift the point
    // where the drive comes to rest.
    desc.xMotion = NX_D6JOINT_MOTION_FREE;
    desc.xDrive.driveType = NX_D6JOINT_DRIVE_POSITION;
    desc.xDrive.spring = 200.0f;
    desc.xDrive.damping = 20.0f;
    desc.drivePosition = NxVec3(0.5f, 0, 0);
    auto* joint = static_cast<NxD6Joint*>(scene->createJoint(desc));
    ASSERT_NE(joint, nullptr);
    Step(200);
    EXPECT_NEAR(slider->getGlobalPosition().x, 0.5f, 0.01f);
    // The new target lies on the other side of the start, so the living joint has to take it up
    // and reverse the body.
    joint->setDrivePosition(NxVec3(-0.25f, 0, 0));
    Step(200);
    EXPECT_NEAR(slider->getGlobalPosition().x, -0.25f, 0.01f);
    EXPECT_NEAR(slider->getGlobalPosition().y, 0.0f, 1e-3f);

    // A radial limit of 0.3 over the three linear axes.
    NxActor* tethered = Ball(NxVec3(5, -0.2f, 0), 0.1f);
    NxD6JointDesc tether;
    tether.actor[0] = tethered;
    tether.xMotion = tether.yMotion = tether.zMotion = NX_D6JOINT_MOTION_LIMITED;
    // One radius for the three axes together, not a limit for each. The ball starts 0.2 below the
    // anchor and drops until it hangs at 0.3.
    tether.linearLimit.value = 0.3f;
    tether.setGlobalAnchor(NxVec3(5, 0, 0));
    tether.localAnchor[0] = NxVec3();
    ASSERT_NE(scene->createJoint(tether), nullptr);
    Step(100);
    EXPECT_NEAR((tethered->getGlobalPosition() - NxVec3(5, 0, 0)).magnitude(), 0.3f, 5e-3f);

    // Projection brings a body moved far off back to within its distance.
    NxActor* projected = DynamicBox(NxVec3(10, 0, 0), NxVec3(0.1f, 0.1f, 0.1f));
    NxD6JointDesc held = LockedToWorld(projected, NxVec3(10, 0, 0));
    held.projectionMode = NX_JPM_POINT_MINDIST;
    held.projectionDistance = 0.1f;
    ASSERT_NE(scene->createJoint(held), nullptr);
    // Moves the body 2 away from its anchor, far past the 0.1 of the projection. One step has to
    // be enough to bring it back.
    projected->setGlobalPosition(NxVec3(12, 0, 0));
    Step(1);
    EXPECT_LT((projected->getGlobalPosition() - NxVec3(10, 0, 0)).magnitude(), 0.1f + 1e-3f);
}
