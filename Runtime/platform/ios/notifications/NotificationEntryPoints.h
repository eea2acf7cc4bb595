#pragma once
// The shell's entry points for notifications: its delegate callbacks (and a
// plug-in that takes them over) hand what arrived to the notification store.
// Payloads arrive in the stand-in's JSON form; one that cannot be read is
// reported and dropped, and one nested deeper than the limit keeps its
// outer levels, with a warning. Main thread only.

#include <nlohmann/json.hpp>

#include <string>

/// How many container levels of a payload or user info are kept.
constexpr int kNotificationPayloadDepthLimit = 32;

void VeltoDidReceiveLocalNotification(const nlohmann::json& notification);
void VeltoDidReceiveRemoteNotification(const nlohmann::json& payload);
/// Raw token bytes.
void VeltoDidRegisterForRemoteNotifications(const std::string& deviceToken);
void VeltoDidFailToRegisterForRemoteNotifications(const std::string& description);
/// The launch options' local and remote notifications, when present.
void VeltoHandleLaunchNotifications(const nlohmann::json& launchOptions);

/// The launch option keys.
inline constexpr const char* kLaunchOptionsLocalNotificationKey = "UIApplicationLaunchOptionsLocalNotificationKey";
inline constexpr const char* kLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";
