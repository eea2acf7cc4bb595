#include "Classes/PluginBase/AppDelegateListener.h"

namespace
{
struct AppDelegateEntry
{
    PluginSelector selector;
    const char* notification;
    void (AppDelegateListener::*method)(const HostUIKit::Notification&);
};

const AppDelegateEntry kAppDelegateEntries[] = {
    {PluginSelector::didRegisterForRemoteNotificationsWithDeviceToken,
     kVeltoDidRegisterForRemoteNotificationsWithDeviceToken,
     &AppDelegateListener::didRegisterForRemoteNotificationsWithDeviceToken},
    {PluginSelector::didFailToRegisterForRemoteNotificationsWithError,
     kVeltoDidFailToRegisterForRemoteNotificationsWithError,
     &AppDelegateListener::didFailToRegisterForRemoteNotificationsWithError},
    {PluginSelector::didReceiveRemoteNotification, kVeltoDidReceiveRemoteNotification,
     &AppDelegateListener::didReceiveRemoteNotification},
    {PluginSelector::didReceiveLocalNotification, kVeltoDidReceiveLocalNotification,
     &AppDelegateListener::didReceiveLocalNotification},
    {PluginSelector::onOpenURL, kVeltoOnOpenURL, &AppDelegateListener::onOpenURL},
    {PluginSelector::applicationDidReceiveMemoryWarning, kApplicationDidReceiveMemoryWarningNotification,
     &AppDelegateListener::applicationDidReceiveMemoryWarning},
    {PluginSelector::applicationSignificantTimeChange, kApplicationSignificantTimeChangeNotification,
     &AppDelegateListener::applicationSignificantTimeChange},
    {PluginSelector::applicationWillChangeStatusBarFrame, kApplicationWillChangeStatusBarFrameNotification,
     &AppDelegateListener::applicationWillChangeStatusBarFrame},
    {PluginSelector::applicationWillChangeStatusBarOrientation, kApplicationWillChangeStatusBarOrientationNotification,
     &AppDelegateListener::applicationWillChangeStatusBarOrientation},
};
} // namespace

void RegisterAppDelegateListener(AppDelegateListener* object)
{
    if (object == nullptr)
        return;
    RegisterLifeCycleListener(object);
    for (const AppDelegateEntry& entry : kAppDelegateEntries)
    {
        if (!object->respondsToSelector(entry.selector))
            continue;
        auto method = entry.method;
        HostUIKit::NotificationCenter::Default().AddObserver(
            object, entry.notification,
            [object, method](const HostUIKit::Notification& notification) { (object->*method)(notification); });
    }
}
