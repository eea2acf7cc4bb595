/*
 * Hands out two process-wide handle tables, one per record type, each built on its first call and
 * emptied when static objects are destroyed.
 */
#include "Runtime/platform/ios/notifications/NotificationHandles.h"

NotificationHandleTable<LocalNotificationWrapper>& GetLocalNotificationHandles()
{
    static NotificationHandleTable<LocalNotificationWrapper> table;
    return table;
}

NotificationHandleTable<RemoteNotificationRecord>& GetRemoteNotificationHandles()
{
    static NotificationHandleTable<RemoteNotificationRecord> table;
    return table;
}
