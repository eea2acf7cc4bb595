/*
 * Keeps received notifications, the device token and the registration error in one process-wide
 * store. Arrivals are converted and appended, so index 0 is the oldest, and reading a notification
 * builds a new object that the caller owns. Registering and unregistering wipe the token and error
 * before they call the platform scheduler.
 */
#include "Runtime/platform/ios/notifications/NotificationStore.h"

#include "Host/UserNotifications/NotificationScheduler.h"

NotificationStore& NotificationStore::Get()
{
    static NotificationStore store;
    return store;
}

void NotificationStore::AddLocalNotification(const HostUserNotifications::LocalNotification& notification)
{
    m_Local.push_back(LocalNotificationWrapper::Holding(notification));
}

void NotificationStore::AddRemoteNotification(const HostUserNotifications::PropertyListValue& payload)
{
    m_Remote.push_back(std::make_unique<RemoteNotificationRecord>(ParseRemoteNotification(payload)));
}

void NotificationStore::SetDeviceToken(const std::string& token)
{
    m_DeviceToken = token;
}

void NotificationStore::SetRegistrationError(const std::string& description)
{
    // An empty string is how this class marks "no error", so a failure without a description needs
    // some text to be seen by GetRegistrationError.
    m_RegistrationError = description.empty() ? std::string("unknown error") : description;
}

std::unique_ptr<LocalNotificationWrapper> NotificationStore::GetLocalNotification(int index) const
{
    // The vector's operator[] does no range check, so both ends are tested here; with one entry,
    // only index 0 passes.
    if (index < 0 || index >= GetLocalNotificationCount())
        return nullptr;
    return m_Local[index]->Copy();
}

std::unique_ptr<RemoteNotificationRecord> NotificationStore::GetRemoteNotification(int index) const
{
    if (index < 0 || index >= GetRemoteNotificationCount())
        return nullptr;
    return std::make_unique<RemoteNotificationRecord>(*m_Remote[index]);
}

void NotificationStore::ClearRegistration()
{
    m_RegistrationError.clear();
    m_DeviceToken.reset();
}

void NotificationStore::RegisterForRemoteNotifications(unsigned types)
{
    // Must come before the request: an answer delivered during the call would otherwise be wiped.
    ClearRegistration();
    HostUserNotifications::NotificationScheduler::Shared().RegisterForRemoteNotificationTypes(types);
}

void NotificationStore::UnregisterForRemoteNotifications()
{
    ClearRegistration();
    HostUserNotifications::NotificationScheduler::Shared().UnregisterForRemoteNotifications();
}

unsigned NotificationStore::GetEnabledRemoteNotificationTypes() const
{
    return HostUserNotifications::NotificationScheduler::Shared().GetEnabledRemoteNotificationTypes();
}

std::optional<std::string> NotificationStore::GetRegistrationError() const
{
    if (m_RegistrationError.empty())
        return std::nullopt;
    return m_RegistrationError;
}

void NotificationStore::Reset()
{
    // Handles already given to scripts are unaffected, since they refer to copies held elsewhere.
    m_Local.clear();
    m_Remote.clear();
    ClearRegistration();
}
