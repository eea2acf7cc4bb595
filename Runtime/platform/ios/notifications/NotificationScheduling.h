#pragma once
// Scheduling local notifications with the platform. A wrapper holding no
// notification is skipped. Main thread only.

#include "Runtime/platform/ios/notifications/NotificationLocalWrapper.h"

#include <memory>
#include <vector>

void ScheduleLocalNotification(const LocalNotificationWrapper& wrapper);
void PresentLocalNotificationNow(const LocalNotificationWrapper& wrapper);
void CancelLocalNotification(const LocalNotificationWrapper& wrapper);
void CancelAllLocalNotifications();
/// New wrappers holding copies of the scheduled notifications, in the platform's order.
std::vector<std::unique_ptr<LocalNotificationWrapper>> GetScheduledLocalNotifications();
