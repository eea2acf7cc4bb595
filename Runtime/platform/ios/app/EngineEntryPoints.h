#pragma once
// The flat functions the application shell calls to start and stop the
// engine, run one frame, pause it and ask about settings, and the bridges
// back into the shell. The shell never reaches into the engine's objects.
// Main thread only.

#include <cstdint>
#include <string>

/// Handed to the shell once per presented frame.
struct VeltoFrameStats
{
    // Host clock ticks spent since the previous present.
    uint64_t fixedBehaviourUpdate;
    uint64_t fixedPhysicsUpdate;
    uint64_t behaviourUpdate;
    uint64_t delayedCalls;
    uint64_t skinning;
    uint64_t animation;
    uint64_t rendering;
    /// The device's client frame time accounting.
    uint64_t deviceFrameTime[2];
    uint32_t fixedStepCount;
    /// Draw calls, batches, triangles, vertices and the like, in the device's
    /// order (VeltoDeviceCounter), counted since the previous present.
    uint32_t deviceCounters[10];
};

/// The slots of VeltoFrameStats::deviceCounters.
enum VeltoDeviceCounter
{
    kVeltoDrawCalls,
    /// Runs of draws merged into one API draw, and the draws they merged.
    kVeltoBatches,
    kVeltoBatchedDrawCalls,
    kVeltoTriangles,
    kVeltoVertices,
    kVeltoBatchedTriangles,
    kVeltoBatchedVertices,
    kVeltoPrimitives,
    kVeltoShadowCasters,
    kVeltoRenderTargetChanges,
    kVeltoDeviceCounterCount
};

/// The shell's side: graphics ready, frame presented, target frame rate changed.
struct VeltoShellCallbacks
{
    void (*gfxInited)() = nullptr;
    void (*present)(const VeltoFrameStats& stats) = nullptr;
    void (*framerateChange)(int framesPerSecond) = nullptr;
};
void SetVeltoShellCallbacks(const VeltoShellCallbacks& callbacks);

/// What the entry points need of subsystems this player does not contain yet
/// (scripting runtime, graphics device, screen manager, sensors, touch table).
struct EngineEntryHooks
{
    /// Null: there is no runtime to start, which counts as success.
    bool (*initializeScriptingRuntime)(const std::string& assemblyFolder, const std::string& configFolder) = nullptr;
    /// False when a script assembly of the build failed to load (a damaged
    /// one): the game cannot run its scripts. Null: nothing to check.
    bool (*scriptAssembliesLoaded)() = nullptr;
    /// Makes the main display's context and the device; null: no device.
    bool (*createGfxDevice)() = nullptr;
    void (*startDeviceFrameTimer)() = nullptr;
    /// The device's statistics of the frame into the record.
    void (*fillDeviceStats)(VeltoFrameStats& stats) = nullptr;
    void (*setOrientationAllowed)(int orientationBit, bool allowed) = nullptr;
    void (*requestOrientation)(int orientation) = nullptr;
    void (*startMotionSensors)() = nullptr;
    void (*pollMotionSensors)() = nullptr;
    void (*resetTouchTable)() = nullptr;
    /// Ages the touch table and derives the mouse events from it.
    void (*updateTouchInput)() = nullptr;
    void (*pollGameControllers)() = nullptr;
    void (*playerStaticCleanup)() = nullptr;
    /// Null: std::exit.
    void (*exitProcess)(int code) = nullptr;
};
EngineEntryHooks& GetEngineEntryHooks();

// Lifecycle.

/// Starts the runtime and the engine without graphics; exits with code 1 on failure.
void VeltoLoadEngine(const char* bundlePath);
/// Creates the device and starts the engine's graphics; exits with code 1 on failure.
void VeltoStartGraphics();
void VeltoLoadFirstLevel();
/// Sensors, touches and controllers, unless the player is paused.
void VeltoUpdateInput();
/// One loop step unless paused; a script's quit request ends the process (code 0).
void VeltoRunFrame();
/// One loop step, paused or not: the frame before a pause.
void VeltoRunPauseFrame();
void VeltoSetPaused(bool paused);
void VeltoShutdown();

// Presentation and settings.

/// The device's present: the frame's statistics to the shell.
void PresentFrameToShell();
/// The script-set target frame rate: 30 when not positive, at most 60.
int VeltoTargetFrameRate();
/// The current quality level's anti-aliasing in 0..4; defaultSamples without quality settings.
int VeltoAntiAliasingSamples(int defaultSamples);
bool VeltoAllowGLESVersion(int version);
/// The player settings as stored; false or 0 (-1 for the indicator) before they are loaded.
bool VeltoUse32BitDisplayBuffer();
bool VeltoUse24BitDepthBuffer();
bool VeltoUseOSAutorotation();
int VeltoTargetResolution();
int VeltoShowActivityIndicatorOnLoading();
int VeltoAccelerometerFrequency();
