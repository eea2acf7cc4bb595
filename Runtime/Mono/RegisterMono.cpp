#include "Runtime/Mono/RegisterMono.h"

#include "Runtime/Mono/ManagedAssetReferences.h"
#include "Runtime/Mono/MonoBehaviourPlayerHooks.h"
#include "Runtime/Mono/MonoComponentScripting.h"
#include "Runtime/Mono/MonoRuntimeStartup.h"
#include "Runtime/Mono/MonoScriptingBridge.h"
#include "Runtime/Mono/RegisterMonoClasses.h"
#include "Runtime/platform/ios/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

void InitializeMono()
{
    RegisterMonoClasses();
    InstallMonoScriptingBridge();
    GetEngineEntryHooks().initializeScriptingRuntime = &InitializeMonoRuntimeForPlayer;
    GetPlayerSubsystemHooks().shutdownScripting = &CleanupMonoRuntime;
    InstallMonoBehaviourPlayerHooks();
    InstallManagedAssetReferences();
    InstallMonoComponentScripting();
}

void CleanupMono()
{
    // The runtime itself ends with the player's shutdown; afterwards no
    // engine start may find it again.
    GetEngineEntryHooks().initializeScriptingRuntime = nullptr;
    GetPlayerSubsystemHooks().shutdownScripting = nullptr;
}

bool InitializeMonoRuntimeForPlayer(const std::string& assemblyFolder, const std::string& configFolder)
{
    return InitializeMonoRuntime({assemblyFolder, GetSystemClassLibraryFolder()}, configFolder);
}
