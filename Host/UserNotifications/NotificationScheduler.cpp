/*
 * Keeps the scheduled local notifications, simulates remote registration and passes deliveries to
 * the application delegate. Schedule stores an entry and ArmTimer queues a run loop call for the
 * earliest one; FireDue then presents what is due, moves repeating entries on and arms again.
 * Local and remote notifications meet in Deliver, which queues a callback that either calls the
 * delegate or puts the delivery in the waiting queue. Queued callbacks cannot be withdrawn, so
 * they carry a copy of a counter and do nothing if it has changed by the time they run: m_Timer
 * for timers, m_Generation for deliveries and registrations.
 */
#include "Host/UserNotifications/NotificationScheduler.h"

#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"

#include <algorithm>
#include <chrono>

namespace HostUserNotifications
{
namespace
{
/// How deep a remote payload from the scenario may nest; the engine applies
/// its own limit on top.
constexpr int kScenarioPayloadDepth = 64;

// The system clock counts from 1970, so the reference date is subtracted: a Unix time of 978307260
// gives 60.
double WallClockDate()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - kReferenceDateUnixSeconds;
}
} // namespace

NotificationScheduler& NotificationScheduler::Shared()
{
    static NotificationScheduler scheduler;
    return scheduler;
}

double NotificationScheduler::CurrentDate() const
{
    const double host = HostUIKit::RunLoop::Main().Now();
    // The wall clock is read once, on first use, and kept as an offset from the host clock. With a
    // wall date of 5000 and a host clock at 20 the offset is 4980, and when the host clock reaches
    // 30 the date is 5010. Later changes to the wall clock have no effect, which lets a virtual
    // host clock control the date.
    if (!m_DateOffsetSet)
    {
        auto& self = const_cast<NotificationScheduler&>(*this);
        self.m_DateOffset = WallClockDate() - host;
        self.m_DateOffsetSet = true;
    }
    return m_DateOffset + host;
}

void NotificationScheduler::SetCurrentDate(double date)
{
    m_DateOffset = date - HostUIKit::RunLoop::Main().Now();
    m_DateOffsetSet = true;
    // The armed timer was computed from the old date. If an entry is due at 1000 and the date
    // jumps from 900 to 990, the wait must shrink from 100 seconds to 10.
    ArmTimer();
}

void NotificationScheduler::Schedule(const LocalNotification& notification)
{
    // Without a fire date the entry is due now, and it still goes through the timer, so the caller
    // is not re-entered by its own notification.
    m_Scheduled.push_back({notification, notification.fireDate.value_or(CurrentDate())});
    ArmTimer();
}

void NotificationScheduler::PresentNow(const LocalNotification& notification)
{
    Deliver(false, LocalNotificationToJSON(notification), notification.applicationIconBadgeNumber,
            notification.soundName.value_or(""));
}

void NotificationScheduler::Cancel(const LocalNotification& notification)
{
    // The comparison covers the notification but not nextFire, so a repeating entry that has
    // already moved on is still found. The timer stays armed; if it finds nothing due, FireDue
    // simply arms the next one.
    std::erase_if(m_Scheduled, [&](const Scheduled& entry) { return entry.notification == notification; });
}

void NotificationScheduler::CancelAll()
{
    m_Scheduled.clear();
}

std::vector<LocalNotification> NotificationScheduler::GetScheduled() const
{
    // Sorts a copy by next fire date, which for a repeating entry can be later than its own
    // fireDate. Entries with equal dates stay in the order they were scheduled.
    std::vector<Scheduled> sorted = m_Scheduled;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.nextFire < b.nextFire; });
    std::vector<LocalNotification> scheduled;
    for (const Scheduled& entry : sorted)
        scheduled.push_back(entry.notification);
    return scheduled;
}

void NotificationScheduler::FireDue()
{
    const double now = CurrentDate();
    // Firing hands nothing to the delegate yet (that runs on a later pass),
    // so the list may change here without surprises.
    std::vector<Scheduled> due;
    for (auto it = m_Scheduled.begin(); it != m_Scheduled.end();)
    {
        if (it->nextFire > now)
        {
            ++it;
            continue;
        }
        // Copied before nextFire moves on, because the sort below orders the due entries by the
        // date they were due.
        due.push_back(*it);
        // A repeating notification stays scheduled for its next date after
        // now; repeats missed meanwhile fire once, as the platform's do.
        std::optional<double> next = NextRepeatDate(it->nextFire, it->notification.repeatInterval);
        // Skips the missed repeats. For a minute interval due at 100 with the date now at 250, the
        // steps are 160, 220 and 280; the entry is presented once and waits for 280.
        while (next && *next <= now)
            next = NextRepeatDate(*next, it->notification.repeatInterval);
        if (next)
        {
            it->nextFire = *next;
            ++it;
        }
        else
        {
            it = m_Scheduled.erase(it);
        }
    }
    // The list is in scheduling order, so the due entries are sorted to be presented by date, with
    // ties kept in scheduling order.
    std::stable_sort(due.begin(), due.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.nextFire < b.nextFire; });
    for (const Scheduled& entry : due)
        PresentNow(entry.notification);
    // The timer that led here is spent, so the remaining entries need a new one.
    ArmTimer();
}

void NotificationScheduler::ArmTimer()
{
    if (m_Scheduled.empty())
        return;
    double earliest = m_Scheduled.front().nextFire;
    for (const Scheduled& entry : m_Scheduled)
        earliest = std::min(earliest, entry.nextFire);
    // One timer at a time: a newer one supersedes those armed before.
    const uint64_t timer = ++m_Timer;
    HostUIKit::RunLoop::Main().PerformAfterDelay(
        [this, timer] {
            if (timer == m_Timer)
                FireDue();
        },
        std::max(0.0, earliest - CurrentDate()));
}

// Queues the delivery for a later pass. The application state is read when the callback runs, not
// when it is queued, so an application that leaves the active state in between gets a waiting
// notification. While it is active, the badge and sound are not applied here.
void NotificationScheduler::Deliver(bool remote, nlohmann::json delivery, int64_t badge, const std::string& sound)
{
    const uint64_t generation = m_Generation;
    HostUIKit::RunLoop::Main().PerformAfterDelay(
        [this, generation, remote, delivery = std::move(delivery), badge, sound] {
            if (generation != m_Generation)
                return;
            if (HostUIKit::Application::Shared().GetState() == HostUIKit::Application::State::Active)
            {
                HandToDelegate(remote, delivery);
                return;
            }
            // Zero means the notification sets no badge, so the current number stays; it does not
            // clear the badge.
            if (badge != 0)
                m_Badge = badge;
            if (!sound.empty())
                m_PlayedSounds.push_back(sound);
            m_Waiting.push_back({remote, delivery});
        },
        0.0);
}

void NotificationScheduler::HandToDelegate(bool remote, const nlohmann::json& delivery)
{
    HostUIKit::ApplicationDelegate* delegate = HostUIKit::Application::Shared().GetDelegate();
    // With no delegate set the delivery is dropped, not kept for later.
    if (delegate == nullptr)
        return;
    if (remote)
        delegate->DidReceiveRemoteNotification(delivery);
    else
        delegate->DidReceiveLocalNotification(delivery);
}

bool NotificationScheduler::OpenOldestWaiting()
{
    if (m_Waiting.empty())
        return false;
    // Taken off the queue before the delegate runs, so a delegate that opens another notification
    // from its callback gets the next one and not this one again.
    Waiting waiting = std::move(m_Waiting.front());
    m_Waiting.pop_front();
    HandToDelegate(waiting.remote, waiting.delivery);
    return true;
}

// The answer is chosen when the callback runs, so a token or failure configured after this call
// but before that pass still decides the outcome. The enabled types are updated before the
// delegate is told, so it reads the new value from inside its callback.
void NotificationScheduler::RegisterForRemoteNotificationTypes(unsigned types)
{
    const uint64_t generation = m_Generation;
    HostUIKit::RunLoop::Main().PerformAfterDelay(
        [this, generation, types] {
            if (generation != m_Generation)
                return;
            HostUIKit::ApplicationDelegate* delegate = HostUIKit::Application::Shared().GetDelegate();
            if (m_FailRegistration)
            {
                m_EnabledTypes = 0;
                if (delegate != nullptr)
                    delegate->DidFailToRegisterForRemoteNotifications(m_FailureCode, m_FailureDescription);
                return;
            }
            m_EnabledTypes = types;
            if (delegate != nullptr)
                delegate->DidRegisterForRemoteNotifications(m_Token);
        },
        0.0);
}

void NotificationScheduler::UnregisterForRemoteNotifications()
{
    m_EnabledTypes = 0;
}

void NotificationScheduler::SetRegistrationToken(std::string token)
{
    // The token and the failure are stored separately and the flag picks between them, so setting
    // a token is enough to end a configured failure.
    m_Token = std::move(token);
    m_FailRegistration = false;
}

void NotificationScheduler::SetRegistrationFailure(int code, std::string description)
{
    m_FailRegistration = true;
    m_FailureCode = code;
    m_FailureDescription = std::move(description);
}

std::string NotificationScheduler::MadeUpDeviceToken()
{
    // 32 bytes like the platform's, the same in every run.
    std::string token;
    // The mask keeps the low byte: index 0 gives 0xA5, index 1 gives 0xA5 ^ 0x25 = 0x80, and at
    // index 7 the product 259 overflows a byte and the result is cut to 0xA6.
    for (int i = 0; i < 32; ++i)
        token.push_back(static_cast<char>((0xA5 ^ (i * 37)) & 0xFF));
    return token;
}

bool NotificationScheduler::ReceiveRemotePayload(const nlohmann::json& payload, std::string& error)
{
    if (!payload.is_object())
    {
        error = "a remote payload must be a JSON object";
        return false;
    }
    PropertyListValue checked;
    // The conversion checks that the payload can be a property list and gives typed access to
    // "aps". The delegate later receives the original JSON, not this converted value.
    const PropertyListReadResult read = PropertyListFromJSON(payload, kScenarioPayloadDepth, checked);
    if (!read.ok)
    {
        error = read.error;
        return false;
    }
    // These defaults mean "none" to Deliver. A badge that is not a number or a sound that is not a
    // string is ignored, and the payload is still delivered.
    int64_t badge = 0;
    std::string sound;
    if (const PropertyListValue* aps = checked.Find("aps"); aps != nullptr)
    {
        if (const PropertyListValue* value = aps->Find("badge"); value != nullptr &&
                                                                 value->GetKind() == PropertyListValue::Kind::Number)
            badge = value->GetInteger();
        if (const PropertyListValue* value = aps->Find("sound"); value != nullptr &&
                                                                 value->GetKind() == PropertyListValue::Kind::String)
            sound = value->GetBytes();
    }
    Deliver(true, payload, badge, sound);
    return true;
}

void NotificationScheduler::ResetForTests()
{
    // The counters are raised, not set back to zero, because a callback queued earlier could match
    // a reused number and run after the reset.
    ++m_Generation;
    ++m_Timer;
    m_ClassAvailable = true;
    // The next CurrentDate call then reads the wall clock afresh.
    m_DateOffsetSet = false;
    m_Scheduled.clear();
    m_Waiting.clear();
    m_Badge = 0;
    m_PlayedSounds.clear();
    m_EnabledTypes = 0;
    m_Token = MadeUpDeviceToken();
    m_FailRegistration = false;
    m_FailureCode = 0;
    m_FailureDescription.clear();
}
} // namespace HostUserNotifications
