// The sprite toolkit's static sprite batcher on the headless shell: a batch
// of 1,000 sprite records rebuilt, against the floor, a C# loop that fills a
// mesh with the same vertex, uv, colour and triangle arrays through the Mesh
// API (goal: at most 3x). The loops are the scene's BatcherBench
// behaviour's static methods, invoked through BenchScriptLoop.h.

#include "bench/BenchEngine.h"
#include "bench/BenchKitLoops.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int kBuilds = 10;
MonoClass* g_Loops = nullptr;

void BM_BatcherBuild(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "Build", 0, kBuilds); }
BENCHMARK(BM_BatcherBuild);
void BM_MeshApiFloor(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "Floor", 0, kBuilds); }
BENCHMARK(BM_MeshApiFloor);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("kits-sprites2d-batcher");
    setenv("VELTO_SCREEN", "480x320@2", 1);
    bool ok = StartBenchShell(VELTO_PIX2D_BATCHER_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        RunRefreshesUntilPresent();
        g_Loops = FindBehaviourClass("BatcherBench");
        const int vertices = g_Loops != nullptr ? CallFixtureQuery(g_Loops, "Vertices", 0) : -1;
        ok = vertices == 4000;
        if (!ok)
            std::fprintf(stderr, "the bench batch has %d vertices, not 4000\n", vertices);
    }
    if (ok)
    {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("ratio batcher_1000_build_vs_mesh_api_floor: %.2f (goal: at most 3)\n",
                    Ratio(reporter.Time("BM_BatcherBuild"), reporter.Time("BM_MeshApiFloor")));
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
