/*
 * Takes notification events as JSON or text, checks and converts them, and passes the results to
 * the shared NotificationStore. A notification that cannot be read is logged and dropped, so the
 * store receives only converted values. Launch options go through the same two receive functions
 * as notifications that arrive later.
 */
#include "Runtime/platform/ios/notifications/NotificationEntryPoints.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/notifications/NotificationStore.h"

#include <string>

using HostUserNotifications::PropertyListValue;

namespace
{
void WarnCut(const char* what)
{
    WarningString(std::string(what) + " is nested deeper than " + std::to_string(kNotificationPayloadDepthLimit) +
                  " levels: the deeper values are left out.");
}
} // namespace

void VeltoDidReceiveLocalNotification(const nlohmann::json& notification)
{
    HostUserNotifications::LocalNotification local;
    std::string error;
    // The user info sits one level below the notification itself.
    if (!HostUserNotifications::LocalNotificationFromJSON(notification, kNotificationPayloadDepthLimit, local, error))
    {
        ErrorString("Received local notification dropped: " + error);
        return;
    }
    NotificationStore::Get().AddLocalNotification(local);
}

void VeltoDidReceiveRemoteNotification(const nlohmann::json& payload)
{
    // Checked before the conversion, so that a list or a plain value is dropped with a message of
    // its own.
    if (!payload.is_object())
    {
        ErrorString("Received remote notification dropped: the payload is not a dictionary.");
        return;
    }
    PropertyListValue value;
    const auto read = HostUserNotifications::PropertyListFromJSON(payload, kNotificationPayloadDepthLimit, value);
    if (!read.ok)
    {
        ErrorString("Received remote notification dropped: " + read.error);
        return;
    }
    // Reaching the depth limit is no failure: the shortened payload is still stored, and the
    // warning is the only sign of the loss.
    if (read.cutAtDepth)
        WarnCut("Remote notification payload");
    NotificationStore::Get().AddRemoteNotification(value);
}

void VeltoDidRegisterForRemoteNotifications(const std::string& deviceToken)
{
    NotificationStore::Get().SetDeviceToken(deviceToken);
}

void VeltoDidFailToRegisterForRemoteNotifications(const std::string& description)
{
    NotificationStore::Get().SetRegistrationError(description);
}

// Options that are not an object, null among them, are passed over without a message. If both keys
// are present, the local notification is handled before the remote one, and a bad entry under one
// key does not stop the other.
void VeltoHandleLaunchNotifications(const nlohmann::json& launchOptions)
{
    if (!launchOptions.is_object())
        return;
    if (const auto it = launchOptions.find(kLaunchOptionsLocalNotificationKey); it != launchOptions.end())
        VeltoDidReceiveLocalNotification(*it);
    if (const auto it = launchOptions.find(kLaunchOptionsRemoteNotificationKey); it != launchOptions.end())
        VeltoDidReceiveRemoteNotification(*it);
}
