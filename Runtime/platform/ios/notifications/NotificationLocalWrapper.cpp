/*
 * Reads and writes one optional platform notification on behalf of scripts. The instance accessors
 * first check whether a notification is held, so an empty wrapper ignores writes and answers 0,
 * false or no text, except that its repeat calendar reads as the current one. Wide platform
 * integers are narrowed on the way out, and the repeat calendar is translated between an
 * identifier and a table index. The three factories differ in where the held notification comes
 * from: a new one, a given one or another wrapper's.
 */
#include "Runtime/platform/ios/notifications/NotificationLocalWrapper.h"

#include "Host/UserNotifications/NotificationScheduler.h"
#include "Runtime/platform/ios/notifications/NotificationCalendars.h"

#include <climits>

using HostUserNotifications::LocalNotification;

namespace
{
/// The platform keeps integers of its own width; scripts see 32 bits.
int ClampToInt(int64_t value)
{
    // Saturates instead of wrapping: 3000000000 becomes 2147483647, where a bare cast would give a
    // negative number. Values in range, such as -3, pass unchanged.
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
}
} // namespace

std::unique_ptr<LocalNotificationWrapper> LocalNotificationWrapper::Create()
{
    auto wrapper = std::make_unique<LocalNotificationWrapper>();
    // Callers get a non-null wrapper either way; without the class it simply stays empty.
    if (HostUserNotifications::NotificationScheduler::Shared().IsLocalNotificationClassAvailable())
        wrapper->m_Notification = std::make_unique<LocalNotification>();
    return wrapper;
}

std::unique_ptr<LocalNotificationWrapper> LocalNotificationWrapper::Holding(const LocalNotification& notification)
{
    auto wrapper = std::make_unique<LocalNotificationWrapper>();
    wrapper->m_Notification = std::make_unique<LocalNotification>(notification);
    return wrapper;
}

std::unique_ptr<LocalNotificationWrapper> LocalNotificationWrapper::Copy() const
{
    auto wrapper = std::make_unique<LocalNotificationWrapper>();
    // An empty wrapper copies to another empty wrapper, without asking again whether the class is
    // available.
    if (m_Notification)
        wrapper->m_Notification = std::make_unique<LocalNotification>(*m_Notification);
    return wrapper;
}

double LocalNotificationWrapper::GetFireDate() const
{
    return m_Notification ? m_Notification->fireDate.value_or(0.0) : 0.0;
}

void LocalNotificationWrapper::SetFireDate(double seconds)
{
    // Any number written, 0 included, counts as a set date from then on.
    if (m_Notification)
        m_Notification->fireDate = seconds;
}

LocalNotificationWrapper::Text LocalNotificationWrapper::GetTimeZone() const
{
    return m_Notification ? m_Notification->timeZone : std::nullopt;
}

void LocalNotificationWrapper::SetTimeZone(const Text& name)
{
    if (m_Notification)
        m_Notification->timeZone = name;
}

int LocalNotificationWrapper::GetRepeatInterval() const
{
    return m_Notification ? ClampToInt(m_Notification->repeatInterval) : 0;
}

void LocalNotificationWrapper::SetRepeatInterval(int calendarUnit)
{
    if (m_Notification)
        m_Notification->repeatInterval = calendarUnit;
}

int LocalNotificationWrapper::GetRepeatCalendar() const
{
    // A missing notification and a missing calendar both fall back to the current calendar's
    // identifier, so the lookup below has something to search for.
    const std::string identifier = m_Notification && m_Notification->repeatCalendar
                                       ? *m_Notification->repeatCalendar
                                       : std::string(HostUserNotifications::kCurrentCalendarIdentifier);
    const int index = CalendarIdentifierTable::Get().IndexOfIdentifier(identifier);
    // An identifier that the table lacks gives -1, which scripts see as index 0.
    return index < 0 ? 0 : index;
}

void LocalNotificationWrapper::SetRepeatCalendar(int index)
{
    if (!m_Notification)
        return;
    // The table answers null for an index it does not offer, and the earlier calendar then stays:
    // with 6 set, writing 11 leaves 6.
    if (const char* identifier = CalendarIdentifierTable::Get().IdentifierAtIndex(index))
        m_Notification->repeatCalendar = identifier;
}

// Generates the getter and setter of one optional text field. Writing std::nullopt clears the
// field.
#define VELTO_WRAPPER_TEXT(Name, field)                                   \
    LocalNotificationWrapper::Text LocalNotificationWrapper::Get##Name() const \
    {                                                                     \
        return m_Notification ? m_Notification->field : std::nullopt;     \
    }                                                                     \
    void LocalNotificationWrapper::Set##Name(const Text& text)            \
    {                                                                     \
        if (m_Notification)                                               \
            m_Notification->field = text;                                 \
    }
VELTO_WRAPPER_TEXT(AlertBody, alertBody)
VELTO_WRAPPER_TEXT(AlertAction, alertAction)
VELTO_WRAPPER_TEXT(AlertLaunchImage, alertLaunchImage)
VELTO_WRAPPER_TEXT(SoundName, soundName)
#undef VELTO_WRAPPER_TEXT

bool LocalNotificationWrapper::GetHasAction() const
{
    // False for an empty wrapper, although a newly created notification starts with the flag set.
    return m_Notification && m_Notification->hasAction;
}

void LocalNotificationWrapper::SetHasAction(bool hasAction)
{
    if (m_Notification)
        m_Notification->hasAction = hasAction;
}

int LocalNotificationWrapper::GetApplicationIconBadgeNumber() const
{
    return m_Notification ? ClampToInt(m_Notification->applicationIconBadgeNumber) : 0;
}

void LocalNotificationWrapper::SetApplicationIconBadgeNumber(int badge)
{
    if (m_Notification)
        m_Notification->applicationIconBadgeNumber = badge;
}

LocalNotificationWrapper::UserInfo LocalNotificationWrapper::GetUserInfo() const
{
    return m_Notification ? m_Notification->userInfo : std::nullopt;
}

void LocalNotificationWrapper::SetUserInfo(UserInfo userInfo)
{
    // The parameter is already this method's own object, so it is moved into place.
    if (m_Notification)
        m_Notification->userInfo = std::move(userInfo);
}

LocalNotificationWrapper::Text LocalNotificationWrapper::GetDefaultSoundName()
{
    return std::string(HostUserNotifications::kLocalNotificationDefaultSoundName);
}
