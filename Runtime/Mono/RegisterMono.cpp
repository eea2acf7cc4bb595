/*
 * Connects the scripting runtime to the engine through hooks and disconnects it again.
 * InitializeMono registers the bridge's classes and fills the hooks without starting the runtime
 * itself; the engine does that later through InitializeMonoRuntimeForPlayer and can ask
 * ScriptAssembliesLoaded for the outcome. CleanupMono empties hooks again.
 */
#include "Runtime/Mono/RegisterMono.h"

#include "Runtime/Mono/liveness/ManagedAssetReferences.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/behaviours/MonoBehaviourCameras.h"
#include "Runtime/Mono/behaviours/MonoBehaviourPlayerHooks.h"
#include "Runtime/Mono/messages/MonoComponentScripting.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/Mono/runtime/RegisterMonoClasses.h"
#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

void InitializeMono()
{
    RegisterMonoClasses();
    InstallMonoScriptingBridge();
    GetEngineEntryHooks().initializeScriptingRuntime = &InitializeMonoRuntimeForPlayer;
    GetEngineEntryHooks().scriptAssembliesLoaded = &ScriptAssembliesLoaded;
    GetPlayerSubsystemHooks().shutdownScripting = &CleanupMonoRuntime;
    InstallMonoBehaviourPlayerHooks();
    InstallMonoBehaviourCameraHooks();
    InstallManagedAssetReferences();
    InstallMonoComponentScripting();
}

void CleanupMono()
{
    // The runtime itself ends with the player's shutdown; afterwards no
    // engine start may find it again.
    GetEngineEntryHooks().initializeScriptingRuntime = nullptr;
    GetEngineEntryHooks().scriptAssembliesLoaded = nullptr;
    GetPlayerSubsystemHooks().shutdownScripting = nullptr;
    // A default-constructed set takes the place of the installed camera hooks.
    SetMonoBehaviourCameraHooks(MonoBehaviourCameraHooks());
    SetTextAssetUTF8Check(nullptr);
}

bool ScriptAssembliesLoaded()
{
    const MonoManager* manager = GetMonoManagerPtr();
    // Without a manager there is no load result to hold against the start, so the answer is true.
    // With one, any result other than kAssembliesLoaded gives false.
    return manager == nullptr || manager->GetAssemblyLoadResult() == MonoManager::kAssembliesLoaded;
}

bool InitializeMonoRuntimeForPlayer(const std::string& assemblyFolder, const std::string& configFolder)
{
    return InitializeMonoRuntime({assemblyFolder, GetSystemClassLibraryFolder()}, configFolder);
}
