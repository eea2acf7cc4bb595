#pragma once
// The handles that script objects hold in place of pointers to their native
// notification records. A handle is a number the table gave out; it is
// looked up on every use, so a destroyed record, a handle of the other
// table or a made-up number is refused instead of followed. Numbers are
// never given out twice. Main thread only (finalizers queue their release
// to the main thread).

#include "Runtime/platform/ios/NotificationLocalWrapper.h"
#include "Runtime/platform/ios/NotificationRemoteRecord.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

/// The next handle number of every table, so that no two tables share one.
uintptr_t NextNotificationHandle();

template <class Record>
class NotificationHandleTable
{
public:
    /// 0 for a null record.
    uintptr_t Add(std::unique_ptr<Record> record)
    {
        if (!record)
            return 0;
        const uintptr_t handle = NextNotificationHandle();
        m_Records.emplace(handle, std::move(record));
        return handle;
    }
    /// Null when the table has no such handle.
    Record* Find(uintptr_t handle) const
    {
        const auto it = m_Records.find(handle);
        return it == m_Records.end() ? nullptr : it->second.get();
    }
    /// False when the table has no such handle.
    bool Remove(uintptr_t handle) { return m_Records.erase(handle) != 0; }
    size_t Count() const { return m_Records.size(); }
    void Clear() { m_Records.clear(); }

private:
    std::unordered_map<uintptr_t, std::unique_ptr<Record>> m_Records;
};

NotificationHandleTable<LocalNotificationWrapper>& GetLocalNotificationHandles();
NotificationHandleTable<RemoteNotificationRecord>& GetRemoteNotificationHandles();
