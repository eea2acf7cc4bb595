/*
 * Runs the headless shell refresh by refresh and times the work up to a finished present. An event
 * source stamps the start of a refresh, and the present callback stamps its end and raises a
 * counter, which the waiting loops compare to learn that a frame came out. StartBenchShell must
 * come first, since it installs both hooks; StopBenchShell undoes the start, a failed one
 * included.
 */
#include "bench/BenchShellRun.h"

#include "Classes/ShellLifecycleFlags.h"
#include "Classes/VeltoAppController+Rendering.h"
#include "Classes/VeltoAppController.h"
#include "Classes/Velto/DisplayConnection.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/tests/InProcessShell.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace
{
using Clock = std::chrono::steady_clock;

// Enough refreshes for the engine to start or a change to apply.
constexpr int kSettleRefreshes = 240;

Clock::time_point g_RefreshStartedAt;
Clock::time_point g_PresentedAt;
// Only compared for change, so a present from before a wait is never taken for the awaited one.
uint64_t g_Presents = 0;
bool g_Started = false;

/// Pumped first in every refresh: the refresh's start.
class RefreshStartStamp : public HostUIKit::EventSource
{
public:
    void PumpEvents(uint64_t) override { g_RefreshStartedAt = Clock::now(); }
};

RefreshStartStamp g_RefreshStart;

/// The shell's present, then the GPU's finish: a present headless hands
/// nothing to a display, so without the finish the frame's drawing would be
/// left to whatever GL call comes next.
void PresentAndFinish(const VeltoFrameStats& stats)
{
    CallbackPresent(stats);
    VeltoCompleteFrameRendering();
    // Stamped after the finish, so the measured time includes the GPU's work.
    g_PresentedAt = Clock::now();
    ++g_Presents;
}

int SilentPrint(int, const char*, va_list)
{
    return 0;
}
} // namespace

bool StartBenchShell(const std::string& bundleFolder, const std::string& sandboxRoot)
{
    // Added before the shell is prepared, so a failed preparation also leaves it registered until
    // StopBenchShell removes it.
    HostUIKit::RunLoop::Main().AddEventSource(&g_RefreshStart);
    std::string error;
    if (!PrepareInProcessShell(bundleFolder, sandboxRoot, error))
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
    // The refreshes run first, because engineReady is read only once a frame has come out; a
    // present alone is not enough.
    g_Started = RunRefreshesUntilPresent() && engineReady;
    SetPrintHook(nullptr);
    if (!g_Started)
        std::fprintf(stderr, "The player did not start from %s\n", bundleFolder.c_str());
    return g_Started;
}

void StopBenchShell()
{
    if (g_Started)
        HostUIKit::Application::Shared().Terminate();
    g_Started = false;
    HostUIKit::RunLoop::Main().RemoveEventSource(&g_RefreshStart);
    FinishInProcessShell();
}

bool RenderMainSurfaceAt(unsigned width, unsigned height)
{
    // Enough refreshes for a resolution change to apply.
    constexpr int kSettleRefreshes = 240;
    // Held by reference, so the loop below sees the size change as refreshes apply the request; a
    // copy would keep the old size.
    const VeltoRenderingSurface& surface = DisplayManager::Instance().mainDisplay()->surface;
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

bool RunRefreshesUntilPresent()
{
    const uint64_t before = g_Presents;
    for (int refresh = 0; refresh < kSettleRefreshes && g_Presents == before; ++refresh)
        HostUIKit::RunLoop::Main().RunOneRefresh();
    return g_Presents != before;
}

void RunRefreshesToPresent(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (!RunRefreshesUntilPresent())
        {
            state.SkipWithError("no frame was presented");
            return;
        }
        // The start stamp is overwritten by later refreshes: if two present nothing and the third
        // does, only the third is timed. The value counts only for benchmarks registered with
        // manual time.
        state.SetIterationTime(std::chrono::duration<double>(g_PresentedAt - g_RefreshStartedAt).count());
    }
}
