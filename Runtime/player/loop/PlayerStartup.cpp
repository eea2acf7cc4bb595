/*
 * Brings the player up in stages and takes it down again. PlayerInitEngineNoGraphics sets up
 * files, services and classes, PlayerInitEngineGraphics adds shaders, built-in resources and the
 * remaining global managers, and PlayerLoadFirstLevel then fills the manager slots and loads the
 * scene. On the way out PlayerCleanup first asks the scripts through PlayerNotifyQuit, and only
 * then frees the engine. Optional subsystems are reached through a table of hooks, where a null
 * entry stands for a subsystem that is not there. The pause state, the target frame rate and the
 * graphics flag are plain globals shared by these functions without a lock.
 */
#include "Runtime/player/loop/PlayerStartup.h"

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/gfxdevice/GPUSupport.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GlobalManagerLoading.h"
#include "Runtime/objects/model/ManagerFileLoaderInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/AwakeQueue.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/SerializedFile.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/GameObjectQueries.h"
#include "Runtime/player/levels/LevelLoadState.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerServices.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"

#include <vector>

namespace
{
// SetPlayerPause is the normal way to change this; PlayerCleanup writes it directly, so that
// quitting sends no pause message.
int g_PlayerPause = kPlayerRunning;
// Set only once the graphics start has fully succeeded, so a failed start is run again by the next
// call.
bool g_EngineGraphicsInitialized = false;
int g_TargetFrameRate = -1;
void (*g_ExtraClassRegistration)() = nullptr;

constexpr const char* kBuiltinResourcesName = "library/velto default resources";
constexpr const char* kBuiltinResourcesFile = "Data/velto default resources";
constexpr const char* kBuiltinExtraName = "Resources/velto_builtin_extra";
constexpr const char* kSharedAssetsOfFirstLevel = "sharedassets0.assets";
/// Game objects with this hide flag survive level loads; at shutdown they go last.
constexpr int kSurviveHideFlag = 4;

void RegisterBuiltinResourceFiles(PersistentManager& manager, const std::string& applicationFolder)
{
    // The built-in resources are found under the application folder, whatever the data folder is.
    // The second remap takes the lower-case spelling "resources/velto_builtin_extra" back to
    // "Resources/velto_builtin_extra", which matters on a file system that tells case apart.
    manager.SetPathRemap(kBuiltinResourcesName, JoinPath(applicationFolder, kBuiltinResourcesFile));
    manager.SetPathRemap(ToLower(std::string(kBuiltinExtraName)), kBuiltinExtraName);
}

/// A manager class of a module this build lacks is registered from the class
/// table without a factory: no such manager can be loaded or made, so its slot
/// stays empty instead of failing the start-up for a missing manager.
void SendToEveryActiveGameObject(const MessageDescriptor& message, MessageData data)
{
    SendMessageToEveryActiveGameObject(message, data);
}

void TellScreenCursorLeft()
{
    // A cursor that counts as inside the window, or that is still locked, would be wrong for a
    // player that is paused or quitting, so both are undone together.
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    if (hooks.setCursorInsideWindow != nullptr)
        hooks.setCursorInsideWindow(false);
    RunHook(hooks.releaseCursorLock);
}

/// Instance IDs of every object in memory that passes the filter.
template <class Filter>
std::vector<int> CollectObjectIDs(int classID, Filter filter)
{
    // Gathers IDs and not pointers: if destroying one listed object takes another with it, a
    // pointer kept for the second would dangle, while its ID can still be looked up. The list is
    // complete before the caller destroys anything.
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(classID, &objects, true);
    std::vector<int> ids;
    ids.reserve(objects.size());
    for (Object* object : objects)
    {
        if (filter(*object))
            ids.push_back(object->GetInstanceID());
    }
    return ids;
}

/// Script assets of an asset file, loaded and bound to their classes here:
/// the loading thread reads a script behaviour into its script's class and
/// may not bind a class itself, so a level read there finds its scripts bound.
/// (A level file's own objects are read afresh as the level: its scripts
/// belong in the level's shared asset file.)
void LoadScriptAssetsOnMainThread(const std::string& path)
{
    ManagerFileLoaderInterface* loader = GetManagerFileLoader();
    std::vector<ManagerFileLoaderInterface::FileObject> objects;
    // With no loader, or a file whose objects can't be listed, nothing is bound here and the first
    // level load goes on regardless.
    if (loader == nullptr || !loader->CollectFileObjects(path, objects))
        return;
    for (const ManagerFileLoaderInterface::FileObject& object : objects)
    {
        // Dereferencing the PPtr is what loads the script, so the result is not needed. Objects of
        // other classes are left for the level load itself.
        if (IsDerivedFrom(object.classID, ClassID(MonoScript)))
            PPtr<Object>::Deref(object.instanceID);
    }
}

// Works from the most dependent objects to the least: ordinary game objects, then everything
// except the global managers, then those managers, and last whatever remains. Slots are cleared
// before their objects are freed, so a lookup made during the destruction finds null and not a
// dead manager.
void DestroyAllObjects()
{
    DestroyListedObjects(CollectObjectIDs(ClassID(GameObject), [](Object& object) {
        // Tests one bit of the flags: a value of 5 holds bit 4 and is kept for the later pass, a
        // value of 3 does not and goes now.
        return (object.GetHideFlags() & kSurviveHideFlag) == 0;
    }));

    // Taken after the game objects are gone and held until this function returns, so the remaining
    // passes and the wait for the screenshot writer run under it.
    ObjectCreationLock lock;
    // The level managers go with the other objects; their slots must not
    // point at them afterwards.
    for (int slot = kGlobalManagerSlotCount; slot < kManagerSlotCount; ++slot)
        SetManagerInSlot(slot, nullptr);
    DestroyListedObjects(CollectObjectIDs(ClassID(Object), [](Object& object) {
        return !object.IsDerivedFromClassID(ClassID(GlobalGameManager));
    }));
    // Runs from the highest global slot down to 1, so managers in higher slots go before those in
    // lower ones. Slot 0 is left out of the loop.
    for (int slot = kGlobalManagerSlotCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = GetManagerPtrFromSlot(slot);
        SetManagerInSlot(slot, nullptr);
        DestroyObjectAndFree(manager);
    }
    // The player settings slot is emptied before the final pass, whose filter accepts every object
    // still in memory.
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
    DestroyListedObjects(CollectObjectIDs(ClassID(Object), [](Object&) { return true; }));

    RunHook(GetPlayerSubsystemHooks().waitForScreenshotWriter);
}
} // namespace

void RegisterClassesOfBuild()
{
    // The extra registration comes last, so the classes it adds can build on the player's and the
    // engine's classes.
    RegisterPlayerClasses();
    RegisterAllClasses();
    if (g_ExtraClassRegistration != nullptr)
        g_ExtraClassRegistration();
}

void SetExtraClassRegistration(void (*registerClasses)())
{
    // Only stores the pointer. It has to be set before InitializeEngine runs, because the
    // registration is called from there.
    g_ExtraClassRegistration = registerClasses;
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    // Checked with the full path before anything is created or the current directory is moved, so
    // a wrong folder leaves no state behind.
    const std::string mainDataPath = JoinPath(dataFolder, BuildSettings::kMainDataFileName);
    if (!FileExists(mainDataPath))
    {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    InitPathNamePersistentManager();
    // From here on relative file names resolve against the data folder; the settings are preloaded
    // below by the bare main data name. The persistent manager must exist before the remaps can be
    // added to it.
    SetCurrentDirectory(dataFolder);
    RegisterBuiltinResourceFiles(*GetPersistentManager(), applicationFolder);
    // The settings managers read the preferences as they awake.
    InstallPlayerServices();

    if (!InitializeEngine())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    const std::string error = PreloadGlobalManagerSettings(BuildSettings::kMainDataFileName);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool InitializeEngine()
{
    // The order matters: classes must be registered before their initialisers run, and
    // initialisers may register message handlers. The manager slots are resolved to class IDs only
    // after registration, and the post-initialisers run once the subsystem hooks have made their
    // managers.
    RegisterMainThread();
    RegisterClassesOfBuild();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    RunHook(hooks.createRenderBufferManager);
    RunHook(hooks.createScreenManager);
    RunHook(hooks.createGUIState);
    Object::CallClassPostInitializers();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
        return false;
    // Asked only after the graphics start has succeeded, and before the global managers are
    // loaded, so an unsupported device ends the start early with its reason printed.
    const std::string unsupported = CheckGPUSupported();
    if (!unsupported.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", unsupported.c_str());
        return false;
    }
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    RunHook(hooks.startHardwareStatistics);

    // An empty string means success; other text is the reason for the failure.
    const std::string error = PlayerLoadGlobalManagers(BuildSettings::kMainDataFileName);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    // Looked up only for a GUI that takes it: without one the lookup of a
    // missing resource file would only be reported.
    if (hooks.setDefaultFont != nullptr)
        hooks.setDefaultFont(GetBuiltinResourceManager().FindResource(ClassID(Font), "Arial.ttf"));
    return true;
}

bool InitializeEngineGraphics()
{
    if (g_EngineGraphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s\n", SerializedFile::GetEngineVersionString());
    // The scheduler may be left from an earlier attempt that failed further down, so it is made
    // only when there is none.
    if (!HasJobScheduler())
        CreateJobScheduler();
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    RunHook(hooks.initializeShaders);
    Object::CallClassGraphicsInitializers();
    // The table was made in InitializeEngine and is built here, after the handlers have been
    // registered by the class initialisers.
    MessageDispatchTable::Build();
    GetBuiltinResourceManager().InitializeResources();
    // Without the error shader a shader that cannot run would draw with none.
    if (hooks.loadDefaultShaders != nullptr && !hooks.loadDefaultShaders())
    {
        ErrorString("The built-in resources hold no usable \"Internal-ErrorShader.shader\": graphics cannot start");
        return false;
    }
    // Set before the hook runs, so a hook that asks for the graphics start again gets true at once
    // and does not start it twice.
    g_EngineGraphicsInitialized = true;
    RunHook(hooks.didInitializeEngineGraphics);
    return true;
}

void PlayerLoadFirstLevel()
{
    // Level load state is reset to index 0, the same index passed to the load below.
    ResetLevelLoadState(0);
    {
        // Takes over the objects the manager loading left waiting, enters them in the instance ID
        // table and only then rebuilds the slots from them. The braces end the queue's life before
        // any script or level is loaded.
        AwakeQueue loaded(kMemSerialization);
        if (PersistentManager* manager = GetPersistentManager())
            manager->ExtractActivationQueue(loaded);
        loaded.AddAllToInstanceIDTable();
        RebuildManagerSlots(loaded);
    }
    // Must come before the level is queued, since the loading thread can't bind script classes
    // itself.
    LoadScriptAssetsOnMainThread(kSharedAssetsOfFirstLevel);
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel(BuildSettings::kMainDataFileName, kSharedAssetsOfFirstLevel, 0, kLoadMainData, false);
    if (operation == nullptr)
    {
        ErrorString("The first level could not be queued for loading");
        return;
    }
    // Blocks until the queued load is done; this function's reference to the operation is given up
    // only afterwards.
    GetPreloadManager().DrainQueue();
    operation->Release();
    // The audio system starts once the main data brought its settings.
    if (IAudio* audio = GetIAudio())
        audio->AwakeAudioManager(kDefaultAwakeFromLoad);
    // Restarted last, so the time spent loading does not count as game time.
    if (TimeManager* time = GetTimeManagerPtr())
        time->Restart();
}

void SetPlayerPause(int state)
{
    // Repeating the current state does nothing, so scripts see one message for each change.
    // Without build settings the request is dropped and the state stays as it was.
    if (state == g_PlayerPause || GetBuildSettingsPtr() == nullptr)
        return;
    const bool pause = state == kPlayerPaused;
    if (IAudio* audio = GetIAudio())
        audio->SetPause(pause);
    if (TimeManager* time = GetTimeManagerPtr())
        time->OnPauseChanged();
    if (pause)
        TellScreenCursorLeft();
    // Stored before the message goes out: a script that reads the state in its handler sees the
    // new value, and one that sets the same state again returns early instead of sending a second
    // message.
    g_PlayerPause = state;
    SendToEveryActiveGameObject(kOnApplicationPause, MessageData::FromBool(pause));
}

int GetPlayerPause()
{
    return g_PlayerPause;
}

bool PlayerNotifyQuit(bool force)
{
    // Without player settings there are no scripts to ask, so the quit is granted at once and the
    // steps below are skipped.
    if (GetPlayerSettingsPtr() == nullptr)
        return true;
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
        input->m_ShouldQuit = true;
    // The flag is raised before the message, and a script cancels by clearing it. With force the
    // scripts are still told, but their answer is not used.
    SendToEveryActiveGameObject(kOnApplicationQuit, MessageData());
    // The input manager may have gone with a script's doing; then nothing cancelled.
    input = GetInputManagerPtr();
    if (!force && input != nullptr && !input->m_ShouldQuit)
        return false;

    if (IAudio* audio = GetIAudio())
        audio->StopVideoTextures();
    // A report a script posts as the application quits leaves before the engine goes.
    RunHook(GetPlayerSubsystemHooks().finishWebRequests);
    // These steps come after the last point where the quit can be cancelled, so a player that
    // keeps running still has its network and its preload manager.
    RunHook(GetPlayerSubsystemHooks().disconnectNetwork);
    TellScreenCursorLeft();
    StopPreloadManager();
    return true;
}

bool PlayerCleanup(bool fullShutdown, bool force)
{
    // Scripts that read the pause state while quitting find the player paused. A cancelled quit
    // sets it to running, even if the player was paused before.
    g_PlayerPause = kPlayerPaused;
    if (!PlayerNotifyQuit(force))
    {
        g_PlayerPause = kPlayerRunning;
        return false;
    }
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    DestroyPreloadManager();
    // The preferences are written out while they are still installed; RemovePlayerServices below
    // sets them to null.
    GetPreferences().Sync();
    RunHook(hooks.clearTouchInput);
    if (fullShutdown)
    {
        // Without fullShutdown the objects and the scripting stay, and only the services around
        // them are closed. With it, objects go before scripting, because destroying them may still
        // need it.
        CleanupEngine();
        RunHook(hooks.shutdownScripting);
    }
    // Comes after the objects have been destroyed in a full shutdown.
    CleanupPersistentManager();
    RunHook(hooks.releaseHardwareStatistics);
    RemovePlayerServices();
    return true;
}

void CleanupEngine()
{
    // Rendering is finished before any object is destroyed, so no frame still in work uses a freed
    // one. The class cleanups wait until no instances are left, and the job scheduler is stopped
    // only after the objects and the render buffers are gone.
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    if (hooks.finishRendering != nullptr)
        hooks.finishRendering();
    RunHook(hooks.flushTextMeshGenerators);
    DestroyAllObjects();
    Object::CallClassCleanups();
    MessageDispatchTable::Destroy();
    RunHook(hooks.destroyRenderBufferManager);
    RunHook(hooks.destroyGUIState);
    if (HasJobScheduler())
        DestroyJobScheduler();
    RunHook(hooks.destroyScreenManager);
}

void UpdateCursorInsideWindow()
{
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    InputManager* input = GetInputManagerPtr();
    if (hooks.setCursorInsideWindow == nullptr || input == nullptr)
        return;
    // Without a screen size both stay 0, and then only a mouse at exactly (0, 0) counts as inside.
    int width = 0;
    int height = 0;
    if (hooks.getScreenSize != nullptr)
        hooks.getScreenSize(width, height);
    const Vector2f& mouse = input->m_MousePosition;
    // Both edges count as inside: on a screen 800 wide, x = 0 and x = 800 pass and x = 801 does
    // not.
    const bool inside = mouse.x >= 0.0f && mouse.x <= static_cast<float>(width) && mouse.y >= 0.0f &&
                        mouse.y <= static_cast<float>(height);
    hooks.setCursorInsideWindow(inside);
}

bool GetRunInBackground()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->runInBackground;
}

void SetRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    // The setting can't be kept before the player settings are loaded, so an early call has no
    // effect.
    if (settings == nullptr || settings->runInBackground == runInBackground)
        return;
    settings->runInBackground = runInBackground;
    // Allowing background running also ends a pause at once. Turning it off does not pause the
    // player here.
    if (runInBackground)
        SetPlayerPause(kPlayerRunning);
}

int GetTargetFrameRate()
{
    return g_TargetFrameRate;
}

void SetTargetFrameRate(int framesPerSecond)
{
    // The value is stored before the hook hears of it, and the hook is called even when the value
    // has not changed.
    g_TargetFrameRate = framesPerSecond;
    if (void (*changed)(int) = GetPlayerSubsystemHooks().targetFrameRateChanged)
        changed(framesPerSecond);
}
