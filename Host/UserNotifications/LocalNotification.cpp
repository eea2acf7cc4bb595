/*
 * Converts a local notification to and from JSON and works out when a repeating one fires next.
 * Reading is strict about types but lenient about absence: a missing key keeps the default of the
 * struct, while a value of the wrong type stops the read with an error that names the key. Both
 * directions use the same key names, so a key renamed in one must be renamed in the other. The
 * date helpers work purely in UTC on seconds since 2001 and keep no state.
 */
#include "Host/UserNotifications/LocalNotification.h"

#include <ctime>

namespace HostUserNotifications
{
namespace
{
/// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.

void PutText(nlohmann::json& json, const char* key, const std::optional<std::string>& text)
{
    // An unset text leaves its key out instead of writing null; GetText reads a missing key back
    // as unset.
    if (text)
        json[key] = *text;
}

bool GetText(const nlohmann::json& json, const char* key, std::optional<std::string>& text, std::string& error)
{
    // Null counts as absent here and leaves the text as it was; GetInteger, in contrast, refuses
    // null.
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return true;
    if (!it->is_string())
    {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    text = it->get<std::string>();
    return true;
}

bool GetInteger(const nlohmann::json& json, const char* key, int64_t& value, std::string& error)
{
    const auto it = json.find(key);
    if (it == json.end())
        return true;
    // A number written with a fraction or exponent, such as 1.0, is parsed as floating point and
    // is refused here even though its value is whole.
    if (!it->is_number_integer())
    {
        error = std::string("\"") + key + "\" must be an integer";
        return false;
    }
    value = it->get<int64_t>();
    return true;
}

/// Adds months in UTC, keeping the time of day; a day past the month's end
/// moves to its last day, as calendars do.
double AddMonths(double fireDate, int months)
{
    // The C time functions count from 1970, so the date moves to that epoch and back again on
    // return. A tm holds whole seconds, so the fraction is set aside and added at the end.
    const double unixSeconds = fireDate + kReferenceDateUnixSeconds;
    const time_t whole = static_cast<time_t>(unixSeconds);
    const double fraction = unixSeconds - static_cast<double>(whole);
    tm parts{};
    gmtime_r(&whole, &parts);
    const int day = parts.tm_mday;
    // The month index counts from 0, and the division carries into the year: November (10) plus 3
    // gives 13, which is one year on and month 1, February. Months must not be negative, since the
    // remainder indexes kDays below.
    const int monthIndex = parts.tm_mon + months;
    parts.tm_year += monthIndex / 12;
    parts.tm_mon = monthIndex % 12;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = parts.tm_year + 1900;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The clamp has to come before timegm, which would otherwise normalise 31 February into early
    // March. For 31 January plus one month the last day is 28, or 29 in a leap year, and the
    // smaller value is used.
    const int lastDay = kDays[parts.tm_mon] + (parts.tm_mon == 1 && leap ? 1 : 0);
    parts.tm_mday = day > lastDay ? lastDay : day;
    return static_cast<double>(timegm(&parts)) + fraction - kReferenceDateUnixSeconds;
}
} // namespace

nlohmann::json LocalNotificationToJSON(const LocalNotification& notification)
{
    nlohmann::json json = nlohmann::json::object();
    if (notification.fireDate)
        json["fireDate"] = *notification.fireDate;
    PutText(json, "timeZone", notification.timeZone);
    // The interval, hasAction and the badge number are written even at their defaults, so a reader
    // finds these keys in the result whatever the notification holds.
    json["repeatInterval"] = notification.repeatInterval;
    PutText(json, "repeatCalendar", notification.repeatCalendar);
    PutText(json, "alertBody", notification.alertBody);
    PutText(json, "alertAction", notification.alertAction);
    PutText(json, "alertLaunchImage", notification.alertLaunchImage);
    PutText(json, "soundName", notification.soundName);
    json["hasAction"] = notification.hasAction;
    json["applicationIconBadgeNumber"] = notification.applicationIconBadgeNumber;
    if (notification.userInfo)
        json["userInfo"] = PropertyListToJSON(*notification.userInfo);
    return json;
}

bool LocalNotificationFromJSON(const nlohmann::json& json, int maxUserInfoDepth, LocalNotification& out,
                               std::string& error)
{
    // Filled in locally and moved to the output at the very end, so a refused form leaves the
    // caller's notification untouched.
    LocalNotification notification;
    if (!json.is_object())
    {
        error = "a local notification must be an object";
        return false;
    }
    if (const auto it = json.find("fireDate"); it != json.end() && !it->is_null())
    {
        if (!it->is_number())
        {
            error = "\"fireDate\" must be a number";
            return false;
        }
        notification.fireDate = it->get<double>();
    }
    // The chain stops at the first failure, so the error describes the earliest bad key in this
    // order.
    if (!GetText(json, "timeZone", notification.timeZone, error) ||
        !GetText(json, "repeatCalendar", notification.repeatCalendar, error) ||
        !GetText(json, "alertBody", notification.alertBody, error) ||
        !GetText(json, "alertAction", notification.alertAction, error) ||
        !GetText(json, "alertLaunchImage", notification.alertLaunchImage, error) ||
        !GetText(json, "soundName", notification.soundName, error) ||
        !GetInteger(json, "repeatInterval", notification.repeatInterval, error) ||
        !GetInteger(json, "applicationIconBadgeNumber", notification.applicationIconBadgeNumber, error))
        return false;
    if (const auto it = json.find("hasAction"); it != json.end())
    {
        if (!it->is_boolean())
        {
            error = "\"hasAction\" must be true or false";
            return false;
        }
        notification.hasAction = it->get<bool>();
    }
    if (const auto it = json.find("userInfo"); it != json.end() && !it->is_null())
    {
        PropertyListValue userInfo;
        const PropertyListReadResult read = PropertyListFromJSON(*it, maxUserInfoDepth, userInfo);
        if (!read.ok)
        {
            error = "\"userInfo\": " + read.error;
            return false;
        }
        // Tested on the converted value, not the JSON, because a JSON object can stand for
        // something other than a dictionary: ParseHex in the scenario code uses an object with a
        // "$data" key to obtain bytes.
        if (!userInfo.IsDictionary())
        {
            error = "\"userInfo\" must be an object";
            return false;
        }
        notification.userInfo = std::move(userInfo);
    }
    out = std::move(notification);
    return true;
}

// Takes a single step; FireDue repeats the call to pass over missed dates. Days and weeks can be
// fixed lengths because UTC has no daylight saving shifts, whereas months, quarters and years vary
// and go through AddMonths. The units are matched whole, not as bits: year and month combined (4 +
// 8 = 12) match no case and yield no date.
std::optional<double> NextRepeatDate(double fireDate, int64_t repeatInterval)
{
    switch (repeatInterval)
    {
    case kSecondCalendarUnit: return fireDate + 1.0;
    case kMinuteCalendarUnit: return fireDate + 60.0;
    case kHourCalendarUnit: return fireDate + 3600.0;
    case kDayCalendarUnit:
    case kWeekdayCalendarUnit: return fireDate + 86400.0;
    case kWeekCalendarUnit:
    case kWeekdayOrdinalCalendarUnit: return fireDate + 7 * 86400.0;
    case kMonthCalendarUnit: return AddMonths(fireDate, 1);
    case kQuarterCalendarUnit: return AddMonths(fireDate, 3);
    case kYearCalendarUnit: return AddMonths(fireDate, 12);
    default: return std::nullopt;
    }
}
} // namespace HostUserNotifications
