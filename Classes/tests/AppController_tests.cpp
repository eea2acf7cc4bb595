// The application delegate and the game view without the engine running:
// what they do before graphics exist, what they tell the engine about the
// view, and where touches and notifications go.

#include "Classes/PluginBase/AppDelegateListener.h"
#include "Classes/ShellLifecycleFlags.h"
#include "Classes/UI/VeltoView.h"
#include "Classes/VeltoAppController.h"
#include "Classes/tests/ShellTestSupport.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/Window.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenState.h"
#include "Runtime/platform/ios/input/TouchTable.h"
#include "Runtime/player/loop/PlayerStartup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The screen state is global to the process, so it is reset on both sides of each test; otherwise
// a size reported by one view would show up in the next test. The controllers here are never
// launched, so their window, views and display link stay null.
class AppControllerTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ResetScreenStateForTests();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture is still in place.
        ResetScreenStateForTests();
        ShellTest::TearDown();
    }

    /// Every notification of that name posted while it lives.
    struct Recorder
    {
        explicit Recorder(const char* name)
        {
            // Registered under its own address, which the callback captures as well, so a Recorder
            // must stay where it was constructed. The destructor removes it before the vector
            // goes.
            HostUIKit::NotificationCenter::Default().AddObserver(
                this, name, [this](const HostUIKit::Notification& notification) { posted.push_back(notification); });
        }
        ~Recorder() { HostUIKit::NotificationCenter::Default().RemoveObserver(this); }
        std::vector<HostUIKit::Notification> posted;
    };

    // The size in pixels that the engine currently holds, as width and height.
    static std::pair<unsigned, unsigned> SystemResolution()
    {
        unsigned width = 0;
        unsigned height = 0;
        VeltoGetSystemResolution(&width, &height);
        return {width, height};
    }
};

TEST_F(AppControllerTest, OpenURLPostsOnlyTheArgumentsGiven)
{
    VeltoAppController controller;
    Recorder urls(kVeltoOnOpenURL);
    // The empty source and the null annotation must leave no keys behind: the comparison below is
    // with the whole object, so an extra empty entry would fail it.
    EXPECT_TRUE(controller.OpenURL("velto://level/2", "", nullptr));
    EXPECT_TRUE(controller.OpenURL("velto://shop", "com.example.store", {{"campaign", 7}}));
    ASSERT_EQ(urls.posted.size(), 2u);
    EXPECT_EQ(urls.posted[0].userInfo, (nlohmann::json{{"url", "velto://level/2"}}));
    EXPECT_EQ(urls.posted[0].object, &controller);
    EXPECT_EQ(urls.posted[1].userInfo, (nlohmann::json{{"url", "velto://shop"},
                                                       {"sourceApplication", "com.example.store"},
                                                       {"annotation", {{"campaign", 7}}}}));
    EXPECT_EQ(controller.SupportedInterfaceOrientationsForWindow(nullptr), 30u);
}

// With engineReady false, a resign must not touch the engine's pause state; it leaves only the
// flag for startVelto to find.
TEST_F(AppControllerTest, ResigningBeforeTheGameShowsOnlyMarksIt)
{
    VeltoAppController controller;
    controller.WillResignActive();
    EXPECT_TRUE(didResignActive);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);

    // The activation merely queues startVelto. The test never turns the run loop, so graphics do
    // not start and engineReady is still false at the end.
    controller.DidBecomeActive();
    EXPECT_FALSE(didResignActive);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_FALSE(engineReady);
}

TEST_F(AppControllerTest, RemoteNotificationEventsArePostedWithTheirData)
{
    VeltoAppController controller;
    Recorder tokens(kVeltoDidRegisterForRemoteNotificationsWithDeviceToken);
    Recorder errors(kVeltoDidFailToRegisterForRemoteNotificationsWithError);
    Recorder remote(kVeltoDidReceiveRemoteNotification);
    controller.DidRegisterForRemoteNotifications("c0ffee");
    // The code travels only in the posted object; the engine's entry point gets the text.
    controller.DidFailToRegisterForRemoteNotifications(3010, "no network");
    controller.DidReceiveRemoteNotification({{"aps", {{"alert", "Race!"}}}});
    ASSERT_EQ(tokens.posted.size(), 1u);
    EXPECT_EQ(tokens.posted[0].userInfo, "c0ffee");
    ASSERT_EQ(errors.posted.size(), 1u);
    EXPECT_EQ(errors.posted[0].userInfo["code"], 3010);
    ASSERT_EQ(remote.posted.size(), 1u);
    EXPECT_EQ(remote.posted[0].userInfo["aps"]["alert"], "Race!");
}

TEST_F(AppControllerTest, ViewReportsItsPixelsAndKeepsReportingOnEveryLayout)
{
    // 100 by 50 points at scale 2 make 200 by 100 pixels. The engine has them straight from the
    // constructor, before any layout.
    VeltoView view({{0.0f, 0.0f}, {100.0f, 50.0f}}, 2.0f);
    EXPECT_EQ(SystemResolution(), (std::pair<unsigned, unsigned>{200u, 100u}));
    EXPECT_TRUE(view.multipleTouchEnabled);
    EXPECT_TRUE(view.exclusiveTouch);
    EXPECT_EQ(view.contentOrientation(), 0);

    // Same bounds: nothing to rebuild, but the engine hears the size again.
    VeltoUpdateSurfaceSize(1, 1, 1);
    view.LayoutSubviews();
    EXPECT_FALSE(view.needsSurfaceRecreation());
    EXPECT_EQ(SystemResolution(), (std::pair<unsigned, unsigned>{200u, 100u}));

    // Swapping the sides changes the bounds, so this layout both reports 100 by 200 pixels and
    // marks the surface for recreation.
    view.SetFrame({{0.0f, 0.0f}, {50.0f, 100.0f}});
    view.LayoutSubviews();
    EXPECT_TRUE(view.needsSurfaceRecreation());
    EXPECT_EQ(SystemResolution(), (std::pair<unsigned, unsigned>{100u, 200u}));

    // Before graphics exist a rebuild only forgets the mark.
    view.recreateGLESSurface();
    EXPECT_FALSE(view.needsSurfaceRecreation());
}

TEST_F(AppControllerTest, RotationWithoutASizeChangeRunsNoFrame)
{
    VeltoView view({{0.0f, 0.0f}, {100.0f, 50.0f}}, 2.0f);
    Recorder will(kVeltoViewWillRotate);
    Recorder did(kVeltoViewDidRotate);
    // Takes effect at once: the content orientation is 3 before any layout has run. The three
    // calls follow the order onForcedOrientation uses.
    view.willRotateTo(3);
    EXPECT_EQ(view.contentOrientation(), 3);
    view.LayoutSubviews();
    view.didRotate();
    ASSERT_EQ(will.posted.size(), 1u);
    EXPECT_EQ(will.posted[0].object, &view);
    ASSERT_EQ(did.posted.size(), 1u);
    // The bounds stayed 100 by 50 through the rotation, so the layout had no reason to mark the
    // surface.
    EXPECT_FALSE(view.needsSurfaceRecreation());
}

TEST_F(AppControllerTest, TouchesOfTheViewGoToTheTouchTable)
{
    TouchTable::Init();
    HostUIKit::Window window({{0.0f, 0.0f}, {100.0f, 50.0f}});
    VeltoView view({{0.0f, 0.0f}, {100.0f, 50.0f}}, 2.0f);
    window.AddSubview(&view);
    // The touch at (10, 20) is delivered through the window, which therefore has to hold the view
    // and be visible before Begin.
    window.MakeKeyAndVisible();

    HostUIKit::TouchInjector::Shared().Begin(7, {10.0f, 20.0f});
    EXPECT_EQ(TouchTable::GetActiveTouchCount(), 1);
    // Ends touch 7, so the shared injector carries no open touch into later tests.
    HostUIKit::TouchInjector::Shared().Cancel(7);
    // Detached by hand because the view, declared after the window, is destroyed before it.
    view.RemoveFromSuperview();
    TouchTable::Reset();
}
} // namespace
