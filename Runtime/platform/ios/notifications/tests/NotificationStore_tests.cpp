// The engine's notification side: remote payload parsing, the store's copies
// and registration state, the property conversions of the wrapper, the
// calendar table, the handle tables and the shell's entry points (depth
// limit, unreadable payloads, launch options).
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Host/UserNotifications/NotificationScheduler.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/notifications/NotificationCalendars.h"
#include "Runtime/platform/ios/notifications/NotificationEntryPoints.h"
#include "Runtime/platform/ios/notifications/NotificationHandles.h"
#include "Runtime/platform/ios/notifications/NotificationScheduling.h"
#include "Runtime/platform/ios/notifications/NotificationStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using HostUserNotifications::PropertyListValue;

namespace
{
// Pairs of log mode and text seen by the current test. It is a global because RecordLog is a plain
// function with no context argument to carry it.
std::vector<std::pair<int, std::string>> g_Log;

void RecordLog(const char* text, int, const char*, int, int mode, int, int)
{
    g_Log.emplace_back(mode, text);
}

// Gives each test an empty store, a reset scheduler and a recorded log. The log callback is
// installed last, so messages from the resets are not counted by tests that check the size of
// g_Log.
class NotificationEngineTest : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        HostUserNotifications::NotificationScheduler::Shared().ResetForTests();
        NotificationStore::Get().Reset();
        g_Log.clear();
        SetLogEntryCallback(&RecordLog);
    }
    void TearDown() override
    {
        // Unhooked first, so that messages from the teardown are not recorded.
        SetLogEntryCallback(nullptr);
        NotificationStore::Get().Reset();
        HostUserNotifications::NotificationScheduler::Shared().ResetForTests();
        UIKitTest::TearDown();
    }
    // Converts JSON text with a depth limit of 32 and fails the test when the conversion reports a
    // problem. It uses EXPECT because ASSERT only works in functions that return void.
    static PropertyListValue Payload(const char* json)
    {
        PropertyListValue value;
        EXPECT_TRUE(HostUserNotifications::PropertyListFromJSON(nlohmann::json::parse(json), 32, value).ok);
        return value;
    }
};

// One payload and the record fields it must give. A true hasAction, a badge of 0 and empty strings
// are the record's defaults, so in a row they can also mean that the value was ignored.
struct PayloadCase
{
    const char* payload;
    const char* alertBody;
    bool hasAction;
    int badge;
    const char* sound;
    bool hasUserInfo;
};

TEST_F(NotificationEngineTest, RemotePayloadsParseAsThePlatformsDo)
{
    // In order: a plain alert with badge and sound, a dictionary alert, a numeric 0 as the flag,
    // wrong kinds throughout, an "aps" that is no dictionary, a fractional badge, and an empty
    // payload.
    const PayloadCase cases[] = {
        {R"({"aps":{"alert":"plain","badge":3,"sound":"a.caf"}})", "plain", true, 3, "a.caf", false},
        {R"({"aps":{"alert":{"body":"nested","show-view":false}}})", "nested", false, 0, "", false},
        {R"({"aps":{"alert":{"show-view":0}},"extra":1})", "", false, 0, "", true},
        {R"({"aps":{"alert":7,"badge":"9","sound":4}})", "", true, 0, "", false},
        {R"({"aps":"not a dictionary","x":"y"})", "", true, 0, "", true},
        {R"({"aps":{"badge":2.9}})", "", true, 2, "", false},
        {R"({})", "", true, 0, "", false},
    };
    for (const PayloadCase& c : cases)
    {
        const RemoteNotificationRecord record = ParseRemoteNotification(Payload(c.payload));
        // The payload is added to each message so that a failure names its row.
        EXPECT_EQ(record.alertBody, c.alertBody) << c.payload;
        EXPECT_EQ(record.hasAction, c.hasAction) << c.payload;
        EXPECT_EQ(record.applicationIconBadgeNumber, c.badge) << c.payload;
        EXPECT_EQ(record.soundName, c.sound) << c.payload;
        EXPECT_EQ(record.userInfo.has_value(), c.hasUserInfo) << c.payload;
    }
    // Other keys must arrive unaltered. 9007199254740993 is 2^53 + 1, which a double cannot hold,
    // so the check fails if the integer passes through floating point on its way. The nested value
    // is compared as a whole.
    const RemoteNotificationRecord record =
        ParseRemoteNotification(Payload(R"({"aps":{},"id":9007199254740993,"deep":{"k":[1,{"$data":"ff"}]}})"));
    ASSERT_TRUE(record.userInfo.has_value());
    EXPECT_EQ(record.userInfo->Find("id")->GetInteger(), INT64_C(9007199254740993));
    EXPECT_EQ(*record.userInfo->Find("deep"), *Payload(R"({"deep":{"k":[1,{"$data":"ff"}]}})").Find("deep"));
}

TEST_F(NotificationEngineTest, StoreHandsOutIndependentCopiesUntilCleared)
{
    NotificationStore& store = NotificationStore::Get();
    HostUserNotifications::LocalNotification notification;
    notification.alertBody = "stored";
    store.AddLocalNotification(notification);
    store.AddRemoteNotification(Payload(R"({"aps":{"alert":"r"}})"));

    auto copy = store.GetLocalNotification(0);
    ASSERT_NE(copy, nullptr);
    // Edits the returned copy; a second read of index 0 must still give "stored".
    copy->SetAlertBody(std::string("changed"));
    EXPECT_EQ(store.GetLocalNotification(0)->GetAlertBody(), "stored");
    // With one entry stored, 1 is the first index past the end and -1 lies below the range.
    EXPECT_EQ(store.GetLocalNotification(1), nullptr);
    EXPECT_EQ(store.GetLocalNotification(-1), nullptr);
    EXPECT_EQ(store.GetRemoteNotification(0)->alertBody, "r");
    EXPECT_EQ(store.GetRemoteNotification(1), nullptr);
    EXPECT_EQ(store.GetLocalNotificationCount(), 1);

    // The two lists are cleared separately: emptying the local one leaves the remote count at 1.
    store.ClearLocalNotifications();
    EXPECT_EQ(store.GetLocalNotificationCount(), 0);
    EXPECT_EQ(store.GetRemoteNotificationCount(), 1);
    store.ClearRemoteNotifications();
    EXPECT_EQ(store.GetRemoteNotificationCount(), 0);
}

TEST_F(NotificationEngineTest, RegistrationClearsTokenAndErrorBeforeTheAnswer)
{
    NotificationStore& store = NotificationStore::Get();
    VeltoDidFailToRegisterForRemoteNotifications("");
    EXPECT_EQ(store.GetRegistrationError(), "unknown error");
    // The explicit length 3 keeps the zero byte; a string built from the bare literal would end
    // after the first byte.
    VeltoDidRegisterForRemoteNotifications(std::string("\x01\x00\x02", 3));
    EXPECT_EQ(store.GetDeviceToken(), std::string("\x01\x00\x02", 3));

    // Both values must be gone as soon as the call returns, so a script never mistakes an earlier
    // outcome for the answer to this request.
    store.RegisterForRemoteNotifications(7);
    EXPECT_FALSE(store.GetDeviceToken().has_value());
    EXPECT_FALSE(store.GetRegistrationError().has_value());

    // Stores a new error first, so that unregistering has something to clear.
    VeltoDidFailToRegisterForRemoteNotifications("no network");
    store.UnregisterForRemoteNotifications();
    EXPECT_FALSE(store.GetRegistrationError().has_value());
    EXPECT_EQ(store.GetEnabledRemoteNotificationTypes(), 0u);
}

TEST_F(NotificationEngineTest, WrapperConvertsPropertiesAndHoldsNothingWithoutTheClass)
{
    auto wrapper = LocalNotificationWrapper::Create();
    ASSERT_TRUE(wrapper->HasNotification());
    EXPECT_TRUE(wrapper->GetHasAction());
    // A new notification has no date, which reads as 0.0, while a missing text reads as
    // std::nullopt and not as an empty string.
    EXPECT_EQ(wrapper->GetFireDate(), 0.0);
    EXPECT_EQ(wrapper->GetAlertBody(), std::nullopt);
    wrapper->SetFireDate(12.5);
    wrapper->SetAlertBody(std::string("b"));
    wrapper->SetSoundName(std::nullopt);
    // Negative badge numbers are kept as they are; the wrapper limits values only to the 32-bit
    // range.
    wrapper->SetApplicationIconBadgeNumber(-3);
    // The unit passes through as a plain number: the day unit reads back as 16.
    wrapper->SetRepeatInterval(HostUserNotifications::kDayCalendarUnit);
    EXPECT_EQ(wrapper->GetFireDate(), 12.5);
    EXPECT_EQ(wrapper->GetAlertBody(), "b");
    EXPECT_EQ(wrapper->GetSoundName(), std::nullopt);
    EXPECT_EQ(wrapper->GetApplicationIconBadgeNumber(), -3);
    EXPECT_EQ(wrapper->GetRepeatInterval(), 16);

    // The repeat calendar: the current one by default; indices outside the
    // table change nothing.
    EXPECT_EQ(wrapper->GetRepeatCalendar(), 0);
    wrapper->SetRepeatCalendar(6);
    EXPECT_EQ(wrapper->GetRepeatCalendar(), 6);
    // 11 is just past the last calendar, 10. Starting from 6 instead of the default 0 shows that a
    // refused index keeps the earlier calendar and does not reset it.
    for (int index : {11, -1, 1000})
    {
        wrapper->SetRepeatCalendar(index);
        EXPECT_EQ(wrapper->GetRepeatCalendar(), 6) << index;
    }
    EXPECT_EQ(LocalNotificationWrapper::GetDefaultSoundName(), "UILocalNotificationDefaultSoundName");

    // Affects later Create calls only; the wrapper made above keeps its notification.
    HostUserNotifications::NotificationScheduler::Shared().SetLocalNotificationClassAvailable(false);
    auto empty = LocalNotificationWrapper::Create();
    EXPECT_FALSE(empty->HasNotification());
    empty->SetAlertBody(std::string("ignored"));
    // A held notification would read back true after this write, so the false below shows that
    // nothing was stored.
    empty->SetHasAction(true);
    EXPECT_EQ(empty->GetAlertBody(), std::nullopt);
    EXPECT_FALSE(empty->GetHasAction());
    EXPECT_EQ(empty->GetRepeatCalendar(), 0);
    ScheduleLocalNotification(*empty);
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());
}

TEST_F(NotificationEngineTest, CalendarTableHasTheLaterCalendarsFromVersionFour)
{
    // Builds tables for chosen versions, so the result does not depend on the version the shared
    // table uses. The table for 3.2 ends at index 6, the one for 4.0 at index 10.
    const CalendarIdentifierTable older("3.2");
    const CalendarIdentifierTable newer("4.0");
    // Compared as text, "10.1" would sort before "4.0" and lose the later calendars; this case
    // catches that.
    const CalendarIdentifierTable later("10.1");
    EXPECT_STREQ(older.IdentifierAtIndex(6), "japanese");
    EXPECT_EQ(older.IdentifierAtIndex(7), nullptr);
    EXPECT_EQ(older.IndexOfIdentifier("iso8601"), -1);
    EXPECT_STREQ(newer.IdentifierAtIndex(10), "iso8601");
    EXPECT_EQ(later.IndexOfIdentifier("persian"), 8);
    EXPECT_EQ(later.IdentifierAtIndex(11), nullptr);
    EXPECT_EQ(later.IdentifierAtIndex(-1), nullptr);
}

TEST_F(NotificationEngineTest, HandlesAreLookedUpNeverFollowed)
{
    auto& locals = GetLocalNotificationHandles();
    auto& remotes = GetRemoteNotificationHandles();
    const uintptr_t local = locals.Add(LocalNotificationWrapper::Create());
    const uintptr_t remote = remotes.Add(std::make_unique<RemoteNotificationRecord>());
    EXPECT_NE(local, 0u);
    EXPECT_NE(locals.Find(local), nullptr);
    // Both tables give out plain numbers of the same type, so each must refuse the other's handle
    // by lookup.
    EXPECT_EQ(locals.Find(remote), nullptr);
    EXPECT_EQ(remotes.Find(local), nullptr);
    // Offers the record's own address as a handle. It must be refused, because only numbers that
    // the table gave out count.
    EXPECT_EQ(locals.Find(reinterpret_cast<uintptr_t>(locals.Find(local))), nullptr);
    EXPECT_TRUE(locals.Remove(local));
    // The second removal finds nothing, so the record is deleted only once.
    EXPECT_FALSE(locals.Remove(local));
    EXPECT_EQ(locals.Find(local), nullptr);
    // A released number must not come back for the next record, or a script still holding the old
    // handle would reach the wrong one.
    EXPECT_NE(locals.Add(LocalNotificationWrapper::Create()), local);
    EXPECT_EQ(locals.Add(nullptr), 0u);
    // The tables outlive the test and the fixture does not reset them, so they are emptied here.
    locals.Clear();
    remotes.Clear();
}

TEST_F(NotificationEngineTest, EntryPointsCutDeepPayloadsAndDropUnreadableOnes)
{
    std::string deep = R"({"aps":{"alert":"deep"},"v":)";
    // Nests 40 dictionaries under "v", past the limit of 32. "aps" sits at the top level, so its
    // alert must survive the cut.
    for (int i = 0; i < 40; ++i)
        deep += R"({"k":)";
    deep += "1";
    for (int i = 0; i < 40; ++i)
        deep += "}";
    deep += "}";
    VeltoDidReceiveRemoteNotification(nlohmann::json::parse(deep));
    ASSERT_EQ(NotificationStore::Get().GetRemoteNotificationCount(), 1);
    EXPECT_EQ(NotificationStore::Get().GetRemoteNotification(0)->alertBody, "deep");
    // One payload gives one warning, even though several levels are cut off.
    ASSERT_EQ(g_Log.size(), 1u);
    EXPECT_EQ(g_Log[0].second,
              "Remote notification payload is nested deeper than 32 levels: the deeper values are left out.");

    g_Log.clear();
    // Three unreadable inputs: malformed data, a top-level array in place of a dictionary, and a
    // boolean where text belongs. Each logs one line and stores nothing, so the remote count of 1
    // below is still the deep payload.
    VeltoDidReceiveRemoteNotification(nlohmann::json::parse(R"({"x":{"$data":"bad"}})"));
    VeltoDidReceiveRemoteNotification(nlohmann::json::parse("[1]"));
    VeltoDidReceiveLocalNotification(nlohmann::json::parse(R"({"alertBody":false})"));
    EXPECT_EQ(g_Log.size(), 3u);
    EXPECT_EQ(NotificationStore::Get().GetRemoteNotificationCount(), 1);
    EXPECT_EQ(NotificationStore::Get().GetLocalNotificationCount(), 0);

    VeltoHandleLaunchNotifications(nlohmann::json::parse(
        R"({"UIApplicationLaunchOptionsLocalNotificationKey":{"alertBody":"launch"},
            "UIApplicationLaunchOptionsRemoteNotificationKey":{"aps":{"alert":"pushed"}}})"));
    // The local list was empty until now, so the launch entry has index 0; the remote one follows
    // the deep payload and has index 1.
    EXPECT_EQ(NotificationStore::Get().GetLocalNotification(0)->GetAlertBody(), "launch");
    EXPECT_EQ(NotificationStore::Get().GetRemoteNotification(1)->alertBody, "pushed");
}

TEST_F(NotificationEngineTest, ScheduledListIsCopiesInFireOrder)
{
    HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
    // With the date at 0, the fire dates 50 and 20 both lie ahead.
    HostUserNotifications::NotificationScheduler::Shared().SetCurrentDate(0.0);
    auto late = LocalNotificationWrapper::Create();
    late->SetFireDate(50.0);
    auto early = LocalNotificationWrapper::Create();
    early->SetFireDate(20.0);
    // The later one is scheduled first, so finding 20.0 at the front shows that the list follows
    // fire dates and not the order of the calls.
    ScheduleLocalNotification(*late);
    ScheduleLocalNotification(*early);
    auto scheduled = GetScheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0]->GetFireDate(), 20.0);
    // Changes only the listed copy; a new listing must still say 20.0.
    scheduled[0]->SetFireDate(99.0);
    EXPECT_EQ(GetScheduledLocalNotifications()[0]->GetFireDate(), 20.0);
    // Cancels through the wrapper that was scheduled, not through a listed copy, and must take
    // away just one of the two.
    CancelLocalNotification(*late);
    EXPECT_EQ(GetScheduledLocalNotifications().size(), 1u);
    CancelAllLocalNotifications();
    EXPECT_TRUE(GetScheduledLocalNotifications().empty());
}
} // namespace
