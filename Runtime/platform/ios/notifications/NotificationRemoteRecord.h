#pragma once
// One received remote notification as scripts read it, parsed from the
// payload dictionary: the "aps" entry gives the alert, action flag, badge
// and sound; every other top-level key goes to the user info unchanged.

#include "Host/UserNotifications/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>

struct RemoteNotificationRecord
{
    std::string alertBody;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;
    std::string soundName;
    /// A dictionary of the payload's other keys; none when it had only "aps".
    std::optional<HostUserNotifications::PropertyListValue> userInfo;
};

/// Values of unexpected types are ignored and keep the defaults.
RemoteNotificationRecord ParseRemoteNotification(const HostUserNotifications::PropertyListValue& payload);
