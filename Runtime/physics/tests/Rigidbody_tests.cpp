/*
 * Checks how a body takes its mass, drag, constraints, forces, friction and root motion, against
 * values worked out by hand or in double. The scene's clock steps 0.02 s, and many expected
 * numbers rest on that step. Most tests use a body without gravity, so that nothing but the tested
 * cause changes its velocity. Tests that loop over cases at one spot and step the scene destroy
 * the body after each case, or the next one would start inside it. The root motion tests replace a
 * global controller hook and put the default hooks back at their end.
 */
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/objects/model/AnimatorRootMotion.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/SphereCollider.h"
#include "Runtime/physics/controller/ControllerManager.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/materials/PhysicMaterial.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"

#include <cmath>
#include <limits>

class RigidbodyTest : public PhysicsScene
{
protected:
    /// A body without gravity holding one unit box.
    Rigidbody& MakeFloatingBox(const char* name, const Vector3f& position)
    {
        // MakeBox with dynamic set adds the Rigidbody along with the collider, so GetRigidbody is
        // not null here.
        BoxCollider& box = MakeBox(name, position, Vector3f(1, 1, 1), true);
        box.GetRigidbody()->SetUseGravity(false);
        return *box.GetRigidbody();
    }
};

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
} // namespace

TEST_F(RigidbodyTest, TwoBoxesMakeOneBodyWithTheirCommonCentreAndInertia)
{
    // A 2x1x1 box at x = -1 and a unit box at x = 1.5 under one body of mass 6:
    // the mass is shared by volume (4 and 2).
    GameObject& object = MakeObject("compound", Vector3f(0, 0, 0));
    Rigidbody& body = Add<Rigidbody>(object);
    body.SetMass(6.0f);
    GameObject& left = MakeObject("left", Vector3f(-1, 0, 0), Quaternionf::identity, &object);
    GameObject& right = MakeObject("right", Vector3f(1.5f, 0, 0), Quaternionf::identity, &object);
    Add<BoxCollider>(left).SetSize(Vector3f(2, 1, 1));
    Add<BoxCollider>(right).SetSize(Vector3f(1, 1, 1));
    // Both colliders sit on child objects, so a count of two shows that they joined the parent's
    // body and did not stay static.
    ASSERT_EQ(body.GetActor()->getNbShapes(), 2u);
    const double massLeft = 4.0, massRight = 2.0;
    // (4 * -1 + 2 * 1.5) / 6 = -1/6, a little left of the object's origin.
    const double centre = (massLeft * -1.0 + massRight * 1.5) / 6.0;
    EXPECT_NEAR(body.GetCenterOfMass().x, centre, 1e-5);
    EXPECT_NEAR(body.GetMass(), 6.0f, 1e-6f);
    // Box inertia m (b^2 + c^2) / 12 about each axis, moved by parallel axes.
    auto boxInertia = [](double m, double b, double c) { return m * (b * b + c * c) / 12.0; };
    // Distances of the two box centres from the common centre: -5/6 and 5/3. Both lie along x, so
    // they add to the inertia about y and z but not about x.
    const double dl = -1.0 - centre, dr = 1.5 - centre;
    const double ixx = boxInertia(massLeft, 1, 1) + boxInertia(massRight, 1, 1);
    // 1.667 + 2.778 + 0.333 + 5.556 = 10.333. The z axis has the same value, because both boxes
    // are as high as they are deep. About x the sum is 0.667 + 0.333 = 1.
    const double iyy = boxInertia(massLeft, 2, 1) + massLeft * dl * dl + boxInertia(massRight, 1, 1) + massRight * dr * dr;
    const Vector3f inertia = body.GetInertiaTensor();
    EXPECT_NEAR(inertia.x, ixx, 1e-5);
    EXPECT_NEAR(inertia.y, iyy, 1e-4);
    EXPECT_NEAR(inertia.z, iyy, 1e-4);
}

TEST_F(RigidbodyTest, ABodyWithOnlyTriggersHasUnitInertiaAtItsOrigin)
{
    BoxCollider& box = MakeBox("zone", Vector3f(2, 0, 0), Vector3f(4, 1, 1), true);
    // A trigger gives the body no volume to share its mass over. The 4-long box and the mass of 3
    // therefore leave no trace in the inertia, while the mass itself is kept.
    box.SetIsTrigger(true);
    Rigidbody& body = *box.GetRigidbody();
    body.SetMass(3.0f);
    body.UpdateMassDistribution();
    EXPECT_EQ(body.GetInertiaTensor(), Vector3f(1, 1, 1));
    EXPECT_EQ(body.GetCenterOfMass(), Vector3f(0, 0, 0));
    EXPECT_FLOAT_EQ(body.GetMass(), 3.0f);
}

TEST_F(RigidbodyTest, DragSlowsByOnePlusStepTimesDragEachStep)
{
    const struct
    {
        float drag;
        int steps;
    } cases[] = {{0.5f, 10}, {2.0f, 30}, {10.0f, 5}, {10.0f, 10}};
    for (const auto& c : cases)
    {
        Rigidbody& body = MakeFloatingBox("drag", Vector3f(0, 0, 0));
        body.SetDrag(c.drag);
        body.SetVelocity(Vector3f(8, 0, 0));
        Step(c.steps);
        // Each step divides the velocity by 1 + 0.02 * drag. With drag 10 over 5 steps that is 8 /
        // 1.2^5 = 3.215; multiplying by 1 - 0.02 * drag would give 8 * 0.8^5 = 2.62, far outside
        // the tolerance.
        const double expected = 8.0 / std::pow(1.0 + 0.02 * c.drag, c.steps);
        EXPECT_NEAR(body.GetVelocity().x, expected, 1e-4 * 8.0) << c.drag << " over " << c.steps;
        Destroy(body.GetGameObject());
    }
}

TEST_F(RigidbodyTest, FrozenAxesKeepTheirVelocityComponentsAtZero)
{
    Rigidbody& body = MakeFloatingBox("frozen", Vector3f(0, 0, 0));
    // Position x and z, rotation y.
    body.SetConstraints(2 | 8 | 32);
    // Set after the constraints, so the frozen components have to be dropped from a velocity given
    // later. The free y component keeps its 4.
    body.SetVelocity(Vector3f(3, 4, 5));
    body.SetAngularVelocity(Vector3f(1, 2, 3));
    Step(5);
    EXPECT_EQ(body.GetVelocity().x, 0.0f);
    EXPECT_NEAR(body.GetVelocity().y, 4.0f, 1e-5f);
    EXPECT_EQ(body.GetVelocity().z, 0.0f);
    EXPECT_EQ(body.GetAngularVelocity().y, 0.0f);
    EXPECT_NEAR(TransformOf(body.GetGameObject()).GetPosition().x, 0.0f, 1e-6f);
    body.SetFreezeRotation(true);
    // Freezing the rotation adds the two missing rotation bits, 16 and 64, and leaves the position
    // bits 2 and 8 as they were.
    EXPECT_EQ(body.GetConstraints(), 2 | 8 | 16 | 32 | 64);
}

TEST_F(RigidbodyTest, AnInactiveBodyKeepsItsStateAndComesBackWithIt)
{
    Rigidbody& body = MakeFloatingBox("parked", Vector3f(0, 0, 0));
    body.SetVelocity(Vector3f(2, 0, 0));
    body.SetMass(5.0f);
    GameObject& object = body.GetGameObject();
    object.Deactivate(0);
    EXPECT_FALSE(body.IsInMainScene());
    // At 2 units a second, ten steps would have carried an active body to x = 0.4.
    Step(10);
    EXPECT_EQ(TransformOf(object).GetPosition().x, 0.0f) << "an inactive body moved";
    object.Activate();
    EXPECT_TRUE(body.IsInMainScene());
    EXPECT_NEAR(body.GetVelocity().x, 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(body.GetMass(), 5.0f);
    // Coming back must also restore the collider: it needs a shape, and that shape must belong to
    // the body's own actor, not to a static one.
    ASSERT_NE(object.QueryComponent<BoxCollider>()->GetShape(), nullptr);
    EXPECT_EQ(&object.QueryComponent<BoxCollider>()->GetShape()->getActor(), body.GetActor());
}

TEST_F(RigidbodyTest, ABodyAddedFromCodeTakesTheCollidersAlreadyThere)
{
    GameObject& object = MakeObject("late", Vector3f(0, 3, 0));
    BoxCollider& box = Add<BoxCollider>(object);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetRigidbody(), nullptr) << "a static box";
    Rigidbody& body = Add<Rigidbody>(object);
    // Asked again after the body is added: the box must still have a shape while its owner changes
    // from the static scene to the new body.
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetRigidbody(), &body);
    Step(10);
    EXPECT_LT(TransformOf(object).GetPosition().y, 3.0f);
    // And without it the box is static again.
    Destroy(object);
}

TEST_F(RigidbodyTest, NonFiniteInputIsRefusedAndTheOldValueKept)
{
    // Made before the refused calls, so that their messages are caught; the last check needs at
    // least one.
    testsupport::LogCapture log;
    Rigidbody& body = MakeFloatingBox("safe", Vector3f(1, 2, 3));
    body.SetVelocity(Vector3f(1, 0, 0));
    body.SetVelocity(Vector3f(kNaN, 0, 0));
    body.SetAngularVelocity(Vector3f(0, kInf, 0));
    body.SetPosition(Vector3f(kInf, 0, 0));
    body.AddForce(Vector3f(kNaN, 1, 1), NX_FORCE);
    body.AddTorque(Vector3f(0, 0, -kInf), NX_IMPULSE);
    body.SetMass(kNaN);
    // The first, finite velocity is still there: a refused call changes nothing, not even the
    // components that were finite.
    EXPECT_EQ(body.GetVelocity(), Vector3f(1, 0, 0));
    EXPECT_EQ(body.GetAngularVelocity(), Vector3f(0, 0, 0));
    EXPECT_EQ(body.GetPosition(), Vector3f(1, 2, 3));
    // Stepping shows that no refused force, torque or mass reached the simulation. The kept
    // velocity moves the body from x = 1 to 1 + 3 * 0.02 * 1 = 1.06.
    Step(3);
    const Vector3f position = TransformOf(body.GetGameObject()).GetPosition();
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
    EXPECT_NEAR(position.x, 1.06f, 1e-4f);
    EXPECT_GT(log.Count(), 0u);
}


// A script's quaternion of another length is no rotation to the kit: made
// unit first (huge ones without overflow), the zero one the identity.
TEST_F(RigidbodyTest, ScriptRotationsOfAnyLengthTurnTheBodyByTheirDirection)
{
    // About (0, 0, 0.707, 0.707). Times 3e38 the components are near 2.1e38, which a float still
    // holds, but their squares overflow, so a plain length would be infinite.
    const Quaternionf quarter = AxisDegrees(Vector3f(0, 0, 1), 90);
    struct Case
    {
        const char* name;
        Quaternionf given;
        Quaternionf expected;
    };
    const Case cases[] = {
        {"twice as long", Quaternionf(quarter.x * 2, quarter.y * 2, quarter.z * 2, quarter.w * 2), quarter},
        {"near float's end", Quaternionf(quarter.x * 3e38f, quarter.y, quarter.z * 3e38f, quarter.w * 3e38f), quarter},
        {"zero", Quaternionf(0, 0, 0, 0), Quaternionf::identity},
    };
    for (const Case& c : cases)
    {
        for (const bool move : {false, true})
        {
            // No step runs in this test, so the bodies made at the same place never push each
            // other, and both calls must show the new rotation at once.
            Rigidbody& body = MakeFloatingBox(c.name, Vector3f(0, 5, 0));
            move ? body.MoveRotation(c.given) : body.SetRotation(c.given);
            const Quaternionf got = body.GetRotation();
            EXPECT_NEAR(got.x, c.expected.x, 1e-6f) << c.name << (move ? " moved" : " set");
            EXPECT_NEAR(got.z, c.expected.z, 1e-6f) << c.name << (move ? " moved" : " set");
            EXPECT_NEAR(got.w, c.expected.w, 1e-6f) << c.name << (move ? " moved" : " set");
        }
    }
}
TEST_F(RigidbodyTest, ForceModesChangeTheVelocityByTheirRule)
{
    // Mass 2: force and acceleration act over the step, impulse and velocity change at once.
    const struct
    {
        int mode;
        float afterStep;
    } cases[] = {
        {NX_FORCE, 10 * 0.02f / 2},
        {NX_ACCELERATION, 10 * 0.02f},
        {NX_IMPULSE, 10.0f / 2},
        {NX_VELOCITY_CHANGE, 10.0f},
        {NX_SMOOTH_IMPULSE, 10.0f / 2},
        {NX_SMOOTH_VELOCITY_CHANGE, 10.0f},
    };
    // With a push of 10 on mass 2 over one step: force gives 10 * 0.02 / 2 = 0.1, acceleration
    // 0.2, impulse 5 and velocity change 10. The smooth modes end the step like their plain
    // partners.
    for (const auto& c : cases)
    {
        Rigidbody& body = MakeFloatingBox("pushed", Vector3f(0, 0, 0));
        body.SetMass(2.0f);
        body.SetAngularDrag(0.0f);
        body.AddForce(Vector3f(10, 0, 0), c.mode);
        Step();
        EXPECT_NEAR(body.GetVelocity().x, c.afterStep, 1e-4f) << "mode " << c.mode;
        Destroy(body.GetGameObject());
    }
}

TEST_F(RigidbodyTest, ABoxOnARampSlidesExactlyWhenTheSlopeBeatsTheFriction)
{
    // Not among the objects and meshes the scene keeps for its teardown, so the test destroys the
    // material itself, after the colliders that use it are gone.
    PhysicMaterial* material = ProduceObject<PhysicMaterial>();
    material->Reset();
    material->AwakeAfterLoad(kDefaultAwakeFromLoad);
    material->SetDynamicFriction(0.5f);
    material->SetStaticFriction(0.5f);
    const struct
    {
        float degrees;
        // A block slides once tan(angle) exceeds the friction of 0.5, which is at about 26.6
        // degrees. The cases lie on both sides: tan 24 = 0.445 holds and tan 29 = 0.554 slides.
        bool slides;
    } cases[] = {{20.0f, false}, {24.0f, false}, {29.0f, true}, {35.0f, true}};
    for (const auto& c : cases)
    {
        const Quaternionf tilt = AxisDegrees(Vector3f(0, 0, 1), c.degrees);
        GameObject& ramp = MakeObject("ramp", Vector3f(0, 0, 0), tilt);
        BoxCollider& rampBox = Add<BoxCollider>(ramp);
        rampBox.SetSize(Vector3f(40, 1, 4));
        rampBox.SetMaterial(PPtr<PhysicMaterial>(material));
        // Resting on the ramp's top face.
        const Vector3f up = RotateVectorByQuat(tilt, Vector3f(0, 1.0f, 0));
        GameObject& block = MakeObject("block", up, tilt);
        Add<Rigidbody>(block);
        BoxCollider& blockBox = Add<BoxCollider>(block);
        blockBox.SetMaterial(PPtr<PhysicMaterial>(material));
        Step(100);
        const Vector3f moved = TransformOf(block).GetPosition() - up;
        // At 29 degrees the block gains 9.81 * (sin 29 - 0.5 * cos 29), about 0.47 a second
        // squared, which makes about 0.9 units in the 2 seconds. The limit of 0.1 lets a resting
        // block settle without counting as sliding.
        EXPECT_EQ(Magnitude(moved) > 0.1f, c.slides) << c.degrees << " degrees moved " << Magnitude(moved);
        Destroy(block);
        Destroy(ramp);
    }
    DestroyObjectAndFree(material);
}

// Root motion at an inverse frame time of 50: a kinematic body is moved by
// the record; a tilted dynamic body takes the animated velocity across its
// up axis and, along it, the gravity weight's blend with its own, and the
// share of gravity left to the animation is cancelled over the next step.
TEST_F(RigidbodyTest, RootMotionMovesKinematicBodiesAndDrivesDynamicOnes)
{
    // 50 matches the 0.02 s step, so a delta turned into a velocity covers that same delta in one
    // step.
    GetControllerHooks().inverseFrameTime = [] { return 50.0f; };
    const Vector3f delta(0.1f, 0.04f, 0.0f);
    const Quaternionf turned = AxisDegrees(Vector3f(0, 1, 0), 40.0f);

    Rigidbody& mover = MakeFloatingBox("mover", Vector3f(1, 2, 3));
    mover.SetIsKinematic(true);
    AnimatorRootMotion motion{delta, turned, 0.5f, false};
    // The message carries a pointer to the record, so the receiver's handled flag is written into
    // the test's own variable, which must outlive the send.
    MessageData data = MessageData::FromPointer(kMessageParameterAnimatorRootMotion, &motion);
    mover.GetGameObject().SendEngineMessage(kOnAnimatorMoveBuiltin, data);
    EXPECT_TRUE(motion.handled);
    EXPECT_NEAR(mover.GetPosition().x, 1.1f, 1e-5f);
    EXPECT_NEAR(mover.GetPosition().y, 2.04f, 1e-5f);
    // The absolute value is taken because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(Dot(mover.GetRotation(), turned)), 1.0f, 1e-5f);
    // A consumed record moves nothing more.
    mover.GetGameObject().SendEngineMessage(kOnAnimatorMoveBuiltin, data);
    EXPECT_NEAR(mover.GetPosition().x, 1.1f, 1e-5f);

    struct Case
    {
        float weight;
        bool gravity;
    };
    for (const Case& c : {Case{0.0f, true}, Case{1.0f, true}, Case{0.25f, false}})
    {
        SCOPED_TRACE(c.weight);
        // Tilted 30 degrees about z, already moving along and across its up axis.
        const double tilt = 30.0 * M_PI / 180.0;
        Rigidbody& body = MakeFloatingBox("walker", Vector3f(0, 10, 0));
        body.SetMass(3.0f);
        body.SetUseGravity(c.gravity);
        body.SetRotation(AxisDegrees(Vector3f(0, 0, 1), 30.0f));
        const Vector3f before(0.0f, -2.0f, 1.0f);
        body.SetVelocity(before);
        // The record asks for the rotation the body already has, so the up axis used for the split
        // stays at 30 degrees.
        AnimatorRootMotion record{delta, body.GetRotation(), c.weight, false};
        MessageData message = MessageData::FromPointer(kMessageParameterAnimatorRootMotion, &record);
        body.GetGameObject().SendEngineMessage(kOnAnimatorMoveBuiltin, message);
        EXPECT_TRUE(record.handled);
        // In double: a = delta * 50; v = a - w (u.a) u + w (u.v) u.
        const double u[3] = {-std::sin(tilt), std::cos(tilt), 0.0};
        const double a[3] = {0.1 * 50.0, 0.04 * 50.0, 0.0};
        const double v[3] = {0.0, -2.0, 1.0};
        const double ua = u[0] * a[0] + u[1] * a[1];
        const double uv = u[0] * v[0] + u[1] * v[1];
        const Vector3f got = body.GetVelocity();
        for (int axis = 0; axis < 3; ++axis)
        {
            const double expected = a[axis] - c.weight * ua * u[axis] + c.weight * uv * u[axis];
            EXPECT_NEAR((&got.x)[axis], expected, 1e-4) << "axis " << axis;
        }
        // Over one step of 0.02 s gravity adds w of itself (all of it when w
        // is 1), whatever the mass.
        const Vector3f set = got;
        // With w = 1 the whole -9.81 * 0.02 = -0.196 arrives, with w = 0 none of it. The third
        // body uses no gravity, so nothing may be added to cancel it either.
        Step(1);
        const float gained = body.GetVelocity().y - set.y;
        EXPECT_NEAR(gained, c.gravity ? -9.81f * 0.02f * c.weight : 0.0f, 2e-4f);
        Destroy(body.GetGameObject());
    }
    // The hooks are global and would carry over into later tests. The checks above are EXPECTs,
    // which do not return early, so this line is reached even when one fails.
    GetControllerHooks() = ControllerHooks();
}

// An animator's root motion: a dynamic body takes the delta over the fixed
// step as its velocity, keeping its own vertical speed by the gravity
// weight; a kinematic body moves by the delta; either marks the record
// handled and turns to its rotation. A record that is not finite moves
// nothing and stays unhandled.
TEST_F(RigidbodyTest, RootMotionMovesTheBodyAndMarksTheRecordHandled)
{
    struct Case
    {
        const char* name;
        bool kinematic;
        Vector3f delta;
        float gravityWeight;
        Vector3f velocityAfter;
        Vector3f movedBy;
        bool handled;
    };
    // A dynamic body's velocity is delta * 50: (0.2, 0.1, -0.04) becomes (10, 5, -2), and one step
    // of 0.02 s gives the delta back. With a gravity weight of 1 the vertical speed stays at -3
    // and moves the body by -0.06. The record that is not finite leaves the old velocity whole,
    // with the same fall.
    const Case cases[] = {
        {"dynamic", false, Vector3f(0.2f, 0.1f, -0.04f), 0.0f, Vector3f(10.0f, 5.0f, -2.0f), Vector3f(0.2f, 0.1f, -0.04f),
         true},
        {"dynamic under gravity", false, Vector3f(0.2f, 0.1f, 0.0f), 1.0f, Vector3f(10.0f, -3.0f, 0.0f),
         Vector3f(0.2f, -0.06f, 0.0f), true},
        {"kinematic", true, Vector3f(0.5f, -0.25f, 1.0f), 0.0f, Vector3f(0, 0, 0), Vector3f(0.5f, -0.25f, 1.0f), true},
        {"not finite", false, Vector3f(kNaN, 0.0f, 0.0f), 0.0f, Vector3f(0.0f, -3.0f, 0.0f), Vector3f(0.0f, -0.06f, 0.0f),
         false},
    };
    GetControllerHooks().inverseFrameTime = [] { return 50.0f; };
    // Half a radian about y leaves the up axis vertical, so the gravity weight acts on the y
    // component alone.
    const Quaternionf turn = AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rigidbody& body = MakeFloatingBox("walker", Vector3f(1, 2, 3));
        body.SetIsKinematic(c.kinematic);
        if (!c.kinematic)
            body.SetVelocity(Vector3f(0.0f, -3.0f, 0.0f));
        AnimatorRootMotion motion{c.delta, turn, c.gravityWeight, false};
        MessageData data = MessageData::FromPointer(kMessageParameterAnimatorRootMotion, &motion);
        body.GetGameObject().SendEngineMessage(kOnAnimatorMoveBuiltin, data);
        EXPECT_EQ(motion.handled, c.handled);
        if (!c.kinematic)
        {
            const Vector3f v = body.GetVelocity();
            EXPECT_NEAR(v.x, c.velocityAfter.x, 1e-4f);
            EXPECT_NEAR(v.y, c.velocityAfter.y, 1e-4f);
            EXPECT_NEAR(v.z, c.velocityAfter.z, 1e-4f);
        }
        // The transform is read after the step: a dynamic body covers its distance during it,
        // while a kinematic one must show the delta once and not twice.
        Step();
        const Vector3f moved = TransformOf(body.GetGameObject()).GetPosition() - Vector3f(1, 2, 3);
        EXPECT_NEAR(moved.x, c.movedBy.x, 1e-4f);
        EXPECT_NEAR(moved.y, c.movedBy.y, 1e-4f);
        EXPECT_NEAR(moved.z, c.movedBy.z, 1e-4f);
        // A refused record promises no turn, so the rotation is compared for handled ones alone.
        if (c.handled)
        {
            const Quaternionf q = TransformOf(body.GetGameObject()).GetRotation();
            EXPECT_NEAR(std::fabs(q.x * turn.x + q.y * turn.y + q.z * turn.z + q.w * turn.w), 1.0f, 1e-5f);
        }
        Destroy(body.GetGameObject());
    }
    GetControllerHooks() = ControllerHooks();
}
