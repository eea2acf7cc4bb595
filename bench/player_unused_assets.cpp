// One unused-asset pass over a scene-sized set of objects: 10,000 and 100,000
// objects (game objects with their transforms, kept in one hierarchy whose
// root asks to stay, so every pass marks them all and deletes nothing). The
// ratio shows how the pass grows with the object count.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/player/resources/UnloadUnusedAssets.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{
/// Pairs of game object and transform, each transform under the one ten
/// places before it, all marked persistent so the pass scans them.
class KeptHierarchy
{
public:
    explicit KeptHierarchy(int objectCount)
    {
        const int pairs = objectCount / 2;
        m_GameObjects.reserve(static_cast<size_t>(pairs));
        m_Transforms.reserve(static_cast<size_t>(pairs));
        for (int i = 0; i < pairs; ++i)
        {
            GameObject* gameObject = ProduceObject<GameObject>();
            Transform* transform = ProduceObject<Transform>();
            transform->Reset();
            gameObject->AppendComponent(*transform);
            if (i > 0)
                transform->SetParent(m_Transforms[static_cast<size_t>((i - 1) / 10)], 0);
            gameObject->SetPersistentFlag(true);
            transform->SetPersistentFlag(true);
            m_GameObjects.push_back(gameObject);
            m_Transforms.push_back(transform);
        }
        m_GameObjects.front()->SetHideFlags(4);
    }
    ~KeptHierarchy()
    {
        for (size_t i = m_GameObjects.size(); i-- > 0;)
        {
            for (Object* object : {static_cast<Object*>(m_Transforms[i]), static_cast<Object*>(m_GameObjects[i])})
            {
                Object::RemoveFromInstanceIDTable(object);
                Object::DeleteWithoutEvents(object);
            }
        }
    }

private:
    std::vector<GameObject*> m_GameObjects;
    std::vector<Transform*> m_Transforms;
};

int SilentPrint(int, const char*, va_list)
{
    return 0;
}

void BM_UnloadUnusedAssets(benchmark::State& state)
{
    KeptHierarchy hierarchy(static_cast<int>(state.range(0)));
    SetPrintHook(&SilentPrint);
    for (auto _ : state)
        benchmark::DoNotOptimize(UnloadUnusedAssetsImmediate(true));
    SetPrintHook(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnloadUnusedAssets)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterPlayerClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double small = reporter.Time("BM_UnloadUnusedAssets/10000");
    const double large = reporter.Time("BM_UnloadUnusedAssets/100000");
    std::printf("ratio unused_assets_100k_vs_10k: %.2f (goal 15: ten times the objects; the pass is linear, so "
                "more than 10 is the larger set missing the caches)\n",
                Ratio(large, small));

    benchmark::Shutdown();
    StopBenchEngine();
    return 0;
}
