#pragma once
// The handles that script objects hold in place of pointers to their native
// notification records. A handle is a number the table gave out; it is
// looked up on every use, so a destroyed record, a handle of the other
// table or a made-up number is refused instead of followed. Main thread
// only (finalizers queue their release to the main thread).

#include "Runtime/core/utilities/HandleTable.h"
#include "Runtime/platform/ios/notifications/NotificationLocalWrapper.h"
#include "Runtime/platform/ios/notifications/NotificationRemoteRecord.h"

#include <cstdint>
#include <memory>

/// Owns its records; the handles come from the engine's handle table.
template <class Record>
class NotificationHandleTable
{
public:
    NotificationHandleTable() = default;
    NotificationHandleTable(const NotificationHandleTable&) = delete;
    NotificationHandleTable& operator=(const NotificationHandleTable&) = delete;
    ~NotificationHandleTable() { Clear(); }

    /// 0 for a null record.
    uintptr_t Add(std::unique_ptr<Record> record)
    {
        if (!record)
            return 0;
        void* handle = m_Handles.Add(record.get());
        if (handle != nullptr)
            record.release();
        return reinterpret_cast<uintptr_t>(handle);
    }
    /// Null when the table has no such handle.
    Record* Find(uintptr_t handle) const
    {
        return static_cast<Record*>(m_Handles.Resolve(reinterpret_cast<const void*>(handle)));
    }
    /// False when the table has no such handle.
    bool Remove(uintptr_t handle)
    {
        Record* record = static_cast<Record*>(m_Handles.Remove(reinterpret_cast<const void*>(handle)));
        delete record;
        return record != nullptr;
    }
    size_t Count() const { return m_Handles.GetLiveCount(); }
    void Clear()
    {
        for (void* record : m_Handles.RemoveAll())
            delete static_cast<Record*>(record);
    }

private:
    HandleTable m_Handles;
};

NotificationHandleTable<LocalNotificationWrapper>& GetLocalNotificationHandles();
NotificationHandleTable<RemoteNotificationRecord>& GetRemoteNotificationHandles();
