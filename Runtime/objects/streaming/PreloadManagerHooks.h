#pragma once
// What preloading needs of the texture and procedural-material subsystems,
// which sit above the object model. Every entry may be null (the default):
// its step is then skipped. The subsystems install their functions at start.

struct LoadProgress;

struct PreloadManagerHooks
{
    /// Main thread: hands the textures read so far to the graphics device.
    void (*uploadPendingTextures)() = nullptr;

    // The procedural-material system; the entries below are used only when
    // substanceSystemExists answers true.

    bool (*substanceSystemExists)() = nullptr;
    /// Preload thread: one more operation will wait for the system's load work.
    void (*beginSubstanceLoadWork)() = nullptr;
    /// Preload thread: waits until the system's load work is over, stepping progress.
    void (*waitForSubstanceLoadWork)(LoadProgress& progress) = nullptr;
    /// Main thread.
    bool (*isSubstanceLoadWorkDone)() = nullptr;
    /// Main thread: the system's per-frame step; force finishes everything.
    void (*updateSubstanceMainThread)(bool force) = nullptr;
};

/// Null puts back the empty hooks. Copied; install before loading starts.
void SetPreloadManagerHooks(const PreloadManagerHooks* hooks);
const PreloadManagerHooks& GetPreloadManagerHooks();

// The steps, each doing nothing when its hook is missing (the names keep
// clear of the subsystems' own functions).
void CallUploadPendingTextures();
bool HasSubstanceSystem();
void CallBeginSubstanceLoadWork();
void CallWaitForSubstanceLoadWork(LoadProgress& progress);
/// Main thread: the per-frame step when the system has load work pending.
void CallUpdateSubstanceSystem(bool force);
