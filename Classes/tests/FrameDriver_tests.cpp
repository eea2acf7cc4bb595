// The frame driver's rules: display-link intervals, and the orientation and
// status-bar answers it gives the view controllers.

#include "Classes/ShellVersionFlags.h"
#include "Classes/UI/VeltoViewControllerBase.h"
#include "Classes/VeltoAppController+Rendering.h"
#include "Classes/tests/ShellTestSupport.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/BundleInfo.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/platform/ios/screen/ScreenManagerIPhone.h"
#include "Runtime/platform/ios/screen/ScreenState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
struct IntervalCase
{
    int rate;
    int interval;
};

TEST(FrameDriver, DisplayLinkIntervalForTheTargetFrameRate)
{
    // The interval is 60 divided by the rate, rounded down: 45 gives 1, 25 gives 2 and 1 gives 60.
    const IntervalCase cases[] = {{30, 2}, {45, 1}, {60, 1}, {20, 3}, {25, 2}, {1, 60}};
    for (const IntervalCase& c : cases)
        EXPECT_EQ(FrameIntervalForDisplayLink(c.rate), c.interval) << c.rate;
}

TEST(FrameDriver, IntervalAfterAScriptSetTheFrameRate)
{
    // Unlike the first interval, "no rate" here means every refresh.
    const IntervalCase cases[] = {{25, 2}, {0, 1}, {-1, 1}, {120, 1}, {30, 2}, {59, 1}};
    // The same division holds for 25, 30 and 59, but the result never falls below 1 here: 120
    // would divide to 0, and 0 and -1 are no usable divisors.
    for (const IntervalCase& c : cases)
        EXPECT_EQ(FrameIntervalForFramerateChange(c.rate), c.interval) << c.rate;
}

// Gives each test a new screen manager over reset screen state, since the answers are read from
// those globals and not from an object the test owns.
class OrientationAnswersTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The state is reset before the manager is created, and in TearDown again after the
        // manager is released, so no request or allowed orientation carries over.
        ResetScreenStateForTests();
        CreateScreenManager();
    }
    void TearDown() override
    {
        ReleaseScreenManager();
        ResetScreenStateForTests();
        // The controller test switches this flag on, so it is put back here even if that test
        // stops at a failed assertion.
        iOS60OrNewer = false;
        ShellTest::TearDown();
    }
    // Writes all four bits, the cleared ones as well, so a call replaces the earlier choice: after
    // AllowOnly(4 | 8), bit 1 is off again.
    static void AllowOnly(int bits)
    {
        for (int bit : {1, 2, 4, 8})
            GetScreenManager().SetIsOrientationEnabled(bit, (bits & bit) != 0);
    }
};

TEST_F(OrientationAnswersTest, AutoRotationAnswersFromTheAllowedOrientations)
{
    // Request 5 turns auto-rotation on; requests 1 to 4 each fix one orientation, as the next test
    // shows.
    GetScreenManager().RequestOrientation(5);
    AllowOnly(1);
    EXPECT_TRUE(ShouldAutorotate());
    EXPECT_EQ(SupportedInterfaceOrientations(), 2u);
    EXPECT_TRUE(ShouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(ShouldAutorotateToInterfaceOrientation(3));

    // Landscape left is bit 4 and mask 8, landscape right bit 8 and mask 16.
    AllowOnly(4 | 8);
    EXPECT_EQ(SupportedInterfaceOrientations(), 8u | 16u);
    EXPECT_TRUE(ShouldAutorotateToInterfaceOrientation(3));
    EXPECT_TRUE(ShouldAutorotateToInterfaceOrientation(4));
    EXPECT_FALSE(ShouldAutorotateToInterfaceOrientation(2));
}

TEST_F(OrientationAnswersTest, AFixedOrientationIsTheOnlyOneSupported)
{
    // Indexed by orientation, with slot 0 unused. The mask is 1 shifted left by the orientation,
    // so 3 gives 8.
    const unsigned masks[] = {0, 2, 4, 8, 16};
    for (int orientation = 1; orientation <= 4; ++orientation)
    {
        GetScreenManager().RequestOrientation(orientation);
        EXPECT_FALSE(ShouldAutorotate());
        EXPECT_EQ(SupportedInterfaceOrientations(), masks[orientation]);
        EXPECT_TRUE(ShouldAutorotateToInterfaceOrientation(orientation));
        // Picks the next orientation, wrapping from 4 to 1, so the refused one always differs from
        // the fixed one.
        EXPECT_FALSE(ShouldAutorotateToInterfaceOrientation(orientation % 4 + 1));
    }
}

// Before any request the answers equal those for a fixed orientation 1: mask 2 and no rotation.
TEST_F(OrientationAnswersTest, NoRequestYetSupportsPortrait)
{
    EXPECT_EQ(SupportedInterfaceOrientations(), 2u);
    EXPECT_FALSE(ShouldAutorotate());
}

TEST_F(OrientationAnswersTest, DefaultControllerGetsTheAnswersAddedAtRunTime)
{
    // The flag is set before the controller is built, because the version at construction decides
    // which answers it gets; the second controller below is built after the flag changes.
    iOS60OrNewer = true;
    VeltoDefaultViewController controller;
    EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation);
    ASSERT_TRUE(controller.supportedInterfaceOrientations);
    ASSERT_TRUE(controller.shouldAutorotate);
    ASSERT_TRUE(controller.prefersStatusBarHidden);
    ASSERT_TRUE(controller.preferredStatusBarStyle);
    // The request comes after construction and still shows in the answer, so the controller asks
    // the screen manager at each call.
    GetScreenManager().RequestOrientation(4);
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 16u);

    // Below system 6 the platform still asks the old question.
    iOS60OrNewer = false;
    VeltoDefaultViewController older;
    ASSERT_TRUE(older.shouldAutorotateToInterfaceOrientation);
    EXPECT_TRUE(older.shouldAutorotateToInterfaceOrientation(4));

    HostUIKit::ViewController splash;
    // A plain controller has its answer added by hand, and this one follows the given function,
    // not the screen manager.
    AddAutorotateMethod(splash, [](int orientation) { return orientation == 2; });
    ASSERT_TRUE(splash.shouldAutorotateToInterfaceOrientation);
    EXPECT_TRUE(splash.shouldAutorotateToInterfaceOrientation(2));
}

// Points the process at a temporary bundle, so that each test supplies its own Info.json.
class StatusBarAnswersTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_OldBundle = HostFoundation::GetBundlePath();
        m_Bundle = HostUIKitTests::TestFolder() + "/status-bar-bundle";
        std::filesystem::create_directories(m_Bundle);
        HostFoundation::SetBundlePath(m_Bundle);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_Bundle);
        HostFoundation::SetBundlePath(m_OldBundle);
        // The bundle information is held in memory, so it is reloaded after the old path is back;
        // reloading earlier would read the wrong bundle.
        HostUIKit::ReloadBundleInfo();
        ShellTest::TearDown();
    }
    void WriteInfo(const std::string& json)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the reload reads it.
        std::ofstream(m_Bundle + "/Info.json") << json;
        HostUIKit::ReloadBundleInfo();
    }

    std::string m_OldBundle;
    std::string m_Bundle;
};

TEST_F(StatusBarAnswersTest, WithoutTheKeysTheBarIsHiddenAndDark)
{
    WriteInfo("{}");
    EXPECT_TRUE(PrefersStatusBarHidden());
    EXPECT_EQ(PreferredStatusBarStyle(), 0);
}

TEST_F(StatusBarAnswersTest, KeysOfTheBundleDecide)
{
    struct Case
    {
        const char* info;
        bool hidden;
        int style;
    };
    // The two black styles both answer 1. A missing hidden key leaves the bar hidden, and a style
    // given as a number instead of a name falls back to 0.
    const Case cases[] = {
        {R"({"UIStatusBarHidden": false, "UIStatusBarStyle": "UIStatusBarStyleBlackOpaque"})", false, 1},
        {R"({"UIStatusBarHidden": true, "UIStatusBarStyle": "UIStatusBarStyleBlackTranslucent"})", true, 1},
        {R"({"UIStatusBarStyle": "UIStatusBarStyleDefault"})", true, 0},
        {R"({"UIStatusBarStyle": 3})", true, 0},
    };
    for (const Case& c : cases)
    {
        WriteInfo(c.info);
        EXPECT_EQ(PrefersStatusBarHidden(), c.hidden) << c.info;
        EXPECT_EQ(PreferredStatusBarStyle(), c.style) << c.info;
    }
}
} // namespace
