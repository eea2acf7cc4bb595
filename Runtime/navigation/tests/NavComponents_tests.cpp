// The agent and obstacle components over the navigation manager's crowd:
// the agent's settings and their limits, what reaches the crowd, joining
// and the guards outside it, walking to a destination with the transform
// following, script values that are not finite; the obstacle's scaled slot,
// its carving change test, and agents keeping clear of it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/navigation/components/NavMeshAgent.h"
#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/carving/NavMeshCarving.h"
#include "Runtime/navigation/components/NavMeshObstacle.h"
#include "Runtime/navigation/components/OffMeshLink.h"
#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/navigation/query/NavMeshPath.h"
#include "Runtime/objects/model/tests/GameObjectTeardown.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"
#include "Runtime/navigation/manager/NavMeshManager.h"
#include "Runtime/navigation/tests/NavTestSupport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"

namespace
{
using testsupport::LogCapture;

// Loads a baked mesh into the navigation manager, places agents and obstacles on it as real game
// objects, steps the manager by hand in frames of 0.02 s and compares what the components answer
// with what the crowd holds. The base fixture owns the mesh and the list of objects; the fixtures
// derived from it change the scene's name, or replace the set-up so that the mesh comes from an
// asset, as links and carving need. Points are drawn from seeded generators, so the order of the
// draws in a test decides where its objects stand.
class NavAgentScene : public ::testing::Test
{
protected:
    // The mesh has to be in the manager before a test makes its first agent, because an agent
    // tries to join the crowd as its component is added. The crowd is checked after the load,
    // since the tests use the pointer without looking at it again.
    void SetUp() override
    {
        ASSERT_NE(GetNavMeshManager(), nullptr) << "the settings' class start makes the manager";
        m_Mesh = std::make_unique<navtest::LoadedMesh>(navtest::ReadScene(SceneName()));
        ASSERT_EQ(m_Mesh->status, kNavSuccess);
        GetNavMeshManager()->LoadNavMesh(m_Mesh->mesh, nullptr);
        ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
    }
    // The objects go while the manager still has its mesh and crowd, so components can leave the
    // crowd in the usual way. Then the manager drops the mesh, and the mesh itself is freed last,
    // with the fixture's members.
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            Destroy(*object);
        GetNavMeshManager()->CleanupNavMesh();
    }

    // Called from SetUp, when the derived fixture is fully constructed, so an override takes
    // effect; called from the base's constructor it would not.
    virtual const char* SceneName() const { return "maze.navtiles"; }

    // Scale and position are set before the component is added, so the component starts with its
    // final transform: an agent joins the crowd at the given point and with its sizes already
    // scaled. The object is listed for TearDown, which owns its destruction; a test that destroys
    // one earlier must also take it off the list.
    template <class T>
    T& Make(const Vector3f& position, const Vector3f& scale = Vector3f(1, 1, 1))
    {
        GameObject* object = CreateGameObjectWithTransform("navigating");
        object->GetTransformPtr()->SetLocalScale(scale);
        object->GetTransformPtr()->SetPosition(position);
        m_Objects.push_back(object);
        return *static_cast<T*>(
            GetComponentServices().AddComponentUnchecked(*object, T::GetClassIDStatic(), nullptr, nullptr));
    }
    NavMeshAgent& MakeAgent(const Vector3f& position, const Vector3f& scale = Vector3f(1, 1, 1))
    {
        return Make<NavMeshAgent>(position, scale);
    }

    static void Destroy(GameObject& object) { DeactivateAndDestroyWithComponents(object); }

    // Advances the caller's generator, so adding or removing a call moves all later points of that
    // test. Needs m_Mesh, which the fixtures with their own SetUp leave null.
    Vector3f PointOnMesh(std::mt19937& random) const
    {
        float point[3];
        navtest::RandomPoint(*m_Mesh->mesh, random, point);
        return Vector3f(point);
    }

    // Owned here and lent to the manager as a raw pointer, so it must outlive CleanupNavMesh. It
    // stays null in the link and carving fixtures, whose mesh belongs to an asset.
    std::unique_ptr<navtest::LoadedMesh> m_Mesh;
    // Objects still to be destroyed by TearDown, in the order they were made.
    std::vector<GameObject*> m_Objects;
};

// Checks the defaults first, then the scaled sizes in the crowd, then the limits, all on one
// agent. The defaults must be read before the table runs, since its setters change them.
TEST_F(NavAgentScene, SettingsKeepTheirLimitsAndReachTheCrowdScaled)
{
    std::mt19937 random(3);
    NavMeshAgent& agent = MakeAgent(PointOnMesh(random), Vector3f(2, 3, -4));
    ASSERT_TRUE(agent.InCrowd());
    EXPECT_EQ(agent.GetRadius(), 0.5f);
    EXPECT_EQ(agent.GetHeight(), 2.0f);
    EXPECT_EQ(agent.GetSpeed(), 3.5f);
    EXPECT_EQ(agent.GetAngularSpeed(), 120.0f);
    EXPECT_EQ(agent.GetAcceleration(), 8.0f);
    EXPECT_EQ(agent.GetStoppingDistance(), 0.0f);
    EXPECT_EQ(agent.GetAvoidancePriority(), 50);
    EXPECT_EQ(agent.GetObstacleAvoidanceType(), 4);
    EXPECT_EQ(agent.GetWalkableMask(), 0xFFFFFFFFu);
    EXPECT_TRUE(agent.GetAutoTraverseOffMeshLink() && agent.GetAutoBraking() && agent.GetAutoRepath());

    // The crowd sees the sizes scaled by the larger horizontal and the vertical scale.
    const CrowdMember& member = GetNavMeshManager()->GetCrowd()->getMember(agent.GetCrowdHandle());
    // Radius: 0.5 x max(|2|, |-4|) = 2, so the sign of a mirrored scale is dropped. Height: 2 x 3
    // = 6, from the vertical scale alone.
    EXPECT_FLOAT_EQ(member.params.radius, 2.0f);
    EXPECT_FLOAT_EQ(member.params.height, 6.0f);

    // A row sets one value and reads one back, as a float so that integers and flags fit the same
    // table. The lambdas capture nothing, which lets them convert to plain function pointers. The
    // agent is shared, so a row starts from what the rows before it left.
    const struct
    {
        const char* what;
        void (*set)(NavMeshAgent&);
        float (*get)(const NavMeshAgent&);
        float expected;
    } cases[] = {
        {"speed -1", [](NavMeshAgent& a) { a.SetSpeed(-1.0f); }, [](const NavMeshAgent& a) { return a.GetSpeed(); }, 0.0f},
        {"speed 1e20", [](NavMeshAgent& a) { a.SetSpeed(1e20f); }, [](const NavMeshAgent& a) { return a.GetSpeed(); },
         1e15f},
        {"radius 0", [](NavMeshAgent& a) { a.SetRadius(0.0f); }, [](const NavMeshAgent& a) { return a.GetRadius(); },
         1e-5f},
        {"priority 150", [](NavMeshAgent& a) { a.SetAvoidancePriority(150); },
         [](const NavMeshAgent& a) { return float(a.GetAvoidancePriority()); }, 99.0f},
        {"priority -3", [](NavMeshAgent& a) { a.SetAvoidancePriority(-3); },
         [](const NavMeshAgent& a) { return float(a.GetAvoidancePriority()); }, 0.0f},
        {"priority 0 is the crowd's 99", [](NavMeshAgent& a) { a.SetAvoidancePriority(0); },
         [](const NavMeshAgent& a) {
             // Reads the crowd's copy instead of the component's: the row before shows that the
             // component stores 0 for the lowest priority, while the crowd's parameter for the
             // same setting is 99.
             return float(GetNavMeshManager()->GetCrowd()->getMember(a.GetCrowdHandle()).params.priority);
         },
         99.0f},
        {"avoidance off leaves the neighbours alone", [](NavMeshAgent& a) { a.SetObstacleAvoidanceType(0); },
         [](const NavMeshAgent& a) {
             // Masks out the avoidance bit alone, so the other update flags may be set or not
             // without failing the row.
             return float(GetNavMeshManager()->GetCrowd()->getMember(a.GetCrowdHandle()).params.updateFlags &
                          kCrowdAvoidance);
         },
         0.0f},
    };
    for (const auto& c : cases)
    {
        c.set(agent);
        EXPECT_EQ(c.get(agent), c.expected) << c.what;
    }
}

TEST_F(NavAgentScene, AwayFromTheMeshTheAgentStaysOutsideAndEveryGuardSaysSo)
{
    // Has to be listening before the agent is made, because the failure is reported while the
    // component is being added.
    LogCapture log;
    NavMeshAgent& agent = MakeAgent(Vector3f(-500.0f, 0.0f, -500.0f));
    EXPECT_FALSE(agent.InCrowd());
    EXPECT_TRUE(log.Contains("Failed to create agent because it is not close enough to the NavMesh"));

    // The guard's name is pasted into the expected message, so it must be spelled as the message
    // spells it. Where a guarded call returns something, its lambda checks the neutral answer as
    // well: false, infinity or 0.
    const struct
    {
        const char* guard;
        void (*call)(NavMeshAgent&);
    } cases[] = {
        {"SetDestination", [](NavMeshAgent& a) { EXPECT_FALSE(a.SetDestination(Vector3f(1, 0, 1))); }},
        {"GetRemainingDistance", [](NavMeshAgent& a) { EXPECT_EQ(a.GetRemainingDistance(), INFINITY); }},
        {"ResetPath", [](NavMeshAgent& a) { a.ResetPath(); }},
        {"Move", [](NavMeshAgent& a) { a.Move(Vector3f(1, 0, 0)); }},
        {"Stop", [](NavMeshAgent& a) { a.Stop(true); }},
        {"Resume", [](NavMeshAgent& a) { a.Resume(); }},
        {"CompleteOffMeshLink", [](NavMeshAgent& a) { a.CompleteOffMeshLink(); }},
        {"SetLayerCost", [](NavMeshAgent& a) { a.SetLayerCost(3, 2.0f); }},
        {"GetLayerCost", [](NavMeshAgent& a) { EXPECT_EQ(a.GetLayerCost(3), 0.0f); }},
    };
    for (const auto& c : cases)
    {
        // Without clearing, a message left by an earlier call would still be in the log, and the
        // check would no longer speak for this call alone.
        log.Clear();
        c.call(agent);
        EXPECT_TRUE(log.Contains(std::string("\"") + c.guard +
                                 "\" can only be called on an active agent that has been placed on a NavMesh."))
            << c.guard;
    }
    // Without a guard: the stored or neutral answers.
    EXPECT_EQ(agent.GetPathStatus(), 2);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.GetVelocity(), Vector3f(0, 0, 0));

    // A warp onto the mesh joins the crowd.
    std::mt19937 random(4);
    // The warp needs no earlier place in the crowd: the agent that failed to join at its creation
    // joins here, without a step of the manager.
    EXPECT_TRUE(agent.Warp(PointOnMesh(random)));
    EXPECT_TRUE(agent.InCrowd());
}

// Follows one agent from request to arrival, comparing transform and crowd member after each step,
// and then reverses the direction: the transform is moved and the member has to follow.
TEST_F(NavAgentScene, AnAgentWalksToItsDestinationAndItsTransformFollows)
{
    std::mt19937 random(11);
    const Vector3f start = PointOnMesh(random);
    const Vector3f target = PointOnMesh(random);
    NavMeshAgent& agent = MakeAgent(start);
    ASSERT_TRUE(agent.InCrowd());
    agent.SetStoppingDistance(0.1f);
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_TRUE(agent.PathPending());

    // The maze's corridors are long: up to a minute of frames.
    NavMeshManager& manager = *GetNavMeshManager();
    Transform& transform = *agent.GetGameObject().GetTransformPtr();
    // Remembers that a path was seen at all. The request is still pending when the loop starts, so
    // a missing path means arrival only after one has been there; testing HasPath alone could end
    // the loop before the walk began.
    bool walked = false;
    float fastest = 0.0f;
    // 3000 frames of 0.02 s are 60 s. The loop ends early once a path has appeared and gone again.
    for (int frame = 0; frame < 3000 && !(walked && !agent.HasPath()); ++frame)
    {
        manager.Step(0.02f);
        walked = walked || agent.HasPath();
        const Vector3f v = agent.GetVelocity();
        // Horizontal speed only, as climbing is not counted. The limit checked below is the
        // default 3.5 m/s with one percent to spare, 3.535 m/s.
        fastest = std::max(fastest, std::hypot(v.x, v.z));
        const Vector3f at = transform.GetPosition();
        const Vector3f member(manager.GetCrowd()->getMember(agent.GetCrowdHandle()).position);
        ASSERT_EQ(at, member) << "the transform sits on the member, frame " << frame;
    }
    EXPECT_TRUE(walked);
    const Vector3f end = transform.GetPosition();
    // The stopping distance of 0.1 m set above, plus 0.05 m of tolerance.
    EXPECT_LT(std::hypot(end.x - target.x, end.z - target.z), 0.15f);
    EXPECT_LE(fastest, 3.5f * 1.01f);

    // Moved by hand, the member follows the transform.
    const Vector3f elsewhere = PointOnMesh(random);
    // No step follows: the member's position is read straight after the transform is set, so the
    // change has to reach the crowd at once.
    transform.SetPosition(elsewhere);
    const float* member = manager.GetCrowd()->getMember(agent.GetCrowdHandle()).position;
    EXPECT_NEAR(member[0], elsewhere.x, 1e-3f);
    EXPECT_NEAR(member[2], elsewhere.z, 1e-3f);
}

// Two rounds of the same ten calls show both halves of the rule: a refused value leaves the old
// one in place, and a kind of value is reported the first time only. A second part gives finite
// values so large that their squares would overflow a float.
TEST_F(NavAgentScene, ValuesThatAreNotFiniteAreRefusedReportedOnceAndTheOldOnesKept)
{
    std::mt19937 random(5);
    NavMeshAgent& agent = MakeAgent(PointOnMesh(random));
    ASSERT_TRUE(agent.InCrowd());
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Ten calls in two rounds are 20 refusals but must give 10 reports, so the second round has to
    // be silent. A setter added to this loop changes the count expected below.
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        agent.SetSpeed(nan);
        agent.SetRadius(inf);
        agent.SetHeight(-inf);
        agent.SetAcceleration(nan);
        agent.SetBaseOffset(nan);
        EXPECT_FALSE(agent.SetDestination(Vector3f(nan, 0, 0)));
        EXPECT_FALSE(agent.Warp(Vector3f(0, inf, 0)));
        agent.Move(Vector3f(nan, nan, nan));
        agent.SetVelocity(Vector3f(inf, 0, 0));
        agent.SetNextPosition(Vector3f(0, 0, nan));
    }
    // Exact, so that a missing report and a repeated one both fail.
    EXPECT_EQ(log.Count(), 10u) << "one report per kind of value";
    EXPECT_EQ(agent.GetSpeed(), 3.5f);
    EXPECT_EQ(agent.GetRadius(), 0.5f);
    EXPECT_EQ(agent.GetHeight(), 2.0f);
    EXPECT_TRUE(agent.InCrowd()) << "the refused warp left the agent where it was";
    // A step after the refusals shows that none of the values slipped into the simulation, where
    // one NaN would spread to the position.
    GetNavMeshManager()->Step(0.02f);
    const float* position = GetNavMeshManager()->GetCrowd()->getMember(agent.GetCrowdHandle()).position;
    EXPECT_TRUE(std::isfinite(position[0]) && std::isfinite(position[1]) && std::isfinite(position[2]));

    // Finite but huge sizes reach the crowd capped, so its squared distances
    // stay finite: a radius of 1e38 beside an obstacle as wide.
    agent.SetRadius(1e38f);
    // Placed 0.3 m from the agent so that the two are neighbours in the crowd. Uncapped, 1e38
    // squared is 1e76, far above a float's largest value of about 3.4e38, and the infinity would
    // turn into NaN in later differences.
    NavMeshObstacle& obstacle = Make<NavMeshObstacle>(Vector3f(position) + Vector3f(0.3f, 0.0f, 0.0f));
    obstacle.SetRadius(1e38f);
    ASSERT_TRUE(agent.SetDestination(PointOnMesh(random)));
    for (int frame = 0; frame < 20; ++frame)
        GetNavMeshManager()->Step(0.02f);
    const CrowdMember& member = GetNavMeshManager()->GetCrowd()->getMember(agent.GetCrowdHandle());
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(std::isfinite(member.position[c]) && std::isfinite(member.velocity[c])) << c;
}

// Takes one obstacle through both of its roles: steered around, with a slot in the crowd, and
// carved, with an entry in the carving list instead. Between them it checks when a move is large
// enough to ask for a new cut.
TEST_F(NavAgentScene, ObstaclesTakeTheirScaledShapeIntoTheCrowdAndAskToBeCutPastTheirThreshold)
{
    NavMeshObstacle& obstacle = Make<NavMeshObstacle>(Vector3f(9.0f, 0.0f, 1.0f), Vector3f(1, 2, -3));
    EXPECT_EQ(obstacle.GetRadius(), 0.5f);
    EXPECT_EQ(obstacle.GetHeight(), 2.0f);
    EXPECT_EQ(obstacle.GetCarvingMoveThreshold(), 0.0f);
    EXPECT_FALSE(obstacle.GetCarving());
    EXPECT_EQ(obstacle.GetSupportedMessages(), 32);
    ASSERT_GE(obstacle.GetCrowdHandle(), 0);
    // A reference into the crowd, read again after each change to see that the slot follows. It is
    // valid for as long as the obstacle holds its handle, so it must not be read once carving is
    // switched on below.
    const CrowdObstacle& slot = GetNavMeshManager()->GetCrowd()->getObstacle(obstacle.GetCrowdHandle());
    // Radius 0.5 x max(|1|, |-3|) = 1.5 and height 2 x 2 = 4, scaled in the same way as an agent's
    // sizes.
    EXPECT_FLOAT_EQ(slot.radius, 1.5f);
    EXPECT_FLOAT_EQ(slot.height, 4.0f);
    EXPECT_FLOAT_EQ(slot.position[0], 9.0f);

    obstacle.SetCarvingMoveThreshold(-1.0f);
    EXPECT_EQ(obstacle.GetCarvingMoveThreshold(), -1.0f) << "the setter stores it";
    // The limit is applied here and not in the setter: -1 is stored as given and becomes 0 in this
    // call.
    obstacle.CheckConsistency();
    EXPECT_EQ(obstacle.GetCarvingMoveThreshold(), 0.0f);

    // Past the threshold, not before; the slot follows the transform.
    obstacle.SetCarvingMoveThreshold(0.5f);
    Vector3f extent;
    EXPECT_TRUE(obstacle.HasCarveShapeChanged()) << "a new obstacle is cut once";
    // Taking the shape also makes it the reference for the next change test, which is why the test
    // right after it answers false.
    obstacle.TakeCarveShape(&extent);
    // The extent is not scaled: z stays 0.5 although the transform's z scale is -3 and the crowd's
    // radius is 1.5.
    EXPECT_EQ(extent, Vector3f(0.5f, 2.0f, 0.5f)) << "no bounds: the cylinder's size";
    EXPECT_FALSE(obstacle.HasCarveShapeChanged());
    Transform& transform = *obstacle.GetGameObject().GetTransformPtr();
    // 0.4 m from the shape taken at x = 9.0 is below the threshold of 0.5, so no cut is asked for.
    // The crowd's slot has no threshold and moves to 9.4 all the same.
    transform.SetPosition(Vector3f(9.4f, 0.0f, 1.0f));
    EXPECT_FALSE(obstacle.HasCarveShapeChanged());
    EXPECT_FLOAT_EQ(slot.position[0], 9.4f);
    // The distance is measured from the last shape taken and not from the last position: 9.6 - 9.0
    // = 0.6 is past 0.5, though this step alone is 0.2. Small moves therefore add up to a cut.
    transform.SetPosition(Vector3f(9.6f, 0.0f, 1.0f));
    EXPECT_TRUE(obstacle.HasCarveShapeChanged());
    obstacle.TakeCarveShape(&extent);

    // A moving obstacle's velocity reaches its slot; values that are not finite do not.
    obstacle.SetVelocity(Vector3f(1.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(slot.velocity[2], 0.5f);
    LogCapture log;
    // Only x is not finite, yet the whole vector is refused: had the finite parts been taken over,
    // z would now be 0 instead of 0.5.
    obstacle.SetVelocity(Vector3f(std::numeric_limits<float>::quiet_NaN(), 0, 0));
    obstacle.SetRadius(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(slot.velocity[2], 0.5f);
    EXPECT_EQ(obstacle.GetRadius(), 0.5f);
    EXPECT_EQ(log.Count(), 2u);

    // Carving, it is cut out instead of steered around; back, it is steered around again.
    obstacle.SetCarving(true);
    EXPECT_TRUE(obstacle.HasCarveShapeChanged()) << "switching carving asks for a cut";
    // A negative handle means no slot in the crowd. The obstacle is in the crowd or in the carving
    // list, not in both, so the two checks change together in each direction.
    EXPECT_LT(obstacle.GetCrowdHandle(), 0);
    EXPECT_EQ(GetNavMeshManager()->GetCarving()->ObstacleCount(), 1u);
    obstacle.SetCarving(false);
    EXPECT_GE(obstacle.GetCrowdHandle(), 0);
    EXPECT_EQ(GetNavMeshManager()->GetCarving()->ObstacleCount(), 0u);
}

// The agent scene on the field's mesh; set-up, tear-down and helpers are inherited unchanged.
class NavObstacleField : public NavAgentScene
{
protected:
    const char* SceneName() const override { return "field.navtiles"; }
};

// Sends agents 12 m along x with an obstacle of radius 1 halfway, 0.1 m off the line, and records
// the closest approach over the whole walk. Random starts may not suit, so up to 40 are tried
// until 6 have been checked.
TEST_F(NavObstacleField, AgentsKeepClearOfAnObstacleInTheirWay)
{
    std::mt19937 random(23);
    int checked = 0;
    for (int attempt = 0; attempt < 40 && checked < 6; ++attempt)
    {
        const Vector3f start = PointOnMesh(random);
        const Vector3f target = start + Vector3f(12.0f, 0.0f, 0.0f);
        NavMeshAgent& agent = MakeAgent(start);
        NavMeshObstacle& obstacle = Make<NavMeshObstacle>(start + Vector3f(6.0f, 0.0f, 0.1f));
        obstacle.SetRadius(1.0f);
        // An attempt whose agent found no place or no destination is not counted. The check after
        // the loop asks for at least 3 counted ones, so the test cannot pass by skipping them all.
        if (!agent.InCrowd() || !agent.SetDestination(target))
            continue;
        float nearest = 1e9f;
        // 600 frames are 12 s, in which 3.5 m/s covers up to 42 m: ample for 12 m and the way
        // round.
        for (int frame = 0; frame < 600; ++frame)
        {
            GetNavMeshManager()->Step(0.02f);
            const float* p = GetNavMeshManager()->GetCrowd()->getMember(agent.GetCrowdHandle()).position;
            const Vector3f o = obstacle.GetGameObject().GetTransformPtr()->GetPosition();
            nearest = std::min(nearest, std::hypot(p[0] - o.x, p[2] - o.z));
        }
        // The two radii, 0.5 and 1.0, add up to the distance at which the discs touch; 90 percent
        // of it, 1.35 m, allows for a slight overlap.
        EXPECT_GE(nearest, 0.9f * (0.5f + 1.0f)) << "attempt " << attempt;
        // Past the obstacle to the point on the mesh nearest the target.
        const float* end = GetNavMeshManager()->GetCrowd()->getMember(agent.GetCrowdHandle()).position;
        // The target was made by adding 12 m to the start and may lie off the mesh, so the arrival
        // is measured against the destination the agent accepted.
        const Vector3f accepted = agent.GetDestination();
        EXPECT_LT(std::hypot(end[0] - accepted.x, end[2] - accepted.z), 0.2f) << "attempt " << attempt;
        ++checked;
        // The obstacle was made last, so it goes first and then the agent. Both are also popped,
        // or TearDown would destroy them a second time; left standing, they could get in the way
        // of the next attempt.
        Destroy(*m_Objects.back());
        m_Objects.pop_back();
        Destroy(*m_Objects.back());
        m_Objects.pop_back();
    }
    EXPECT_GE(checked, 3);
}

// The scene's own mesh, through its settings in their slot, as off-mesh
// link components need it.
class NavLinkScene : public NavAgentScene
{
protected:
    // Replaces the base's set-up without calling it. The order matters: data into the asset, asset
    // into the settings, settings into their slot, and then the awake, after which the manager
    // must have a crowd.
    void SetUp() override
    {
        ASSERT_NE(GetNavMeshManager(), nullptr);
        m_Asset = ProduceObject<NavMesh>();
        const std::vector<unsigned char> maze = navtest::ReadScene("maze.navtiles");
        m_Asset->SetMeshData(maze.data(), maze.size());
        m_Settings = ProduceObject<NavMeshSettings>();
        m_Settings->SetNavMesh(m_Asset);
        SetManagerInSlot(kNavMeshSettingsSlot, m_Settings);
        m_Settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(GetNavMeshManager()->GetCrowd(), nullptr);
        m_SceneMesh = m_Settings->GetTiledNavMesh();
    }
    // Objects first, while the mesh is still there. The slot is emptied before the settings are
    // freed, so it never points at a dead object, and the settings go before the asset they refer
    // to.
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            Destroy(*object);
        m_Objects.clear();
        SetManagerInSlot(kNavMeshSettingsSlot, nullptr);
        DestroyObjectAndFree(m_Settings);
        DestroyObjectAndFree(m_Asset);
    }

    // The counterpart of PointOnMesh for this fixture, where m_Mesh is null.
    Vector3f RandomOnScene(std::mt19937& random) const
    {
        float point[3];
        navtest::RandomPoint(*m_SceneMesh, random, point);
        return Vector3f(point);
    }

    // Passes the address of x as the start of three floats, so it relies on x, y and z lying next
    // to each other. The length is that of the mesh as it is now, links included, and so can
    // change once a link is made.
    float WalkLength(const Vector3f& a, const Vector3f& b) const { return navtest::WayLength(*m_SceneMesh, &a.x, &b.x); }

    // The ends are objects of their own, so a test can move one and leave the link's owner alone.
    // Positions are updated once both ends are set, which makes the link in the mesh. Callers
    // check the link's reference, as 0 means that there is none.
    OffMeshLink& MakeLink(const Vector3f& from, const Vector3f& to)
    {
        Transform& start = *CreateGameObjectWithTransform("start")->GetTransformPtr();
        Transform& end = *CreateGameObjectWithTransform("end")->GetTransformPtr();
        start.SetPosition(from);
        end.SetPosition(to);
        m_Objects.push_back(&start.GetGameObject());
        m_Objects.push_back(&end.GetGameObject());
        GameObject* owner = CreateGameObjectWithTransform("link");
        m_Objects.push_back(owner);
        auto* link = static_cast<OffMeshLink*>(
            GetComponentServices().AddComponentUnchecked(*owner, ClassID(OffMeshLink), nullptr, nullptr));
        link->SetStart(&start);
        link->SetEnd(&end);
        link->UpdatePositions();
        return *link;
    }

    NavMesh* m_Asset = nullptr;
    NavMeshSettings* m_Settings = nullptr;
    // Borrowed from the settings, not owned; not to be used once they are destroyed.
    nmNavMesh* m_SceneMesh = nullptr;
};

TEST_F(NavLinkScene, ALinkFollowsItsEndsOnlyPastItsRadiusAndOnlyWhenAskedTo)
{
    // A link reaches from its start tile into the next one at most.
    std::mt19937 random(31);
    const Vector3f a = RandomOnScene(random);
    Vector3f b = RandomOnScene(random);
    // Redraws b alone until it lies within 8 m of a, so that the link does not span more tiles
    // than it can.
    while (std::hypot(a.x - b.x, a.z - b.z) > 8.0f)
        b = RandomOnScene(random);
    OffMeshLink& link = MakeLink(a, b);
    const NavPolyRef first = link.GetRuntimeLinkRef();
    ASSERT_NE(first, 0u);
    const RuntimeOffMeshLink* record = m_SceneMesh->GetRuntimeOffMeshLink(first);
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->link.start[0], a.x, 1e-5f);
    EXPECT_NEAR(record->link.end[2], b.z, 1e-5f);
    const float radius = record->link.radius;
    ASSERT_GT(radius, 0.0f);
    ASSERT_EQ(GetNavMeshManager()->GetOffMeshLinks().size(), 1u);

    Transform& end = *link.GetEnd();
    // Moves are in units of the link's radius and start from the end recorded in the mesh, not
    // from where the transform was left. So 0.5 radii stays put, 1.05 is just past the radius and
    // rebuilds, and 2 does nothing with the automatic update off.
    const struct
    {
        bool autoUpdate;
        float move;
        bool rebuilt;
    } cases[] = {
        {true, 0.5f, false},
        {true, 1.05f, true},
        {false, 2.0f, false},
    };
    for (const auto& c : cases)
    {
        link.SetAutoUpdatePositions(c.autoUpdate);
        // Copied before the step, and the record is looked up again after it: a rebuild can give
        // the link another reference, so neither the old reference nor a pointer to the old record
        // may be kept.
        const Vector3f before(m_SceneMesh->GetRuntimeOffMeshLink(link.GetRuntimeLinkRef())->link.end);
        end.SetPosition(before + Vector3f(c.move * radius, 0.0f, 0.0f));
        GetNavMeshManager()->Step(0.02f);
        const RuntimeOffMeshLink* now = m_SceneMesh->GetRuntimeOffMeshLink(link.GetRuntimeLinkRef());
        ASSERT_NE(now, nullptr);
        // The transform has moved in all three cases, so the recorded end equals it just when the
        // link was rebuilt.
        EXPECT_EQ(Vector3f(now->link.end) == end.GetPosition(), c.rebuilt) << c.move << " radii, auto " << c.autoUpdate;
    }

    // Layer 1 is never walked: the link goes and none comes back.
    link.SetNavMeshLayer(1);
    EXPECT_EQ(link.GetRuntimeLinkRef(), 0u);
    link.SetNavMeshLayer(0);
    EXPECT_NE(link.GetRuntimeLinkRef(), 0u);

    // Off: no link and off the manager's list; on: both back at once.
    link.SetActivated(false);
    EXPECT_EQ(link.GetRuntimeLinkRef(), 0u);
    EXPECT_EQ(GetNavMeshManager()->GetOffMeshLinks().size(), 0u);
    link.SetActivated(true);
    EXPECT_NE(link.GetRuntimeLinkRef(), 0u);
    EXPECT_EQ(GetNavMeshManager()->GetOffMeshLinks().size(), 1u);
    EXPECT_FALSE(link.GetOccupied());
}

TEST_F(NavLinkScene, AnAgentTakesALinkAcrossAWallAndCrossesItOnTheLine)
{
    // Two points a few metres apart that the maze keeps far apart.
    std::mt19937 random(37);
    Vector3f a, b;
    // Looks for points 2 to 5 m apart at nearly the same height whose way over the mesh is more
    // than six times as long: at 3 m apart, more than 18 m. With such a pair, the link is clearly
    // the shorter way. The bound on the tries turns a bad mesh into a failure instead of an
    // endless loop.
    for (int tries = 0;; ++tries)
    {
        ASSERT_LT(tries, 5000) << "no pair across a wall";
        a = RandomOnScene(random);
        b = RandomOnScene(random);
        const float straight = std::hypot(a.x - b.x, a.z - b.z);
        if (straight > 2.0f && straight < 5.0f && std::fabs(a.y - b.y) < 0.3f && WalkLength(a, b) > 6.0f * straight)
            break;
    }
    OffMeshLink& link = MakeLink(a, b);
    ASSERT_NE(link.GetRuntimeLinkRef(), 0u);
    NavMeshAgent& agent = MakeAgent(a + Vector3f(0.05f, 0.0f, 0.0f));
    ASSERT_TRUE(agent.InCrowd());
    // The link ahead, read from a path set through it: its component and its ends.
    NavMeshPath through;
    // The path is computed and set directly, so the link ahead can be read without stepping the
    // manager.
    ASSERT_GT(agent.CalculatePolygonPath(b, through), 1);
    ASSERT_TRUE(agent.SetPath(through));
    const OffMeshLinkData ahead = agent.GetNextOffMeshLinkData();
    EXPECT_EQ(ahead.valid, 1);
    EXPECT_EQ(ahead.instanceID, link.GetInstanceID());
    EXPECT_LT(Magnitude(ahead.start - a), 0.6f);
    EXPECT_LT(Magnitude(ahead.end - b), 0.6f);
    ASSERT_TRUE(agent.SetDestination(b));
    bool crossed = false, occupied = false, switched = false;
    // Runs all 1500 frames, 30 s, without an early exit, so the checks after the loop see the
    // agent off the link and at rest. The flags gather what was seen on the way, since crossing
    // lasts for only some of the frames.
    for (int frame = 0; frame < 1500; ++frame)
    {
        GetNavMeshManager()->Step(0.02f);
        if (agent.IsOnOffMeshLink())
        {
            crossed = true;
            occupied = occupied || link.GetOccupied();
            const OffMeshLinkData on = agent.GetCurrentOffMeshLinkData();
            EXPECT_EQ(on.valid, 1);
            EXPECT_EQ(on.instanceID, link.GetInstanceID());
            if (!switched)
            {
                // Switched off through the agent, the component follows; and back on.
                agent.ActivateCurrentOffMeshLink(false);
                EXPECT_FALSE(link.GetActivated());
                agent.ActivateCurrentOffMeshLink(true);
                EXPECT_TRUE(link.GetActivated());
                switched = true;
            }
        }
    }
    EXPECT_EQ(agent.GetCurrentOffMeshLinkData().valid, 0) << "off the link, the record is zero";
    EXPECT_TRUE(crossed) << "the link is far shorter than the maze's way";
    // Before the link was made, this same length was more than 6 times the straight distance.
    EXPECT_LT(WalkLength(a, b), 1.5f * std::hypot(a.x - b.x, a.z - b.z)) << "the mesh's search takes the link too";
    EXPECT_TRUE(occupied);
    const Vector3f end = agent.GetGameObject().GetTransformPtr()->GetPosition();
    EXPECT_LT(std::hypot(end.x - b.x, end.z - b.z), 0.2f);
}
} // namespace

namespace
{
// Follows a path round: computed from the agent, set on it, copied back out, sampled, and then
// replaced by an invalid one. The last part reuses the filled copy to show that copying outside
// the crowd empties it.
TEST_F(NavLinkScene, AnAgentsPathsComeFromItsCorridorAndGoBackIntoIt)
{
    std::mt19937 random(47);
    NavMeshAgent& agent = MakeAgent(RandomOnScene(random));
    ASSERT_TRUE(agent.InCrowd());
    const Vector3f target = RandomOnScene(random);

    NavMeshPath path;
    ASSERT_GT(agent.CalculatePolygonPath(target, path), 1);
    EXPECT_EQ(path.status, NavMeshPath::kPathComplete);
    ASSERT_TRUE(agent.SetPath(path));
    NavMeshPath copy;
    agent.CopyPathTo(copy);
    ASSERT_GT(copy.polygonCount, 0);
    EXPECT_EQ(copy.polygons[copy.polygonCount - 1], path.polygons[path.polygonCount - 1]);
    EXPECT_EQ(copy.status, NavMeshPath::kPathComplete);
    // The copy carries the mesh's current stamp, which ties its polygon references to the state of
    // the mesh they were taken from.
    EXPECT_EQ(copy.changeStamp, m_SceneMesh->ChangeStamp());
    EXPECT_TRUE(agent.HasPath());

    // Sampling along the corners: none within 0 m; the full reach on open ground.
    NavMeshHit hit;
    // False means that nothing stopped the sampling before its full distance, so the hit lies at
    // the distance asked for: 0 here, at the agent's own position, and 0.5 below. The mask -1 has
    // all its bits set and lets every layer through.
    EXPECT_FALSE(agent.SamplePathPosition(-1, 0.0f, hit));
    EXPECT_EQ(hit.distance, 0.0f);
    const float* member = GetNavMeshManager()->GetCrowd()->getMember(agent.GetCrowdHandle()).position;
    EXPECT_EQ(hit.position, Vector3f(member));
    EXPECT_FALSE(agent.SamplePathPosition(-1, 0.5f, hit)) << "the corners run inside the corridor";
    EXPECT_FLOAT_EQ(hit.distance, 0.5f);
    EXPECT_TRUE(agent.FindClosestEdge(hit));
    EXPECT_TRUE(std::isfinite(hit.distance));

    // An invalid path resets the agent's and is refused.
    NavMeshPath invalid;
    // Refusing is not leaving alone: the path the agent had is dropped too, as the next check
    // shows.
    EXPECT_FALSE(agent.SetPath(invalid));
    EXPECT_FALSE(agent.HasPath());

    // Outside the crowd a copy is empty and invalid.
    agent.LeaveCrowd();
    agent.CopyPathTo(copy);
    EXPECT_EQ(copy.polygonCount, 0);
    EXPECT_EQ(copy.status, NavMeshPath::kPathInvalid);
}
} // namespace

namespace
{
// A layer cost set on the layers' manager reaches every agent of the crowd.
TEST_F(NavAgentScene, TheLayersCostsReachEveryAgent)
{
    // Both agents join before the cost is set, so the change has to be passed on to agents already
    // in the crowd. Layer 2 keeps its cost of 1, which shows that layer 3 alone was changed.
    std::mt19937 random(53);
    NavMeshAgent& first = MakeAgent(PointOnMesh(random));
    NavMeshAgent& second = MakeAgent(PointOnMesh(random));
    ASSERT_TRUE(first.InCrowd() && second.InCrowd());
    NavMeshLayers* layers = ProduceObject<NavMeshLayers>();
    layers->SetLayerCost(3, 7.5f);
    EXPECT_EQ(first.GetLayerCost(3), 7.5f);
    EXPECT_EQ(second.GetLayerCost(3), 7.5f);
    EXPECT_EQ(first.GetLayerCost(2), 1.0f);
    DestroyObjectAndFree(layers);
}

// Carving over the doorway's own asset (two rooms, a 2 m door where the
// four tiles meet): an obstacle whose box grown by the agent's radius fills
// the door cuts the four tiles and parts the rooms; one in a room cuts its
// tile alone; once moved past its threshold its old tiles come back, and
// with carving off every tile is as stored, polygon for polygon.
class NavCarvingScene : public NavAgentScene
{
protected:
    // Like the link fixture, this does not call the base's set-up. The asset is awakened to get
    // its tiled mesh, and that same mesh goes to the manager, because carving rewrites the asset's
    // tiles in place.
    void SetUp() override
    {
        ASSERT_NE(GetNavMeshManager(), nullptr);
        m_Asset = ProduceObject<NavMesh>();
        const std::vector<unsigned char> set = navtest::ReadScene(SceneName());
        m_Asset->SetMeshData(set.data(), set.size());
        m_Asset->AwakeAfterLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(m_Asset->GetTiledMesh(), nullptr);
        GetNavMeshManager()->LoadNavMesh(m_Asset->GetTiledMesh(), nullptr);
        ASSERT_NE(GetNavMeshManager()->GetCarving(), nullptr) << "the first mesh brings the carving list";
    }
    // The base's tear-down makes the manager let go of the mesh, so the asset that owns it has to
    // be freed afterwards.
    void TearDown() override
    {
        NavAgentScene::TearDown();
        DestroyObjectAndFree(m_Asset);
    }

    /// Whether a search from one room's middle reaches the other's.
    bool RoomsJoined() const
    {
        const float a[3] = {8.0f, 0.0f, 17.0f}, b[3] = {26.0f, 0.0f, 17.0f};
        return navtest::Reaches(*m_Asset->GetTiledMesh(), a, b);
    }

    const char* SceneName() const override { return "doorway.navtiles"; }

    NavMesh* m_Asset = nullptr;
};

TEST_F(NavCarvingScene, ABoxInTheDoorPartsTheRoomsAndItsTilesComeBackAsStored)
{
    // Taken before the first cut, as the reference for the comparison at the end.
    const std::vector<std::vector<float>> stored = navtest::Triangulation(*m_Asset->GetTiledMesh());
    NavMeshCarving& carving = *GetNavMeshManager()->GetCarving();
    ASSERT_TRUE(RoomsJoined());
    EXPECT_FALSE(carving.Update(*m_Asset)) << "nothing carves yet";

    NavMeshObstacle& door = Make<NavMeshObstacle>(Vector3f(17.0f, 0.0f, 17.0f));
    door.SetCarving(true);
    door.SetCarvingMoveThreshold(0.5f);
    NavMeshObstacle& room = Make<NavMeshObstacle>(Vector3f(8.0f, 0.0f, 21.0f));
    room.SetCarving(true);
    EXPECT_TRUE(carving.Update(*m_Asset));
    // The door's box touches all four tiles and the room's box lies in one of those, so two
    // obstacles give 4 rebuilt tiles and not 5.
    EXPECT_EQ(carving.RebuiltTiles(), 4);
    EXPECT_FALSE(RoomsJoined()) << "the grown box fills the door";
    EXPECT_NE(navtest::Triangulation(*m_Asset->GetTiledMesh()), stored);
    EXPECT_FALSE(carving.Update(*m_Asset)) << "unmoved, nothing is cut again";

    // Within its threshold nothing changes; past it the door's tiles come
    // back and the room's tile alone is cut again (the room's obstacle is
    // in it too).
    Transform& transform = *door.GetGameObject().GetTransformPtr();
    // Moved by 0.5 m, exactly the threshold, which does not yet count: a move has to exceed it.
    transform.SetPosition(Vector3f(17.0f, 0.0f, 17.5f));
    EXPECT_FALSE(carving.Update(*m_Asset));
    transform.SetPosition(Vector3f(8.0f, 0.0f, 28.0f));
    EXPECT_TRUE(carving.Update(*m_Asset));
    EXPECT_EQ(carving.RebuiltTiles(), 4) << "the door's four tiles restored, the room's cut";
    EXPECT_TRUE(RoomsJoined());

    door.SetCarving(false);
    room.SetCarving(false);
    EXPECT_TRUE(carving.Update(*m_Asset));
    // The three other tiles came back with the previous update, so a single tile is left to
    // restore.
    EXPECT_EQ(carving.RebuiltTiles(), 1) << "only the room's tile held both boxes";
    EXPECT_EQ(navtest::Triangulation(*m_Asset->GetTiledMesh()), stored);
    EXPECT_GE(door.GetCrowdHandle(), 0) << "back in the crowd";
}

// The field's 8 x 8 tiles of 16 m: a move rebuilds the tiles the moved box
// touched before and after, and the tiles of every other carving obstacle
// (each rebuilt tile is cut again by all the boxes over it), no other.
class NavCarvingField : public NavCarvingScene
{
protected:
    const char* SceneName() const override { return "field.navtiles"; }
};

// Positions divided by the tile size give the tiles: 40 / 16 = 2.5 lies in tile 2 and 104 / 16 =
// 6.5 in tile 6, both far enough from an edge for the box to stay in one tile.
TEST_F(NavCarvingField, AMoveRebuildsTheTilesItsBoxTouchedAndTheOtherBoxesTiles)
{
    NavMeshCarving& carving = *GetNavMeshManager()->GetCarving();
    NavMeshObstacle& still = Make<NavMeshObstacle>(Vector3f(104.0f, 0.0f, 104.0f));
    still.SetCarving(true);
    NavMeshObstacle& moved = Make<NavMeshObstacle>(Vector3f(40.0f, 0.0f, 40.0f));
    moved.SetCarving(true);
    ASSERT_TRUE(carving.Update(*m_Asset));
    EXPECT_EQ(carving.RebuiltTiles(), 2) << "tiles (2, 2) and (6, 6)";
    // Rows build on each other, as a move starts where the last one ended. The point (48, 48) is 3
    // x 16 on both axes, the corner of tiles 2 and 3: four tiles and the still box's make 5.
    // Leaving it for (4, 2) gives the four old tiles, the new one and the still box's, 6. The last
    // row moves 0.2 m, less than the threshold of 0.5.
    const struct
    {
        Vector3f to;
        int rebuilt;
        const char* why;
    } moves[] = {
        {{40.0f, 0.0f, 44.0f}, 2, "within tile (2, 2): it and the still box's tile"},
        {{48.0f, 0.0f, 48.0f}, 5, "onto the corner of four tiles, one of them the old"},
        {{72.0f, 0.0f, 40.0f}, 6, "from the corner's four to tile (4, 2)"},
        {{72.0f, 0.0f, 40.2f}, 0, "within the move threshold"},
    };
    moved.SetCarvingMoveThreshold(0.5f);
    for (const auto& move : moves)
    {
        moved.GetGameObject().GetTransformPtr()->SetPosition(move.to);
        // The answer and the count must agree: true with at least one rebuilt tile, false with
        // none.
        EXPECT_EQ(carving.Update(*m_Asset), move.rebuilt > 0) << move.why;
        EXPECT_EQ(carving.RebuiltTiles(), move.rebuilt) << move.why;
    }
    moved.SetCarving(false);
    EXPECT_TRUE(carving.Update(*m_Asset));
    EXPECT_EQ(carving.RebuiltTiles(), 2) << "the left tile restored, the still box's cut again";
    // 8 x 8 tiles, as at the start: rebuilding put tiles back into the mesh without adding slots.
    EXPECT_EQ(m_Asset->GetTiledMesh()->SlotCount(), 64);
}
} // namespace
