/*
 * Carries the engine through its life on behalf of the application shell: load, graphics start,
 * first level, frames, pause and shutdown. The start calls build on each other, so VeltoLoadEngine
 * comes first, then VeltoStartGraphics, then VeltoLoadFirstLevel. Control goes out through two
 * shared tables, the shell's callbacks and the engine entry hooks, and most entries are tested for
 * null before use. The remaining functions read frame rate, display and other settings, with
 * fallbacks for when the managers are not loaded yet.
 */
#include "Runtime/platform/ios/app/EngineEntryPoints.h"

#include "Runtime/core/utilities/DynamicLibrary.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/platform/ios/prefs/PlayerPrefs.h"
#include "Runtime/player/loop/PlayerFrameTiming.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/QualitySettings.h"

#include <algorithm>
#include <cstdlib>

namespace
{
VeltoShellCallbacks g_ShellCallbacks;

void ForwardFramerateChange(int framesPerSecond)
{
    // The hook stays installed even when the shell gave no such callback, so the test is made on
    // each change.
    if (g_ShellCallbacks.framerateChange != nullptr)
        g_ShellCallbacks.framerateChange(framesPerSecond);
}

void ExitProcess(int code)
{
    const EngineEntryHooks& hooks = GetEngineEntryHooks();
    if (hooks.exitProcess != nullptr)
        hooks.exitProcess(code);
    else
        std::exit(code);
}

void FailStart(const char* what)
{
    PrintConsole("   %s\n", what);
    // Callers return right after FailStart, so start-up goes no further even if an exitProcess
    // hook comes back.
    ExitProcess(1);
}

/// The settings' orientation switches into the screen's allowed mask, then
/// the default orientation requested.
void ApplyOrientationSettings(const PlayerSettings& settings)
{
    const EngineEntryHooks& hooks = GetEngineEntryHooks();
    if (hooks.setOrientationAllowed != nullptr)
    {
        // The first argument is a mask bit, not an orientation number: landscape right is
        // orientation 4 but bit 8, landscape left is orientation 3 but bit 4.
        hooks.setOrientationAllowed(1, settings.allowedAutorotateToPortrait);
        hooks.setOrientationAllowed(2, settings.allowedAutorotateToPortraitUpsideDown);
        hooks.setOrientationAllowed(8, settings.allowedAutorotateToLandscapeRight);
        hooks.setOrientationAllowed(4, settings.allowedAutorotateToLandscapeLeft);
    }
    // Stored value -> screen orientation (5 asks for automatic rotation).
    static const int kRequestedOrientation[] = {1, 2, 4, 3, 5};
    const int stored = settings.defaultScreenOrientation;
    if (stored < 0 || stored > 4 || hooks.requestOrientation == nullptr)
        return;
    // The stored order differs from the screen's: stored 2, landscape right, becomes 4, while
    // stored 3, landscape left, stays 3. The range test above keeps the index inside the table.
    hooks.requestOrientation(kRequestedOrientation[stored]);
}
} // namespace

void SetVeltoShellCallbacks(const VeltoShellCallbacks& callbacks)
{
    g_ShellCallbacks = callbacks;
    GetPlayerSubsystemHooks().targetFrameRateChanged = &ForwardFramerateChange;
}

EngineEntryHooks& GetEngineEntryHooks()
{
    static EngineEntryHooks hooks;
    return hooks;
}

void VeltoLoadEngine(const char* bundlePath)
{
    // A null path becomes an empty one, because building a std::string from null is undefined.
    const std::string bundle = bundlePath != nullptr ? bundlePath : "";
    const std::string dataFolder = JoinPath(bundle, "Data");
    const std::string managedFolder = JoinPath(dataFolder, "Managed");
    const EngineEntryHooks& hooks = GetEngineEntryHooks();
    if (hooks.initializeScriptingRuntime != nullptr && !hooks.initializeScriptingRuntime(managedFolder, managedFolder))
        return FailStart("mono intialization failed");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundle))
        return FailStart("engine intialization failed");
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        ApplyOrientationSettings(*settings);
}

void VeltoStartGraphics()
{
    const EngineEntryHooks& hooks = GetEngineEntryHooks();
    // A missing hook fails the start just as a failed device does, whereas the scripting hooks are
    // skipped when absent.
    if (hooks.createGfxDevice == nullptr || !hooks.createGfxDevice())
        return FailStart("gfx device intialization failed");
    // The shell hears that the device exists before the engine's own graphics start, so its
    // callback must not count on that part being ready.
    RunHook(g_ShellCallbacks.gfxInited);
    if (!PlayerInitEngineGraphics())
        return FailStart("gfx intialization failed");
    // The global managers are loaded now, the scripting manager with its assemblies.
    if (hooks.scriptAssembliesLoaded != nullptr && !hooks.scriptAssembliesLoaded())
        return FailStart("script assembly loading failed");
    RunHook(hooks.startMotionSensors);
    RunHook(hooks.resetTouchTable);
}

void VeltoLoadFirstLevel()
{
    PlayerLoadFirstLevel();
    // Start-up's loading is over: the libraries' symbol tables and
    // constructors were read for it alone.
    DropReadOnlyPagesOfLinkedLibraries();
    // Started last, so the level load is over before the timer begins.
    RunHook(GetEngineEntryHooks().startDeviceFrameTimer);
}

void VeltoUpdateInput()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    const EngineEntryHooks& hooks = GetEngineEntryHooks();
    RunHook(hooks.pollMotionSensors);
    RunHook(hooks.updateTouchInput);
    RunHook(hooks.pollGameControllers);
}

void VeltoRunFrame()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    PlayerLoop();
    // Looked at after the loop, so the frame in which quitting was asked for still runs to its end
    // before the cleanup.
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr || !input->m_ShouldQuit)
        return;
    PlayerCleanup(true, true);
    RunHook(GetEngineEntryHooks().playerStaticCleanup);
    ExitProcess(0);
}

void VeltoRunPauseFrame()
{
    // Unlike VeltoRunFrame, this has no pause test, so a frame can run while the player is paused.
    // A quit request is not acted on here.
    PlayerLoop();
}

void VeltoSetPaused(bool paused)
{
    SetPlayerPause(paused ? kPlayerPaused : kPlayerRunning);
    // Preferences are synced on pausing and resuming alike. iOS may end a suspended application
    // without notice, so waiting for shutdown could lose them.
    PlayerPrefs::Sync();
}

void VeltoShutdown()
{
    // The same cleanup as for quitting in VeltoRunFrame, but the process is left running.
    PlayerCleanup(true, true);
    RunHook(GetEngineEntryHooks().playerStaticCleanup);
}

void PresentFrameToShell()
{
    const PlayerFrameTiming& timing = GetPlayerFrameTiming();
    // Zeroed first, so a field that nobody fills reaches the shell as 0.
    VeltoFrameStats stats = {};
    stats.fixedBehaviourUpdate = timing.fixedBehaviourUpdate;
    stats.fixedPhysicsUpdate = timing.fixedPhysicsUpdate;
    stats.behaviourUpdate = timing.behaviourUpdate;
    stats.delayedCalls = timing.delayedCalls;
    stats.skinning = timing.skinning;
    stats.animation = timing.animation;
    stats.rendering = timing.rendering;
    stats.fixedStepCount = timing.fixedStepCount;
    const EngineEntryHooks& hooks = GetEngineEntryHooks();
    // Runs after the timings are copied, so the hook can add to them or replace them.
    if (hooks.fillDeviceStats != nullptr)
        hooks.fillDeviceStats(stats);
    if (g_ShellCallbacks.present != nullptr)
        g_ShellCallbacks.present(stats);
}

int VeltoTargetFrameRate()
{
    const int target = GetTargetFrameRate();
    // Zero and negative targets mean 30; others are capped, so 45 stays 45 and 120 becomes 60.
    if (target <= 0)
        return 30;
    return std::min(target, 60);
}

int VeltoAntiAliasingSamples(int defaultSamples)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const int samples = quality != nullptr ? quality->GetCurrentLevel().antiAliasing : defaultSamples;
    // The caller's default is clamped too: 8 gives 4, and -1 gives 0.
    return std::clamp(samples, 0, 4);
}

bool VeltoAllowGLESVersion(int version)
{
    if (version == 2)
        return true;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (version != 3 || settings == nullptr)
        return false;
    // Version 3 needs a stored value of -1 or above 1, so 0 and 1 refuse it.
    return settings->targetGlesGraphics > 1 || settings->targetGlesGraphics == -1;
}

namespace
{
/// The stored setting; fallback before the player settings are loaded.
template <class T>
T ReadPlayerSetting(T PlayerSettings::*field, T fallback)
{
    // Looked up on each call, so the answer moves from the fallback to the stored value once the
    // settings are loaded.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->*field : fallback;
}
} // namespace

bool VeltoUse32BitDisplayBuffer()
{
    return ReadPlayerSetting(&PlayerSettings::use32BitDisplayBuffer, false);
}

bool VeltoUse24BitDepthBuffer()
{
    return ReadPlayerSetting(&PlayerSettings::use24BitDepthBuffer, false);
}

bool VeltoUseOSAutorotation()
{
    return ReadPlayerSetting(&PlayerSettings::useOSAutorotation, false);
}

int VeltoTargetResolution()
{
    return ReadPlayerSetting(&PlayerSettings::targetResolution, 0);
}

int VeltoShowActivityIndicatorOnLoading()
{
    // The fallback is -1 here, so a 0 can only come from the stored setting.
    return ReadPlayerSetting(&PlayerSettings::iosShowActivityIndicatorOnLoading, -1);
}

int VeltoAccelerometerFrequency()
{
    return ReadPlayerSetting(&PlayerSettings::accelerometerFrequency, 0);
}
