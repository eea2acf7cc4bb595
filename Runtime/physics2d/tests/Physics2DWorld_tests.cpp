/*
 * Runs the 2D manager on small scenes and compares the simulated bodies with the Transforms it
 * writes. Step covers the fixed update: filing by hierarchy depth, write-back of poses, recovery
 * from non-finite values and message dispatch. The interpolation tests then move the frame time by
 * hand and call Update, which changes the drawn pose but must leave the simulated one alone. They
 * take a first step before setting a velocity, so that the body is already on the interpolation
 * list when it starts to move.
 */
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/tests/Physics2DTestSupport.h"

#include <box2d/box2d.h>

#include <cmath>
#include <limits>

namespace
{
class Physics2DWorldTest : public Physics2DScene
{
};

TEST_F(Physics2DWorldTest, BodiesAreFiledByDepthAndDeepOnesShareTheLastBucket)
{
    GameObject* parent = nullptr;
    GameObject* deepest = nullptr;
    // Makes a chain of 71 objects, at depths 0 to 70, and only the last gets a body. Its depth is
    // past the bucket range, so it must be filed in the last bucket.
    for (int depth = 0; depth <= 70; ++depth)
    {
        deepest = &MakeObject("link", Vector3f(0, 0, 0), 0.0f, parent);
        parent = deepest;
    }
    Rigidbody2D& deep = Add<Rigidbody2D>(*deepest);
    Rigidbody2D& root = MakeBox("root", Vector3f(3, 0, 0), Vector2f(1, 1));
    EXPECT_EQ(Manager().FindBucketOf(deep), Physics2DManager::kDepthBucketCount - 1);
    EXPECT_EQ(Manager().FindBucketOf(root), 0);
    // Re-parenting re-files the body.
    TransformOf(root.GetGameObject()).SetParent(&TransformOf(*deepest));
    EXPECT_EQ(Manager().FindBucketOf(root), Physics2DManager::kDepthBucketCount - 1);
}

TEST_F(Physics2DWorldTest, WriteBackMovesAwakeBodiesAndLeavesSleepingOnesAlone)
{
    // Box2D has no z, so the 3 must survive the write-back. Free fall applies no torque, so the 30
    // degrees must survive as well.
    Rigidbody2D& falling = MakeBox("falling", Vector3f(0, 10, 3), Vector2f(1, 1), 30.0f);
    Rigidbody2D& sleeping = MakeBox("sleeping", Vector3f(5, 10, 0), Vector2f(1, 1));
    sleeping.Sleep();
    // A sleeping body keeps whatever its Transform says.
    Step(10);
    const Vector3f position = TransformOf(falling.GetGameObject()).GetPosition();
    EXPECT_LT(position.y, 10.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f) << "z comes from the Transform";
    EXPECT_NEAR(TransformOf(falling.GetGameObject()).GetLocalEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(TransformOf(sleeping.GetGameObject()).GetPosition().y, 10.0f);
    EXPECT_TRUE(sleeping.IsSleeping());
    // Writing a Transform could pass for a user's move and rebuild the collider, so the count must
    // stay at 0.
    EXPECT_EQ(Manager().GetFixturesBuiltDuringWriteBack(), 0) << "the write-back rebuilt a collider";
}

TEST_F(Physics2DWorldTest, ANonFiniteBodyIsResetToTheOriginAtRest)
{
    Rigidbody2D& body = MakeBox("wild", Vector3f(4, 4, 0), Vector2f(1, 1));
    // Set on the Box2D body directly, so the NaN does not go through Rigidbody2D's own setter.
    body.GetBody()->SetLinearVelocity(b2Vec2(std::numeric_limits<float>::quiet_NaN(), 0.0f));
    Step();
    EXPECT_EQ(body.GetPosition(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(body.GetRotation(), 0.0f);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(TransformOf(body.GetGameObject()).GetPosition().x, 0.0f);
}

TEST_F(Physics2DWorldTest, InterpolationLagsOneStepAndClampsTheBlend)
{
    Rigidbody2D& body = MakeBox("smooth", Vector3f(0, 0, 0), Vector2f(1, 1));
    body.SetGravityScale(0.0f);
    body.SetInterpolation(kRigidbodyInterpolate);
    // The body joins the list at the next rebuild, which its own filing triggered.
    Step();
    body.SetVelocity(Vector2f(10.0f, 0.0f));
    Step();
    EXPECT_EQ(Manager().GetInterpolatedBodyCount(), 1);
    const float previous = 0.0f;
    // This reads the simulated pose, not the drawn one: 10 units per second over a 0.02 s step
    // gives about 0.2.
    const float simulated = body.GetPosition().x;
    ASSERT_GT(simulated, previous);
    struct Case
    {
        double frameOffset;
        float expected;
    };
    // Right after the step the drawn pose is the one before it; a frame time
    // behind the fixed time never blends backwards.
    const Case cases[] = {{-0.02, previous}, {-0.01, previous + (simulated - previous) * 0.5f}, {0.0, previous},
                          {0.02, simulated}, {0.5, simulated}};
    for (const Case& test : cases)
    {
        // The offset divided by the 0.02 s step is the blend: 0.0 draws the previous pose, 0.02
        // gives 1 and draws the simulated one, and 0.5 would give 25 but is held at 1.
        m_Clock.m_CurTime = m_Clock.m_FixedTime + test.frameOffset;
        Manager().Update();
        const float drawn = TransformOf(body.GetGameObject()).GetPosition().x;
        if (test.frameOffset < 0.0)
            EXPECT_FLOAT_EQ(drawn, previous) << test.frameOffset;
        else
            EXPECT_NEAR(drawn, test.expected, 1e-5f) << test.frameOffset;
    }
    // The manager's own interpolated writes do not teleport the body.
    EXPECT_FLOAT_EQ(body.GetPosition().x, simulated);
}

TEST_F(Physics2DWorldTest, InterpolationBlendStaysSmoothAfterHoursOfPlay)
{
    Rigidbody2D& body = MakeBox("late", Vector3f(0, 0, 0), Vector2f(1, 1));
    body.SetGravityScale(0.0f);
    body.SetInterpolation(kRigidbodyInterpolate);
    // Five hours are 18000 s, where neighbouring floats lie about 0.002 s apart.
    m_Clock.m_FixedTime = 5.0 * 3600.0;
    Step();
    body.SetVelocity(Vector2f(50.0f, 0.0f));
    Step();
    const float simulated = body.GetPosition().x;
    // A quarter step after the last fixed step: in floats the two times are
    // 0.002 s apart at best; in doubles the blend is exact.
    m_Clock.m_CurTime = m_Clock.m_FixedTime + 0.005;
    Manager().Update();
    // 0.005 s of a 0.02 s step is a blend of 0.25. Float times would differ by about 0.0039 or
    // 0.0059 s, a blend near 0.2 or 0.29, well outside the 1 percent tolerance.
    const float expected = simulated * 0.25f;
    EXPECT_NEAR(TransformOf(body.GetGameObject()).GetPosition().x, expected, std::fabs(simulated) * 0.01f);
}

TEST_F(Physics2DWorldTest, ExtrapolationRunsAheadByTheVelocity)
{
    Rigidbody2D& body = MakeBox("ahead", Vector3f(0, 0, 0), Vector2f(1, 1));
    body.SetGravityScale(0.0f);
    body.SetInterpolation(kRigidbodyExtrapolate);
    Step();
    body.SetVelocity(Vector2f(10.0f, 0.0f));
    body.SetAngularVelocity(90.0f);
    Step();
    const float simulated = body.GetPosition().x;
    const float angle = body.GetRotation();
    m_Clock.m_CurTime = m_Clock.m_FixedTime + 0.01;
    Manager().Update();
    Transform& transform = TransformOf(body.GetGameObject());
    // Extrapolation starts from the simulated pose rather than the one before it: 0.01 s at 10
    // units per second adds 0.1, and at 90 degrees per second adds 0.9 degrees.
    EXPECT_NEAR(transform.GetPosition().x, simulated + 0.1f, 1e-4f);
    EXPECT_NEAR(transform.GetLocalEulerAngles().z, angle + 0.9f, 1e-2f);
}

TEST_F(Physics2DWorldTest, ImmediateDestructionIsForbiddenDuringTheDispatchAndRestoredAfter)
{
    GameObject& ground = MakeGroundLine("ground", {Vector2f(-5, 0), Vector2f(5, 0)});
    // The box's lower edge starts at 0.49 - 0.5 = -0.01, just below the line, so they touch from
    // the first step. Never sleeping keeps messages coming in the second pass.
    Rigidbody2D& box = MakeBox("box", Vector3f(0, 0.49f, 0), Vector2f(1, 1));
    box.SetSleepMode(kRigidbodyNeverSleep);
    MessageRecorder2D& recorder = Add<MessageRecorder2D>(box.GetGameObject());
    // Static because m_After is a plain function pointer, so the lambda cannot capture a local.
    static bool s_ForbiddenInHandler = false;
    recorder.m_After = [](MessageRecorder2D&, const char*) { s_ForbiddenInHandler = IsDestroyImmediateForbidden(); };
    (void)ground;
    // Both starting values are needed: a dispatch that just cleared the flag at the end would pass
    // with false and fail with true.
    for (bool before : {false, true})
    {
        SetDestroyImmediateForbidden(before);
        s_ForbiddenInHandler = false;
        Step();
        EXPECT_TRUE(s_ForbiddenInHandler);
        EXPECT_EQ(IsDestroyImmediateForbidden(), before);
    }
    // The flag outlives the scene, so it is cleared before TearDown destroys the objects.
    SetDestroyImmediateForbidden(false);
}

} // namespace
