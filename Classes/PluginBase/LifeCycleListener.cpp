#include "Classes/PluginBase/LifeCycleListener.h"

namespace
{
struct LifeCycleEntry
{
    PluginSelector selector;
    const char* notification;
    void (LifeCycleListener::*method)(const HostUIKit::Notification&);
};

const LifeCycleEntry kLifeCycleEntries[] = {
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
    if (object == nullptr)
        return;
    for (const LifeCycleEntry& entry : kLifeCycleEntries)
    {
        if (!object->respondsToSelector(entry.selector))
            continue;
        auto method = entry.method;
        HostUIKit::NotificationCenter::Default().AddObserver(
            object, entry.notification,
            [object, method](const HostUIKit::Notification& notification) { (object->*method)(notification); });
    }
}
