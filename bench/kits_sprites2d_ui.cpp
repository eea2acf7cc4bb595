// The sprite toolkit's UI manager on the headless shell: one multi-touch
// frame pass with five touches held on five items behind three UI cameras
// (each touch misses the two front cameras and finds its item in the back
// one), against the floor, a C# loop of the 15 Physics2D.OverlapPoint calls
// the pass makes. Goals: the pass at most 1.5x the floor, and no managed
// bytes allocated by a pass. The loops are the scene's UIBench behaviour's
// static methods, invoked through BenchScriptLoop.h, each a run of 100 passes.

#include "Host/UIKit/TouchInjector.h"
#include "bench/BenchEngine.h"
#include "bench/BenchKitLoops.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int kPasses = 100;
constexpr int kTouches = 5;
MonoClass* g_Loops = nullptr;

void BM_FramePass(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "Pass", 0, kPasses); }
BENCHMARK(BM_FramePass);
void BM_PointTestFloor(benchmark::State& state) { RunFixtureLoop(state, g_Loops, "Floor", 0, kPasses); }
BENCHMARK(BM_PointTestFloor);

/// Five fingers down on the five items (key-window points of a 480 x 320
/// screen), held over two refreshes so the pass sees them pressed.
bool HoldFiveTouches()
{
    for (int i = 0; i < kTouches; ++i)
        HostUIKit::TouchInjector::Shared().Begin(i + 1, {80.0f + 80.0f * i, 160.0f});
    return RunRefreshesUntilPresent() && RunRefreshesUntilPresent();
}
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("kits-sprites2d-ui");
    setenv("VELTO_SCREEN", "480x320@2", 1);
    bool ok = StartBenchShell(VELTO_PIX2D_UI_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        RunRefreshesUntilPresent();
        g_Loops = FindBehaviourClass("UIBench");
        ok = g_Loops != nullptr && HoldFiveTouches();
        if (!ok)
            std::fprintf(stderr, "the scene has no UIBench behaviour or presented no frame\n");
    }
    if (ok && (CallFixtureQuery(g_Loops, "Touches", 0) != kTouches || CallFixtureQuery(g_Loops, "Pressed", 0) != kTouches))
    {
        std::fprintf(stderr, "the five touches are not held on the five items (%d touches, %d pressed)\n",
                     CallFixtureQuery(g_Loops, "Touches", 0), CallFixtureQuery(g_Loops, "Pressed", 0));
        ok = false;
    }
    if (ok)
    {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("ratio ui_frame_pass_vs_point_test_floor: %.2f (goal: at most 1.5)\n",
                    Ratio(reporter.Time("BM_FramePass"), reporter.Time("BM_PointTestFloor")));
        const int bytes = CallFixtureQuery(g_Loops, "Garbage", 0);
        std::printf("ui_frame_pass managed bytes per pass: %.2f (goal: 0)\n", bytes / 100.0);
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
