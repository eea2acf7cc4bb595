#pragma once
// The entries through which the player loop, start-up and shutdown reach
// code outside this module. PlayerLoopHooks holds the steps of the optional
// engine modules (animation, physics, navigation, legacy animation, the UI
// canvas, camera capture), which fill their entries when their classes are initialised.
// PlayerSubsystemHooks holds the steps of the subsystems this player does
// not contain yet (graphics device, renderer, immediate-mode GUI, screen
// manager, particles, skinning, network, the shell's input and events, the
// scripting runtime); whoever brings one fills its entries. An empty entry
// is skipped, or gives the answer its comment names. A module fills its
// entries from its Initialize<Module>(); the steps run through RunModuleStep
// say once that their module is absent.

class Object;

struct PlayerLoopHooks
{
    void (*AnimatorFixedUpdate1)() = nullptr;
    void (*AnimatorFixedUpdate2)() = nullptr;
    void (*AnimatorUpdate1)() = nullptr;
    void (*AnimatorUpdate2)() = nullptr;
    /// Before the frame's first fixed step.
    void (*PhysicsPreFixedUpdate)() = nullptr;
    void (*PhysicsFixedUpdate)() = nullptr;
    /// Pose interpolation after the fixed steps.
    void (*PhysicsUpdate)() = nullptr;
    /// Every loop step while the time scale is zero.
    void (*PhysicsPausedUpdate)() = nullptr;
    void (*ClothUpdate)() = nullptr;
    void (*Physics2DFixedUpdate)() = nullptr;
    void (*Physics2DUpdate)() = nullptr;
    void (*NavMeshUpdate)() = nullptr;
    void (*LegacyAnimationUpdate)() = nullptr;
    void (*CanvasUpdate)() = nullptr;
    void (*CanvasPrepareCameraCanvases)() = nullptr;
    /// Once a frame while the device is valid, just before the frame is
    /// drawn: the living camera textures take their new frames.
    void (*VideoTexturesUpdate)() = nullptr;
    /// What the audio module's StopVideoTextures and PauseVideoTextures call
    /// (the camera textures live in the capture module).
    void (*StopVideoTextures)() = nullptr;
    void (*PauseVideoTextures)() = nullptr;
    /// Called by RenderFrame.
    void (*CanvasRenderOverlays)() = nullptr;
};

PlayerLoopHooks& GetPlayerLoopHooks();

struct PlayerSubsystemHooks
{
    // Graphics device.

    /// Null: valid.
    bool (*isDeviceValid)() = nullptr;
    /// Null: the device cannot recover.
    bool (*recoverDevice)() = nullptr;
    /// A frame begun and not yet ended. Null: none.
    bool (*isFrameInProgress)() = nullptr;
    void (*beginFrame)() = nullptr;
    void (*endFrame)() = nullptr;
    void (*beginFrameStats)() = nullptr;
    /// The device's present; it hands the frame to the shell.
    void (*presentFrame)() = nullptr;
    /// Waits until the GPU is idle; only while a device exists.
    void (*finishRendering)() = nullptr;

    // Textures, shaders and materials.

    void (*integrateProceduralMaterials)() = nullptr;
    void (*initializeShaders)() = nullptr;
    /// Loads the error shader every shader that cannot run falls back to;
    /// false when the built-in resources lack it (graphics do not start).
    bool (*loadDefaultShaders)() = nullptr;
    /// Each frame: shaders whose programs failed at draw time go to the
    /// error shader.
    void (*replaceQueuedShaders)() = nullptr;
    // No material step at a frame's end or at shutdown: materials keep no
    // per-frame property data, and each frees its sheet when it is destroyed,
    // which shutdown does to every object before the class cleanups.

    // Cameras, render loop, renderers.

    void (*createRenderBufferManager)() = nullptr;
    void (*destroyRenderBufferManager)() = nullptr;
    /// Drops the temporary render textures unused for that many frames.
    void (*collectTemporaryRenderTextures)(int unusedFrames) = nullptr;
    void (*sceneBeginFrame)() = nullptr;
    void (*sceneEndFrame)() = nullptr;
    void (*renderCameras)() = nullptr;
    void (*renderOnscreenCameras)() = nullptr;
    /// The global callbacks registered for the end of the engine graphics start.
    void (*didInitializeEngineGraphics)() = nullptr;
    /// Particle jobs begin; then their results are applied and the renderers
    /// queued for a deferred update are updated.
    void (*beginParticleUpdate)() = nullptr;
    void (*endParticleUpdate)() = nullptr;
    void (*updateLegacyParticles)(float deltaTime) = nullptr;
    void (*updateDeferredRenderers)() = nullptr;
    void (*updateSkinnedMeshes)() = nullptr;

    // Immediate-mode GUI, fonts and text.

    void (*createGUIState)() = nullptr;
    void (*destroyGUIState)() = nullptr;
    /// Drops the state entries unused for more than that many frames.
    void (*collectGUIState)(int unusedFrames) = nullptr;
    /// The queued input events become GUI events (type 2 is not processed).
    void (*processGUIInputEvents)() = nullptr;
    void (*dropProcessedGUIEvents)() = nullptr;
    /// A keyboard control of the GUI state is active. Null: none.
    bool (*isKeyboardControlActive)() = nullptr;
    void (*repaintGUI)() = nullptr;
    /// The managed mouse-event dispatch, when the build uses mouse events.
    void (*dispatchMouseEvents)() = nullptr;
    /// The built-in default font, or null when it cannot be found.
    void (*setDefaultFont)(Object* font) = nullptr;
    void (*flushTextMeshGenerators)() = nullptr;

    // Screen manager and cursor.

    void (*createScreenManager)() = nullptr;
    void (*destroyScreenManager)() = nullptr;
    /// Null: no screen, so the width and height are 0.
    void (*getScreenSize)(int& width, int& height) = nullptr;
    void (*setCursorInsideWindow)(bool inside) = nullptr;
    void (*releaseCursorLock)() = nullptr;
    /// True when a pending resolution request was applied.
    bool (*applyPendingResolution)() = nullptr;

    // Input beyond the input manager's stored state.

    void (*updateFrameInput)() = nullptr;
    void (*endInputFrame)() = nullptr;
    void (*clearAllInput)() = nullptr;
    /// Null: the application has the focus.
    bool (*hasInputFocus)() = nullptr;
    /// The touch table and the queued accelerometer samples.
    void (*clearTouchInput)() = nullptr;

    // Network (manager slots 13 and 14).

    void (*updateNetwork)() = nullptr;
    void (*disconnectNetwork)() = nullptr;
    /// At quit, after "OnApplicationQuit": the web requests in flight, those
    /// it started included, are moved on until they end, within a bound.
    void (*finishWebRequests)() = nullptr;

    // Shell, platform and scripting.

    /// The pending shell events for scripts (display list, ad banners).
    void (*dispatchApplicationEvents)() = nullptr;
    /// At most one queued Game Center answer.
    void (*processGameCenterCallbacks)() = nullptr;
    void (*startHardwareStatistics)() = nullptr;
    void (*releaseHardwareStatistics)() = nullptr;
    void (*waitForScreenshotWriter)() = nullptr;
    void (*shutdownScripting)() = nullptr;
    /// Told at once when a script sets the target frame rate.
    void (*targetFrameRateChanged)(int framesPerSecond) = nullptr;
    // The engine's callbacks live in these tables and their modules' own,
    // which hold only pointers: nothing is left to free after shutdown.
};

PlayerSubsystemHooks& GetPlayerSubsystemHooks();

/// Runs the entry when it is set.
inline void RunHook(void (*hook)())
{
    if (hook != nullptr)
        hook();
}

/// Runs a step that a module fills from its registration (the 2D physics
/// steps, the graphics device's frame, the cameras); an empty one logs once
/// per module that the module is absent. Main thread.
void RunModuleStep(void (*step)(), const char* module);
