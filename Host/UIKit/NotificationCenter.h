#pragma once
// The default notification centre: named notifications posted on the main
// thread and delivered at once, in the order observers were added.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace HostUIKit
{
struct Notification
{
    std::string name;
    /// The poster's object (a screen, a view, the delegate); may be null.
    const void* object = nullptr;
    /// Property-list values; null when there is none.
    nlohmann::json userInfo;
};

class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& Default();

    /// `observer` identifies the registration for RemoveObserver; an empty
    /// name observes every notification.
    void AddObserver(const void* observer, const std::string& name, Handler handler);
    /// Removes every registration of the observer.
    void RemoveObserver(const void* observer);
    /// Delivers synchronously; observers added during delivery take effect
    /// for the next post, one removed during delivery receives nothing more.
    void Post(const std::string& name, const void* object = nullptr, nlohmann::json userInfo = nullptr);

    /// Drops every observer (tests).
    void Reset();

private:
    bool IsRegistered(const void* observer, const std::string& name) const;

    struct Entry
    {
        const void* observer;
        std::string name;
        Handler handler;
    };
    std::vector<Entry> m_Entries;
    /// Grows with every removal, so a delivery in progress notices them.
    uint64_t m_RemovalCount = 0;
};
} // namespace HostUIKit
