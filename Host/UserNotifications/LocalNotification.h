#pragma once
// The stand-in of the platform's local notification: what it shows (alert,
// action, launch image, sound, badge), when it fires (fire date, time zone,
// repeat interval and calendar) and what it carries (user info). Values
// compare equal field by field, which is how the platform finds the
// scheduled notification a cancel names.

#include "Host/UserNotifications/PropertyList.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace HostUserNotifications
{
/// Dates are seconds since 2001-01-01 00:00 UTC, the platform's reference date, this many after the Unix epoch.
constexpr double kReferenceDateUnixSeconds = 978307200.0;

/// The platform's calendar units, as repeat intervals use them.
enum CalendarUnit : int64_t
{
    kEraCalendarUnit = 2,
    kYearCalendarUnit = 4,
    kMonthCalendarUnit = 8,
    kDayCalendarUnit = 16,
    kHourCalendarUnit = 32,
    kMinuteCalendarUnit = 64,
    kSecondCalendarUnit = 128,
    kWeekCalendarUnit = 256,
    kWeekdayCalendarUnit = 512,
    kWeekdayOrdinalCalendarUnit = 1024,
    kQuarterCalendarUnit = 2048,
};

/// The identifier of the calendar the device uses.
inline constexpr const char* kCurrentCalendarIdentifier = "gregorian";
/// The text of the platform's default notification sound constant.
inline constexpr const char* kLocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";

struct LocalNotification
{
    /// Seconds since 2001-01-01 00:00:00 UTC; none fires at once.
    std::optional<double> fireDate;
    std::optional<std::string> timeZone;
    /// A calendar unit, 0 for none.
    int64_t repeatInterval = 0;
    /// A calendar identifier; none means the current calendar.
    std::optional<std::string> repeatCalendar;
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    std::optional<std::string> alertLaunchImage;
    std::optional<std::string> soundName;
    bool hasAction = true;
    int64_t applicationIconBadgeNumber = 0;
    /// A dictionary, or none.
    std::optional<PropertyListValue> userInfo;

    bool operator==(const LocalNotification& other) const = default;
};

/// The form the application delegate receives (and a scenario may give).
nlohmann::json LocalNotificationToJSON(const LocalNotification& notification);
/// False with the reason for a value that is not such a form.
bool LocalNotificationFromJSON(const nlohmann::json& json, int maxUserInfoDepth, LocalNotification& out,
                               std::string& error);

/// The next fire date of a repeating notification after `fireDate`: one
/// repeat interval later in UTC calendar arithmetic. None for an interval
/// that does not repeat (0 or an unknown unit).
std::optional<double> NextRepeatDate(double fireDate, int64_t repeatInterval);
} // namespace HostUserNotifications
