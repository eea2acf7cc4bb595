/*
 * Checks the order in which the application reports its life cycle to its delegate. A recording
 * delegate writes each callback as text into one shared list, and the tests drive the application
 * by hand and compare the whole list, so a missing, repeated or misplaced callback fails. The
 * application and the run loop are shared by the process, so each test relies on the fixture's
 * set-up for a fresh start.
 */
#include "Host/UIKit/Application.h"
#include "Host/UIKit/DisplayLink.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <string>
#include <vector>

using namespace HostUIKit;

namespace
{
// Global because the delegate is handed over to the application, and the list must still be
// readable after termination.
std::vector<std::string> g_Calls;

class RecordingDelegate : public ApplicationDelegate
{
public:
    bool DidFinishLaunching(const nlohmann::json& options) override
    {
        // Null options leave the bare word "launch"; otherwise the options follow as compact JSON,
        // which lets a test check what was passed through.
        g_Calls.push_back(options.is_null() ? "launch" : "launch " + options.dump());
        return true;
    }
    void DidBecomeActive() override { g_Calls.push_back("active"); }
    void WillResignActive() override { g_Calls.push_back("resign"); }
    void DidEnterBackground() override { g_Calls.push_back("background"); }
    void WillEnterForeground() override { g_Calls.push_back("foreground"); }
    void DidReceiveMemoryWarning() override { g_Calls.push_back("memory"); }
    void WillTerminate() override { g_Calls.push_back("terminate"); }
    bool OpenURL(const std::string& url, const std::string& source, const nlohmann::json&) override
    {
        g_Calls.push_back("open " + url + " " + source);
        return true;
    }
};

class UIKitApplication : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The list outlives each test, so entries of the previous one have to go.
        g_Calls.clear();
    }
    Application& app = Application::Shared();
};

TEST_F(UIKitApplication, LaunchThenActiveThenTheDevicesOrderForEveryChange)
{
    // Launch activates the application by itself, so "launch" is followed by "active" without a
    // call to Activate.
    app.Launch(std::make_unique<RecordingDelegate>(), {{"url", "x"}});
    EXPECT_EQ(app.GetState(), Application::State::Active);
    app.Activate();            // redundant
    app.EnterBackground();     // passes through resign
    app.EnterBackground();     // redundant
    app.ResignActive();        // redundant in the background
    app.Activate();            // passes through foreground
    app.ResignActive();
    app.EnterForeground();     // not in the background: ignored
    app.Activate();
    app.ReceiveMemoryWarning();
    // The calls marked redundant or ignored leave no entry. The first EnterBackground accounts for
    // both "resign" and "background", and the Activate after it for both "foreground" and
    // "active".
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"launch {\"url\":\"x\"}", "active", "resign", "background",
                                                 "foreground", "active", "resign", "active", "memory"}));
}

TEST_F(UIKitApplication, ForegroundWithoutActivationStaysInactive)
{
    app.Launch(std::make_unique<RecordingDelegate>());
    app.EnterBackground();
    // Coming to the foreground is only half the way back: the state stays Inactive until Activate,
    // which then adds "active" without a second "foreground".
    app.EnterForeground();
    EXPECT_EQ(app.GetState(), Application::State::Inactive);
    app.Activate();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"launch", "active", "resign", "background", "foreground", "active"}));
}

TEST_F(UIKitApplication, NothingReachesADelegateBeforeLaunchOrAfterTermination)
{
    // No delegate exists yet, so these calls must leave the list empty and OpenURL must answer
    // false.
    app.Activate();
    app.ReceiveMemoryWarning();
    EXPECT_FALSE(app.OpenURL("velto://a"));
    app.Launch(std::make_unique<RecordingDelegate>());
    EXPECT_TRUE(app.OpenURL("velto://a", "com.source"));
    app.Terminate();
    // The second Terminate and the Activate after it must add nothing: "terminate" stays the last
    // entry.
    app.Terminate();
    app.Activate();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"launch", "active", "open velto://a com.source", "terminate"}));
    EXPECT_EQ(app.GetState(), Application::State::NotRunning);
    EXPECT_TRUE(RunLoop::Main().IsStopped());
}

TEST_F(UIKitApplication, ApplicationMainRunsTheLoopUntilTerminate)
{
    // With the virtual clock the loop does not wait in real time between refreshes.
    RunLoop::Main().SetClock(RunLoop::Clock::Virtual);
    DisplayLink link([](DisplayLink&) {
        // The count goes up after the links have fired, so it reads 2 during the third refresh.
        // That refresh still completes, which is why the count is 3 afterwards.
        if (RunLoop::Main().GetRefreshCount() == 2)
            Application::Shared().Terminate();
    });
    link.AddToRunLoop();
    const int result = ApplicationMain(0, nullptr, [] { return std::make_unique<RecordingDelegate>(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(RunLoop::Main().GetRefreshCount(), 3u);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"launch", "active", "terminate"}));
    // A factory that yields no delegate makes ApplicationMain return a nonzero result.
    EXPECT_NE(ApplicationMain(0, nullptr, [] { return std::unique_ptr<ApplicationDelegate>(); }), 0);
}

TEST_F(UIKitApplication, IdleTimerIsTheHostSwitch)
{
    EXPECT_FALSE(app.IsIdleTimerDisabled());
    app.SetIdleTimerDisabled(true);
    EXPECT_TRUE(app.IsIdleTimerDisabled());
}

} // namespace
