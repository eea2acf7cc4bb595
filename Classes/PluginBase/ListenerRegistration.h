#pragma once
// How the listener protocols join the default notification centre: a table
// pairs each optional method with the notification that calls it, and an
// object observes the notifications of the methods it says it implements.

#include "Classes/PluginBase/PluginObject.h"
#include "Host/UIKit/NotificationCenter.h"

#include <span>

template <class Listener>
struct ListenerNotification
{
    PluginSelector selector;
    const char* notification;
    void (Listener::*method)(const HostUIKit::Notification&);
};

/// Observes, from any sender, the notification of every method of `entries`
/// that `object` implements. Permanent, like the listener registrations.
template <class Listener>
void ObserveImplementedNotifications(Listener* object, std::span<const ListenerNotification<Listener>> entries)
{
    for (const ListenerNotification<Listener>& entry : entries)
    {
        if (!object->respondsToSelector(entry.selector))
            continue;
        auto method = entry.method;
        HostUIKit::NotificationCenter::Default().AddObserver(
            object, entry.notification,
            [object, method](const HostUIKit::Notification& notification) { (object->*method)(notification); });
    }
}
