/*
 * Checks when a view controller lets the interface turn and what a turn does to its view. The
 * fixture puts a recording controller and a layout-counting root view into a key window. Turns are
 * requested either directly on the controller or through the shared device, which reaches the
 * controller by way of the key window. Permission comes from callbacks set on the controller, from
 * the application delegate's mask and from the system version in the device profile. The last test
 * reads the device's own answers from that profile.
 */
#include "Host/Foundation/DeviceProfile.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/ViewController.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

using namespace HostUIKit;

namespace
{
// Notes the orientation that the controller reports inside each callback. "will 4 from 1" followed
// by "did from 1 now 4" proves that the value changes between the two calls.
class RecordingController : public ViewController
{
public:
    std::vector<std::string> calls;
    void WillRotateToInterfaceOrientation(int orientation, double) override
    {
        calls.push_back("will " + std::to_string(orientation) + " from " + std::to_string(GetInterfaceOrientation()));
    }
    void DidRotateFromInterfaceOrientation(int from) override
    {
        calls.push_back("did from " + std::to_string(from) + " now " + std::to_string(GetInterfaceOrientation()));
    }
};

// Counts layout passes and then runs the base version, so the normal layout still happens.
class LayoutCountingView : public View
{
public:
    using View::View;
    int layouts = 0;
    void LayoutSubviews() override
    {
        ++layouts;
        View::LayoutSubviews();
    }
};

class UIKitRotation : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        window = std::make_unique<Window>(Rect{{0, 0}, {375, 667}});
        root = std::make_unique<LayoutCountingView>(Rect{{0, 0}, {375, 667}});
        controller.SetView(root.get());
        window->SetRootViewController(&controller);
        window->MakeKeyAndVisible();
        // Performs the layout still pending from setup before the counter is cleared, so that a
        // test counts only the passes its own turn causes.
        root->LayoutIfNeeded();
        root->layouts = 0;
    }
    // Replaces the whole profile with a changed copy, so the other values stay. The fixture's
    // reset restores the profile after the test.
    void UseSystemVersion(const char* version)
    {
        HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
        profile.systemVersion = version;
        HostFoundation::SetDeviceProfile(profile);
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<LayoutCountingView> root;
    RecordingController controller;
};

TEST_F(UIKitRotation, AllowedOrientationTurnsTheViewBetweenWillAndDid)
{
    // In the mask, orientation n is bit 1 << n. 30 = 2 + 4 + 8 + 16 therefore allows all of 1 to
    // 4.
    controller.supportedInterfaceOrientations = [] { return 30u; };
    controller.shouldAutorotate = [] { return true; };
    ASSERT_TRUE(controller.RotateToDeviceOrientation(kOrientationLandscapeRight));
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"will 4 from 1", "did from 1 now 4"}));
    // Width and height swap in the bounds, because the view is turned by a quarter.
    EXPECT_FLOAT_EQ(root->GetBounds().size.width, 667.0f);
    EXPECT_FLOAT_EQ(root->GetBounds().size.height, 375.0f);
    EXPECT_NEAR(root->GetRotation(), -std::acos(-1.0) / 2.0, 1e-6);
    // Still covering the window, and laid out before DidRotate.
    EXPECT_FLOAT_EQ(root->GetFrame().size.width, 375.0f);
    EXPECT_FLOAT_EQ(root->GetFrame().size.height, 667.0f);
    // One pass for the whole turn, not one for each changed property.
    EXPECT_EQ(root->layouts, 1);
    EXPECT_EQ(Application::Shared().GetStatusBarOrientation(), kOrientationLandscapeRight);

    ASSERT_TRUE(controller.RotateToDeviceOrientation(kOrientationPortraitUpsideDown));
    EXPECT_FLOAT_EQ(root->GetBounds().size.width, 375.0f);
    // A half turn may be stored as plus or minus pi, so the sign is left out.
    EXPECT_NEAR(std::fabs(root->GetRotation()), std::acos(-1.0), 1e-6);
}

TEST_F(UIKitRotation, RefusalsLeaveTheControllerAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<bool()> shouldAutorotate;
        std::function<unsigned()> supported;
        int orientation;
    };
    // Each row has one reason for refusal and otherwise permits the turn. In the second row the
    // mask is 18, while landscape left, orientation 3, needs bit 8. A null callback stands for the
    // default answer.
    const std::vector<Case> cases = {
        {"autorotation off", [] { return false; }, [] { return 30u; }, kOrientationLandscapeLeft},
        {"not in the mask", nullptr, [] { return 2u | 16u; }, kOrientationLandscapeLeft},
        {"default mask is portrait only", nullptr, nullptr, kOrientationLandscapeLeft},
        {"outside 1..4", nullptr, [] { return 30u; }, 7},
        {"already there", nullptr, [] { return 30u; }, kOrientationPortrait},
    };
    // The cases share one controller, which works because a refused turn must leave nothing behind
    // for the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        controller.shouldAutorotate = c.shouldAutorotate;
        controller.supportedInterfaceOrientations = c.supported;
        EXPECT_FALSE(controller.RotateToDeviceOrientation(c.orientation));
        EXPECT_EQ(controller.GetInterfaceOrientation(), kOrientationPortrait);
        // A refusal comes before WillRotate, so neither callback may run.
        EXPECT_TRUE(controller.calls.empty());
        EXPECT_FLOAT_EQ(root->GetBounds().size.width, 375.0f);
    }
}

TEST_F(UIKitRotation, ApplicationMaskLimitsTheController)
{
    class PortraitOnlyDelegate : public ApplicationDelegate
    {
    public:
        bool DidFinishLaunching(const nlohmann::json&) override { return true; }
        unsigned SupportedInterfaceOrientationsForWindow(Window*) override { return 2u; }
    };
    // The application takes ownership of the delegate. A turn needs the bit in both masks, and 2 &
    // 30 leaves only portrait.
    Application::Shared().Launch(std::make_unique<PortraitOnlyDelegate>());
    controller.supportedInterfaceOrientations = [] { return 30u; };
    EXPECT_FALSE(controller.RotateToDeviceOrientation(kOrientationLandscapeLeft));
}

TEST_F(UIKitRotation, BeforeIOS6TheControllerIsAskedPerOrientation)
{
    UseSystemVersion("5.1");
    std::vector<int> asked;
    // For a version below 6 this callback decides, with one question for each requested turn. The
    // order 4, 3 matches the two requests below.
    controller.shouldAutorotateToInterfaceOrientation = [&](int o) {
        asked.push_back(o);
        return o == kOrientationLandscapeLeft;
    };
    // A mask of 0 would refuse every turn, so the success of the landscape left turn shows that it
    // was not consulted.
    controller.supportedInterfaceOrientations = [] { return 0u; }; // not asked below 6
    EXPECT_FALSE(controller.RotateToDeviceOrientation(kOrientationLandscapeRight));
    EXPECT_TRUE(controller.RotateToDeviceOrientation(kOrientationLandscapeLeft));
    EXPECT_EQ(asked, (std::vector<int>{4, 3}));
    EXPECT_NEAR(root->GetRotation(), std::acos(-1.0) / 2.0, 1e-6);
    // Without the answer only portrait is allowed.
    controller.shouldAutorotateToInterfaceOrientation = nullptr;
    EXPECT_FALSE(controller.RotateToDeviceOrientation(kOrientationLandscapeRight));
    // The view is in landscape left at this point, so this is a real turn back and not a request
    // for the current orientation.
    EXPECT_TRUE(controller.RotateToDeviceOrientation(kOrientationPortrait));
    EXPECT_FLOAT_EQ(root->GetBounds().size.width, 375.0f);
}

TEST_F(UIKitRotation, DeviceTurnRotatesTheKeyWindowOnlyWhileNotificationsAreGenerated)
{
    controller.supportedInterfaceOrientations = [] { return 30u; };
    int posted = 0;
    NotificationCenter::Default().AddObserver(this, kDeviceOrientationDidChangeNotification,
                                              [&](const Notification&) { ++posted; });
    Device& device = Device::Current();
    // Before generation starts, a turn of the device neither posts nor rotates.
    device.SetOrientation(kOrientationLandscapeLeft);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(controller.GetInterfaceOrientation(), kOrientationPortrait);

    // Starting generation does not post the earlier turn afterwards: the count is 1 after the next
    // SetOrientation, not 2.
    device.BeginGeneratingOrientationNotifications();
    device.SetOrientation(kOrientationLandscapeRight);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(controller.GetInterfaceOrientation(), kOrientationLandscapeRight);
    // An invalid value neither replaces the stored orientation nor posts.
    device.SetOrientation(9); // ignored
    EXPECT_EQ(device.GetOrientation(), kOrientationLandscapeRight);
    EXPECT_EQ(posted, 1);

    // A controller that refuses at the turn follows later when asked again.
    controller.shouldAutorotate = [] { return false; };
    // The device is now in portrait while the controller stays in landscape right, so the two
    // differ until the next attempt.
    device.SetOrientation(kOrientationPortrait);
    EXPECT_EQ(controller.GetInterfaceOrientation(), kOrientationLandscapeRight);
    controller.shouldAutorotate = nullptr;
    // Uses the orientation the device already has. With the callback cleared the default permits
    // autorotation, and the controller catches up without a new device turn.
    ViewController::AttemptRotationToDeviceOrientation();
    EXPECT_EQ(controller.GetInterfaceOrientation(), kOrientationPortrait);
}

TEST_F(UIKitRotation, DeviceAnswersFromTheProfile)
{
    HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
    EXPECT_EQ(Device::Current().GetSystemVersion(), "8.1");
    EXPECT_EQ(Device::Current().GetModel(), "iPhone");
    EXPECT_FALSE(Device::Current().IsPad());
    profile.model = "iPad4,1";
    profile.idiom = HostFoundation::DeviceIdiom::Pad;
    // The device needs no reset after this: its next answers already follow the new profile. The
    // model "iPad4,1" is reported by its family name, "iPad".
    HostFoundation::SetDeviceProfile(profile);
    EXPECT_EQ(Device::Current().GetModel(), "iPad");
    EXPECT_TRUE(Device::Current().IsPad());
}

} // namespace
