// The agents' write-back: 1,000 agents on the field writing their crowd
// member's position and heading into their transforms, the one
// notification each with the agents' own handler switched off around it,
// against 1,000 bare position and rotation writes without notification.

#include "Runtime/navigation/RegisterNavigation.h"
#include "Runtime/navigation/components/NavMeshAgent.h"
#include "Runtime/navigation/manager/NavMeshManager.h"
#include "Runtime/navigation/tests/NavTestSupport.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace
{
// Times two ways of writing transforms over one shared list of agents. main brings up the engine
// and its classes, loads the field's mesh into the navigation manager and fills the Agents() list,
// and both benchmarks then walk that list, so their times cover the same transforms. The mesh has
// to be loaded before the agents are made, because each one is kept only if it is in the crowd
// right after it is added.
constexpr int kAgents = 1000;
constexpr float kStep = 1.0f / 30.0f;

std::vector<NavMeshAgent*>& Agents()
{
    static std::vector<NavMeshAgent*> agents;
    return agents;
}

void MakeAgents(const nmNavMesh& mesh)
{
    // The fixed seed gives the generator the same sequence on every run, so timings from different
    // runs can be compared.
    std::mt19937 random(1000);
    for (int i = 0; i < kAgents; ++i)
    {
        float point[3];
        navtest::RandomPoint(mesh, random, point);
        GameObject* object = CreateGameObjectWithTransform("agent");
        object->GetTransformPtr()->SetPosition(Vector3f(point));
        NavMeshAgent* agent = AddBenchComponent<NavMeshAgent>(*object);
        // An agent outside the crowd is left out, so the list can be shorter than kAgents; the
        // "agents" counter reports the number really timed.
        if (agent->InCrowd())
            Agents().push_back(agent);
    }
}

void BM_AgentWriteBack(benchmark::State& state)
{
    for (auto _ : state)
        for (NavMeshAgent* agent : Agents())
            agent->UpdateAgentTransform(kStep);
    state.counters["agents"] = double(Agents().size());
}

void BM_BareTransformWrites(benchmark::State& state)
{
    // Pointers and positions are gathered before the timed loop, which leaves the two writes as
    // its work. Writing back the positions just read keeps the agents where they are.
    std::vector<Transform*> transforms;
    std::vector<Vector3f> positions;
    for (NavMeshAgent* agent : Agents())
    {
        transforms.push_back(agent->GetGameObject().GetTransformPtr());
        positions.push_back(transforms.back()->GetPosition());
    }
    // Already of unit length: 0.38268343² + 0.9238795² is about 0.1464 + 0.8536 = 1.
    const Quaternionf rotation(0.0f, 0.38268343f, 0.0f, 0.9238795f);
    for (auto _ : state)
        for (size_t i = 0; i < transforms.size(); ++i)
        {
            transforms[i]->SetPositionWithoutNotification(positions[i]);
            transforms[i]->SetRotationWithoutNotification(rotation);
        }
}

BENCHMARK(BM_AgentWriteBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTransformWrites)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterNavigationClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    navtest::LoadedMesh field(navtest::ReadScene("field.navtiles"));
    if (field.status != kNavSuccess || GetNavMeshManager() == nullptr)
    {
        std::fprintf(stderr, "bench_navigation_write_back: no field or no navigation manager\n");
        return 1;
    }
    GetNavMeshManager()->LoadNavMesh(field.mesh, nullptr);
    MakeAgents(*field.mesh);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("navigation_agent_write_back_1000_vs_bare_writes", reporter.Time("BM_AgentWriteBack"),
               reporter.Time("BM_BareTransformWrites"), reporter.Unit("BM_AgentWriteBack"), "<= 1.3");
    // The agents go before the mesh they were placed on is cleaned up. The pointers in Agents()
    // must not be used from here on.
    DestroyAllBenchGameObjects();
    GetNavMeshManager()->CleanupNavMesh();
    benchmark::Shutdown();
    StopBenchEngine();
    return 0;
}
