// One empty player-loop step (the builder's first level, no modules, no
// renderer) against the same steps, the subsystems' entries among them (the
// input's frame, events, frame statistics), called one after the other
// without the loop. The ratio is the loop's own overhead: its guard, its
// device checks, its absent-module steps and its phase timing. Both sides include the preload manager's
// 1 ms sleep per frame, which dominates real time, so the ratio compares
// the main thread's processor time.

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/platform/ios/plugins/PluginMessageQueue.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/managers/TimeManager.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{

int SilentPrint(int, const char*, va_list)
{
    return 0;
}

void RunDelayedCalls(int mask)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(mask);
}

/// The work of an empty loop step, called directly: the managers' passes and
/// every subsystem and module entry the loop runs (input, events, frame
/// statistics, the scene's frame), in its order, without its guard, device
/// checks, absent-module reports and phase timing.
void DirectSteps()
{
    const PlayerLoopHooks& modules = GetPlayerLoopHooks();
    const PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    RunHook(subsystems.replaceQueuedShaders);
    RunHook(subsystems.integrateProceduralMaterials);
    RunHook(subsystems.presentFrame);
    RunHook(subsystems.beginFrameStats);
    TimeManager& time = GetTimeManager();
    time.Update();
    VeltoWebStream::UpdateAll();
    GetPreloadManager().Update();
    RunHook(subsystems.sceneBeginFrame);
    if (subsystems.collectTemporaryRenderTextures != nullptr)
        subsystems.collectTemporaryRenderTextures(15);
    if (subsystems.collectGUIState != nullptr)
        subsystems.collectGUIState(5);
    RunHook(modules.CanvasUpdate);
    RunHook(subsystems.updateFrameInput);
    RunDelayedCalls(kDelayedCallFrameStart);
    RunHook(subsystems.dispatchApplicationEvents);
    while (time.GrantFixedStep())
    {
        GetFixedBehaviourManager().Update();
        RunDelayedCalls(kDelayedCallFixedStep);
    }
    RunHook(subsystems.processGUIInputEvents);
    GetBehaviourManager().Update();
    RunDelayedCalls(kDelayedCallUpdate);
    RunHook(subsystems.updateNetwork);
    RunHook(subsystems.beginParticleUpdate);
    GetLateBehaviourManager().Update();
    RunDelayedCalls(kDelayedCallUpdate);
    RunHook(subsystems.endParticleUpdate);
    RunHook(subsystems.updateDeferredRenderers);
    GetPluginMessageQueue().DeliverAll();
    GetUpdateManager().Update();
    RunHook(modules.CanvasPrepareCameraCanvases);
    RunHook(subsystems.renderOnscreenCameras);
    RunHook(modules.CanvasRenderOverlays);
    RunHook(subsystems.repaintGUI);
    RunDelayedCalls(kDelayedCallEndOfFrame);
    RunHook(subsystems.endFrame);
    RunHook(subsystems.sceneEndFrame);
    RunHook(subsystems.endInputFrame);
    RunHook(subsystems.dropProcessedGUIEvents);
    GetMemoryManager().EndOfFrame(false);
    RunHook(subsystems.processGameCenterCallbacks);
}

void BM_PlayerLoopStep(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerLoop());
}
BENCHMARK(BM_PlayerLoopStep);

void BM_DirectSteps(benchmark::State& state)
{
    for (auto _ : state)
        DirectSteps();
}
BENCHMARK(BM_DirectSteps);
} // namespace

int main(int argc, char** argv)
{
    InitializeEngineCore();
    BenchTemporaryFolder sandbox("player-loop");
    HostFoundation::SetSandboxRoot(sandbox.GetPath());
    SetPrintHook(&SilentPrint);
    const bool started = PlayerInitEngineNoGraphics(VELTO_PLAYER_DATA_DIR, sandbox.GetPath()) &&
                         PlayerInitEngineGraphics();
    if (!started)
    {
        SetPrintHook(nullptr);
        std::fprintf(stderr, "The player did not start from %s\n", VELTO_PLAYER_DATA_DIR);
        return 1;
    }
    PlayerLoadFirstLevel();
    SetPrintHook(nullptr);

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio player_loop_vs_direct_steps (processor time): %.2f (goal: at most 1.10)\n",
                Ratio(reporter.Time("BM_PlayerLoopStep"), reporter.Time("BM_DirectSteps")));
    benchmark::Shutdown();

    PlayerCleanup(true, true);
    return 0;
}
