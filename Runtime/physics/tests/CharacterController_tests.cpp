// The character controller in the engine: moves against boxes (steps, a
// ceiling), SimpleMove's gravity and remembered ground speed, the velocity,
// the scaled capsule, the trigger refusal, teleports, and the hit messages
// with a handler that disables the controller in the middle of a move.

#include "PhysicsKit/PhysicsKit.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/controller/CharacterController.h"
#include "Runtime/physics/controller/ControllerManager.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"

#include <cmath>

namespace
{
constexpr float kControllerStep = 0.02f;
// A controller added by code takes radius 0.5 and height 2 (no bounds to
// fit), skin 0.08: the feet are 1 below the centre.
constexpr float kFeetBelowCentre = 1.0f;
constexpr float kControllerRadius = 0.5f;
constexpr float kSkin = 0.08f;

float g_ControllerDelta = kControllerStep;
float ControllerTestDelta()
{
    return g_ControllerDelta;
}
float ControllerTestInverse()
{
    // The time manager answers 1 when the step is below its minimum.
    return g_ControllerDelta > 1e-5f ? 1.0f / g_ControllerDelta : 1.0f;
}
void* RecordItself(const ControllerHitRecord& record)
{
    static ControllerHitRecord kept;
    kept = record;
    return &kept;
}

class ControllerTest : public PhysicsScene
{
protected:
    void SetUp() override
    {
        PhysicsScene::SetUp();
        g_ControllerDelta = kControllerStep;
        GetControllerHooks().frameDeltaTime = &ControllerTestDelta;
        GetControllerHooks().inverseFrameTime = &ControllerTestInverse;
        GetControllerHooks().makeHitArgument = &RecordItself;
        MakeBox("ground", Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40), false);
    }
    void TearDown() override
    {
        GetControllerHooks() = ControllerHooks();
        PhysicsScene::TearDown();
    }

    /// A controller standing a skin width above feetY at x.
    CharacterController& Standing(float x, float feetY = 0.0f)
    {
        GameObject& object = MakeObject("walker", Vector3f(x, feetY + kSkin + kFeetBelowCentre, 0));
        return Add<CharacterController>(object);
    }
    static float Feet(CharacterController& c)
    {
        return c.GetGameObject().GetTransformPtr()->GetPosition().y - kFeetBelowCentre;
    }
    static float X(CharacterController& c) { return c.GetGameObject().GetTransformPtr()->GetPosition().x; }
};

TEST_F(ControllerTest, MovesClimbTheLowStepAndStopAtTheHighOneAndTheCeiling)
{
    struct Case
    {
        const char* name;
        float stepHeight;
        bool climbs;
    } cases[] = {{"0.25", 0.25f, true}, {"0.35", 0.35f, false}};
    float z = 0.0f;
    for (const Case& test : cases)
    {
        BoxCollider& step = MakeBox("step", Vector3f(2, test.stepHeight * 0.5f, z), Vector3f(2, test.stepHeight, 2),
                                    false);
        (void)step;
        GameObject& object = MakeObject("walker", Vector3f(0, kSkin + kFeetBelowCentre, z));
        CharacterController& c = Add<CharacterController>(object);
        unsigned flags = 0;
        for (int i = 0; i < 20; ++i)
            flags = c.Move(Vector3f(0.1f, -0.05f, 0));
        if (test.climbs)
        {
            EXPECT_NEAR(Feet(c), test.stepHeight + kSkin, 3e-3f) << test.name;
            EXPECT_GT(X(c), 1.8f) << test.name;
            EXPECT_EQ(flags, 4u) << test.name;
        }
        else
        {
            // Blocked where the lower sphere, grown by the skin, meets the step's edge.
            const float rise = kSkin + kControllerRadius - test.stepHeight;
            const float reach = std::sqrt((kControllerRadius + kSkin) * (kControllerRadius + kSkin) - rise * rise);
            EXPECT_NEAR(Feet(c), kSkin, 3e-3f) << test.name;
            EXPECT_NEAR(X(c), 1.0f - reach, 3e-3f) << test.name;
            EXPECT_EQ(flags, 5u) << test.name;
        }
        EXPECT_TRUE(c.IsGrounded()) << test.name;
        z += 10.0f;
    }

    MakeBox("ceiling", Vector3f(0, 3.5f, -10), Vector3f(4, 1, 4), false);
    GameObject& object = MakeObject("jumper", Vector3f(0, kSkin + kFeetBelowCentre, -10));
    CharacterController& c = Add<CharacterController>(object);
    EXPECT_EQ(c.Move(Vector3f(0, 2, 0)), 2u);
    EXPECT_NEAR(TransformOf(object).GetPosition().y + 1.0f, 3.0f - kSkin, 3e-3f);
    EXPECT_FALSE(c.IsGrounded());
}

TEST_F(ControllerTest, SimpleMoveFallsKeepsTheGroundSpeedAndLandsWithTheVerticalSpeedCleared)
{
    CharacterController& c = Standing(0, 0);
    EXPECT_TRUE(c.SimpleMove(Vector3f(1, 0, 0))) << "on the ground";
    EXPECT_EQ(c.GetVerticalSpeed(), 0.0f) << "landing clears it";
    // Off a ledge: put it in the air, then pass another speed.
    TransformOf(c.GetGameObject()).SetPosition(Vector3f(0, 10, 0));
    EXPECT_EQ(c.GetVerticalSpeed(), 0.0f) << "a teleport clears it";
    const float startX = X(c);
    float expectedSpeed = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        // The first move still sees the flags of the landing and takes its
        // speed; in the air the speed passed is ignored.
        const bool grounded = c.SimpleMove(Vector3f(i == 0 ? -5.0f : 7.0f, 0, 0));
        expectedSpeed += -9.81f * kControllerStep;
        EXPECT_FALSE(grounded) << "move " << i;
    }
    EXPECT_NEAR(c.GetVerticalSpeed(), expectedSpeed, 1e-4f);
    EXPECT_NEAR(c.GetVelocity().y, expectedSpeed, 1e-3f);
    EXPECT_NEAR(c.GetVelocity().x, -5.0f, 1e-3f);
    EXPECT_NEAR(X(c) - startX, -5.0f * kControllerStep * 10, 1e-3f);

    // A move at time scale 0 reports no speed, not its distance per second.
    g_ControllerDelta = 0.0f;
    c.Move(Vector3f(0.5f, 0, 0));
    EXPECT_EQ(c.GetVelocity().x, 0.0f);
}

TEST_F(ControllerTest, TheScaledCapsuleTriggerRefusalAndSettingsReachTheKit)
{
    testsupport::LogCapture log;
    CharacterController& c = Standing(0, 5);
    ASSERT_NE(c.GetKitController(), nullptr);
    EXPECT_FLOAT_EQ(c.GetKitController()->getRadius(), 0.5f);
    EXPECT_FLOAT_EQ(c.GetKitController()->getHeight(), 1.0f);
    TransformOf(c.GetGameObject()).SetLocalScale(Vector3f(2, 1, 3));
    EXPECT_FLOAT_EQ(c.GetKitController()->getRadius(), 1.5f);
    EXPECT_FLOAT_EQ(c.GetKitController()->getHeight(), 1e-5f) << "caps taller than the height";
    const AABB bounds = c.GetBounds();
    EXPECT_NEAR(bounds.GetExtent().x, 1.5f, 1e-5f);
    EXPECT_NEAR(bounds.GetExtent().y, 1.5f + 0.5e-5f, 1e-5f);

    c.SetIsTrigger(true);
    EXPECT_FALSE(c.GetIsTrigger());
    EXPECT_TRUE(log.Contains("A Character Controller cannot be a trigger."));

    // Centre and slope limit make the controller anew; a limit past 90 degrees still makes one.
    NxCapsuleController* before = c.GetKitController();
    c.SetSlopeLimit(100.0f);
    EXPECT_NE(c.GetKitController(), nullptr);
    (void)before;
    c.SetCenter(Vector3f(0, 1, 0));
    const Vector3f centre = TransformOf(c.GetGameObject()).TransformPoint(Vector3f(0, 1, 0));
    EXPECT_NEAR(float(c.GetKitController()->getPosition().y), centre.y, 1e-5f);

    c.SetEnabled(false);
    EXPECT_EQ(c.GetKitController(), nullptr);
    EXPECT_EQ(c.Move(Vector3f(1, 0, 0)), 0u);
    c.SetEnabled(true);
    EXPECT_NE(c.GetKitController(), nullptr);
}

TEST_F(ControllerTest, EveryTouchedShapeSendsOneHitAndADisablingHandlerEndsTheMove)
{
    BoxCollider& wall = MakeBox("wall", Vector3f(1.5f, 1, 0), Vector3f(1, 2, 4), false);
    (void)wall;
    CharacterController& c = Standing(0, 0);
    MessageRecorder3D& recorder = Add<MessageRecorder3D>(c.GetGameObject());
    recorder.Ask(0);
    c.Move(Vector3f(2, -0.1f, 0));
    ASSERT_EQ(recorder.m_Lines.size(), 2u);
    std::vector<std::string> names;
    for (const MessageRecorder3D::Line& line : recorder.m_Lines)
    {
        EXPECT_EQ(line.message, "OnControllerColliderHit");
        names.push_back(line.other);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ground", "wall"}));
    for (const MessageRecorder3D::Line& line : recorder.m_Lines)
    {
        if (line.other != "wall")
            continue;
        EXPECT_NEAR(line.normals[0].x, -1.0f, 1e-3f);
        EXPECT_NEAR(line.point.x, 1.0f, 1e-3f);
        EXPECT_NEAR(line.moveDirection.x, 1.0f, 1e-6f);
        EXPECT_NEAR(line.number, 2.0f, 1e-6f);
    }

    // A handler that disables the controller: the rest is dropped and the
    // Transform stays where it was.
    recorder.m_Lines.clear();
    TransformOf(c.GetGameObject()).SetPosition(Vector3f(0, kSkin + kFeetBelowCentre, 0));
    const Vector3f before = TransformOf(c.GetGameObject()).GetPosition();
    recorder.m_After = [](MessageRecorder3D& self, const char*) {
        self.GetGameObject().QueryComponent<CharacterController>()->SetEnabled(false);
    };
    c.Move(Vector3f(2, -0.1f, 0));
    EXPECT_EQ(recorder.m_Lines.size(), 1u);
    const Vector3f after = TransformOf(c.GetGameObject()).GetPosition();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(c.GetKitController(), nullptr);
}
} // namespace
