/*
 * Prepares a scripting test program for kit assemblies and components: it copies a built assembly
 * into the test's managed folder, and installs or removes the global services that component
 * scripting goes through. Install and Remove form a pair around shared global state, so each
 * install needs its removal before the next one.
 */
#include "Runtime/Mono/tests/ScriptingTestKits.h"

#include "Runtime/Mono/messages/MonoComponentScripting.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/player/components/ComponentScriptingInterface.h"
#include "Runtime/player/components/PlayerComponentServices.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// Registered by address; static storage keeps that pointer valid for as long as it is installed.
PlayerComponentServices g_ComponentServices;
GameManager* g_DelayedCalls = nullptr;
} // namespace

bool CopyKitAssemblyForScripts(const std::string& fileName)
{
    const fs::path from = fs::path(VELTO_MANAGED_DIR) / fileName;
    const fs::path to = fs::path(GetScriptingTestManagedFolder()) / fileName;
    // With an error_code the copy reports failure here instead of throwing.
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error)
    {
        std::fprintf(stderr, "The build's managed folder %s lacks the kit %s: %s\n", VELTO_MANAGED_DIR,
                     fileName.c_str(), error.message().c_str());
        return false;
    }
    // The suffix is added to the full name, not swapped for the extension: "Kit.dll" has its
    // symbols in "Kit.dll.mdb". An assembly without symbols is still accepted.
    const fs::path symbols = from.string() + ".mdb";
    if (fs::exists(symbols))
        fs::copy_file(symbols, to.string() + ".mdb", fs::copy_options::overwrite_existing, error);
    return true;
}

void InstallScriptingTestComponentHost()
{
    InstallMonoComponentScripting();
    SetComponentServices(&g_ComponentServices);
    g_DelayedCalls = CreateGameManagerFromCode(ClassID(DelayedCallManager));
    SetManagerInSlot(kDelayedCallManagerSlot, g_DelayedCalls);
}

void RemoveScriptingTestComponentHost()
{
    // The slot is emptied before the manager is destroyed, so a lookup through it cannot find a
    // dead object.
    SetManagerInSlot(kDelayedCallManagerSlot, nullptr);
    DestroyObjectAndFree(g_DelayedCalls);
    g_DelayedCalls = nullptr;
    SetComponentServices(nullptr);
    SetComponentScripting(nullptr);
}
