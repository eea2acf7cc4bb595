/*
 * Ties the app delegate callbacks to notifications through one constant table, which registration
 * hands over together with the listener. Registering covers the life-cycle callbacks first, then
 * the ones listed here.
 */
#include "Classes/PluginBase/AppDelegateListener.h"

#include "Classes/PluginBase/ListenerRegistration.h"

namespace
{
// Each row joins a selector, the notification's name and the member function that takes it. The
// three must name the same callback: a row with mismatched parts still compiles when the
// signatures agree. A callback added to the listener needs its own row to be part of this
// registration.
const ListenerNotification<AppDelegateListener> kAppDelegateEntries[] = {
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
    // A null listener leaves before either registration, so nothing is half registered.
    if (object == nullptr)
        return;
    RegisterLifeCycleListener(object);
    ObserveImplementedNotifications<AppDelegateListener>(object, kAppDelegateEntries);
}
