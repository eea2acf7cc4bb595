// The sprite toolkit's tile maps on the headless shell: a full build of a
// 128 x 128 map (64 chunks of 16 x 16, box colliders) against one tile
// changed and a build, which rebuilds its one chunk (goal: at most 1/12 of
// the full build); and the merge of close collider points over 1,024 tiles
// against the pass that collects them (goal: at most 4x). The loops are the scene's TileMapBench behaviour's
// static methods, invoked through BenchScriptLoop.h.

#include "bench/BenchEngine.h"
#include "bench/BenchKitLoops.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
MonoClass* g_Loops = nullptr;

void BM_FullBuild(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "FullBuild", 0, 1); }
BENCHMARK(BM_FullBuild);
void BM_OneTileAndBuild(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "OneTile", 0, 10); }
BENCHMARK(BM_OneTileAndBuild);
void BM_CollectColliderPoints(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "Collect", 0, 10); }
BENCHMARK(BM_CollectColliderPoints);
void BM_MergeColliderPoints(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "Merge", 0, 10); }
BENCHMARK(BM_MergeColliderPoints);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("kits-sprites2d-tilemap");
    setenv("VELTO_SCREEN", "480x320@2", 1);
    bool ok = StartBenchShell(VELTO_PIX2D_TILEMAP_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        RunRefreshesUntilPresent();
        g_Loops = FindBehaviourClass("TileMapBench");
        const int chunks = g_Loops != nullptr ? CallFixtureQuery(g_Loops, "Chunks", 0) : -1;
        ok = chunks == 64;
        if (!ok)
            std::fprintf(stderr, "the bench map has %d chunks, not 64\n", chunks);
    }
    if (ok)
    {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // The one-tile loop makes ten changes an invoke.
        std::printf("ratio tilemap_one_tile_vs_full_build: %.3f (goal: at most 0.083, one chunk of 16)\n",
                    Ratio(reporter.Time("BM_OneTileAndBuild") / 10, reporter.Time("BM_FullBuild")));
        std::printf("ratio tilemap_collider_merge_vs_collect: %.3f (goal: at most 4, 1,024 tiles)\n",
                    Ratio(reporter.Time("BM_MergeColliderPoints"), reporter.Time("BM_CollectColliderPoints")));
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
