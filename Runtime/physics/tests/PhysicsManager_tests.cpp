/*
 * Exercises the physics manager in a live kit scene: its parameters, layer matrix, gravity, depth
 * buckets, pose write-back, interpolation and heap use. A test sets values on the manager or on
 * bodies, advances time with the fixture's Step, then compares transforms and getters with what
 * the kit's own SDK, scene or actor holds. Step leaves the current time equal to the fixed time,
 * so the tests of drawn poses move m_CurTime on by hand and call Update themselves. Kit parameters
 * live in the SDK and outlast a test, so a test that changes them has to put them back.
 */
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/core/memory/tests/HeapCallHook.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"

#include <cmath>
#include <limits>

class PhysicsManagerTest : public PhysicsScene
{
};

TEST_F(PhysicsManagerTest, SettingsGoThroughTheKitsParametersAndComeBackAsSet)
{
    NxPhysicsSDK& sdk = *GetPhysicsSDK();
    Manager().SetBounceThreshold(3.0f);
    Manager().SetSleepVelocity(0.3f);
    Manager().SetSleepAngularVelocity(0.5f);
    Manager().SetMaxAngularVelocity(20.0f);
    Manager().SetMinPenetrationForPenalty(0.02f);
    // The kit keeps the bounce negated and the sleep speeds squared.
    EXPECT_FLOAT_EQ(sdk.getParameter(NX_BOUNCE_THRESHOLD), -3.0f);
    // The squares are 0.3 * 0.3 = 0.09 and 0.5 * 0.5 = 0.25; the getters below must still answer
    // with the plain speeds, and with a positive bounce threshold.
    EXPECT_FLOAT_EQ(sdk.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.09f);
    EXPECT_FLOAT_EQ(sdk.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED), 0.25f);
    EXPECT_FLOAT_EQ(sdk.getParameter(NX_SKIN_WIDTH), 0.02f);
    EXPECT_FLOAT_EQ(Manager().GetBounceThreshold(), 3.0f);
    EXPECT_FLOAT_EQ(Manager().GetSleepVelocity(), 0.3f);
    EXPECT_FLOAT_EQ(Manager().GetSleepAngularVelocity(), 0.5f);
    EXPECT_FLOAT_EQ(Manager().GetMaxAngularVelocity(), 20.0f);
    EXPECT_FLOAT_EQ(Manager().GetMinPenetrationForPenalty(), 0.02f);

    // The count is held within 1 to 100: 0 and -5 come back as 1, 500 comes back as 100, and 7 and
    // 100 pass unchanged.
    const struct
    {
        int set;
        int kept;
    } iterations[] = {{0, 1}, {-5, 1}, {7, 7}, {100, 100}, {500, 100}};
    for (const auto& c : iterations)
    {
        Manager().SetSolverIterationCount(c.set);
        EXPECT_EQ(Manager().GetSolverIterationCount(), c.kept) << c.set;
    }
    // A body made now takes the manager's count.
    Manager().SetSolverIterationCount(9);
    BoxCollider& box = MakeBox("box", Vector3f(0, 5, 0), Vector3f(1, 1, 1), true);
    EXPECT_EQ(box.GetRigidbody()->GetSolverIterationCount(), 9);

    // Restore the kit's defaults for the next tests: the SDK outlives the manager.
    Manager().SetBounceThreshold(2.0f);
    Manager().SetSleepVelocity(0.15f);
    Manager().SetSleepAngularVelocity(0.14f);
    Manager().SetMaxAngularVelocity(7.0f);
    Manager().SetMinPenetrationForPenalty(0.01f);
}

TEST_F(PhysicsManagerTest, TheLayerMatrixIsSymmetricAndBadLayersAreReported)
{
    testsupport::LogCapture log;
    // A set bit means the two layers collide, and one call clears the bit on both sides: row 3
    // loses bit 8 (0xFFFFFEFF) and row 8 loses bit 3 (0xFFFFFFF7).
    Manager().IgnoreLayerCollision(3, 8, true);
    EXPECT_TRUE(Manager().GetIgnoreLayerCollision(3, 8));
    EXPECT_TRUE(Manager().GetIgnoreLayerCollision(8, 3));
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(3, 3));
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[3], ~(1u << 8));
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[8], ~(1u << 3));
    // Given in the opposite order, the same pair is found again, so row 3 is back to all ones.
    Manager().IgnoreLayerCollision(8, 3, false);
    EXPECT_FALSE(Manager().GetIgnoreLayerCollision(3, 8));
    EXPECT_EQ(Manager().GetLayerCollisionMatrix()[3], 0xFFFFFFFFu);

    // The nearest numbers outside the range on either side. The bad layer is the first argument
    // when setting and the second when asking, so both positions are covered, and asking answers
    // false.
    for (int bad : {-1, 32})
    {
        Manager().IgnoreLayerCollision(bad, 0, true);
        EXPECT_FALSE(Manager().GetIgnoreLayerCollision(0, bad));
    }
    EXPECT_TRUE(log.Contains("layer numbers must be between 0 and 31"));
}

TEST_F(PhysicsManagerTest, IgnoredLayersLetBoxesFallThroughEachOther)
{
    // The ground's top is at y = 0.5 and the faller's underside at 0.7. Were the layers still
    // colliding, the faller would come to rest near y = 1, well above the limit of -1 tested
    // below.
    BoxCollider& ground = MakeBox("ground", Vector3f(0, 0, 0), Vector3f(10, 1, 10), false);
    BoxCollider& faller = MakeBox("faller", Vector3f(0, 1.2f, 0), Vector3f(1, 1, 1), true);
    // The colliders already exist here, so a layer set later, and a matrix changed after that,
    // must both reach shapes the kit has already made.
    ground.GetGameObject().SetLayer(4);
    faller.GetGameObject().SetLayer(9);
    Manager().IgnoreLayerCollision(4, 9, true);
    Step(50);
    EXPECT_LT(TransformOf(faller.GetGameObject()).GetPosition().y, -1.0f) << "the layers were not ignored";
    Manager().IgnoreLayerCollision(4, 9, false);
}

TEST_F(PhysicsManagerTest, AGravityChangeWakesSleepingBodiesAndTheSameValueDoesNot)
{
    BoxCollider& box = MakeBox("box", Vector3f(0, 5, 0), Vector3f(1, 1, 1), true);
    Rigidbody& body = *box.GetRigidbody();
    body.Sleep();
    ASSERT_TRUE(body.IsSleeping());
    // Writing back the value already held must leave the body asleep; only a real change may wake
    // it.
    Manager().SetGravity(Manager().GetGravity());
    EXPECT_TRUE(body.IsSleeping());
    Manager().SetGravity(Vector3f(0, -20, 0));
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_EQ(Manager().GetGravity(), Vector3f(0, -20, 0));
    // A non-finite gravity is refused and the old one kept.
    testsupport::LogCapture log;
    Manager().SetGravity(Vector3f(0, std::numeric_limits<float>::quiet_NaN(), 0));
    EXPECT_EQ(Manager().GetGravity(), Vector3f(0, -20, 0));
    // The kit's scene is asked as well as the manager, since a NaN could be kept out of one and
    // still reach the other.
    NxVec3 gravity;
    GetPhysicsScene()->getGravity(gravity);
    EXPECT_EQ(gravity.y, -20.0f);
    Manager().SetGravity(Vector3f(0, -9.81f, 0));
}

TEST_F(PhysicsManagerTest, BodiesAreFiledByDepthAndParentsAreWrittenBeforeChildren)
{
    testsupport::LogCapture log;
    GameObject* parent = nullptr;
    GameObject* deepest = nullptr;
    // Builds a single chain of 71 objects, the last of them with 70 ancestors.
    for (int depth = 0; depth <= 70; ++depth)
    {
        deepest = &MakeObject("link", Vector3f(0, 0, 0), Quaternionf::identity, parent);
        parent = deepest;
    }
    // Only this link has a body, so the depth counts parent transforms and not parent bodies. A
    // depth beyond the buckets lands in the last one, with a warning, instead of indexing past the
    // end.
    Rigidbody& deep = Add<Rigidbody>(*deepest);
    EXPECT_EQ(Manager().FindBucketOf(deep), PhysicsManager::kDepthBucketCount - 1);
    EXPECT_TRUE(log.Contains("Too deep hierarchy to perform rigidbody ordering"));

    // A falling body with a falling child: the child's world pose is its own
    // actor's, whatever order the two were made in.
    GameObject& child = MakeObject("child", Vector3f(3, 10, 0));
    // Made after its child, so creation order is the reverse of the order in which the poses must
    // be written.
    GameObject& root = MakeObject("root", Vector3f(0, 10, 0));
    TransformOf(child).SetParent(&TransformOf(root));
    Add<Rigidbody>(child).SetVelocity(Vector3f(1, 0, 0));
    Add<Rigidbody>(root);
    Add<BoxCollider>(child);
    Add<BoxCollider>(root);
    Rigidbody& childBody = *child.QueryComponent<Rigidbody>();
    EXPECT_EQ(Manager().FindBucketOf(*root.QueryComponent<Rigidbody>()), 0);
    EXPECT_EQ(Manager().FindBucketOf(childBody), 1);
    Step(10);
    // Moving a parent's transform carries its children along. If the root were written after the
    // child, its fall would be added to the child's height and y would differ from the simulated
    // one. In x the child runs at 1 for ten steps of 0.02 s, from 3 to about 3.2, which shows that
    // it moved by itself.
    const Vector3f shown = TransformOf(child).GetPosition();
    const Vector3f simulated = childBody.GetPosition();
    EXPECT_NEAR(shown.x, simulated.x, 1e-5f);
    EXPECT_NEAR(shown.y, simulated.y, 1e-5f);
    EXPECT_GT(shown.x, 3.1f);
}

TEST_F(PhysicsManagerTest, InterpolationBlendsTheLastTwoStepsInDoubleAfterADayOfPlay)
{
    BoxCollider& box = MakeBox("box", Vector3f(0, 0, 0), Vector3f(1, 1, 1), true);
    Rigidbody& body = *box.GetRigidbody();
    body.SetUseGravity(false);
    body.SetInterpolation(kRigidbodyInterpolatePose);
    body.SetVelocity(Vector3f(10, 0, 0));
    // A day in: the float spacing there (0.0078 s) is close to the fixed step.
    m_Clock.m_FixedTime = 86400.0;
    // Two steps are taken because the blend needs two simulated poses, kept here as before and
    // after.
    Step();
    const float before = body.GetPosition().x;
    Step();
    const float after = body.GetPosition().x;
    ASSERT_GT(after, before);
    EXPECT_EQ(Manager().GetInterpolatedBodyCount(), 1);
    // With a step of 0.02 s, t is offset / 0.02 held within 0 and 1: 0.005 gives 0.25 and 0.013
    // gives 0.65, while 0.04 would give 2 and becomes 1, and -0.01 would give -0.5 and becomes 0.
    const struct
    {
        double offset;
        double t;
    } cases[] = {{0.0, 0.0}, {0.005, 0.25}, {0.01, 0.5}, {0.013, 0.65}, {0.04, 1.0}, {-0.01, 0.0}};
    for (const auto& c : cases)
    {
        // The sum must stay in double. Rounded to float it could be off by 0.0039 s, which at a
        // speed of 10 is 0.039 in x, far over the 1e-4 allowed.
        m_Clock.m_CurTime = m_Clock.m_FixedTime + c.offset;
        Manager().Update();
        EXPECT_NEAR(TransformOf(box.GetGameObject()).GetPosition().x, before + (after - before) * c.t, 1e-4)
            << c.offset;
    }
    // The next step starts from the simulated pose, not the drawn one.
    Manager().ResetInterpolatedPoses();
    // The last case drew the box at t = 0, which is before, so finding it at after shows that the
    // reset wrote the transform again.
    EXPECT_FLOAT_EQ(TransformOf(box.GetGameObject()).GetPosition().x, after);
}

TEST_F(PhysicsManagerTest, ExtrapolationRunsTheVelocitiesOnFromTheLastStep)
{
    BoxCollider& box = MakeBox("box", Vector3f(0, 0, 0), Vector3f(1, 1, 1), true);
    Rigidbody& body = *box.GetRigidbody();
    body.SetUseGravity(false);
    body.SetInterpolation(kRigidbodyExtrapolatePose);
    body.SetVelocity(Vector3f(0, 0, 4));
    body.SetAngularVelocity(Vector3f(0, 2, 0));
    Step(2);
    const Vector3f position = body.GetPosition();
    const Quaternionf rotation = body.GetRotation();
    // Half a step past the last simulated one, where no later pose exists to blend with.
    m_Clock.m_CurTime = m_Clock.m_FixedTime + 0.01;
    Manager().Update();
    const Transform& transform = TransformOf(box.GetGameObject());
    EXPECT_NEAR(transform.GetPosition().z, position.z + 4 * 0.01f, 1e-4f);
    // A turn of 2 rad/s for 0.01 s is 0.02 rad, or about 1.146 degrees, the unit AxisDegrees
    // takes.
    const Quaternionf expected = AxisDegrees(Vector3f(0, 1, 0), 2 * 0.01f * 57.29578f) * rotation;
    const Quaternionf shown = transform.GetRotation();
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(Dot(shown, expected)), 1.0f, 1e-6f);
}

TEST_F(PhysicsManagerTest, AKinematicBodyIsNotWrittenBackAndPushesWhatItMovesInto)
{
    BoxCollider& mover = MakeBox("mover", Vector3f(0, 0.5f, 0), Vector3f(1, 1, 1), true);
    // The facing sides are at x = 0.5 and x = 1.0, so the mover crosses a gap of 0.5 before it
    // touches. It ends at x = 1 with its side at 1.5, which puts the box's centre near 2.
    BoxCollider& box = MakeBox("box", Vector3f(1.5f, 0.5f, 0), Vector3f(1, 1, 1), true);
    // There is no ground here, and with gravity on the box would fall out of the mover's path.
    Manager().SetGravity(Vector3f(0, 0, 0));
    Rigidbody& kinematic = *mover.GetRigidbody();
    kinematic.SetIsKinematic(true);
    for (int i = 1; i <= 20; ++i)
    {
        // The target is given before the step that carries it out, 0.05 further each time.
        kinematic.MovePosition(Vector3f(0.05f * i, 0.5f, 0));
        Step();
    }
    EXPECT_NEAR(TransformOf(mover.GetGameObject()).GetPosition().x, 1.0f, 1e-4f);
    EXPECT_GT(TransformOf(box.GetGameObject()).GetPosition().x, 1.9f) << "the mover did not push";
    Manager().SetGravity(Vector3f(0, -9.81f, 0));
}

TEST_F(PhysicsManagerTest, ASteadyStepOfRestingBodiesMakesNoHeapCall)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the address sanitizer owns the heap functions";
    MakeBox("ground", Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40), false);
    // Bodies at several depths of the hierarchy: a bucket each to write back.
    GameObject* parent = nullptr;
    for (int i = 0; i < 12; ++i)
    {
        // Boxes 0, 3, 6 and 9 are roots and the two after each are its children, so the write-back
        // has both parents and children to handle.
        GameObject& box = MakeObject("box", Vector3f(-15.0f + 3.0f * i, 0.5f, 0.0f), Quaternionf::identity,
                                     i % 3 == 0 ? nullptr : parent);
        Add<BoxCollider>(box);
        Rigidbody& body = Add<Rigidbody>(box);
        // With thresholds of zero the resting boxes do not fall asleep, so the measured steps
        // still solve contacts and write poses; sleeping bodies would make the count of zero prove
        // little.
        body.SetSleepVelocity(0.0f);
        body.SetSleepAngularVelocity(0.0f);
        if (i % 3 == 0)
            parent = &box;
    }
    // The pairs, manifolds and solver rooms are made while the boxes settle.
    Step(30);
    const long calls = heapcalls::CallsDuring([&] { Step(10); });
    EXPECT_EQ(calls, 0);
}

TEST_F(PhysicsManagerTest, TheStepWritesTheActorsPoseBackToTheTransform)
{
    // Off its centre of mass and turning about a tilted axis: the actor's
    // pose is its body's frame brought back through the mass frame.
    BoxCollider& box = MakeBox("box", Vector3f(1, 2, 3), Vector3f(1, 2, 3), true);
    Rigidbody& body = *box.GetRigidbody();
    body.SetCenterOfMass(Vector3f(0.3f, -0.2f, 0.5f));
    body.SetAngularVelocity(Vector3f(1.0f, 2.0f, -0.5f));
    Step(5);
    // The expected pose is read from the kit's actor itself, not through the Rigidbody.
    const NxActor& actor = *body.GetActor();
    const Transform& transform = TransformOf(box.GetGameObject());
    const Vector3f position = ToVector3f(actor.getGlobalPosition());
    const Quaternionf rotation = ToQuaternionf(actor.getGlobalOrientationQuat());
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(transform.GetPosition()[i], position[i]) << i;
    EXPECT_NEAR(std::abs(Dot(transform.GetRotation(), rotation)), 1.0f, 1e-6f);
    // w is the cosine of half the angle, so the limit asks for a turn of about 5 degrees. The
    // speed is about 2.29 rad/s, which over 0.1 s gives some 13 degrees and a w near 0.993.
    EXPECT_LT(std::abs(rotation.w), 0.999f) << "the box turned";
}
