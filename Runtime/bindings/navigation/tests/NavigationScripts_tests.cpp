// The navigation script API over the scene's NavMesh (the maze, with "swamp"
// at cost 10 in the layers' manager): paths, corners, hit records, layers
// and triangles as scripts see them, each held to the engine's answer to the
// same question; and with no mesh in the scene, every answer no.
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/components/NavMeshAgent.h"
#include "Runtime/navigation/components/NavMeshObstacle.h"
#include "Runtime/navigation/components/OffMeshLink.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/navigation/query/NavMeshPath.h"
#include "Runtime/navigation/tests/NavTestSupport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"

#include <limits>
#include <random>
#include <vector>

namespace
{
// The fixture puts a layers manager and a settings object holding the mesh into the manager slots,
// where the scripts' static calls find them. The tests keep m_Mesh and m_Layers as well, so they
// can put the same question to the engine directly and compare the two answers.
class NavigationScripts : public ScriptObjectsTest
{
protected:
    // The order matters: the base fixture comes up first, the mesh gets its tiles before the
    // settings take it, and the settings are awakened with the mesh already set. They enter their
    // slot only after that, and NoteFixtureObjects runs once all three objects exist.
    void SetUp() override
    {
        ScriptObjectsTest::SetUp();
        m_Layers = ProduceObject<NavMeshLayers>();
        m_Layers->Reset();
        // This 10 is the last number the Layers probe is expected to answer in the first test.
        m_Layers->SetLayerCost(3, 10.0f);
        SetManagerInSlot(kNavMeshLayersSlot, m_Layers);
        m_Mesh = ProduceObject<NavMesh>();
        const std::vector<unsigned char> set = navtest::ReadScene("maze.navtiles");
        m_Mesh->SetMeshData(set.data(), set.size());
        m_Settings = ProduceObject<NavMeshSettings>();
        m_Settings->SetNavMesh(m_Mesh);
        m_Settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        SetManagerInSlot(kNavMeshSettingsSlot, m_Settings);
        NoteFixtureObjects();
    }
    // The base fixture goes down while both managers are still in place. The slots are then
    // emptied before anything is freed, so no slot is left pointing at a freed object, and the
    // settings go before the mesh they refer to. Clearing a slot that a test has already cleared
    // changes nothing.
    void TearDown() override
    {
        ScriptObjectsTest::TearDown();
        SetManagerInSlot(kNavMeshSettingsSlot, nullptr);
        SetManagerInSlot(kNavMeshLayersSlot, nullptr);
        DestroyObjectAndFree(m_Settings);
        DestroyObjectAndFree(m_Mesh);
        DestroyObjectAndFree(m_Layers);
    }

    // Copies a managed float[] into a vector so that EXPECT_EQ can compare whole answers exactly.
    // The cast is unchecked, so the probe called must really return float[].
    static std::vector<float> Floats(MonoObject* array)
    {
        MonoArray* values = reinterpret_cast<MonoArray*>(array);
        std::vector<float> out(GetScriptingArraySize(values));
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = GetScriptingArrayElement<float>(values, i);
        return out;
    }
    static void Add(std::vector<float>& values, const Vector3f& v) { values.insert(values.end(), {v.x, v.y, v.z}); }
    // Flattens one query into ten numbers: result, hit flag, position, normal, distance, mask. The
    // Hits probe must write them in this same order. The result and the flag are kept apart
    // because a query can return one and store the other.
    static void Add(std::vector<float>& values, const NavMeshHit& hit, bool result)
    {
        values.insert(values.end(), {result ? 1.0f : 0.0f, hit.hit != 0 ? 1.0f : 0.0f});
        Add(values, hit.position);
        Add(values, hit.normal);
        // The mask goes through int before float, so a 32-bit mask with all bits set becomes -1
        // and not 4294967296.
        values.insert(values.end(), {hit.distance, float(int(hit.mask))});
    }

    NavMeshLayers* m_Layers = nullptr;
    NavMesh* m_Mesh = nullptr;
    NavMeshSettings* m_Settings = nullptr;
};

TEST_F(NavigationScripts, AnswersAreTheEnginesAnswers)
{
    ASSERT_NE(m_Mesh->GetTiledMesh(), nullptr);
    nmQueryFilter filter = navtest::DefaultFilter();
    // The fixed seed gives the same pairs on each run, so a failing index can be run again.
    std::mt19937 random(141);
    int partial = 0;
    // Seeded pairs, the last out of the room behind the one-way jump.
    for (int i = 0; i <= 40; ++i)
    {
        SCOPED_TRACE(i);
        // These values last only for i == 40, the 41st pair; for 0 to 39 both points are
        // overwritten below.
        Vector3f from(44.5f, 3.0f, 44.5f), to(4.5f, 0.0f, 4.5f);
        if (i < 40)
        {
            // RandomPoint writes through a pointer to x, which relies on x, y and z lying next to
            // each other in Vector3f.
            navtest::RandomPoint(*m_Mesh->GetTiledMesh(), random, &from.x);
            navtest::RandomPoint(*m_Mesh->GetTiledMesh(), random, &to.x);
        }

        NavMeshPath path;
        // A braced list is evaluated from left to right, so the path is calculated before its
        // status is read. Written as ordinary function arguments, the two could run in either
        // order.
        std::vector<float> wanted = {m_Mesh->CalculatePolygonPath(path, from, to, filter) > 0 ? 1.0f : 0.0f,
                                     float(path.status)};
        partial += path.status == NavMeshPath::kPathPartial;
        // The two extra slots keep the buffer non-empty even when the path has no polygons.
        std::vector<Vector3f> corners(path.polygonCount + 2);
        const int count = m_Mesh->CalculatePathCorners(corners.data(), int(corners.size()), path);
        for (int k = 0; k < count; ++k)
            Add(wanted, corners[k]);
        // The probe closes its answer with one more number, which is zero here and also in the
        // test without a mesh, where the whole answer is {0, 2, 0}.
        wanted.push_back(0.0f);
        EXPECT_EQ(Floats(Call("Probes", "Path", {&from, &to})), wanted);

        wanted.clear();
        // One record serves all three queries, so each must be flattened before the next
        // overwrites it. Raycast, sample, edge is the order the probe answers in, thirty numbers
        // in all.
        NavMeshHit hit;
        bool result = m_Mesh->Raycast(hit, from, to, filter);
        Add(wanted, hit, result);
        result = m_Mesh->SamplePosition(hit, to, filter, 2.0f);
        Add(wanted, hit, result);
        result = m_Mesh->FindClosestEdge(hit, from, filter);
        Add(wanted, hit, result);
        EXPECT_EQ(Floats(Call("Probes", "Hits", {&from, &to})), wanted);
    }
    // Without this count the loop could pass while never meeting a partial path.
    EXPECT_GT(partial, 0) << "the way out of the room is partial";

    EXPECT_EQ(Floats(Call("Probes", "Layers")), std::vector<float>({2.0f, -1.0f, 10.0f}));
    // The fixture itself only sets layer 3, so reading 7 from the manager's layer 4 shows that the
    // script's own write arrived.
    EXPECT_EQ(m_Layers->GetLayerCost(4), 7.0f);

    NavMeshTriangulation triangles;
    m_Mesh->Triangulate(triangles);
    // This has to stop the test, because the first elements are read below and an empty vector has
    // none.
    ASSERT_FALSE(triangles.vertices.empty());
    // Eleven numbers are expected: three counts, the first vertex, the first triangle's three
    // indices, its layer, and the vertex count once more.
    std::vector<float> wanted = {float(triangles.vertices.size()), float(triangles.indices.size()),
                                 float(triangles.layers.size())};
    Add(wanted, triangles.vertices[0]);
    wanted.insert(wanted.end(), {float(triangles.indices[0]), float(triangles.indices[1]),
                                 float(triangles.indices[2]), float(triangles.layers[0]),
                                 float(triangles.vertices.size())});
    EXPECT_EQ(Floats(Call("Probes", "Triangles")), wanted);
}

TEST_F(NavigationScripts, WithoutAMeshEveryAnswerIsNo)
{
    // Only the slot is emptied. The mesh and settings stay alive, and TearDown frees them through
    // the members.
    SetManagerInSlot(kNavMeshSettingsSlot, nullptr);
    Vector3f from(1.0f, 0.0f, 1.0f), to(5.0f, 0.0f, 5.0f);
    EXPECT_EQ(Floats(Call("Probes", "Path", {&from, &to})), std::vector<float>({0.0f, 2.0f, 0.0f}))
        << "no path, invalid, no corners";
    const float inf = std::numeric_limits<float>::infinity();
    // One unanswered query in the order Add writes it: result and flag 0, position infinite,
    // normal 0, distance infinite, mask 0. It is repeated below for the three queries.
    const std::vector<float> reset = {0.0f, 0.0f, inf, inf, inf, 0.0f, 0.0f, 0.0f, inf, 0.0f};
    std::vector<float> wanted;
    for (int i = 0; i < 3; ++i)
        wanted.insert(wanted.end(), reset.begin(), reset.end());
    EXPECT_EQ(Floats(Call("Probes", "Hits", {&from, &to})), wanted);
    EXPECT_EQ(Floats(Call("Probes", "Triangles")), std::vector<float>({0.0f, 0.0f, 0.0f, -1.0f}));
}

// Scripts set and read the obstacle's and the off-mesh link's settings
// through the engine's components; a component whose engine object is gone
// raises NullReferenceException.
TEST_F(NavigationScripts, ObstaclesAndLinksAnswerScriptsAndRaiseOnceDestroyed)
{
    GameObject* holder = MakeObject("holder", nullptr, {"NavMeshObstacle", "OffMeshLink"});
    GameObject* start = MakeObject("start", nullptr, {});
    GameObject* end = MakeObject("end", nullptr, {});
    auto* obstacle = holder->QueryComponent<NavMeshObstacle>();
    auto* link = holder->QueryComponent<OffMeshLink>();
    ASSERT_NE(obstacle, nullptr);
    ASSERT_NE(link, nullptr);

    // The wrapper is fetched while the component lives, because the last check needs it after the
    // component is gone.
    MonoObject* obstacleWrapper = Wrapper(obstacle);
    EXPECT_EQ(Floats(Call("Probes", "Obstacle", {obstacleWrapper})),
              std::vector<float>({0.75f, 2.0f, 1.0f, 0.0f, 2.0f, 1.0f, -1.0f}));
    // Asking the component itself shows that the script's values were stored in the engine and not
    // just echoed by the wrapper.
    EXPECT_EQ(obstacle->GetRadius(), 0.75f);
    EXPECT_EQ(obstacle->GetVelocity(), Vector3f(1.0f, 0.0f, 2.0f));

    MonoObject* linkWrapper = Wrapper(link);
    EXPECT_EQ(Floats(Call("Probes", "Link", {linkWrapper, Wrapper(start->GetTransformPtr()), Wrapper(end->GetTransformPtr())})),
              std::vector<float>({1.0f, 0.0f, 2.5f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(link->GetStart(), start->GetTransformPtr());
    EXPECT_EQ(link->GetRuntimeLinkRef(), 0u) << "layer 1 is never walked";

    // The two components go; their wrappers stay with the script.
    holder->Deactivate(0);
    // Counting down keeps the indices still to be visited valid when a component is removed. Each
    // one is detached before it is freed, so the holder never lists a freed component.
    for (int i = holder->GetComponentCount() - 1; i >= 0; --i)
    {
        Component* component = holder->GetComponentPtrAtIndex(i);
        if (component == obstacle || component == link)
        {
            holder->RemoveComponentAtIndex(i);
            DestroyObjectAndFree(component);
        }
    }
    EXPECT_EQ(CallText("Probes", "AfterDestruction", {obstacleWrapper, linkWrapper}), "null reference, null reference");
}

// A fresh agent as scripts read it (away from the mesh, so outside the
// crowd: the guarded remaining distance reports and answers infinity).
TEST_F(NavigationScripts, AnAgentsDefaultsAndLimitsAsScriptsSeeThem)
{
    GameObject* walker = MakeObject("walker", nullptr, {});
    walker->GetTransformPtr()->SetPosition(Vector3f(-500.0f, 0.0f, -500.0f));
    Component* agent = GetComponentServices().AddComponentUnchecked(*walker, ClassID(NavMeshAgent), nullptr, nullptr);
    ASSERT_NE(agent, nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    // Of these seventeen numbers the single infinity is the remaining distance, the value that
    // also causes the one report counted below.
    EXPECT_EQ(Floats(Call("Probes", "Agent", {Wrapper(agent)})),
              std::vector<float>({3.5f, 0.5f, 2.0f, 120.0f, 8.0f, 0.0f, 50.0f, 4.0f, -1.0f, 1.0f, 1.0f, 0.0f, 2.0f, 0.0f,
                                  inf, 0.0f, 1.0f}));
    EXPECT_EQ(m_Log.Count("\"GetRemainingDistance\" can only be called on an active agent that has been placed on a "
                          "NavMesh."),
              1);
}
} // namespace
