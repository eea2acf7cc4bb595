/*
 * Passes the notifications held by wrappers to the shared platform scheduler and turns its
 * scheduled list back into wrappers. Nothing is remembered here, so each listing shows what the
 * scheduler holds at that moment.
 */
#include "Runtime/platform/ios/notifications/NotificationScheduling.h"

#include "Host/UserNotifications/NotificationScheduler.h"

namespace
{
HostUserNotifications::NotificationScheduler& Platform()
{
    return HostUserNotifications::NotificationScheduler::Shared();
}
} // namespace

void ScheduleLocalNotification(const LocalNotificationWrapper& wrapper)
{
    // Get answers null for an empty wrapper, so this check must come before the dereference.
    if (wrapper.HasNotification())
        Platform().Schedule(*wrapper.Get());
}

void PresentLocalNotificationNow(const LocalNotificationWrapper& wrapper)
{
    if (wrapper.HasNotification())
        Platform().PresentNow(*wrapper.Get());
}

void CancelLocalNotification(const LocalNotificationWrapper& wrapper)
{
    if (wrapper.HasNotification())
        Platform().Cancel(*wrapper.Get());
}

void CancelAllLocalNotifications()
{
    Platform().CancelAll();
}

std::vector<std::unique_ptr<LocalNotificationWrapper>> GetScheduledLocalNotifications()
{
    std::vector<std::unique_ptr<LocalNotificationWrapper>> wrappers;
    // Each wrapper owns its copy; editing one leaves the scheduled notification as it was.
    for (const auto& notification : Platform().GetScheduled())
        wrappers.push_back(LocalNotificationWrapper::Holding(notification));
    return wrappers;
}
