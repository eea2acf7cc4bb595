/*
 * Puts two functions in front of player loop hooks, so that queued releases run before whatever
 * hook was there, and gives scripts their disable call when assets are unloaded.
 */
#include "Runtime/Mono/behaviours/MonoBehaviourPlayerHooks.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/resources/UnloadUnusedAssets.h"

namespace
{
void (*g_NextApplicationEvents)() = nullptr;
void (*g_NextShutdownScripting)() = nullptr;

void DispatchApplicationEventsAndReleases()
{
    RunQueuedMainThreadReleases();
    RunHook(g_NextApplicationEvents);
}

void ShutdownScriptingAfterReleases()
{
    RunQueuedMainThreadReleases();
    RunHook(g_NextShutdownScripting);
    // The runtime's end runs the last finalizers.
    RunQueuedMainThreadReleases();
}

void CallDisableForUnload(Object& object)
{
    // The hook takes any Object, so the class is tested before the cast.
    if (object.IsDerivedFromClassID(ClassID(MonoBehaviour)))
        static_cast<MonoBehaviour&>(object).CallOnDisableForAsset();
}
} // namespace

void InstallMonoBehaviourPlayerHooks()
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    // A second installation must not save our own function as the next one, since it would then
    // call itself without end.
    if (hooks.dispatchApplicationEvents != &DispatchApplicationEventsAndReleases)
    {
        g_NextApplicationEvents = hooks.dispatchApplicationEvents;
        hooks.dispatchApplicationEvents = &DispatchApplicationEventsAndReleases;
    }
    if (hooks.shutdownScripting != &ShutdownScriptingAfterReleases)
    {
        g_NextShutdownScripting = hooks.shutdownScripting;
        hooks.shutdownScripting = &ShutdownScriptingAfterReleases;
    }
    // The whole set is read, changed in one entry and written back, so the other entries keep
    // their values.
    UnusedAssetScriptingHooks unused = GetUnusedAssetScriptingHooks();
    unused.callDisableForUnload = &CallDisableForUnload;
    SetUnusedAssetScriptingHooks(unused);
}
