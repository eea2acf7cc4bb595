#include "Runtime/platform/ios/NotificationHandles.h"

uintptr_t NextNotificationHandle()
{
    // Odd numbers starting high: no small integer or aligned pointer a
    // script could make up by accident is ever a handle.
    static uintptr_t next = 0x4E0001;
    const uintptr_t handle = next;
    next += 2;
    return handle;
}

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
