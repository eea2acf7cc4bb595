/*
 * Holds one process-wide table of function pointers through which preloading reaches the texture
 * and procedural-material subsystems. The Call functions test their entry before using it, and the
 * substance steps also ask HasSubstanceSystem first.
 */
#include "Runtime/objects/streaming/PreloadManagerHooks.h"

namespace
{
PreloadManagerHooks g_Hooks;
} // namespace

void SetPreloadManagerHooks(const PreloadManagerHooks* hooks)
{
    g_Hooks = hooks != nullptr ? *hooks : PreloadManagerHooks();
}

const PreloadManagerHooks& GetPreloadManagerHooks()
{
    return g_Hooks;
}

void CallUploadPendingTextures()
{
    if (g_Hooks.uploadPendingTextures != nullptr)
        g_Hooks.uploadPendingTextures();
}

bool HasSubstanceSystem()
{
    return g_Hooks.substanceSystemExists != nullptr && g_Hooks.substanceSystemExists();
}

void CallBeginSubstanceLoadWork()
{
    if (HasSubstanceSystem() && g_Hooks.beginSubstanceLoadWork != nullptr)
        g_Hooks.beginSubstanceLoadWork();
}

void CallWaitForSubstanceLoadWork(LoadProgress& progress)
{
    if (HasSubstanceSystem() && g_Hooks.waitForSubstanceLoadWork != nullptr)
        g_Hooks.waitForSubstanceLoadWork(progress);
}

void CallUpdateSubstanceSystem(bool force)
{
    if (!HasSubstanceSystem() || g_Hooks.updateSubstanceMainThread == nullptr)
        return;
    // A missing isSubstanceLoadWorkDone counts as work still pending, so the update runs; once the
    // work is reported done, even force does not run it.
    const bool workDone = g_Hooks.isSubstanceLoadWorkDone != nullptr && g_Hooks.isSubstanceLoadWorkDone();
    if (!workDone)
        g_Hooks.updateSubstanceMainThread(force);
}
