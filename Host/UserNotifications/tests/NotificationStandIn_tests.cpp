// The notification stand-in on the run loop's virtual clock: local
// notifications fire at their date (not before), repeat, cancel, wait in the
// notification centre while the application is not active; remote
// registration answers with the token or the configured error; scenario
// lines reach all of it.
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Host/UserNotifications/NotificationScenario.h"
#include "Host/UserNotifications/NotificationScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace HostUserNotifications;

namespace
{
// What the application delegate was told, in order of arrival. The fixture owns it, so tests can
// read it after handing the delegate itself over to the application.
struct Received
{
    std::vector<nlohmann::json> local;
    std::vector<nlohmann::json> remote;
    std::vector<std::string> tokens;
    std::vector<std::pair<int, std::string>> failures;
};

// Holds a reference to the fixture's record, so that record must stay alive as long as the
// application can still call the delegate.
class RecordingDelegate : public HostUIKit::ApplicationDelegate
{
public:
    explicit RecordingDelegate(Received& received) : m_Received(received) {}
    bool DidFinishLaunching(const nlohmann::json&) override { return true; }
    void DidReceiveLocalNotification(const nlohmann::json& n) override { m_Received.local.push_back(n); }
    void DidReceiveRemoteNotification(const nlohmann::json& p) override { m_Received.remote.push_back(p); }
    void DidRegisterForRemoteNotifications(const std::string& token) override { m_Received.tokens.push_back(token); }
    void DidFailToRegisterForRemoteNotifications(int code, const std::string& text) override
    {
        m_Received.failures.emplace_back(code, text);
    }

private:
    Received& m_Received;
};

class NotificationStandInTest : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The scheduler is one shared object, so anything an earlier test scheduled or configured
        // has to go before this one starts.
        NotificationScheduler::Shared().ResetForTests();
        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
        HostUIKit::Application::Shared().Launch(std::make_unique<RecordingDelegate>(received));
        // The tests choose fire dates relative to this 1000.0: a notification at 1000.0 is due at
        // once, one at 1001.0 a second later.
        scheduler().SetCurrentDate(1000.0);
    }
    void TearDown() override
    {
        NotificationScheduler::Shared().ResetForTests();
        UIKitTest::TearDown();
    }
    static NotificationScheduler& scheduler() { return NotificationScheduler::Shared(); }
    // Sixty refreshes make one second of virtual time, so Refresh(20) moves the date from 1000.0
    // to about 1000.33.
    static void Refresh(int count)
    {
        for (int i = 0; i < count; ++i)
            HostUIKit::RunLoop::Main().RunOneRefresh();
    }
    static LocalNotification At(double date, const char* body)
    {
        LocalNotification notification;
        notification.fireDate = date;
        notification.alertBody = body;
        return notification;
    }
    // Takes a scenario line already split into words. The error text is copied out on success as
    // well, so a test can pass the same string to several calls.
    static bool Line(std::vector<std::string> words, std::string* errorOut = nullptr)
    {
        std::string error;
        const bool ok = HandleNotificationScenarioLine(words, error);
        if (errorOut != nullptr)
            *errorOut = error;
        return ok;
    }
    std::vector<std::string> LocalBodies() const
    {
        std::vector<std::string> bodies;
        // A notification without a body shows up as an empty string rather than being skipped, so
        // the count still matches.
        for (const auto& json : received.local)
            bodies.push_back(json.value("alertBody", ""));
        return bodies;
    }

    Received received;
};

TEST_F(NotificationStandInTest, LocalNotificationsFireAtTheirDateInDateOrder)
{
    // Scheduled in reverse order, so passing depends on the dates and not on the order of the
    // calls. The date checks fall at about 1000.33, 1000.67 and 1001.33, on either side of 1000.5
    // and after 1001.
    scheduler().Schedule(At(1001.0, "second"));
    scheduler().Schedule(At(1000.5, "first"));
    Refresh(20); // a third of a second
    EXPECT_TRUE(received.local.empty());
    Refresh(20);
    EXPECT_EQ(LocalBodies(), (std::vector<std::string>{"first"}));
    Refresh(40);
    EXPECT_EQ(LocalBodies(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(scheduler().GetScheduled().empty());
}

TEST_F(NotificationStandInTest, DeliveredNotificationCarriesEveryProperty)
{
    LocalNotification notification = At(1000.0, "body");
    notification.alertAction = "Play";
    notification.soundName = "ding.caf";
    notification.applicationIconBadgeNumber = 3;
    notification.hasAction = false;
    // PropertyListValue equality includes the type code, so a 5 that came back as a plain "q"
    // number would not equal this "i" one.
    notification.userInfo = PropertyListValue::Dictionary({{"n", PropertyListValue::Int32(5)}});
    scheduler().Schedule(notification);
    Refresh(2);
    // Asserted, not expected, because the next steps index the first element.
    ASSERT_EQ(received.local.size(), 1u);
    LocalNotification back;
    std::string error;
    ASSERT_TRUE(LocalNotificationFromJSON(received.local[0], 8, back, error)) << error;
    EXPECT_EQ(back, notification);
}

TEST_F(NotificationStandInTest, CancelledNotificationsNeverFire)
{
    const LocalNotification kept = At(1001.0, "kept");
    const LocalNotification cancelled = At(1001.0, "cancelled");
    scheduler().Schedule(kept);
    scheduler().Schedule(cancelled);
    // The same notification is scheduled twice to show that one Cancel removes every equal copy,
    // while the other notification with the same date stays.
    scheduler().Schedule(cancelled);
    Refresh(10);
    scheduler().Cancel(cancelled);
    EXPECT_EQ(scheduler().GetScheduled(), (std::vector<LocalNotification>{kept}));
    Refresh(120);
    EXPECT_EQ(LocalBodies(), (std::vector<std::string>{"kept"}));

    scheduler().Schedule(At(1010.0, "a"));
    scheduler().Schedule(At(1011.0, "b"));
    scheduler().CancelAll();
    // Jumps past both dates, so either notification would be due if CancelAll had left it behind.
    scheduler().SetCurrentDate(1020.0);
    Refresh(5);
    EXPECT_EQ(LocalBodies(), (std::vector<std::string>{"kept"}));
}

TEST_F(NotificationStandInTest, RepeatingNotificationFiresEveryIntervalAndStaysCancellable)
{
    LocalNotification notification = At(1000.0, "tick");
    notification.repeatInterval = kSecondCalendarUnit;
    scheduler().Schedule(notification);
    Refresh(150); // two and a half seconds: at 1000, 1001 and 1002
    EXPECT_EQ(received.local.size(), 3u);
    // The scheduled notification keeps its own fire date, so the script's
    // copy still names it.
    ASSERT_EQ(scheduler().GetScheduled().size(), 1u);
    scheduler().Cancel(notification);
    // Two more seconds would bring two more ticks if the cancel had missed, so an unchanged count
    // of 3 is meaningful.
    Refresh(120);
    EXPECT_EQ(received.local.size(), 3u);
}

TEST_F(NotificationStandInTest, RepeatDatesFollowTheCalendar)
{
    // 2001-01-31 00:00 UTC plus one month is the last day of February.
    const double january31 = 30 * 86400.0;
    // January 31 is day 30 counted from zero, and February 28 is day 31 + 27 = 58. Whole seconds
    // are exact in a double, so plain equality works here.
    EXPECT_EQ(NextRepeatDate(january31, kMonthCalendarUnit), 58 * 86400.0);
    EXPECT_EQ(NextRepeatDate(0.0, kYearCalendarUnit), 365 * 86400.0);
    EXPECT_EQ(NextRepeatDate(0.0, kHourCalendarUnit), 3600.0);
    EXPECT_EQ(NextRepeatDate(0.0, kWeekCalendarUnit), 7 * 86400.0);
    // An interval of 0 or 3 gives an empty optional instead of a date.
    EXPECT_FALSE(NextRepeatDate(0.0, 0).has_value());
    EXPECT_FALSE(NextRepeatDate(0.0, 3).has_value());
}

TEST_F(NotificationStandInTest, InactiveApplicationGetsNotificationWhenOpened)
{
    HostUIKit::Application::Shared().ResignActive();
    LocalNotification notification = At(1000.0, "later");
    notification.applicationIconBadgeNumber = 4;
    notification.soundName = "bell.caf";
    scheduler().Schedule(notification);
    Refresh(3);
    // Firing and delivery are separate while the application is inactive: the badge and the sound
    // take effect at the fire date, but the delegate hears nothing until the notification is
    // opened.
    EXPECT_TRUE(received.local.empty());
    EXPECT_EQ(scheduler().GetWaitingCount(), 1u);
    EXPECT_EQ(scheduler().GetApplicationIconBadgeNumber(), 4);
    EXPECT_EQ(scheduler().GetPlayedSounds(), (std::vector<std::string>{"bell.caf"}));
    EXPECT_TRUE(Line({"open"}));
    EXPECT_EQ(LocalBodies(), (std::vector<std::string>{"later"}));
    std::string error;
    // The first "open" used up the only waiting notification, so a second one is refused with a
    // message.
    EXPECT_FALSE(Line({"open"}, &error));
    EXPECT_EQ(error, "no notification is waiting");
}

TEST_F(NotificationStandInTest, RemoteRegistrationAnswersOnTheNextPass)
{
    scheduler().RegisterForRemoteNotificationTypes(kRemoteNotificationTypeAlert | kRemoteNotificationTypeBadge);
    // The answer must not arrive inside the register call itself; the delegate is called on the
    // following run loop pass.
    EXPECT_TRUE(received.tokens.empty());
    Refresh(1);
    EXPECT_EQ(received.tokens, (std::vector<std::string>{NotificationScheduler::MadeUpDeviceToken()}));
    EXPECT_EQ(NotificationScheduler::MadeUpDeviceToken().size(), 32u);
    // The alert and badge flags together make 5.
    EXPECT_EQ(scheduler().GetEnabledRemoteNotificationTypes(), 5u);

    // The words after the code are joined again with single spaces to form the error text.
    ASSERT_TRUE(Line({"remote-fail", "3010", "remote", "notifications", "are", "not", "supported"}));
    scheduler().RegisterForRemoteNotificationTypes(kRemoteNotificationTypeSound);
    Refresh(1);
    ASSERT_EQ(received.failures.size(), 1u);
    EXPECT_EQ(received.failures[0], std::make_pair(3010, std::string("remote notifications are not supported")));
    // A failed registration leaves no types enabled, not even those the earlier success had set.
    EXPECT_EQ(scheduler().GetEnabledRemoteNotificationTypes(), 0u);

    ASSERT_TRUE(Line({"remote-token", "00ff10"}));
    scheduler().RegisterForRemoteNotificationTypes(kRemoteNotificationTypeSound);
    Refresh(1);
    // The hex digits become three raw bytes. The explicit length is needed because the first byte
    // is zero and would otherwise end the literal at once.
    EXPECT_EQ(received.tokens.back(), std::string("\x00\xff\x10", 3));
}

TEST_F(NotificationStandInTest, ScenarioLinesDeliverPayloadsAndRefuseBadOnes)
{
    // The payload is split where a space stood in the line, so the handler has to join the words
    // before it parses them.
    ASSERT_TRUE(Line({"remote-payload", R"({"aps":{"alert":"hi"},)", R"("n":1})"}));
    ASSERT_TRUE(Line({"local", R"({"alertBody":"now"})"}));
    Refresh(1);
    ASSERT_EQ(received.remote.size(), 1u);
    EXPECT_EQ(received.remote[0]["aps"]["alert"], "hi");
    EXPECT_EQ(LocalBodies(), (std::vector<std::string>{"now"}));

    ASSERT_TRUE(Line({"date", "5000"}));
    EXPECT_NEAR(scheduler().CurrentDate(), 5000.0, 1e-6);
    ASSERT_TRUE(Line({"badge", "9"}));
    EXPECT_EQ(scheduler().GetApplicationIconBadgeNumber(), 9);

    // Covers broken JSON, a payload that is no object, a malformed tagged value, a wrong property
    // type, a missing or unusable argument, an unknown command and an empty line.
    const std::vector<std::vector<std::string>> refused = {
        {"remote-payload", "{not json"}, {"remote-payload", "[1,2]"}, {"remote-payload", R"({"x":{"$data":"q"}})"},
        {"local", R"({"alertBody":3})"}, {"remote-fail", "code"}, {"remote-token", "abc"}, {"date", "soon"},
        {"badge"}, {"ring"}, {},
        // Nested this deep, the payload's copy before the depth cut once overflowed the stack.
        {"remote-payload", std::string(60000, '[') + std::string(60000, ']')},
        {"local", R"({"userInfo":)" + std::string(60000, '[') + std::string(60000, ']') + "}"}};
    for (const auto& words : refused)
    {
        std::string error;
        EXPECT_FALSE(Line(words, &error)) << (words.empty() ? "" : words[0]);
        EXPECT_FALSE(error.empty());
    }
    Refresh(2);
    // Still the one payload from the start: a refused line must not leave a delivery queued behind
    // its error.
    EXPECT_EQ(received.remote.size(), 1u);
}

TEST_F(NotificationStandInTest, ResetDropsPendingDeliveries)
{
    // Both calls only queue work for a later pass. The reset comes before any refresh, so neither
    // the notification nor the token may reach the delegate.
    scheduler().PresentNow(At(1000.0, "gone"));
    scheduler().RegisterForRemoteNotificationTypes(1);
    scheduler().ResetForTests();
    Refresh(2);
    EXPECT_TRUE(received.local.empty());
    EXPECT_TRUE(received.tokens.empty());
}
} // namespace
