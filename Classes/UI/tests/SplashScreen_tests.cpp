/*
 * Checks how a launch image's name is chosen, how the bundle's supported orientations are read,
 * and how the splash is shown, rotated and hidden. The name test fills a query by hand and needs
 * no fixture. The other tests prepare the bundle folder, and where needed the device, before
 * calling ShowSplashScreen or FromBundleInfo. They then look at the splash and its controller
 * through their Instance() functions, which return null again after HideSplashScreen.
 */
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/SplashScreenController.h"
#include "Classes/UI/SplashScreenLaunchImage.h"
#include "Classes/UI/tests/ShellUITestSupport.h"

#include "Host/UIKit/Window.h"

#include <numbers>

namespace
{
using SplashScreenTest = ShellUIFixture;

// The arguments follow the orientation numbers used in these tests: 1 portrait, 2 upside down, 3
// landscape right, 4 landscape left.
SupportedOrientations Flags(bool portrait, bool upsideDown, bool landscapeRight, bool landscapeLeft)
{
    SupportedOrientations flags;
    flags.portrait = portrait;
    flags.portraitUpsideDown = upsideDown;
    flags.landscapeRight = landscapeRight;
    flags.landscapeLeft = landscapeLeft;
    return flags;
}

// Runs a table of queries through LaunchImageName. It touches no device, bundle or file, so a
// failure here lies in the naming rule alone.
TEST(LaunchImageName, FollowsSystemDeviceOrientationAndScale)
{
    const SupportedOrientations all = Flags(true, true, true, true);
    const SupportedOrientations portraitOnly = Flags(true, false, false, false);
    const SupportedOrientations upsideDownOnly = Flags(false, true, false, false);
    const SupportedOrientations landscapeOnly = Flags(false, false, true, true);
    const SupportedOrientations none = Flags(false, false, false, false);
    struct Case
    {
        bool iOS7;
        bool pad;
        SupportedOrientations supported;
        int orientation;
        float height;
        float scale;
        const char* name;
    };
    // A name is built from left to right: "-700" from iOS 7 on, then "-568h" or the pad's
    // orientation, then "@2x", then "~ipad". So iOS 7, pad, orientation 4 and scale 2 give
    // "LaunchImage-700-Landscape@2x~ipad". A scale of 3 still gives "@2x". On a pad a single
    // supported direction overrides the current orientation, and with nothing supported the result
    // is landscape.
    const Case cases[] = {
        // Phones: the 568-point screen and the scale, never the orientation.
        {false, false, all, 1, 480.0f, 1.0f, "LaunchImage"},
        {false, false, all, 1, 480.0f, 2.0f, "LaunchImage@2x"},
        {false, false, all, 3, 568.0f, 2.0f, "LaunchImage-568h@2x"},
        {true, false, all, 1, 568.0f, 2.0f, "LaunchImage-700-568h@2x"},
        {true, false, all, 1, 667.0f, 2.0f, "LaunchImage-700@2x"},
        {true, false, landscapeOnly, 4, 736.0f, 3.0f, "LaunchImage-700@2x"},
        // Pads: portrait or landscape by the orientation and what the interface supports.
        {false, true, all, 1, 1024.0f, 1.0f, "LaunchImage-Portrait~ipad"},
        {false, true, all, 2, 1024.0f, 1.0f, "LaunchImage-Portrait~ipad"},
        {false, true, all, 3, 1024.0f, 1.0f, "LaunchImage-Landscape~ipad"},
        {true, true, all, 4, 1024.0f, 2.0f, "LaunchImage-700-Landscape@2x~ipad"},
        {true, true, portraitOnly, 3, 1024.0f, 2.0f, "LaunchImage-700-Portrait@2x~ipad"},
        {false, true, upsideDownOnly, 4, 1024.0f, 1.0f, "LaunchImage-Portrait~ipad"},
        {false, true, landscapeOnly, 1, 1024.0f, 1.0f, "LaunchImage-Landscape~ipad"},
        {false, true, landscapeOnly, 2, 1024.0f, 1.0f, "LaunchImage-Landscape~ipad"},
        {false, true, none, 1, 1024.0f, 1.0f, "LaunchImage-Landscape~ipad"},
    };
    // EXPECT rather than ASSERT inside the loop lets the remaining rows run after one has failed.
    for (const Case& c : cases)
    {
        LaunchImageQuery query;
        query.iOS70OrNewer = c.iOS7;
        query.isPad = c.pad;
        query.supported = c.supported;
        query.orientation = c.orientation;
        query.screenHeight = c.height;
        query.screenScale = c.scale;
        EXPECT_EQ(LaunchImageName(query), c.name);
    }
}

TEST_F(SplashScreenTest, ReadsTheSupportedOrientationsOfTheBundle)
{
    // The number 7 and the unknown name "Sideways" are there to be skipped: they must neither stop
    // the reading nor set a flag, and the two valid entries around them must still count.
    WriteInfo({{"UISupportedInterfaceOrientations",
                {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft", 7, "Sideways"}}});
    SupportedOrientations flags = SupportedOrientations::FromBundleInfo();
    EXPECT_TRUE(flags.Supports(1));
    EXPECT_FALSE(flags.Supports(2));
    EXPECT_FALSE(flags.Supports(3));
    EXPECT_TRUE(flags.Supports(4));
    // Orientation 0 is outside the range 1 to 4 and must count as unsupported.
    EXPECT_FALSE(flags.Supports(0));
    // Each orientation n sets bit 1 << n, so portrait (1) gives 2 and landscape left (4) gives 16.
    EXPECT_EQ(flags.InterfaceMask(), 2u | 16u);

    // A plain string where a list belongs gives an empty mask and a log message naming the key.
    // The capture must exist before the read to catch that message.
    testsupport::LogCapture log;
    WriteInfo({{"UISupportedInterfaceOrientations", "UIInterfaceOrientationPortrait"}});
    EXPECT_EQ(SupportedOrientations::FromBundleInfo().InterfaceMask(), 0u);
    EXPECT_TRUE(log.Contains("UISupportedInterfaceOrientations"));

    // With the key absent the mask is empty as well; whether anything is logged is not checked
    // here.
    WriteInfo(nlohmann::json::object());
    EXPECT_EQ(SupportedOrientations::FromBundleInfo().InterfaceMask(), 0u);
}

TEST_F(SplashScreenTest, ShowsTheLaunchImageOfThisPhoneInTheWindow)
{
    // These values decide the file name: version 7.1 gives "-700", a height of 568 gives "-568h"
    // and a scale of 2 gives "@2x".
    UseDevice(false, 320.0f, 568.0f, 2.0f, "7.1");
    WriteInfo({{"UISupportedInterfaceOrientations", {"UIInterfaceOrientationPortrait"}}});
    WriteBundlePNG("LaunchImage-700-568h@2x.png", 64, 112);
    // A second, smaller image that must not be picked. The width check further down tells the two
    // apart: 64 pixels for the right one, 8 for this one.
    WriteBundlePNG("LaunchImage@2x.png", 8, 8);

    HostUIKit::Window window({{0.0f, 0.0f}, {320.0f, 568.0f}});
    ShowSplashScreen(&window);

    SplashScreen* splash = SplashScreen::Instance();
    SplashScreenController* controller = SplashScreenController::Instance();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(window.GetRootViewController(), controller);
    EXPECT_EQ(controller->GetView(), splash);
    EXPECT_TRUE(controller->wantsFullScreenLayout);
    // The last subview is the topmost one, so the splash covers whatever else the window holds.
    EXPECT_EQ(window.GetSubviews().back(), splash);
    EXPECT_EQ(splash->GetContentScaleFactor(), 2.0f);
    EXPECT_EQ(splash->autoresizingMask, 0);
    EXPECT_EQ(splash->splashImageOrient, 1);

    ASSERT_NE(splash->GetImage(), nullptr);
    EXPECT_EQ(splash->GetImage()->GetPixelWidth(), 64u);
    EXPECT_EQ(splash->GetImage()->GetScale(), 2.0f);
    // Size in points is pixels divided by scale: 64 / 2 = 32 and 112 / 2 = 56.
    EXPECT_EQ(splash->GetImage()->GetSize(), (HostUIKit::Size{32.0f, 56.0f}));

    // The handler is tested for being set before it is called; ASSERT ends the test here instead
    // of calling an empty one.
    ASSERT_TRUE(controller->shouldAutorotate);
    EXPECT_TRUE(controller->shouldAutorotate());
    ASSERT_TRUE(controller->supportedInterfaceOrientations);
    EXPECT_EQ(controller->supportedInterfaceOrientations(), 2u);

    // Hiding destroys both objects, so the local splash and controller pointers must not be used
    // below this line.
    HideSplashScreen();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(SplashScreenController::Instance(), nullptr);
    EXPECT_TRUE(window.GetSubviews().empty());
    // The window must not keep the destroyed controller.
    EXPECT_EQ(window.GetRootViewController(), nullptr);
    // Hiding again with nothing on screen must do nothing; the test only needs this call to
    // return.
    HideSplashScreen();
}

TEST_F(SplashScreenTest, MissingOrBrokenLaunchImageLeavesTheSplashEmpty)
{
    HostUIKit::Window window({{0.0f, 0.0f}, {375.0f, 667.0f}});
    {
        testsupport::LogCapture log;
        ShowSplashScreen(&window);
        ASSERT_NE(SplashScreen::Instance(), nullptr);
        EXPECT_EQ(SplashScreen::Instance()->GetImage(), nullptr);
        // A missing file is a normal case and stays silent, unlike the unreadable file below,
        // which must be logged by name.
        EXPECT_EQ(log.Count(), 0u);
    }
    // The first splash has to go before the second ShowSplashScreen, so that the launch image is
    // looked up again with the broken file in place.
    HideSplashScreen();

    testsupport::WriteText(m_Temp / "LaunchImage-700@2x.png", "not a picture at all");
    testsupport::LogCapture log;
    ShowSplashScreen(&window);
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->GetImage(), nullptr);
    EXPECT_TRUE(log.Contains("LaunchImage-700@2x.png"));
}

// On a phone the interface may turn while the splash does not: its rotation, its bounds and its
// image orientation all stay as they were in portrait.
TEST_F(SplashScreenTest, PhoneSplashStaysPortraitAfterARotation)
{
    WriteInfo({{"UISupportedInterfaceOrientations",
                {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeRight"}}});
    HostUIKit::Window window({{0.0f, 0.0f}, {375.0f, 667.0f}});
    ShowSplashScreen(&window);
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(SplashScreenController::Instance()->supportedInterfaceOrientations(), 2u | 8u);

    // Orientation 3 is in the bundle's list, so the controller accepts the turn; the checks below
    // are therefore not passing merely because it was refused.
    EXPECT_TRUE(SplashScreenController::Instance()->RotateToDeviceOrientation(3));
    EXPECT_EQ(splash->GetRotation(), 0.0f);
    EXPECT_EQ(splash->GetBounds().size, (HostUIKit::Size{375.0f, 667.0f}));
    EXPECT_EQ(splash->splashImageOrient, 1);
}

TEST_F(SplashScreenTest, PadSplashFollowsTheInterface)
{
    UseDevice(true, 768.0f, 1024.0f, 2.0f, "7.0");
    WriteInfo({{"UISupportedInterfaceOrientations",
                {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeRight",
                 "UIInterfaceOrientationLandscapeLeft"}}});
    // The two images differ in width and in red value, so the checks can tell which file was
    // loaded: 4 pixels wide with red 10 for portrait, 6 wide with red 250 for landscape.
    WriteBundlePNG("LaunchImage-700-Portrait@2x~ipad.png", 4, 6, 10);
    WriteBundlePNG("LaunchImage-700-Landscape@2x~ipad.png", 6, 4, 250);

    HostUIKit::Window window({{0.0f, 0.0f}, {768.0f, 1024.0f}});
    ShowSplashScreen(&window);
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    // The pad's splash has a resizing mask, where the phone's has 0.
    EXPECT_EQ(splash->autoresizingMask, 18);
    ASSERT_NE(splash->GetImage(), nullptr);
    EXPECT_EQ(splash->GetImage()->GetPixelWidth(), 4u);

    // Turning to landscape left must replace the image as well as the recorded orientation.
    EXPECT_TRUE(SplashScreenController::Instance()->RotateToDeviceOrientation(4));
    EXPECT_EQ(splash->splashImageOrient, 4);
    ASSERT_NE(splash->GetImage(), nullptr);
    EXPECT_EQ(splash->GetImage()->GetPixelWidth(), 6u);
    // The first byte of a pixel is its red value, here the 250 written into the landscape file.
    EXPECT_EQ(splash->GetImage()->GetPixels()[0], 250);

    // Upside down is not supported: the controller refuses it.
    EXPECT_FALSE(SplashScreenController::Instance()->RotateToDeviceOrientation(2));
    // A refused turn must leave the splash as it was, with the orientation of the last accepted
    // one.
    EXPECT_EQ(splash->splashImageOrient, 4);
}
} // namespace
