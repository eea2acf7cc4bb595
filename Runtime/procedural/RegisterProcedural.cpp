/*
 * Connects the procedural classes to the engine: start-up registers them and puts function
 * pointers into the preload manager's hooks and the texture services, and cleanup sets those same
 * pointers back to null. The small functions in between forward each hook to the substance system,
 * which they look up anew at every call.
 */
#include "Runtime/procedural/RegisterProcedural.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/streaming/PreloadManagerHooks.h"
#include "Runtime/procedural/archive/SubstanceArchive.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/system/SubstanceSystem.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"
#include "Runtime/textures/base/TextureServices.h"

// The argument must be the bare class name: it gives the ID, is pasted into the RegisterClass_
// function's name and scopes RegisterClassInfo.
#define VELTO_ADD_PROCEDURAL_CLASS(Class) \
    AddModuleNativeClass(ClassID(Class), &RegisterClass_##Class, &Class::RegisterClassInfo)

namespace
{
bool SystemExists()
{
    return GetSubstanceSystem() != nullptr;
}

// This and the three functions below use the system without a null check, so they may run only
// while SystemExists answers true.
void BeginLoadWork()
{
    GetSubstanceSystem()->IncrementLoadGeneration();
}

void WaitForLoadWork(LoadProgress& progress)
{
    GetSubstanceSystem()->WaitForLoadedMaterials(&progress);
}

bool IsLoadWorkDone()
{
    return GetSubstanceSystem()->AreLoadedMaterialsDone();
}

void UpdateOnMainThread(bool force)
{
    GetSubstanceSystem()->Update(force);
}
} // namespace

void InitializeProcedural()
{
    VELTO_ADD_PROCEDURAL_CLASS(SubstanceArchive);
    VELTO_ADD_PROCEDURAL_CLASS(ProceduralMaterial);
    VELTO_ADD_PROCEDURAL_CLASS(ProceduralTexture);
    // The input mutex exists before any loading thread can reach it.
    GetSubstanceInputMutex();

    // The table is read, changed and set back as a whole, so the hooks not named here keep their
    // values.
    PreloadManagerHooks hooks = GetPreloadManagerHooks();
    hooks.substanceSystemExists = &SystemExists;
    hooks.beginSubstanceLoadWork = &BeginLoadWork;
    hooks.waitForSubstanceLoadWork = &WaitForLoadWork;
    hooks.isSubstanceLoadWorkDone = &IsLoadWorkDone;
    hooks.updateSubstanceMainThread = &UpdateOnMainThread;
    SetPreloadManagerHooks(&hooks);

    TextureServices services = GetTextureServices();
    services.reloadProceduralMaterials = &ProceduralMaterial::ReloadAll;
    SetTextureServices(&services);
}

void CleanupProcedural()
{
    PreloadManagerHooks hooks = GetPreloadManagerHooks();
    hooks.substanceSystemExists = nullptr;
    hooks.beginSubstanceLoadWork = nullptr;
    hooks.waitForSubstanceLoadWork = nullptr;
    hooks.isSubstanceLoadWorkDone = nullptr;
    hooks.updateSubstanceMainThread = nullptr;
    SetPreloadManagerHooks(&hooks);
    TextureServices services = GetTextureServices();
    services.reloadProceduralMaterials = nullptr;
    SetTextureServices(&services);
}
