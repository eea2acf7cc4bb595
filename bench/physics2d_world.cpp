// The 2D world's own costs against Box2D doing the same work alone:
// the engine's fixed step (step, write-back, dispatch without receivers)
// against b2World::Step on the same world built directly, at 200 and 1000
// bodies; the step with the engine's contact listener against an empty one
// over 500 touching pairs; moving a 1000-point edge collider against making
// its two chains directly; the rebuild of a 40-point concave polygon; and
// destroying 200 and 10,000 resting bodies against b2World::DestroyBody of
// the same settled world (each destroyed body should cost its own contacts,
// so the ratio stays flat from 200 to 10,000), right after the settling
// steps and, informative, from cold caches.

#include "bench/BenchPhysics2D.h"
#include "bench/BenchRatios.h"

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/BoxCollider2D.h"
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"
#include "Runtime/physics2d/colliders/PolygonCollider2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr float kStep = 0.02f;

// A grid of boxes that never sleep, resting on a floor: the same cost every step.
struct BoxGrid
{
    static Vector2f Position(int i) { return Vector2f(-40.0f + (i % 80) * 1.05f, 0.55f + (i / 80) * 1.02f); }
};

class EngineScene
{
public:
    explicit EngineScene(int bodies)
    {
        m_Floor = CreateGameObjectWithTransform("floor");
        Add<BoxCollider2D>(*m_Floor)->SetSize(Vector2f(200.0f, 0.1f));
        for (int i = 0; i < bodies; ++i)
        {
            GameObject* box = CreateGameObjectWithTransform("box");
            const Vector2f p = BoxGrid::Position(i);
            box->GetTransformPtr()->SetPosition(Vector3f(p.x, p.y, 0.0f));
            Rigidbody2D* body = Add<Rigidbody2D>(*box);
            body->SetSleepMode(kRigidbodyNeverSleep);
            Add<BoxCollider2D>(*box);
            m_Boxes.push_back(box);
        }
    }
    ~EngineScene()
    {
        DestroyBoxes();
        DestroyBenchGameObject(*m_Floor);
    }
    void DestroyBoxes()
    {
        for (GameObject* box : m_Boxes)
            DestroyBenchGameObject(*box);
        m_Boxes.clear();
    }
    template <class T>
    static T* Add(GameObject& gameObject)
    {
        return static_cast<T*>(
            GetComponentServices().AddComponentUnchecked(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
    }

private:
    GameObject* m_Floor;
    std::vector<GameObject*> m_Boxes;
};

// The same world made with Box2D alone, as the reference program makes it.
class Box2DScene
{
public:
    explicit Box2DScene(int bodies) : m_World(b2Vec2(0.0f, -9.81f))
    {
        b2BodyDef groundDefinition;
        b2Body* ground = m_World.CreateBody(&groundDefinition);
        b2PolygonShape floor;
        floor.SetAsBox(100.0f, 0.05f);
        ground->CreateFixture(&floor, 0.0f);
        for (int i = 0; i < bodies; ++i)
        {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.allowSleep = false;
            const Vector2f p = BoxGrid::Position(i);
            definition.position.Set(p.x, p.y);
            definition.angularDamping = 0.05f;
            b2Body* body = m_World.CreateBody(&definition);
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1.0f;
            fixture.friction = 0.4f;
            body->CreateFixture(&fixture);
            m_Boxes.push_back(body);
        }
    }
    b2World& World() { return m_World; }
    /// In the order they were made, as the engine's scene destroys its boxes.
    void DestroyBoxes()
    {
        for (b2Body* body : m_Boxes)
            m_World.DestroyBody(body);
        m_Boxes.clear();
    }

private:
    b2World m_World;
    std::vector<b2Body*> m_Boxes;
};

void BM_EngineFixedUpdate(benchmark::State& state)
{
    EngineScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        GetPhysics2DManager()->FixedUpdate();
}
BENCHMARK(BM_EngineFixedUpdate)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// The engine's world stepped alone: how much of the fixed step is Box2D's.
void BM_EngineWorldStep(benchmark::State& state)
{
    EngineScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        GetPhysics2DWorld()->Step(kStep, 8, 3);
}
BENCHMARK(BM_EngineWorldStep)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_Box2DStep(benchmark::State& state)
{
    Box2DScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.World().Step(kStep, 8, 3);
}
BENCHMARK(BM_Box2DStep)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// Steps for the grid to settle: its boxes rest on each other and the floor.
constexpr int kSettleSteps = 30;

/// Writes more memory than the last-level cache holds, so that what follows
/// starts from memory, as a level's teardown long after its last step does.
void LeaveCachesCold()
{
    static std::vector<char> room(48 << 20);
    for (size_t i = 0; i < room.size(); i += 64)
        ++room[i];
}

// The teardowns right after the settling steps (arg 0) and from cold caches
// (arg 1): Box2D's own destruction costs half again as much from memory as
// right after its step, while the engine's world is mostly out of the cache
// after its fixed step's write-back and messages in any case.
void BM_EngineTeardown(benchmark::State& state)
{
    // The scene is made and settled untimed; only the boxes' destruction counts.
    std::unique_ptr<EngineScene> scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.reset();
        scene = std::make_unique<EngineScene>(static_cast<int>(state.range(0)));
        for (int i = 0; i < kSettleSteps; ++i)
            GetPhysics2DManager()->FixedUpdate();
        state.counters["contacts"] = GetPhysics2DWorld()->GetContactCount();
        if (state.range(1) != 0)
            LeaveCachesCold();
        state.ResumeTiming();
        scene->DestroyBoxes();
    }
    scene.reset();
}
BENCHMARK(BM_EngineTeardown)
    ->Args({200, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_Box2DTeardown(benchmark::State& state)
{
    std::unique_ptr<Box2DScene> scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.reset();
        scene = std::make_unique<Box2DScene>(static_cast<int>(state.range(0)));
        for (int i = 0; i < kSettleSteps; ++i)
            scene->World().Step(kStep, 8, 3);
        state.counters["contacts"] = scene->World().GetContactCount();
        if (state.range(1) != 0)
            LeaveCachesCold();
        state.ResumeTiming();
        scene->DestroyBoxes();
    }
    scene.reset();
}
BENCHMARK(BM_Box2DTeardown)
    ->Args({200, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_StepWithListener(benchmark::State& state)
{
    EngineScene scene(500);
    UseEmptyContactListener2D(state.range(0) == 0);
    for (auto _ : state)
        GetPhysics2DWorld()->Step(kStep, 8, 3);
    UseEmptyContactListener2D(false);
    state.counters["contacts"] = GetPhysics2DWorld()->GetContactCount();
}
BENCHMARK(BM_StepWithListener)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

std::vector<Vector2f> Terrain(int points)
{
    std::vector<Vector2f> line;
    for (int i = 0; i < points; ++i)
        line.push_back(Vector2f(i * 0.5f, std::sin(i * 0.1f) * 3.0f));
    return line;
}

void BM_MoveEdgeCollider(benchmark::State& state)
{
    GameObject* terrain = CreateGameObjectWithTransform("terrain");
    const std::vector<Vector2f> line = Terrain(1000);
    EngineScene::Add<EdgeCollider2D>(*terrain)->SetPoints(line.data(), static_cast<int>(line.size()));
    float x = 0.0f;
    // A step of no time after each move hands the new proxies to the broad
    // phase, as the next fixed step would; both sides take it.
    for (auto _ : state)
    {
        terrain->GetTransformPtr()->SetPosition(Vector3f(x += 0.01f, 0.0f, 0.0f));
        GetPhysics2DWorld()->Step(0.0f, 8, 3);
    }
    DestroyBenchGameObject(*terrain);
}
BENCHMARK(BM_MoveEdgeCollider)->Unit(benchmark::kMicrosecond);

void BM_Box2DChains(benchmark::State& state)
{
    b2World world(b2Vec2(0.0f, -9.81f));
    b2BodyDef definition;
    b2Body* ground = world.CreateBody(&definition);
    const std::vector<Vector2f> line = Terrain(1000);
    float x = 0.0f;
    std::vector<b2Fixture*> fixtures;
    for (auto _ : state)
    {
        for (b2Fixture* fixture : fixtures)
            ground->DestroyFixture(fixture);
        fixtures.clear();
        x += 0.01f;
        std::vector<b2Vec2> forward, backward;
        for (const Vector2f& p : line)
            forward.push_back(b2Vec2(p.x + x, p.y));
        backward.assign(forward.rbegin(), forward.rend());
        const size_t n = forward.size();
        const b2Vec2 before = 2.0f * forward[0] - forward[1], after = 2.0f * forward[n - 1] - forward[n - 2];
        b2ChainShape front, back;
        front.CreateChain(forward.data(), static_cast<int32>(n), before, after);
        back.CreateChain(backward.data(), static_cast<int32>(n), after, before);
        fixtures.push_back(ground->CreateFixture(&front, 0.0f));
        fixtures.push_back(ground->CreateFixture(&back, 0.0f));
        world.Step(0.0f, 8, 3);
    }
}
BENCHMARK(BM_Box2DChains)->Unit(benchmark::kMicrosecond);

void BM_RebuildConcavePolygon(benchmark::State& state)
{
    GameObject* rock = CreateGameObjectWithTransform("rock");
    std::vector<Vector2f> star;
    for (int i = 0; i < 40; ++i)
    {
        const float angle = 6.2831853f * i / 40.0f;
        const float radius = i % 2 == 0 ? 3.0f : 1.5f;
        star.push_back(Vector2f(radius * std::cos(angle), radius * std::sin(angle)));
    }
    PolygonCollider2D* polygon = EngineScene::Add<PolygonCollider2D>(*rock);
    polygon->GetPolygonForChange().SetPoints(star.data(), star.size());
    for (auto _ : state)
    {
        polygon->RebuildShape();
        GetPhysics2DWorld()->Step(0.0f, 8, 3);
    }
    state.counters["pieces"] = static_cast<double>(polygon->GetFixtures().size());
    DestroyBenchGameObject(*rock);
}
BENCHMARK(BM_RebuildConcavePolygon)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    GameManager* settings = StartPhysics2DBenchEngine();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (const char* bodies : {"200", "1000"})
        std::printf("ratio fixed_update_vs_box2d_step/%s: %.2f (goal 1.2)\n", bodies,
                    Ratio(reporter.Time(std::string("BM_EngineFixedUpdate/") + bodies),
                          reporter.Time(std::string("BM_Box2DStep/") + bodies)));
    std::printf("ratio step_with_listener_vs_empty_listener: %.2f (goal 1.15, 500 touching pairs)\n",
                Ratio(reporter.Time("BM_StepWithListener/1"), reporter.Time("BM_StepWithListener/0")));
    std::printf("ratio move_edge_collider_vs_box2d_chains: %.2f (goal 1.5, 1000 points)\n",
                Ratio(reporter.Time("BM_MoveEdgeCollider"), reporter.Time("BM_Box2DChains")));
    std::printf("concave 40-point polygon rebuild: %.1f %s\n", reporter.Time("BM_RebuildConcavePolygon"),
                reporter.Unit("BM_RebuildConcavePolygon"));
    const auto teardown = [&reporter](const char* side, const char* args) {
        return reporter.Time(std::string("BM_") + side + "Teardown/" + args + "/iterations:1");
    };
    const double teardownSmall = Ratio(teardown("Engine", "200/0"), teardown("Box2D", "200/0"));
    const double teardownLarge = Ratio(teardown("Engine", "10000/0"), teardown("Box2D", "10000/0"));
    std::printf("destroying resting bodies: 200 in %.3f ms (Box2D %.3f ms), 10,000 in %.3f ms (Box2D %.3f ms), "
                "10,000 from cold caches in %.3f ms (Box2D %.3f ms)\n",
                teardown("Engine", "200/0"), teardown("Box2D", "200/0"), teardown("Engine", "10000/0"),
                teardown("Box2D", "10000/0"), teardown("Engine", "10000/1"), teardown("Box2D", "10000/1"));
    std::printf("ratio teardown_vs_box2d_destroy_body/10000: %.2f (goal 3)\n", teardownLarge);
    std::printf("ratio teardown_vs_box2d_destroy_body_from_cold_caches/10000: %.2f (informative)\n",
                Ratio(teardown("Engine", "10000/1"), teardown("Box2D", "10000/1")));
    std::printf("ratio teardown_ratio_10000_vs_200: %.2f (goal 1.3: linear; %.2f at 200)\n",
                Ratio(teardownLarge, teardownSmall), teardownSmall);
    for (const char* bodies : {"200", "1000"})
        std::printf("ratio engine_world_step_vs_box2d_step/%s: %.2f (the same world's Box2D step alone)\n", bodies,
                    Ratio(reporter.Time(std::string("BM_EngineWorldStep/") + bodies),
                          reporter.Time(std::string("BM_Box2DStep/") + bodies)));

    benchmark::Shutdown();
    StopPhysics2DBenchEngine(settings);
    return 0;
}
