/*
 * Wires the Mono bridge into the player. InstallMonoScripting registers the classes and stores
 * function pointers in the entry and subsystem hooks; the runtime starts later, when the engine
 * calls InitializeMonoRuntimeForPlayer through its hook.
 */
#include "Runtime/Mono/MonoPlayerInstall.h"

#include "Runtime/Mono/ManagedAssetReferences.h"
#include "Runtime/Mono/MonoBehaviourPlayerHooks.h"
#include "Runtime/Mono/MonoComponentScripting.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoRuntimeStartup.h"
#include "Runtime/Mono/MonoScriptingBridge.h"
#include "Runtime/Mono/RegisterMonoClasses.h"
#include "Runtime/bindings/VeltoEngineGameCenterPlatform.h"
#include "Runtime/platform/ios/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

void InstallMonoScripting(void (*registerAllInternalCalls)())
{
    RegisterMonoClasses();
    InstallMonoScriptingBridge();
    // Kept until the runtime starts, so it must be handed over before the
    // initializeScriptingRuntime hook is called.
    SetGeneratedInternalCallRegistration(registerAllInternalCalls);
    GetEngineEntryHooks().initializeScriptingRuntime = &InitializeMonoRuntimeForPlayer;
    GetPlayerSubsystemHooks().shutdownScripting = &CleanupMonoRuntime;
    InstallMonoBehaviourPlayerHooks();
    InstallManagedAssetReferences();
    InstallMonoComponentScripting();
    InstallGameCenterScripting();
}

bool InitializeMonoRuntimeForPlayer(const std::string& assemblyFolder, const std::string& configFolder)
{
    return InitializeMonoRuntime({assemblyFolder, GetSystemClassLibraryFolder()}, configFolder);
}
