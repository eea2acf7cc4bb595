/*
 * Subscribes an object to the life-cycle notifications it says it implements, using one constant
 * table that pairs selector, notification and method; delivery then runs from the notification
 * centre straight to the object.
 */
#include "Classes/PluginBase/LifeCycleListener.h"

#include "Classes/PluginBase/ListenerRegistration.h"

namespace
{
// Calls through these member pointers dispatch virtually, so a plug-in's override runs although
// the base method is named.
const ListenerNotification<LifeCycleListener> kLifeCycleEntries[] = {
    {PluginSelector::didFinishLaunching, kApplicationDidFinishLaunchingNotification,
     &LifeCycleListener::didFinishLaunching},
    {PluginSelector::didBecomeActive, kApplicationDidBecomeActiveNotification, &LifeCycleListener::didBecomeActive},
    {PluginSelector::willResignActive, kApplicationWillResignActiveNotification, &LifeCycleListener::willResignActive},
    {PluginSelector::didEnterBackground, kApplicationDidEnterBackgroundNotification,
     &LifeCycleListener::didEnterBackground},
    {PluginSelector::willEnterForeground, kApplicationWillEnterForegroundNotification,
     &LifeCycleListener::willEnterForeground},
    {PluginSelector::willTerminate, kApplicationWillTerminateNotification, &LifeCycleListener::willTerminate},
};
} // namespace

void RegisterLifeCycleListener(LifeCycleListener* object)
{
    // The helper below dereferences the object without a test of its own.
    if (object == nullptr)
        return;
    ObserveImplementedNotifications<LifeCycleListener>(object, kLifeCycleEntries);
}
