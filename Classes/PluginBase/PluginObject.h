#pragma once
// The root of the objects native plug-ins hand to the shell. The shell calls
// an optional method of a plug-in only when the object says it implements
// it, so a plug-in answers respondsToSelector for the methods it overrides.

#include <memory>

/// The optional methods of the plug-in protocols, by their names.
enum class PluginSelector
{
    // LifeCycleListener
    didFinishLaunching,
    didBecomeActive,
    willResignActive,
    didEnterBackground,
    willEnterForeground,
    willTerminate,
    // AppDelegateListener
    didRegisterForRemoteNotificationsWithDeviceToken,
    didFailToRegisterForRemoteNotificationsWithError,
    didReceiveRemoteNotification,
    didReceiveLocalNotification,
    onOpenURL,
    applicationDidReceiveMemoryWarning,
    applicationSignificantTimeChange,
    applicationWillChangeStatusBarFrame,
    applicationWillChangeStatusBarOrientation,
    // RenderPluginDelegate
    mainDisplayInited,
    onBeforeMainDisplaySurfaceRecreate,
    onAfterMainDisplaySurfaceRecreate,
    onOrientationChange,
    onFrameResolved,
    // Forwarded by RenderPluginArrayDelegate; the shell sends none of them.
    onDidBecomeActive,
    onWillResignActive,
    onDidReceiveMemoryWarning,
    onWillTerminate,
};

class PluginObject
{
public:
    virtual ~PluginObject() = default;
    /// Whether the object implements the method; none by default.
    virtual bool respondsToSelector(PluginSelector) const { return false; }
};

/// Null-safe respondsToSelector.
inline bool RespondsToSelector(const PluginObject* object, PluginSelector selector)
{
    return object != nullptr && object->respondsToSelector(selector);
}
