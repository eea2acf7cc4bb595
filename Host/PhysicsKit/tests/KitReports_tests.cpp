// Reports: contact pairs that start, go on and end, their points, normals
// and forces, and trigger pairs that enter, stay and leave.

#include "KitTestWorld.h"

#include <cmath>

// Outside an anonymous namespace: the unity build joins the test files, and
// the fixture holds these.
constexpr NxReal kReportStep = 0.02f;

struct ContactEvent
{
    NxActor* actors[2];
    NxU32 events;
    NxVec3 normalForce;
    NxVec3 relativeVelocity;
    std::vector<NxShape*> shapes;
    std::vector<NxVec3> normals;
    std::vector<NxVec3> points;
};

class RecordingContacts : public NxUserContactReport
{
public:
    void onContactNotify(NxContactPair& pair, NxU32 events) override
    {
        ContactEvent event;
        event.actors[0] = pair.actors[0];
        event.actors[1] = pair.actors[1];
        event.events = events;
        event.normalForce = pair.sumNormalForce;
        event.relativeVelocity = pair.relativeVelocity;
        NxContactStreamIterator it(pair.stream);
        while (it.goNextPair())
        {
            event.shapes.push_back(it.getShape(0));
            event.shapes.push_back(it.getShape(1));
            while (it.goNextPatch())
            {
                const NxVec3 normal = it.getPatchNormal();
                while (it.goNextPoint())
                {
                    event.normals.push_back(normal);
                    event.points.push_back(it.getPoint());
                }
            }
        }
        log.push_back(event);
    }
    std::vector<ContactEvent> log;
};

struct TriggerEvent
{
    NxShape* trigger;
    NxShape* other;
    NxShapeFlag status;
};

class RecordingTriggers : public NxUserTriggerReport
{
public:
    void onTrigger(NxShape& trigger, NxShape& other, NxShapeFlag status) override
    {
        log.push_back({&trigger, &other, status});
    }
    std::vector<TriggerEvent> log;
};

class KitReports : public KitWorld
{
protected:
    void SetUp() override
    {
        KitWorld::SetUp();
        // Group 2 asks for start, end and touch; group 1 for start and end.
        scene->setActorGroupPairFlags(2, 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH);
        scene->setActorGroupPairFlags(1, 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH);
        scene->setUserContactReport(&contacts);
        scene->setUserTriggerReport(&triggers);
    }
    NxActor* Ball(NxVec3 position, NxReal radius = 0.5f)
    {
        NxSphereShapeDesc sphere;
        sphere.radius = radius;
        return Make(sphere, At(position), true);
    }
    /// Steps until the log grows or the count runs out; the steps taken.
    int StepUntilReported(int count)
    {
        const size_t before = contacts.log.size();
        for (int i = 1; i <= count; ++i)
        {
            Step(1, kReportStep);
            if (contacts.log.size() > before)
                return i;
        }
        return count;
    }

    RecordingContacts contacts;
    RecordingTriggers triggers;
};

// A pair reports what its actors' groups ask for: start with touch, touch
// while it goes on and a body is awake, end once.
TEST_F(KitReports, APairStartsGoesOnAndEndsAsItsGroupsAsk)
{
    NxActor* floor = StaticBox(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5));
    NxActor* ball = Ball(NxVec3(0, 2, 0));
    ball->setGroup(2);
    StepUntilReported(100);
    ASSERT_FALSE(contacts.log.empty());
    EXPECT_EQ(contacts.log[0].events, static_cast<NxU32>(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH));
    Step(5, kReportStep);
    ASSERT_GE(contacts.log.size(), 6u);
    for (size_t i = 1; i < contacts.log.size(); ++i)
        EXPECT_EQ(contacts.log[i].events, static_cast<NxU32>(NX_NOTIFY_ON_TOUCH));
    // At rest and asleep: the pair goes on silently.
    Step(200, kReportStep);
    ASSERT_TRUE(ball->isSleeping());
    const size_t asleep = contacts.log.size();
    Step(10, kReportStep);
    EXPECT_EQ(contacts.log.size(), asleep);
    // Lifted away: one end, without points.
    ball->setGlobalPosition(NxVec3(0, 5, 0));
    Step(1, kReportStep);
    ASSERT_EQ(contacts.log.size(), asleep + 1);
    EXPECT_EQ(contacts.log.back().events, static_cast<NxU32>(NX_NOTIFY_ON_END_TOUCH));
    EXPECT_TRUE(contacts.log.back().points.empty());

    // Group 1: start and end only; group 0 with a static floor: nothing.
    contacts.log.clear();
    ball->setGroup(1);
    ball->setGlobalPosition(NxVec3(0, 0.6f, 0));
    Step(30, kReportStep);
    ASSERT_EQ(contacts.log.size(), 1u);
    EXPECT_EQ(contacts.log[0].events, static_cast<NxU32>(NX_NOTIFY_ON_START_TOUCH));
    contacts.log.clear();
    ball->setGroup(0);
    ball->setGlobalPosition(NxVec3(0, 3, 0));
    Step(60, kReportStep);
    EXPECT_TRUE(contacts.log.empty());
    (void)floor;
}

TEST_F(KitReports, NormalsPointTowardActorZeroAndTheForcesHoldItUp)
{
    NxActor* floor = StaticBox(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5));
    NxActor* box = DynamicBox(NxVec3(0, 0.5f, 0), NxVec3(0.5f, 0.5f, 0.5f));
    box->setGroup(2);
    box->setSleepLinearVelocity(0.0f);
    box->setSleepAngularVelocity(0.0f);
    Step(50, kReportStep);
    ASSERT_FALSE(contacts.log.empty());
    const ContactEvent& resting = contacts.log.back();
    ASSERT_FALSE(resting.points.empty());
    const NxReal weight = box->getMass() * 9.81f;
    for (const NxVec3& normal : resting.normals)
    {
        // From actor 1 toward actor 0, whichever the box is.
        const NxReal toward = resting.actors[0] == box ? 1.0f : -1.0f;
        EXPECT_NEAR(normal.y, toward, 1e-4);
    }
    const NxReal onBox = resting.actors[0] == box ? resting.normalForce.y : -resting.normalForce.y;
    EXPECT_NEAR(onBox, weight, weight * 1e-3);
    for (const NxVec3& point : resting.points)
        EXPECT_NEAR(point.y, 0.0f, 0.03f);
    (void)floor;
}

// The impulses a landing body gets are its change of momentum (gravity's share taken out).
TEST_F(KitReports, ALandingBodysImpulsesAreItsChangeOfMomentum)
{
    StaticBox(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5));
    NxActor* ball = Ball(NxVec3(0, 3, 0));
    ball->setGroup(2);
    NxVec3 before;
    int steps = 0;
    for (; steps < 200 && contacts.log.empty(); ++steps)
    {
        before = ball->getLinearVelocity();
        Step(1, kReportStep);
    }
    ASSERT_FALSE(contacts.log.empty());
    Step(10, kReportStep);
    double impulse = 0.0;
    for (const ContactEvent& event : contacts.log)
        impulse += (event.actors[0] == ball ? 1.0 : -1.0) * event.normalForce.y * kReportStep;
    const double m = ball->getMass();
    const double stepsTouching = static_cast<double>(contacts.log.size());
    const double change = m * (ball->getLinearVelocity().y - before.y) + m * 9.81 * kReportStep * stepsTouching;
    EXPECT_NEAR(impulse, change, std::fabs(change) * 0.01);
    // The pair met with the speed the ball fell at as the step began (the
    // step's gravity reaches the velocity inside the solver).
    const ContactEvent& first = contacts.log[0];
    const NxReal sign = first.actors[0] == ball ? 1.0f : -1.0f;
    EXPECT_NEAR(first.relativeVelocity.y * sign, before.y, 1e-4);
}

// A compound body names the child that touches, not its first shape.
TEST_F(KitReports, AStreamNamesTheChildShapesThatTouch)
{
    NxActor* floor = StaticBox(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5));
    NxBoxShapeDesc high, low;
    high.dimensions = low.dimensions = NxVec3(0.25f, 0.25f, 0.25f);
    high.localPose.t = NxVec3(0, 1.5f, 0);
    low.localPose.t = NxVec3(0, 0, 0);
    const NxShapeDesc* shapes[] = {&high, &low};
    NxBodyDesc body;
    NxActorDesc desc;
    desc.shapes = shapes;
    desc.shapeCount = 2;
    desc.body = &body;
    desc.density = 1.0f;
    desc.globalPose = At(NxVec3(0, 1, 0));
    NxActor* compound = scene->createActor(desc);
    ASSERT_NE(compound, nullptr);
    compound->setGroup(2);
    StepUntilReported(100);
    ASSERT_FALSE(contacts.log.empty());
    const ContactEvent& first = contacts.log[0];
    ASSERT_EQ(first.shapes.size(), 2u);
    const int side = first.actors[0] == compound ? 0 : 1;
    EXPECT_EQ(first.shapes[side], compound->getShapes()[1]);
    EXPECT_EQ(first.shapes[1 - side], floor->getShapes()[0]);
}

TEST_F(KitReports, AReleasedActorLeavesNoReportBehind)
{
    StaticBox(NxVec3(0, -0.5f, 0), NxVec3(5, 0.5f, 5));
    NxActor* ball = Ball(NxVec3(0, 0.5f, 0));
    ball->setGroup(2);
    Step(3, kReportStep);
    ASSERT_FALSE(contacts.log.empty());
    // Released between the step and its results, and after them.
    scene->simulate(kReportStep);
    scene->releaseActor(*ball);
    contacts.log.clear();
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    Step(3, kReportStep);
    EXPECT_TRUE(contacts.log.empty());
}

TEST_F(KitReports, ATriggerTellsEnterStayAndLeaveOfWhatPassesThrough)
{
    NxBoxShapeDesc zone;
    zone.dimensions = NxVec3(1, 1, 1);
    zone.shapeFlags = NX_TRIGGER_ENABLE;
    NxActor* trigger = Make(zone, At(NxVec3(0, 0, 0)), false);
    NxActor* ball = Ball(NxVec3(0, 3, 0), 0.25f);
    std::vector<NxShapeFlag> statuses;
    for (int i = 0; i < 150; ++i)
    {
        Step(1, kReportStep);
        for (const TriggerEvent& event : triggers.log)
        {
            EXPECT_EQ(event.trigger, trigger->getShapes()[0]);
            EXPECT_EQ(event.other, ball->getShapes()[0]);
            statuses.push_back(event.status);
        }
        triggers.log.clear();
    }
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(statuses.front(), NX_TRIGGER_ON_ENTER);
    EXPECT_EQ(statuses.back(), NX_TRIGGER_ON_LEAVE);
    for (size_t i = 1; i + 1 < statuses.size(); ++i)
        EXPECT_EQ(statuses[i], NX_TRIGGER_ON_STAY);
    // The ball fell through: the trigger never stopped it.
    EXPECT_LT(ball->getGlobalPosition().y, -1.5f);
    EXPECT_TRUE(contacts.log.empty());
}

TEST_F(KitReports, ATriggerBehindASolidShapeFollowsItsFallingActor)
{
    // The actor's first shape is solid, its second a trigger: the trigger
    // goes where the actor falls and meets the post it lands beside.
    NxBoxShapeDesc post;
    post.dimensions = NxVec3(0.25f, 0.25f, 0.25f);
    NxActor* postActor = Make(post, At(NxVec3(2, 0, 0)), false);
    NxBoxShapeDesc floor;
    floor.dimensions = NxVec3(5, 0.1f, 5);
    Make(floor, At(NxVec3(0, -0.35f, 0)), false);
    NxSphereShapeDesc ball;
    ball.radius = 0.25f;
    NxBoxShapeDesc zone;
    zone.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
    zone.localPose.t = NxVec3(2, 0, 0);
    zone.shapeFlags = NX_TRIGGER_ENABLE;
    NxActor* carrier = Make({&ball, &zone}, At(NxVec3(0, 4, 0)), true);
    ASSERT_NE(carrier, nullptr);
    Step(150, kReportStep);
    EXPECT_LT(carrier->getGlobalPosition().y, 0.5f) << "it landed";
    ASSERT_FALSE(triggers.log.empty()) << "the trigger reached the post";
    EXPECT_EQ(triggers.log[0].trigger, carrier->getShapes()[1]);
    EXPECT_EQ(triggers.log[0].other, postActor->getShapes()[0]);
    EXPECT_EQ(triggers.log[0].status, NX_TRIGGER_ON_ENTER);
}

TEST_F(KitReports, ATriggersFlagsChooseTheEventsItReports)
{
    NxBoxShapeDesc zone;
    zone.dimensions = NxVec3(1, 1, 1);
    zone.shapeFlags = NX_TRIGGER_ON_ENTER;
    Make(zone, At(NxVec3(0, 0, 0)), false);
    Ball(NxVec3(0, 3, 0), 0.25f);
    Step(150, kReportStep);
    ASSERT_EQ(triggers.log.size(), 1u);
    EXPECT_EQ(triggers.log[0].status, NX_TRIGGER_ON_ENTER);
}
