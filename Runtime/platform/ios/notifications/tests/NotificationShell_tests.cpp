// The shell's side of notifications: the application delegate's callbacks
// fill the engine's notification store (next to what they post for
// plug-ins), and the player offers the stand-in's scenario lines.
#include "Classes/PlayerScenarioServices.h"
#include "Classes/VeltoAppController.h"
#include "Classes/tests/ShellTestSupport.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/UserNotifications/NotificationScheduler.h"
#include "Runtime/platform/ios/notifications/NotificationStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The store and the scheduler are process-wide, so both are reset before and after each test;
// leftovers would shift the counts and indices checked below.
class NotificationShellTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        NotificationStore::Get().Reset();
        HostUserNotifications::NotificationScheduler::Shared().ResetForTests();
    }
    void TearDown() override
    {
        // Undone before the base fixture's own teardown, the reverse of the order in SetUp.
        NotificationStore::Get().Reset();
        HostUserNotifications::NotificationScheduler::Shared().ResetForTests();
        ShellTest::TearDown();
    }
};

TEST_F(NotificationShellTest, DelegateCallbacksFillTheStore)
{
    VeltoAppController controller;
    controller.DidReceiveLocalNotification({{"alertBody", "Lives refilled"}, {"applicationIconBadgeNumber", 1}});
    // Mixes "aps" with a key of its own: the alert must reach alertBody, while "race" must arrive
    // in the user info as the integer 42.
    controller.DidReceiveRemoteNotification({{"aps", {{"alert", "Race!"}, {"badge", 2}}}, {"race", 42}});
    // These bytes are not valid UTF-8, so the check below fails if the token is treated as text on
    // its way.
    controller.DidRegisterForRemoteNotifications(std::string("\xc0\xff\xee", 3));

    NotificationStore& store = NotificationStore::Get();
    // ASSERT rather than EXPECT, because the next lines dereference the entry and would follow a
    // null pointer if it were missing.
    ASSERT_EQ(store.GetLocalNotificationCount(), 1);
    EXPECT_EQ(store.GetLocalNotification(0)->GetAlertBody(), "Lives refilled");
    EXPECT_EQ(store.GetLocalNotification(0)->GetApplicationIconBadgeNumber(), 1);
    ASSERT_EQ(store.GetRemoteNotificationCount(), 1);
    EXPECT_EQ(store.GetRemoteNotification(0)->alertBody, "Race!");
    EXPECT_EQ(store.GetRemoteNotification(0)->userInfo->Find("race")->GetInteger(), 42);
    EXPECT_EQ(store.GetDeviceToken(), std::string("\xc0\xff\xee", 3));

    // The stored error is the description alone, without the code 3010.
    controller.DidFailToRegisterForRemoteNotifications(3010, "no network");
    EXPECT_EQ(store.GetRegistrationError(), "no network");
}

TEST_F(NotificationShellTest, PlayerOffersTheNotificationScenarioLines)
{
    // The service has to be registered before a line can be fired at it.
    RegisterPlayerScenarioServices();
    const std::vector<std::string> badge = {"badge", "5"};
    const std::vector<std::string> unknown = {"ring"};
    std::string error;
    EXPECT_TRUE(HostScenario::FireScenarioService("notifications", badge, error)) << error;
    EXPECT_EQ(HostUserNotifications::NotificationScheduler::Shared().GetApplicationIconBadgeNumber(), 5);
    // An unknown command is reported through the false result.
    EXPECT_FALSE(HostScenario::FireScenarioService("notifications", unknown, error));
    // This fixture's own teardown resets only the store and the scheduler, so the scenario service
    // is overwritten by hand.
    HostScenario::RegisterScenarioService("notifications", {});
}
} // namespace
