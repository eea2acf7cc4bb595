#pragma once
// The engine's wrapper around one platform local notification, with the
// conversions of its properties as scripts see them. It holds no
// notification when the platform has no local notification class; every
// operation then does nothing and answers the neutral value. Texts absent
// on the platform side are "no text" (std::nullopt). Main thread only.

#include "Host/UserNotifications/LocalNotification.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class LocalNotificationWrapper
{
public:
    using Text = std::optional<std::string>;
    using UserInfo = std::optional<HostUserNotifications::PropertyListValue>;

    /// A wrapper holding a new notification, or none without the platform's class.
    static std::unique_ptr<LocalNotificationWrapper> Create();
    /// A wrapper holding a copy of the notification.
    static std::unique_ptr<LocalNotificationWrapper> Holding(const HostUserNotifications::LocalNotification& n);
    /// An independent copy.
    std::unique_ptr<LocalNotificationWrapper> Copy() const;

    bool HasNotification() const { return m_Notification != nullptr; }
    /// The held notification; null without one.
    const HostUserNotifications::LocalNotification* Get() const { return m_Notification.get(); }

    /// Seconds since 2001-01-01 00:00:00 UTC; 0 without a notification or date.
    double GetFireDate() const;
    void SetFireDate(double seconds);
    Text GetTimeZone() const;
    void SetTimeZone(const Text& name);
    int GetRepeatInterval() const;
    void SetRepeatInterval(int calendarUnit);
    /// The index of the repeat calendar, or of the current calendar when it has none.
    int GetRepeatCalendar() const;
    /// Indices outside the calendar table, or not available on this system, change nothing.
    void SetRepeatCalendar(int index);

    Text GetAlertBody() const;
    void SetAlertBody(const Text& text);
    Text GetAlertAction() const;
    void SetAlertAction(const Text& text);
    Text GetAlertLaunchImage() const;
    void SetAlertLaunchImage(const Text& text);
    Text GetSoundName() const;
    void SetSoundName(const Text& text);
    bool GetHasAction() const;
    void SetHasAction(bool hasAction);
    int GetApplicationIconBadgeNumber() const;
    void SetApplicationIconBadgeNumber(int badge);

    /// The user info dictionary; none without a notification or user info.
    UserInfo GetUserInfo() const;
    /// None clears it.
    void SetUserInfo(UserInfo userInfo);

    /// The platform's default sound name.
    static Text GetDefaultSoundName();

private:
    std::unique_ptr<HostUserNotifications::LocalNotification> m_Notification;
};
