/*
 * Turns an application event into a call of its managed method. The event selects a method from
 * the scripting manager's common classes, which is then invoked without arguments; a missing
 * manager or method ends the call quietly.
 */
#include "Runtime/bindings/player/ScriptApplicationEvents.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"

namespace
{
ScriptingMethod* EventMethod(const CommonScriptingClasses& common, ManagedApplicationEvent event)
{
    switch (event)
    {
        case kManagedDisplaysUpdated: return common.fireDisplaysUpdated;
        case kManagedBannerWasClicked: return common.fireBannerWasClicked;
        case kManagedBannerWasLoaded: return common.fireBannerWasLoaded;
        case kManagedInterstitialWasLoaded: return common.fireInterstitialWasLoaded;
    }
    // A value outside the enum, such as 0, gets here, and the caller treats it like a method that
    // was not found. A new event needs its own case above.
    return nullptr;
}
} // namespace

void InvokeManagedApplicationEvent(ManagedApplicationEvent event)
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return;
    ScriptingMethod* method = EventMethod(manager->GetCommonClasses(), event);
    if (method == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.Invoke();
}
