#include "Runtime/Mono/tests/ScriptingTestPlayer.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/RegisterMono.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/resources/GenericSlowGarbageCollector.h"

#include <gtest/gtest.h>

MonoManager* StartTestPlayerWithScripts(const std::string& bundleFolder, const std::vector<std::string>& scriptAssemblies)
{
    GetEngineEntryHooks().exitProcess = [](int) { ADD_FAILURE() << "the player gave up starting"; };
    InitializeMono();
    InitializeBindings();
    VeltoLoadEngine(bundleFolder.c_str());
    if (!PlayerInitEngineGraphics())
    {
        ADD_FAILURE() << "the player's graphics did not start";
        return nullptr;
    }
    VeltoLoadFirstLevel();
    // One manager of the kind: the slot table is rebuilt from the live
    // managers after every level load.
    MonoManager* empty = GetMonoManagerPtr();
    SetManagerInSlot(kMonoManagerSlot, nullptr);
    DestroyObjectAndFree(empty);
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames(scriptAssemblies));
    // Made from code, it belongs to no file: kept through the unused-asset
    // pass after each level load, as the build's own manager is.
    manager->SetHideFlags(manager->GetHideFlags() | GenericSlowGarbageCollector::kKeepHideFlag);
    return manager;
}
