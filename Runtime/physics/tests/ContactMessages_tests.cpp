#include "Runtime/objects/model/Object.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/BoxCollider.h"
#include "Runtime/physics/colliders/CapsuleCollider.h"
#include "Runtime/physics/colliders/SphereCollider.h"
#include "Runtime/physics/tests/PhysicsTestSupport.h"

#include <algorithm>

class ContactMessagesTest : public PhysicsScene
{
protected:
    /// A unit ball with a body, its bottom the height above the floor's top.
    SphereCollider& MakeBall(const char* name, const Vector3f& position)
    {
        GameObject& ball = MakeObject(name, position);
        Add<Rigidbody>(ball);
        return Add<SphereCollider>(ball);
    }
    BoxCollider& MakeFloor() { return MakeBox("floor", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20), false); }
    static size_t Count(const std::vector<std::string>& texts, const std::string& text)
    {
        return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
    }
};

// A listener of enter only hears the start; one of stay on either side makes
// the pair report every step it goes on.
TEST_F(ContactMessagesTest, APairSaysWhatTheMoreInterestedSideAsks)
{
    BoxCollider& floor = MakeFloor();
    MessageRecorder3D& floorLog = Add<MessageRecorder3D>(floor.GetGameObject());
    floorLog.Ask(kSupportsCollisionEnterExit);
    SphereCollider& ball = MakeBall("ball", Vector3f(0, 2, 0));
    Step(60);
    EXPECT_EQ(floorLog.Texts(), std::vector<std::string>{"OnCollisionEnter ball"});

    MessageRecorder3D& ballLog = Add<MessageRecorder3D>(ball.GetGameObject());
    ballLog.Ask(kSupportsCollisionStay);
    ball.GetRigidbody()->SetVelocity(Vector3f(0.5f, 0, 0));
    Step(5);
    // Both sides get every message. The pair had begun (the floor listened):
    // it goes on, it does not begin again.
    EXPECT_GE(Count(floorLog.Texts(), "OnCollisionStay ball"), 4u);
    EXPECT_GE(Count(ballLog.Texts(), "OnCollisionStay floor"), 4u);
    EXPECT_EQ(Count(ballLog.Texts(), "OnCollisionEnter floor"), 0u);

    // Lifted off: one exit to each.
    ball.GetRigidbody()->SetPosition(Vector3f(0, 5, 0));
    floorLog.m_Lines.clear();
    Step(1);
    EXPECT_EQ(floorLog.Texts(), std::vector<std::string>{"OnCollisionExit ball"});
}

// Records and their point lists are kept from step to step: each stay tells
// only its own step's points, a ball's one point after a box's four.
TEST_F(ContactMessagesTest, EveryStayTellsOnlyItsOwnStepsPoints)
{
    MakeFloor();
    BoxCollider& box = MakeBox("box", Vector3f(-3, 0.5f, 0), Vector3f(1, 1, 1), true);
    SphereCollider& ball = MakeBall("ball", Vector3f(3, 0.5f, 0));
    MessageRecorder3D& boxLog = Add<MessageRecorder3D>(box.GetGameObject());
    MessageRecorder3D& ballLog = Add<MessageRecorder3D>(ball.GetGameObject());
    for (Collider* resting : {static_cast<Collider*>(&box), static_cast<Collider*>(&ball)})
    {
        // Awake all along: a sleeping pair says nothing.
        resting->GetRigidbody()->SetSleepVelocity(0.0f);
        resting->GetRigidbody()->SetSleepAngularVelocity(0.0f);
    }
    boxLog.Ask(kSupportsCollisionStay);
    ballLog.Ask(kSupportsCollisionStay);
    Step(30);
    boxLog.m_Lines.clear();
    ballLog.m_Lines.clear();
    Step(10);
    for (const MessageRecorder3D* log : {&boxLog, &ballLog})
    {
        ASSERT_EQ(log->m_Lines.size(), 10u) << (log == &boxLog ? "box" : "ball");
        for (const MessageRecorder3D::Line& line : log->m_Lines)
        {
            EXPECT_EQ(line.message, "OnCollisionStay");
            EXPECT_EQ(line.normals.size(), log == &boxLog ? 4u : 1u);
        }
    }
}

// The two sides see opposite normals and velocities, each its own collider as this one.
TEST_F(ContactMessagesTest, EachSideSeesThePairFromItsOwnSide)
{
    BoxCollider& floor = MakeFloor();
    MessageRecorder3D& floorLog = Add<MessageRecorder3D>(floor.GetGameObject());
    SphereCollider& ball = MakeBall("ball", Vector3f(0, 1.5f, 0));
    MessageRecorder3D& ballLog = Add<MessageRecorder3D>(ball.GetGameObject());
    Step(40);
    ASSERT_FALSE(floorLog.m_Lines.empty());
    ASSERT_FALSE(ballLog.m_Lines.empty());
    const MessageRecorder3D::Line& onFloor = floorLog.m_Lines.front();
    const MessageRecorder3D::Line& onBall = ballLog.m_Lines.front();
    ASSERT_EQ(onFloor.message, "OnCollisionEnter");
    ASSERT_FALSE(onFloor.normals.empty());
    ASSERT_EQ(onFloor.normals.size(), onBall.normals.size());
    for (size_t i = 0; i < onFloor.normals.size(); ++i)
    {
        EXPECT_NEAR(onFloor.normals[i].y, -onBall.normals[i].y, 1e-6f);
        EXPECT_EQ(onFloor.thisColliders[i], &floor);
        EXPECT_EQ(onBall.thisColliders[i], &ball);
    }
    // The ball sees the floor's surface pointing at it.
    EXPECT_NEAR(onBall.normals[0].y, 1.0f, 1e-4f);
    EXPECT_NEAR(onFloor.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-6f);
    // The other's velocity minus the receiver's: the ball came down onto the floor.
    EXPECT_GT(onBall.relativeVelocity.y, 1.0f);
}

// The first report of a pair with a stay listener holds start and touch: enter comes first.
TEST_F(ContactMessagesTest, EnterComesBeforeStayOfTheSameStep)
{
    MakeFloor();
    SphereCollider& ball = MakeBall("ball", Vector3f(0, 0.5f, 0));
    MessageRecorder3D& log = Add<MessageRecorder3D>(ball.GetGameObject());
    Step(1);
    ASSERT_GE(log.m_Lines.size(), 2u);
    EXPECT_EQ(log.Texts()[0], "OnCollisionEnter floor");
    EXPECT_EQ(log.Texts()[1], "OnCollisionStay floor");
}

// A trigger on a child of a body's game object: the trigger's game object and
// the body's both hear it, and so does what passes through.
TEST_F(ContactMessagesTest, ATriggerOnABodysChildTellsTheChildTheBodyAndTheVisitor)
{
    GameObject& carrier = MakeObject("carrier", Vector3f(0, 0, 0));
    Rigidbody& carrierBody = Add<Rigidbody>(carrier);
    carrierBody.SetUseGravity(false);
    carrierBody.SetIsKinematic(true);
    GameObject& sensor = MakeObject("sensor", Vector3f(0, 0, 0), Quaternionf::identity, &carrier);
    BoxCollider& zone = Add<BoxCollider>(sensor);
    zone.SetSize(Vector3f(2, 2, 2));
    zone.SetIsTrigger(true);
    MessageRecorder3D& carrierLog = Add<MessageRecorder3D>(carrier);
    MessageRecorder3D& sensorLog = Add<MessageRecorder3D>(sensor);
    SphereCollider& ball = MakeBall("ball", Vector3f(0, 3, 0));
    ball.SetRadius(0.25f);
    MessageRecorder3D& ballLog = Add<MessageRecorder3D>(ball.GetGameObject());
    Step(80);
    for (const MessageRecorder3D* log : {&carrierLog, &sensorLog})
    {
        const std::vector<std::string> texts = log->Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "OnTriggerEnter ball");
        EXPECT_EQ(texts.back(), "OnTriggerExit ball");
        EXPECT_GE(Count(texts, "OnTriggerStay ball"), 1u);
    }
    EXPECT_EQ(ballLog.Texts().front(), "OnTriggerEnter sensor");
    EXPECT_EQ(ballLog.Texts().back(), "OnTriggerExit sensor");
    // A trigger never collides.
    EXPECT_LT(ball.GetRigidbody()->GetPosition().y, -1.5f);
}

// A compound body's record names the collider that touches, not the body's first one.
TEST_F(ContactMessagesTest, ACompoundBodyIsNamedByTheColliderThatTouches)
{
    BoxCollider& floor = MakeFloor();
    MessageRecorder3D& floorLog = Add<MessageRecorder3D>(floor.GetGameObject());
    GameObject& body = MakeObject("body", Vector3f(0, 1, 0));
    Add<Rigidbody>(body);
    GameObject& top = MakeObject("top", Vector3f(0, 2.5f, 0), Quaternionf::identity, &body);
    Add<BoxCollider>(top);
    GameObject& bottom = MakeObject("bottom", Vector3f(0, 1, 0), Quaternionf::identity, &body);
    BoxCollider& touching = Add<BoxCollider>(bottom);
    Step(40);
    ASSERT_FALSE(floorLog.m_Lines.empty());
    EXPECT_EQ(floorLog.Texts().front(), "OnCollisionEnter bottom");
    for (const MessageRecorder3D::Line& line : floorLog.m_Lines)
        for (const Collider* mine : line.thisColliders)
            EXPECT_EQ(mine, &floor);
    (void)touching;
}

// The messages go out with immediate destruction refused, and a flag an
// outer caller set stays set after them.
TEST_F(ContactMessagesTest, DestructionIsDeferredWhileMessagesGoOutAndTheCallersFlagStays)
{
    MakeFloor();
    SphereCollider& ball = MakeBall("ball", Vector3f(0, 0.5f, 0));
    MessageRecorder3D& log = Add<MessageRecorder3D>(ball.GetGameObject());
    static bool s_ForbiddenInHandler;
    s_ForbiddenInHandler = false;
    log.m_After = [](MessageRecorder3D&, const char*) { s_ForbiddenInHandler = IsDestroyImmediateForbidden(); };
    for (const bool before : {false, true})
    {
        SetDestroyImmediateForbidden(before);
        Step(1);
        EXPECT_TRUE(s_ForbiddenInHandler);
        EXPECT_EQ(IsDestroyImmediateForbidden(), before);
    }
    SetDestroyImmediateForbidden(false);
}

// With time standing still, triggers and contacts still report.
TEST_F(ContactMessagesTest, AStepOfNoTimeStillReports)
{
    BoxCollider& zone = MakeBox("zone", Vector3f(0, 0, 0), Vector3f(2, 2, 2), false);
    zone.SetIsTrigger(true);
    MessageRecorder3D& zoneLog = Add<MessageRecorder3D>(zone.GetGameObject());
    SphereCollider& ball = MakeBall("ball", Vector3f(0, 0, 0));
    ball.GetRigidbody()->SetUseGravity(false);
    Manager().SimulateAtZeroTimeScale();
    Manager().SimulateAtZeroTimeScale();
    EXPECT_EQ(zoneLog.Texts(), (std::vector<std::string>{"OnTriggerEnter ball", "OnTriggerStay ball"}));
}

// A body released in a handler (its game object deactivated) takes its pending reports with it.
TEST_F(ContactMessagesTest, AHandlerThatDeactivatesTheOtherSideLeavesNothingDangling)
{
    BoxCollider& floor = MakeFloor();
    MessageRecorder3D& floorLog = Add<MessageRecorder3D>(floor.GetGameObject());
    static GameObject* s_Victim;
    SphereCollider& first = MakeBall("first", Vector3f(-2, 0.5f, 0));
    SphereCollider& second = MakeBall("second", Vector3f(2, 0.5f, 0));
    s_Victim = &second.GetGameObject();
    floorLog.m_After = [](MessageRecorder3D&, const char*) {
        if (s_Victim->IsActive())
            s_Victim->Deactivate(0);
    };
    Step(3);
    ASSERT_FALSE(floorLog.m_Lines.empty());
    EXPECT_EQ(second.GetShape(), nullptr);
    // Whatever was already recorded for the second ball was delivered with
    // its collider alive; nothing names it after it left.
    const size_t recorded = floorLog.m_Lines.size();
    Step(3);
    for (size_t i = recorded; i < floorLog.m_Lines.size(); ++i)
        EXPECT_NE(floorLog.m_Lines[i].other, "second");
    (void)first;
}

// A body that starts inside a trigger enters it in the first step, whatever
// the two shapes (two boxes of no margin once went unreported).
TEST_F(ContactMessagesTest, EveryPrimitiveTriggerReportsABodyOfEveryPrimitiveInside)
{
    enum Kind
    {
        kBox,
        kSphere,
        kCapsule
    };
    const auto add = [this](GameObject& object, int kind) -> Collider& {
        if (kind == kBox)
            return Add<BoxCollider>(object);
        if (kind == kSphere)
            return Add<SphereCollider>(object);
        return Add<CapsuleCollider>(object);
    };
    for (int zoneKind : {kBox, kSphere, kCapsule})
        for (int bodyKind : {kBox, kSphere, kCapsule})
        {
            SCOPED_TRACE(testing::Message() << "zone " << zoneKind << " body " << bodyKind);
            GameObject& zone = MakeObject("zone", Vector3f(0.5f, 0, 0));
            add(zone, zoneKind).SetIsTrigger(true);
            GameObject& mover = MakeObject("mover", Vector3f(0, 0, 0));
            Add<Rigidbody>(mover).SetUseGravity(false);
            add(mover, bodyKind);
            MessageRecorder3D& log = Add<MessageRecorder3D>(mover);
            Step(2);
            EXPECT_EQ(log.Texts(), (std::vector<std::string>{"OnTriggerEnter zone", "OnTriggerStay zone"}));
            Destroy(zone);
            Destroy(mover);
        }
}
