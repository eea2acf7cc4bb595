/*
 * Keeps one flat list of registrations and delivers a post synchronously from a filtered copy of
 * it. A removal counter tells a running delivery when it must check a receiver against the live
 * list again.
 */
#include "Host/UIKit/NotificationCenter.h"

#include <algorithm>

namespace HostUIKit
{
NotificationCenter& NotificationCenter::Default()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::AddObserver(const void* observer, const std::string& name, Handler handler)
{
    if (!handler)
        return;
    m_Entries.push_back({observer, name, std::move(handler)});
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    std::erase_if(m_Entries, [observer](const Entry& entry) { return entry.observer == observer; });
    // Counted even if nothing matched; that only costs a running delivery some extra lookups.
    ++m_RemovalCount;
}

void NotificationCenter::Post(const std::string& name, const void* object, nlohmann::json userInfo)
{
    Notification notification{name, object, std::move(userInfo)};
    // Deliver from a copy: handlers may add or remove observers. An observer
    // removed during delivery is not called any more, since it may be gone.
    std::vector<Entry> receivers;
    // The copies also keep a handler's function object alive while it runs, even if it removes its
    // own registration.
    for (const Entry& entry : m_Entries)
        if (entry.name.empty() || entry.name == name)
            receivers.push_back(entry);
    const uint64_t removalsAtStart = m_RemovalCount;
    for (const Entry& receiver : receivers)
    {
        // Without removals the search through the list is skipped.
        if (m_RemovalCount != removalsAtStart && !IsRegistered(receiver.observer, receiver.name))
            continue;
        receiver.handler(notification);
    }
}

bool NotificationCenter::IsRegistered(const void* observer, const std::string& name) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const Entry& entry) {
        return entry.observer == observer && entry.name == name;
    });
}

void NotificationCenter::Reset()
{
    m_Entries.clear();
    // Counts as a removal, so a running delivery stops calling the dropped observers.
    ++m_RemovalCount;
}
} // namespace HostUIKit
