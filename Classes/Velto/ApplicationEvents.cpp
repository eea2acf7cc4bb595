#include "Classes/Velto/ApplicationEvents.h"

#include "Runtime/platform/ios/gfx/DisplayListEntryPoints.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

namespace
{
constexpr int kEventCount = 4;
bool g_Flags[kEventCount + 1] = {};
void (*g_NextPlatformEvents)() = nullptr;
bool g_Installed = false;

void DispatchThenNext()
{
    DispatchManagedApplicationEvents();
    RunHook(g_NextPlatformEvents);
}
} // namespace

void SetApplicationEventFlag(ManagedApplicationEvent event)
{
    if (event >= 1 && event <= kEventCount)
        g_Flags[event] = true;
}

bool IsApplicationEventFlagSet(ManagedApplicationEvent event)
{
    return event >= 1 && event <= kEventCount && g_Flags[event];
}

void DispatchManagedApplicationEvents()
{
    if (ConsumeDisplayListChangedEvent())
        g_Flags[kManagedDisplaysUpdated] = true;
    for (int event = 1; event <= kEventCount; ++event)
    {
        // Cleared before the call: a handler that raises the event again is
        // heard in the next frame.
        const bool set = g_Flags[event];
        g_Flags[event] = false;
        if (set)
            InvokeManagedApplicationEvent(static_cast<ManagedApplicationEvent>(event));
    }
}

void InstallApplicationEventDispatch()
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    // Others wrap this step too (the scripting bridge's releases run ahead
    // of it): once in the chain, wrapping again would make it a loop. Only a
    // step emptied since is filled again.
    if (hooks.dispatchApplicationEvents == &DispatchThenNext ||
        (g_Installed && hooks.dispatchApplicationEvents != nullptr))
        return;
    g_NextPlatformEvents = g_Installed ? nullptr : hooks.dispatchApplicationEvents;
    hooks.dispatchApplicationEvents = &DispatchThenNext;
    g_Installed = true;
}
