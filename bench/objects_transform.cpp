// The world position of the leaf of a 40-deep transform chain right after the
// root moved: through the cached local-to-world matrix (which the move
// invalidated, so the query refills the chain's caches) against the uncached
// forms, the same matrix products kept nowhere and the position walk. A second
// pair measures the same question asked again without a move, where the cache
// answers with one copy. All measured in the same run.

#include "Runtime/core/math/MatrixKernels.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{
constexpr int kDepth = 40;

struct Chain
{
    std::vector<Transform*> links;

    Chain()
    {
        for (int i = 0; i < kDepth; ++i)
        {
            Transform* t = ProduceObject<Transform>();
            t->Reset();
            const float f = static_cast<float>(i);
            t->SetLocalTRS(Vector3f(0.1f * f, 1.0f, -0.05f * f),
                           Normalize(Quaternionf(0.01f * f, 0.2f, -0.03f, 1.0f)),
                           i % 9 == 4 ? Vector3f(1.1f, 0.9f, 1.0f) : Vector3f::one);
            if (!links.empty())
                t->SetParent(links.back(), 0);
            links.push_back(t);
        }
    }
    ~Chain()
    {
        for (auto it = links.rbegin(); it != links.rend(); ++it)
            DestroyObjectAndFree(*it);
    }
    Transform& Root() { return *links.front(); }
    Transform& Leaf() { return *links.back(); }
};

// Made after the object model is up and destroyed before it goes down.
Chain* g_Chain = nullptr;

Chain& GetChain()
{
    return *g_Chain;
}

Vector3f MoveRoot(Chain& chain, int step)
{
    const float x = static_cast<float>(step & 63) * 0.01f;
    chain.Root().SetLocalPosition(Vector3f(x, 0.0f, -x));
    return Vector3f(x, 0, 0);
}

// The same products as the cache fill, parent first, kept nowhere.
Vector3f UncachedMatrixPosition(const Transform& leaf)
{
    Matrix4x4f world;
    leaf.GetLocalMatrix(world);
    for (const Transform* a = leaf.GetParent(); a != nullptr; a = a->GetParent())
    {
        Matrix4x4f local;
        a->GetLocalMatrix(local);
        MultiplyMatrix4x4NEON(local, world, world);
    }
    return world.GetPosition();
}

void BM_AfterMove_CachedMatrix(benchmark::State& state)
{
    Chain& chain = GetChain();
    int step = 0;
    for (auto _ : state)
    {
        MoveRoot(chain, ++step);
        benchmark::DoNotOptimize(chain.Leaf().GetLocalToWorldMatrix().GetPosition());
    }
}

void BM_AfterMove_UncachedMatrix(benchmark::State& state)
{
    Chain& chain = GetChain();
    int step = 0;
    for (auto _ : state)
    {
        MoveRoot(chain, ++step);
        benchmark::DoNotOptimize(UncachedMatrixPosition(chain.Leaf()));
    }
}

void BM_AfterMove_PositionWalk(benchmark::State& state)
{
    Chain& chain = GetChain();
    int step = 0;
    for (auto _ : state)
    {
        MoveRoot(chain, ++step);
        benchmark::DoNotOptimize(chain.Leaf().GetPosition());
    }
}

void BM_Repeat_CachedMatrix(benchmark::State& state)
{
    Chain& chain = GetChain();
    MoveRoot(chain, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.Leaf().GetLocalToWorldMatrix().GetPosition());
}

void BM_Repeat_PositionWalk(benchmark::State& state)
{
    Chain& chain = GetChain();
    MoveRoot(chain, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.Leaf().GetPosition());
}

BENCHMARK(BM_AfterMove_CachedMatrix);
BENCHMARK(BM_AfterMove_UncachedMatrix);
BENCHMARK(BM_AfterMove_PositionWalk);
BENCHMARK(BM_Repeat_CachedMatrix);
BENCHMARK(BM_Repeat_PositionWalk);
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    g_Chain = new Chain();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    delete g_Chain;
    g_Chain = nullptr;

    const double cachedAfterMove = reporter.Time("BM_AfterMove_CachedMatrix");
    const double uncachedAfterMove = reporter.Time("BM_AfterMove_UncachedMatrix");
    const double walkAfterMove = reporter.Time("BM_AfterMove_PositionWalk");
    const double cachedRepeat = reporter.Time("BM_Repeat_CachedMatrix");
    const double walkRepeat = reporter.Time("BM_Repeat_PositionWalk");
    std::printf("ratio leaf_after_root_move_cached_vs_uncached_matrix: %.2f (goal <= 1.30: time through the "
                "cache, which refills it, / time of the matrix walk without it)\n",
                Ratio(cachedAfterMove, uncachedAfterMove));
    std::printf("ratio leaf_after_root_move_cached_vs_position_walk: %.2f (time through the cache / time of "
                "the position walk)\n",
                Ratio(cachedAfterMove, walkAfterMove));
    std::printf("ratio leaf_repeat_query_position_walk_vs_cached: %.2f (goal >= 10.00: time of the position walk "
                "/ time of a cache hit)\n",
                Ratio(walkRepeat, cachedRepeat));

    benchmark::Shutdown();
    StopBenchEngine();
    return 0;
}
