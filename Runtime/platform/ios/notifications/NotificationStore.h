#pragma once
// What the application received for scripts to read: local and remote
// notifications (oldest first, kept until a script clears them), the last
// device token and the last registration error. The shell fills it from its
// delegate callbacks (NotificationEntryPoints.h). Reads hand out independent
// copies. Main thread only.

#include "Runtime/platform/ios/notifications/NotificationLocalWrapper.h"
#include "Runtime/platform/ios/notifications/NotificationRemoteRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NotificationStore
{
public:
    static NotificationStore& Get();

    void AddLocalNotification(const HostUserNotifications::LocalNotification& notification);
    void AddRemoteNotification(const HostUserNotifications::PropertyListValue& payload);
    /// Raw token bytes.
    void SetDeviceToken(const std::string& token);
    /// An empty description is kept as "unknown error".
    void SetRegistrationError(const std::string& description);

    int GetLocalNotificationCount() const { return static_cast<int>(m_Local.size()); }
    int GetRemoteNotificationCount() const { return static_cast<int>(m_Remote.size()); }
    /// A copy of the entry; null for an index out of range.
    std::unique_ptr<LocalNotificationWrapper> GetLocalNotification(int index) const;
    std::unique_ptr<RemoteNotificationRecord> GetRemoteNotification(int index) const;
    void ClearLocalNotifications() { m_Local.clear(); }
    void ClearRemoteNotifications() { m_Remote.clear(); }

    /// Clears the token and the error, then asks the platform; the answer
    /// arrives later through the entry points.
    void RegisterForRemoteNotifications(unsigned types);
    void UnregisterForRemoteNotifications();
    unsigned GetEnabledRemoteNotificationTypes() const;
    /// None without a token.
    const std::optional<std::string>& GetDeviceToken() const { return m_DeviceToken; }
    /// None when there is no error.
    std::optional<std::string> GetRegistrationError() const;

    /// Empties everything (tests, and the player's end).
    void Reset();

private:
    void ClearRegistration();

    std::vector<std::unique_ptr<LocalNotificationWrapper>> m_Local;
    std::vector<std::unique_ptr<RemoteNotificationRecord>> m_Remote;
    std::optional<std::string> m_DeviceToken;
    std::string m_RegistrationError;
};
