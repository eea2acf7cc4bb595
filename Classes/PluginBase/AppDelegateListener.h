#pragma once
// Objects that follow the application delegate's events beyond the life
// cycle: notifications, URLs, memory warnings, status-bar changes. Every
// method is optional; each arrives as the notification the delegate (or the
// platform) posts, with the event's data in its user information.

#include "Classes/PluginBase/LifeCycleListener.h"

inline constexpr const char* kVeltoDidRegisterForRemoteNotificationsWithDeviceToken =
    "kVeltoDidRegisterForRemoteNotificationsWithDeviceToken";
inline constexpr const char* kVeltoDidFailToRegisterForRemoteNotificationsWithError =
    "kVeltoDidFailToRegisterForRemoteNotificationsWithError";
inline constexpr const char* kVeltoDidReceiveRemoteNotification = "kVeltoDidReceiveRemoteNotification";
inline constexpr const char* kVeltoDidReceiveLocalNotification = "kVeltoDidReceiveLocalNotification";
inline constexpr const char* kVeltoOnOpenURL = "kVeltoOnOpenURL";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* kApplicationSignificantTimeChangeNotification =
    "UIApplicationSignificantTimeChangeNotification";
inline constexpr const char* kApplicationWillChangeStatusBarFrameNotification =
    "UIApplicationWillChangeStatusBarFrameNotification";
inline constexpr const char* kApplicationWillChangeStatusBarOrientationNotification =
    "UIApplicationWillChangeStatusBarOrientationNotification";

class AppDelegateListener : public virtual LifeCycleListener
{
public:
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const HostUIKit::Notification&) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(const HostUIKit::Notification&) {}
    virtual void didReceiveRemoteNotification(const HostUIKit::Notification&) {}
    virtual void didReceiveLocalNotification(const HostUIKit::Notification&) {}
    virtual void onOpenURL(const HostUIKit::Notification&) {}
    virtual void applicationDidReceiveMemoryWarning(const HostUIKit::Notification&) {}
    virtual void applicationSignificantTimeChange(const HostUIKit::Notification&) {}
    virtual void applicationWillChangeStatusBarFrame(const HostUIKit::Notification&) {}
    virtual void applicationWillChangeStatusBarOrientation(const HostUIKit::Notification&) {}
};

/// RegisterLifeCycleListener, then the same for every AppDelegateListener
/// method the object implements. Permanent, like the life-cycle registration.
void RegisterAppDelegateListener(AppDelegateListener* object);
