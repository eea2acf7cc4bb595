/*
 * Drives one engine step, calling managers directly and other subsystems through hook tables whose
 * empty entries are skipped or answered with a default. PlayerLoop settles the device and any
 * frame left from the step before, advances time and loading, then runs fixed steps, the frame
 * update and rendering. g_State carries what outlives a step. RenderFrame marks a frame as pending
 * and presenting clears the mark, while phase times add up until PresentFrameAndResetStats zeroes
 * them. The state has no lock, so all of this must stay on one thread.
 */
#include "Runtime/player/loop/PlayerLoop.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/os/PluginMessageDelivery.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/player/loop/PlayerFrameTiming.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/TimeManager.h"

#include <cmath>

namespace
{
PlayerLoopState g_State;

// Frames after which unused temporary render textures and GUI state go.
constexpr int kRenderTextureUnusedFrames = 15;
constexpr int kGUIStateUnusedFrames = 5;

// Time scales closer to zero than this count as paused.
constexpr float kPausedTimeScale = 0.000001f;
// Shorter steps do not update legacy particles; that covers the 0 used when there is no time
// manager.
constexpr float kMinParticleDeltaTime = 0.0001f;

void RunDelayedCalls(int mask)
{
    MeasurePhase measure(GetPlayerFrameTiming().delayedCalls);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(mask);
}

bool IsDeviceValid()
{
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    return hooks.isDeviceValid == nullptr || hooks.isDeviceValid();
}

bool RecoverDevice()
{
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    return hooks.recoverDevice != nullptr && hooks.recoverDevice();
}

bool IsFrameInProgress()
{
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    return hooks.isFrameInProgress != nullptr && hooks.isFrameInProgress();
}

bool HasInputFocus()
{
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    return hooks.hasInputFocus == nullptr || hooks.hasInputFocus();
}

// Runs as many fixed steps as the time manager grants. With three grants the pre-update hook runs
// once, the loop body three times, and fixedStepCount becomes 3. With no grant or no time manager
// the hook is not run and the count becomes 0.
void RunFixedSteps(TimeManager* time)
{
    const PlayerLoopHooks& modules = GetPlayerLoopHooks();
    PlayerFrameTiming& timing = GetPlayerFrameTiming();
    uint32_t steps = 0;
    while (time != nullptr && time->GrantFixedStep())
    {
        if (steps == 0)
            RunHook(modules.PhysicsPreFixedUpdate);
        ++steps;
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        {
            // Each measure adds its ticks when its block closes, so the braces decide what is
            // counted in which phase.
            MeasurePhase measure(timing.fixedBehaviourUpdate);
            GetFixedBehaviourManager().Update();
        }
        {
            MeasurePhase measure(timing.animation);
            RunHook(modules.AnimatorFixedUpdate1);
            RunHook(modules.LegacyAnimationUpdate);
        }
        {
            MeasurePhase measure(timing.fixedPhysicsUpdate);
            RunHook(modules.PhysicsFixedUpdate);
            RunModuleStep(modules.Physics2DFixedUpdate, "2D physics");
        }
        RunHook(modules.AnimatorFixedUpdate2);
        RunDelayedCalls(kDelayedCallFixedStep);
    }
    timing.fixedStepCount = steps;
}

/// The steps between the fixed steps and rendering.
void RunFrameUpdate(TimeManager* time)
{
    const PlayerLoopHooks& modules = GetPlayerLoopHooks();
    const PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    PlayerFrameTiming& timing = GetPlayerFrameTiming();

    RunHook(modules.NavMeshUpdate);
    {
        MeasurePhase measure(timing.behaviourUpdate);
        GetBehaviourManager().Update();
    }
    RunDelayedCalls(kDelayedCallUpdate);
    {
        MeasurePhase measure(timing.animation);
        RunHook(modules.AnimatorUpdate1);
        RunHook(modules.LegacyAnimationUpdate);
        RunHook(modules.AnimatorUpdate2);
    }
    RunHook(subsystems.updateNetwork);
    RunHook(subsystems.beginParticleUpdate);
    {
        // Late behaviours follow the animation hooks, so they can act on what those did in this
        // frame.
        MeasurePhase measure(timing.behaviourUpdate);
        GetLateBehaviourManager().Update();
    }
    // Second pass with the update mask in the same step, this time after the late update.
    RunDelayedCalls(kDelayedCallUpdate);
    if (IAudio* audio = GetIAudio())
        audio->Update();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (subsystems.updateLegacyParticles != nullptr && deltaTime >= kMinParticleDeltaTime)
        subsystems.updateLegacyParticles(deltaTime);
    // Read once, so that cloth, skinning and video textures agree even if the device changes state
    // in between.
    const bool deviceValid = IsDeviceValid();
    if (deviceValid)
        RunHook(modules.ClothUpdate);
    // Pairs with beginParticleUpdate above and stays outside the device test, since particle jobs
    // already begun still need their results applied.
    RunHook(subsystems.endParticleUpdate);
    RunHook(subsystems.updateDeferredRenderers);
    if (deviceValid)
    {
        MeasurePhase measure(timing.skinning);
        RunHook(subsystems.updateSkinnedMeshes);
    }
    DeliverPluginMessages();
    GetUpdateManager().Update();
    if (deviceValid)
        RunHook(modules.VideoTexturesUpdate);
    RunHook(modules.CanvasPrepareCameraCanvases);
}

/// Clears the recursion guard on every way out of the step.
struct RunningGuard
{
    RunningGuard() { g_State.running = true; }
    ~RunningGuard() { g_State.running = false; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;
};
} // namespace

const PlayerLoopState& GetPlayerLoopState()
{
    return g_State;
}

bool PlayerLoop()
{
    // Tested before the guard exists: a guard in the nested call would clear the flag on return,
    // while the outer step is still running.
    if (g_State.running)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    RunningGuard guard;
    const PlayerLoopHooks& modules = GetPlayerLoopHooks();
    const PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();

    if (!IsDeviceValid())
    {
        // A frame still waiting from before the device was lost is dropped, not presented.
        g_State.framePendingPresent = false;
        if (!RecoverDevice())
        {
            WarningString("Skipped frame because GfxDevice is in invalid state (device lost)");
            return false;
        }
    }
    RunHook(subsystems.replaceQueuedShaders);
    RunHook(subsystems.integrateProceduralMaterials);
    UpdateCursorInsideWindow();

    // Sampled before RenderFrame can begin a frame of its own, because the present and the frame
    // statistics at the end depend on how the step started.
    const bool frameInProgress = IsFrameInProgress();
    if (!frameInProgress)
    {
        if (g_State.framePendingPresent)
            PresentFrameAndResetStats();
        RunHook(subsystems.beginFrameStats);
    }

    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr)
        time->Update();
    VeltoWebStream::UpdateAll();
    GetPreloadManager().Update();
    RunHook(subsystems.sceneBeginFrame);
    if (subsystems.collectTemporaryRenderTextures != nullptr)
        subsystems.collectTemporaryRenderTextures(kRenderTextureUnusedFrames);
    if (subsystems.collectGUIState != nullptr)
        subsystems.collectGUIState(kGUIStateUnusedFrames);
    RunHook(modules.CanvasUpdate);
    RunHook(subsystems.updateFrameInput);
    RunDelayedCalls(kDelayedCallFrameStart);
    // The absolute value keeps negative scales from counting as paused: 0 runs the hook, -1 does
    // not.
    if (time != nullptr && std::fabs(time->GetTimeScale()) < kPausedTimeScale)
        RunHook(modules.PhysicsPausedUpdate);
    RunHook(subsystems.dispatchApplicationEvents);

    RunFixedSteps(time);
    RunHook(modules.PhysicsUpdate);
    RunModuleStep(modules.Physics2DUpdate, "2D physics");

    // Remembered so that focus gained during this step is noticed at its end, where all input is
    // then cleared.
    const bool hadFocus = HasInputFocus();
    RunHook(subsystems.processGUIInputEvents);
    if (subsystems.dispatchMouseEvents != nullptr)
    {
        BuildSettings* build = GetBuildSettingsPtr();
        if (build != nullptr && build->usesOnMouseEvents)
            subsystems.dispatchMouseEvents();
    }
    RunFrameUpdate(time);

    {
        MeasurePhase measure(GetPlayerFrameTiming().rendering);
        RenderFrame(false);
        RunDelayedCalls(kDelayedCallEndOfFrame);
        RunHook(subsystems.endFrame);
        PresentAfterRendering(frameInProgress);
    }
    RunHook(subsystems.sceneEndFrame);
    // After a resolution change the frame just rendered is no longer waiting to be shown, and
    // clearing presentedSinceResize makes the next step present right after rendering.
    if (subsystems.applyPendingResolution != nullptr && subsystems.applyPendingResolution())
    {
        g_State.framePendingPresent = false;
        g_State.presentedSinceResize = false;
    }

    RunHook(subsystems.endInputFrame);
    RunHook(subsystems.dropProcessedGUIEvents);
    // Skipped steps and refused recursive calls return earlier and are not counted.
    ++g_State.frameCount;
    if (!hadFocus && HasInputFocus())
        RunHook(subsystems.clearAllInput);
    GetMemoryManager().EndOfFrame(false);
    RunHook(subsystems.processGameCenterCallbacks);
    // Without a frame in progress the statistics were already begun near the top, so a completed
    // step begins them once either way.
    if (frameInProgress)
        RunHook(subsystems.beginFrameStats);
    return true;
}

// Draws into the frame in progress or begins one. A device that stays invalid ends the call early
// and leaves the pending mark as it was. PlayerLoop passes false and ends the frame itself; with
// true the frame is ended and presented here, without zeroing the phase times.
void RenderFrame(bool present)
{
    const PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    if (!IsFrameInProgress())
        RunModuleStep(subsystems.beginFrame, "graphics device");
    // One recovery attempt: a device that reports a recovery and is still
    // invalid would otherwise keep the frame here for ever.
    if (!IsDeviceValid() && (!RecoverDevice() || !IsDeviceValid()))
    {
        WarningString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
        return;
    }
    RunModuleStep(subsystems.renderCameras, "camera");
    RunHook(subsystems.renderOnscreenCameras);
    RunHook(GetPlayerLoopHooks().CanvasRenderOverlays);
    RunHook(subsystems.repaintGUI);
    g_State.framePendingPresent = true;
    if (present)
    {
        RunHook(subsystems.endFrame);
        RunHook(subsystems.presentFrame);
        g_State.framePendingPresent = false;
    }
}

void PresentFrameAndResetStats()
{
    // Runs before the reset, so the hook can still read the phase times of the frame it presents.
    RunHook(GetPlayerSubsystemHooks().presentFrame);
    g_State.framePendingPresent = false;
    GetPlayerFrameTiming().ResetAccumulators();
}

// When no frame is in progress at the start of a step, the first step presents at once, because
// the flag is still false. The second leaves its frame pending, and the third presents it near its
// top before rendering the next.
void PresentAfterRendering(bool frameInProgress)
{
    if (frameInProgress || !g_State.presentedSinceResize)
        PresentFrameAndResetStats();
    g_State.presentedSinceResize = true;
}
