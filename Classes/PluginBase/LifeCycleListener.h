#pragma once
// Objects that follow the application's life cycle through the default
// notification centre. Every method is optional.

#include "Classes/PluginBase/PluginObject.h"
#include "Host/UIKit/NotificationCenter.h"

inline constexpr const char* kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";

class LifeCycleListener : public virtual PluginObject
{
public:
    virtual void didFinishLaunching(const HostUIKit::Notification&) {}
    virtual void didBecomeActive(const HostUIKit::Notification&) {}
    virtual void willResignActive(const HostUIKit::Notification&) {}
    virtual void didEnterBackground(const HostUIKit::Notification&) {}
    virtual void willEnterForeground(const HostUIKit::Notification&) {}
    virtual void willTerminate(const HostUIKit::Notification&) {}
};

/// Observes, from any sender, the application notification of every
/// LifeCycleListener method the object implements. Permanent: the object
/// must live as long as the process posts them. Registering twice delivers
/// twice.
void RegisterLifeCycleListener(LifeCycleListener* object);
