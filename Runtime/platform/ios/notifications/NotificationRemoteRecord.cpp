/*
 * Turns a payload dictionary into a flat record in one pass over its top-level entries. The "aps"
 * entry goes through ParseAps, which replaces a default only when a value has the expected kind;
 * the other entries are gathered in the user info.
 */
#include "Runtime/platform/ios/notifications/NotificationRemoteRecord.h"

using HostUserNotifications::PropertyListValue;

namespace
{
// Accepts null, so a missing key and a wrong kind are refused by the same test.
bool IsKind(const PropertyListValue* value, PropertyListValue::Kind kind)
{
    return value != nullptr && value->GetKind() == kind;
}

void ParseAps(const PropertyListValue& aps, RemoteNotificationRecord& record)
{
    const PropertyListValue* alert = aps.Find("alert");
    if (IsKind(alert, PropertyListValue::Kind::String))
    {
        record.alertBody = alert->GetBytes();
    }
    else if (IsKind(alert, PropertyListValue::Kind::Dictionary))
    {
        // Text and flag are independent: an alert of {"show-view":0} clears hasAction and leaves
        // alertBody empty.
        if (const PropertyListValue* body = alert->Find("body"); IsKind(body, PropertyListValue::Kind::String))
            record.alertBody = body->GetBytes();
        if (const PropertyListValue* show = alert->Find("show-view"); IsKind(show, PropertyListValue::Kind::Number))
            record.hasAction = show->BoolValue();
    }
    // A badge of 2.9 is stored as 2; the string "9" is not a number and leaves 0.
    if (const PropertyListValue* badge = aps.Find("badge"); IsKind(badge, PropertyListValue::Kind::Number))
        record.applicationIconBadgeNumber = badge->IntValue();
    if (const PropertyListValue* sound = aps.Find("sound"); IsKind(sound, PropertyListValue::Kind::String))
        record.soundName = sound->GetBytes();
}
} // namespace

RemoteNotificationRecord ParseRemoteNotification(const PropertyListValue& payload)
{
    RemoteNotificationRecord record;
    for (const auto& [key, value] : payload.GetEntries())
    {
        if (key == "aps")
        {
            if (value.IsDictionary())
                ParseAps(value, record);
            // Reached for a malformed "aps" too, so that never lands in the user info.
            continue;
        }
        if (!record.userInfo)
            record.userInfo = PropertyListValue::Dictionary();
        record.userInfo->Set(key, value);
    }
    return record;
}
