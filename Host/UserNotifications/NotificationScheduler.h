#pragma once
// The application's notification side of the stand-in: local notifications
// fire at their fire date on the host clock (the run loop's virtual clock in
// headless runs), remote registration answers with a made-up device token or
// the configured error, and remote payloads come from the scenario. Each
// delivery reaches the application delegate on a later pass of the main run
// loop, as the platform's would: at once while the application is active;
// otherwise the notification waits in the notification centre (its badge
// and sound applied) until the user opens it (OpenOldestWaiting).
// Main thread only.

#include "Host/UserNotifications/LocalNotification.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace HostUserNotifications
{
/// The platform's remote notification type bits.
enum RemoteNotificationTypeBits : unsigned
{
    kRemoteNotificationTypeBadge = 1,
    kRemoteNotificationTypeSound = 2,
    kRemoteNotificationTypeAlert = 4,
};

class NotificationScheduler
{
public:
    static NotificationScheduler& Shared();

    /// Whether the platform has a local notification class (tests switch it off).
    bool IsLocalNotificationClassAvailable() const { return m_ClassAvailable; }
    void SetLocalNotificationClassAvailable(bool available) { m_ClassAvailable = available; }

    // Dates: seconds since 2001-01-01 00:00:00 UTC. The current date starts
    // as the wall clock and then follows the host clock.
    double CurrentDate() const;
    /// The current date becomes `date`; due notifications fire on the next pass.
    void SetCurrentDate(double date);

    // Local notifications. The scheduler keeps copies.
    void Schedule(const LocalNotification& notification);
    void PresentNow(const LocalNotification& notification);
    /// Removes every scheduled notification equal to this one.
    void Cancel(const LocalNotification& notification);
    void CancelAll();
    /// The scheduled notifications, earliest fire date first.
    std::vector<LocalNotification> GetScheduled() const;

    // The notification centre.
    size_t GetWaitingCount() const { return m_Waiting.size(); }
    /// The user opens the oldest waiting notification: it goes to the
    /// delegate. False when none waits.
    bool OpenOldestWaiting();
    int64_t GetApplicationIconBadgeNumber() const { return m_Badge; }
    void SetApplicationIconBadgeNumber(int64_t badge) { m_Badge = badge; }
    /// The sounds played for notifications that arrived in the background.
    const std::vector<std::string>& GetPlayedSounds() const { return m_PlayedSounds; }

    // Remote notifications.
    /// Answers on the next pass: the token, or the configured error.
    void RegisterForRemoteNotificationTypes(unsigned types);
    void UnregisterForRemoteNotifications();
    /// The types of the last successful registration; 0 after a failure.
    unsigned GetEnabledRemoteNotificationTypes() const { return m_EnabledTypes; }
    /// Registrations succeed with this token (raw bytes); the default is made up.
    void SetRegistrationToken(std::string token);
    /// Registrations fail with this error until a token is set again.
    void SetRegistrationFailure(int code, std::string description);
    static std::string MadeUpDeviceToken();
    /// A remote notification arrives with this payload (a JSON object).
    bool ReceiveRemotePayload(const nlohmann::json& payload, std::string& error);

    /// Forgets everything: nothing scheduled or waiting, the wall clock, the
    /// made-up token (tests).
    void ResetForTests();

private:
    struct Waiting
    {
        bool remote = false;
        nlohmann::json delivery;
    };
    struct Scheduled
    {
        LocalNotification notification;
        /// The notification keeps its own fire date, as the platform's does.
        double nextFire = 0.0;
    };
    NotificationScheduler() = default;
    void FireDue();
    /// One delayed call of the run loop at the earliest fire date.
    void ArmTimer();
    void Deliver(bool remote, nlohmann::json delivery, int64_t badge, const std::string& sound);
    static void HandToDelegate(bool remote, const nlohmann::json& delivery);

    bool m_ClassAvailable = true;
    double m_DateOffset = 0.0;
    bool m_DateOffsetSet = false;
    std::vector<Scheduled> m_Scheduled;
    std::deque<Waiting> m_Waiting;
    int64_t m_Badge = 0;
    std::vector<std::string> m_PlayedSounds;
    unsigned m_EnabledTypes = 0;
    std::string m_Token = MadeUpDeviceToken();
    bool m_FailRegistration = false;
    int m_FailureCode = 0;
    std::string m_FailureDescription;
    /// Bumped by every reset: calls queued before it do nothing.
    uint64_t m_Generation = 0;
    /// The armed timer; earlier ones do nothing.
    uint64_t m_Timer = 0;
};
} // namespace HostUserNotifications
