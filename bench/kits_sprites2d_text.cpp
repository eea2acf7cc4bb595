// The sprite toolkit's text meshes on the headless shell: text meshes of 16,
// 64 and 256 characters rebuilt after a text change (a layout change) and
// after a colour-only change, against the floor, a C# loop that sets the
// same vertex, uv, colour and triangle arrays through the Mesh API. Goals:
// a layout change at most 2x the floor; a colour-only change at most 0.3x a
// layout change. The loops are the scene's TextBench behaviour's static
// methods, invoked through BenchScriptLoop.h, each a run of 100 changes.

#include "bench/BenchEngine.h"
#include "bench/BenchKitLoops.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr int kChanges = 100;
constexpr int kLengths[] = {16, 64, 256};
MonoClass* g_Loops = nullptr;

void BM_Layout(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "Layout", int(state.range(0)), kChanges); }
BENCHMARK(BM_Layout)->DenseRange(0, 2);
void BM_ColorOnly(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "ColorOnly", int(state.range(0)), kChanges); }
BENCHMARK(BM_ColorOnly)->DenseRange(0, 2);
void BM_MeshApiFloor(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "Floor", int(state.range(0)), kChanges); }
BENCHMARK(BM_MeshApiFloor)->DenseRange(0, 2);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("kits-sprites2d-text");
    setenv("VELTO_SCREEN", "480x320@2", 1);
    bool ok = StartBenchShell(VELTO_PIX2D_TEXT_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        RunRefreshesUntilPresent();
        g_Loops = FindBehaviourClass("TextBench");
        ok = g_Loops != nullptr;
        if (!ok)
            std::fprintf(stderr, "the scene has no TextBench behaviour\n");
        for (int i = 0; ok && i < 3; ++i)
            if (CallFixtureQuery(g_Loops, "DrawnCharacters", i) <= 0)
            {
                std::fprintf(stderr, "the %d-character text mesh draws no characters\n", kLengths[i]);
                ok = false;
            }
    }
    if (ok)
    {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (int i = 0; i < 3; ++i)
        {
            const std::string arg = "/" + std::to_string(i);
            const double layout = reporter.Time("BM_Layout" + arg);
            const double colour = reporter.Time("BM_ColorOnly" + arg);
            const double floor = reporter.Time("BM_MeshApiFloor" + arg);
            std::printf("ratio text_%d_layout_vs_mesh_api_floor: %.2f (goal: at most 2)\n", kLengths[i],
                        Ratio(layout, floor));
            std::printf("ratio text_%d_colour_only_vs_layout: %.2f (goal: at most 0.3)\n", kLengths[i],
                        Ratio(colour, layout));
        }
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
