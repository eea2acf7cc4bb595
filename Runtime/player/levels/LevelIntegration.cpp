/*
 * Brings the objects waiting in an AwakeQueue to life on the main thread. The single, additive and
 * first-level routes share one core: register the instance IDs, then let IntegrateLevelFile
 * release the file and awake the objects. They differ in what surrounds it, from destroying the
 * old level and rebuilding manager slots to cleaning up or merging lightmaps. LevelLoadState
 * carries the current level's identity, and steps owned by other subsystems go through
 * LevelLoadHooks, where null entries are skipped.
 */
#include "Runtime/player/levels/LevelIntegration.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/serialize/AwakeQueue.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/player/levels/LevelLoadHooks.h"
#include "Runtime/player/levels/LevelLoadState.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/player/levels/PreviousLevelDestruction.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/player/managers/TimeManager.h"

#include <set>

namespace
{
/// The delayed-call pass that runs once after a level load.
constexpr int kDelayedCallAfterLevelLoad = 16;

void Run(void (*hook)())
{
    if (hook != nullptr)
        hook();
}

void AwakePhysicsManagerAgain()
{
    if (GameManager* physics = GetManagerPtrFromSlot(kPhysicsManagerSlot))
        physics->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

void RunAfterLevelLoadDelayedCalls()
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(kDelayedCallAfterLevelLoad);
}

void ApplyQualityLevelAgain()
{
    // Passes the index that is already current, so the settings are applied again without changing
    // the chosen level.
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(quality->GetCurrentIndex(), false);
}

void IntegrateNewLevel(const std::string& levelFile, AwakeQueue& loadedObjects)
{
    Run(GetLevelLoadHooks().resetPlatformInput);
    // The IDs come first so that lookups by instance ID find the loaded objects, and the manager
    // slots are filled before anything awakes and may ask for a manager.
    loadedObjects.AddAllToInstanceIDTable();
    RebuildManagerSlots(loadedObjects);
    IntegrateLevelFile(levelFile, loadedObjects);
    AfterLevelLoadCleanup();
}

/// The loaded lightmap settings object, when the level brought one.
Object* FindLoadedLightmapSettings(AwakeQueue& loadedObjects)
{
    for (int stage = 0; stage < AwakeQueue::kStageCount; ++stage)
    {
        for (size_t i = 0; i < loadedObjects.GetStageSize(stage); ++i)
        {
            const AwakeQueue::Item& item = loadedObjects.GetItem(stage, i);
            if (IsDerivedFrom(item.classID, ClassID(LightmapSettings)))
                return Object::FindObjectByInstanceID(item.instanceID);
        }
    }
    return nullptr;
}
} // namespace

void IntegrateSingleLevel(int levelIndex, const std::string& levelFile, AwakeQueue& loadedObjects)
{
    LevelLoadHooks& hooks = GetLevelLoadHooks();
    Run(hooks.hideOnScreenKeyboard);

    // Collected while the old level is still whole; DestroyPreviousLevel spares what is in this
    // set.
    const std::set<int> kept = CollectKeptObjects();
    if (IAudio* audio = GetIAudio())
        audio->PauseVideoTextures();
    // Must come before the loaded objects are registered and the slots rebuilt, so that the
    // teardown deals with the old level alone.
    DestroyPreviousLevel(kept);

    LevelLoadState& state = GetLevelLoadState();
    // The state is switched before the new objects awake, so code running in their awake already
    // sees the new level.
    state.levelIndex = levelIndex;
    // A negative index means a streamed level, whose name ResolveLevelFiles left pending. For a
    // build level streamedLevelName keeps its old value, so it has meaning only while streamed is
    // true.
    if (levelIndex < 0)
    {
        state.streamed = true;
        state.streamedLevelName = state.pendingStreamedLevelName;
    }
    else
        state.streamed = false;
    // Cleared on both paths, so a name left by one request cannot be taken for a later level.
    state.pendingStreamedLevelName.clear();

    IntegrateNewLevel(levelFile, loadedObjects);

    // Sent only after the new objects are awake and the cleanup is done, so receivers find the
    // level complete.
    if (hooks.sendLevelWasLoaded != nullptr)
        hooks.sendLevelWasLoaded(levelIndex);
    Run(hooks.didLoadLevel);
    if (TimeManager* time = GetTimeManagerPtr())
        time->OnLevelLoaded();
}

void IntegrateAdditiveLevel(const std::string& levelFile, AwakeQueue& loadedObjects)
{
    // Nothing is destroyed, no manager slot is rebuilt and the level state stays as it is: the
    // current level remains the current one.
    loadedObjects.AddAllToInstanceIDTable();
    IntegrateLevelFile(levelFile, loadedObjects);
    // Searches the queue again after the awake pass, so it relies on the items still being listed
    // there.
    MergeLevelLightmaps(loadedObjects);
}

void IntegrateFirstLevel(AwakeQueue& loadedObjects)
{
    Run(GetLevelLoadHooks().resetPlatformInput);
    // The managers in place give way to those from the main data file, so they must be gone before
    // the slots are rebuilt.
    DestroyLevelManagers();
    loadedObjects.AddAllToInstanceIDTable();
    RebuildManagerSlots(loadedObjects);
    IntegrateLevelFile(BuildSettings::kMainDataFileName, loadedObjects);
    // These three calls are the end of AfterLevelLoadCleanup; the asset collection and cache hooks
    // before them are left out for the first level.
    AwakePhysicsManagerAgain();
    RunAfterLevelLoadDelayedCalls();
    ApplyQualityLevelAgain();
}

void IntegrateLevelFile(const std::string& levelFile, AwakeQueue& loadedObjects)
{
    PersistentManager* manager = GetPersistentManager();
    // The scene's objects are in memory now and belong to no file; a file
    // read from disk needs no cache until it is loaded again.
    if (manager != nullptr && !manager->IsMemoryStream(levelFile))
        manager->UnloadStream(levelFile);
    loadedObjects.AwakeForActivation(kDidLoadFromDiskThreaded);
}

void AfterLevelLoadCleanup()
{
    // What scripts still reference counts as used: an asset held by a static
    // field must outlive the scene that loaded it.
    GetPlayerLoop().CollectUnusedAssets(true);
    LevelLoadHooks& hooks = GetLevelLoadHooks();
    // The hooks run after the unused assets are gone and before physics, delayed calls and quality
    // settings.
    Run(hooks.flushTextMeshGenerators);
    Run(hooks.dropTemporaryRenderTextures);
    Run(hooks.dropDeviceCachedState);
    Run(hooks.collectScriptingGarbage);
    Run(hooks.updateParticles);
    AwakePhysicsManagerAgain();
    RunAfterLevelLoadDelayedCalls();
    ApplyQualityLevelAgain();
}

void MergeLevelLightmaps(AwakeQueue& loadedObjects)
{
    // Whatever happens to the lightmaps, loaded settings that are found get destroyed at the end,
    // so the current settings object stays in charge.
    Object* loaded = FindLoadedLightmapSettings(loadedObjects);
    if (loaded == nullptr)
        return;

    const LevelLoadHooks& hooks = GetLevelLoadHooks();
    // All four hooks are needed together: shifting indices without appending lightmaps would leave
    // renderers pointing past the end. The mode name hook is optional.
    const bool canMerge = hooks.getLightmapCount != nullptr && hooks.getLightmapsMode != nullptr &&
                          hooks.offsetLightmapIndices != nullptr && hooks.appendLightmaps != nullptr;
    if (canMerge && hooks.getLightmapCount(loaded) > 0)
    {
        const int currentMode = hooks.getLightmapsMode(nullptr);
        const int loadedMode = hooks.getLightmapsMode(loaded);
        // A different mode only warns; the lightmaps are still merged and the current mode stays.
        if (loadedMode != currentMode)
        {
            auto name = [&hooks](int mode) {
                const char* text = hooks.getLightmapsModeName != nullptr ? hooks.getLightmapsModeName(mode) : nullptr;
                // Falls back to the number, so mode 1 without a name is printed as "1".
                return text != nullptr ? std::string(text) : std::to_string(mode);
            };
            WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. "
                                       "Current: %s. Loaded: %s. Will use: %s.",
                                       name(currentMode).c_str(), name(loadedMode).c_str(),
                                       name(currentMode).c_str()));
        }
        // The offset must be read before appending. With 3 current lightmaps, a loaded index 0
        // becomes 3, the place where the first appended one lands; after appending 2, the count
        // would be 5 and the index wrong.
        hooks.offsetLightmapIndices(loadedObjects, hooks.getLightmapCount(nullptr));
        hooks.appendLightmaps(*loaded);
    }
    GetPlayerLoop().DestroyObjectImmediately(loaded, false);
}
