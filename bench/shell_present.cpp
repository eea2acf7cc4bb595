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

#include "Classes/ShellLifecycleFlags.h"
#include "Classes/Velto/DisplayConnection.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/VeltoAppController+Rendering.h"
#include "Classes/VeltoAppController.h"
#include "Classes/tests/InProcessShell.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

// Enough refreshes for the engine to start or a resolution change to apply.
constexpr int kSettleRefreshes = 240;

Clock::time_point g_RefreshStartedAt;
Clock::time_point g_PresentedAt;
uint64_t g_Presents = 0;

/// Pumped first in every refresh: the refresh's start.
class RefreshStartStamp : public HostUIKit::EventSource
{
public:
    void PumpEvents(uint64_t) override { g_RefreshStartedAt = Clock::now(); }
};

/// The shell's present, then the GPU's finish: a present headless hands
/// nothing to a display, so without the finish the frame's drawing would be
/// left to whatever GL call comes next.
void PresentAndFinish(const VeltoFrameStats& stats)
{
    CallbackPresent(stats);
    VeltoCompleteFrameRendering();
    g_PresentedAt = Clock::now();
    ++g_Presents;
}

int SilentPrint(int, const char*, va_list)
{
    return 0;
}

const VeltoRenderingSurface& MainSurface()
{
    return DisplayManager::Instance().mainDisplay()->surface;
}

/// Refreshes until one presented a frame; false when none did.
bool RunUntilPresent()
{
    const uint64_t before = g_Presents;
    for (int refresh = 0; refresh < kSettleRefreshes && g_Presents == before; ++refresh)
        HostUIKit::RunLoop::Main().RunOneRefresh();
    return g_Presents != before;
}

/// Asks for the rendering size and refreshes until the main surface has it.
bool RenderAt(unsigned width, unsigned height)
{
    const VeltoRenderingSurface& surface = MainSurface();
    if (surface.targetW == width && surface.targetH == height)
        return true;
    VeltoRequestResolution(width, height);
    for (int refresh = 0; refresh < kSettleRefreshes; ++refresh)
    {
        HostUIKit::RunLoop::Main().RunOneRefresh();
        if (surface.targetW == width && surface.targetH == height)
            return true;
    }
    return false;
}

void RunFrames(benchmark::State& state, unsigned width, unsigned height, bool blits)
{
    if (!RenderAt(width, height) || (MainSurface().targetColorRT != 0) != blits)
    {
        state.SkipWithError("the main surface did not take the rendering size");
        return;
    }
    for (auto _ : state)
    {
        if (!RunUntilPresent())
        {
            state.SkipWithError("no frame was presented");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(g_PresentedAt - g_RefreshStartedAt).count());
    }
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

bool StartShell(const std::string& sandbox)
{
    std::string error;
    if (!PrepareInProcessShell(VELTO_PLAYER_BUNDLE_DIR, sandbox, error))
    {
        std::fprintf(stderr, "The shell did not start: %s\n", error.c_str());
        return false;
    }
    // The start-up's console lines would bury the figures.
    SetPrintHook(&SilentPrint);
    VeltoShellCallbacks callbacks;
    callbacks.gfxInited = &CallbackGfxInited;
    callbacks.present = &PresentAndFinish;
    callbacks.framerateChange = &CallbackFramerateChange;
    SetVeltoShellCallbacks(callbacks);

    HostUIKit::Application& application = HostUIKit::Application::Shared();
    application.Launch(std::make_unique<VeltoAppController>());
    application.Activate();
    if (!RunUntilPresent() || !engineReady)
    {
        std::fprintf(stderr, "The player did not start from %s\n", VELTO_PLAYER_BUNDLE_DIR);
        return false;
    }
    VeltoGetSystemResolution(&g_SystemWidth, &g_SystemHeight);
    return g_SystemWidth > 1 && g_SystemHeight > 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    setenv("VELTO_DEMO_QUIT_AFTER", "1000000", 1);
    BenchTemporaryFolder sandbox("shell-present");
    RefreshStartStamp refreshStart;
    HostUIKit::RunLoop::Main().AddEventSource(&refreshStart);

    const bool started = StartShell(sandbox.GetPath());
    SetPrintHook(nullptr);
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
        HostUIKit::Application::Shared().Terminate();
    }
    HostUIKit::RunLoop::Main().RemoveEventSource(&refreshStart);
    FinishInProcessShell();
    benchmark::Shutdown();
    return started ? 0 : 1;
}
