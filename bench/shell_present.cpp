// The headless shell's refresh-to-present time per frame: from the start of
// the display refresh that runs a loop step to the moment the main display's
// frame is presented and the GPU is done with it. Once with the main surface
// rendering at the system size, once at half of it, which adds the blit of
// the target over the system surface. Both run in one process, on the
// player's own Data folder, one after the other on the same engine. The
// figure is the process's processor time per refresh (the rasteriser's
// threads draw); the refresh-to-present wall time is printed beside it.
// The demo quits by itself after a few seconds of game time, which would end
// the process before the figures are printed: its quit time is set far away.

#include "Classes/Velto/DisplayConnection.h"
#include "Classes/Velto/DisplayManager.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
const VeltoRenderingSurface& MainSurface()
{
    return DisplayManager::Instance().mainDisplay()->surface;
}

void RunFrames(benchmark::State& state, unsigned width, unsigned height, bool blits)
{
    if (!RenderMainSurfaceAt(width, height) || (MainSurface().targetColorRT != 0) != blits)
    {
        state.SkipWithError("the main surface did not take the rendering size");
        return;
    }
    RunRefreshesToPresent(state);
}

unsigned g_SystemWidth = 0;
unsigned g_SystemHeight = 0;

void BM_RefreshToPresentAtSystemSize(benchmark::State& state)
{
    RunFrames(state, g_SystemWidth, g_SystemHeight, false);
}
BENCHMARK(BM_RefreshToPresentAtSystemSize)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RefreshToPresentWithTargetBlit(benchmark::State& state)
{
    RunFrames(state, g_SystemWidth / 2, g_SystemHeight / 2, true);
}
BENCHMARK(BM_RefreshToPresentWithTargetBlit)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    setenv("VELTO_DEMO_QUIT_AFTER", "1000000", 1);
    BenchTemporaryFolder sandbox("shell-present");
    bool started = StartBenchShell(VELTO_PLAYER_BUNDLE_DIR, sandbox.GetPath());
    if (started)
    {
        VeltoGetSystemResolution(&g_SystemWidth, &g_SystemHeight);
        started = g_SystemWidth > 1 && g_SystemHeight > 1;
    }
    if (started)
    {
        std::printf("system surface %ux%u, target %ux%u\n", g_SystemWidth, g_SystemHeight, g_SystemWidth / 2,
                    g_SystemHeight / 2);
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const std::string systemName = "BM_RefreshToPresentAtSystemSize/process_time/manual_time";
        const std::string blitName = "BM_RefreshToPresentWithTargetBlit/process_time/manual_time";
        const double systemSize = reporter.Time(systemName);
        const double withBlit = reporter.Time(blitName);
        std::printf("refresh to present, processor time: system size %.0f us, half size with the blit %.0f us "
                    "(wall %.0f us and %.0f us)\n",
                    systemSize, withBlit, reporter.WallTime(systemName), reporter.WallTime(blitName));
        std::printf("ratio refresh_to_present_with_target_blit_vs_system_size: %.2f (goal: informative, the cost of "
                    "rendering at a target size other than the system size)\n",
                    Ratio(withBlit, systemSize));
    }
    StopBenchShell();
    benchmark::Shutdown();
    return started ? 0 : 1;
}
