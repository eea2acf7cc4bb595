#include "Runtime/Mono/behaviours/MonoBehaviourPlayerHooks.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/MonoManager.h"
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

/// One frame of mouse messages to the objects under the mouse. Until the
/// immediate-mode GUI keeps its mouse-used flag, no frame counts as the GUI's;
/// cameras that render into a texture take no mouse events.
void DispatchMouseEvents()
{
    MonoManager* manager = GetMonoManagerPtr();
    ScriptingMethod* method = manager != nullptr ? manager->GetCommonClasses().doSendMouseEvents : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddInt(0);
    invocation.arguments.AddInt(1);
    invocation.Invoke();
}

void CallDisableForUnload(Object& object)
{
    if (object.IsDerivedFromClassID(ClassID(MonoBehaviour)))
        static_cast<MonoBehaviour&>(object).CallOnDisableForAsset();
}
} // namespace

void InstallMonoBehaviourPlayerHooks()
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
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
    hooks.dispatchMouseEvents = &DispatchMouseEvents;
    UnusedAssetScriptingHooks unused = GetUnusedAssetScriptingHooks();
    unused.callDisableForUnload = &CallDisableForUnload;
    SetUnusedAssetScriptingHooks(unused);
}
