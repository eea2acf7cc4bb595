/*
 * Checks the process-wide screens, notification center, hardware input and assertion macro through
 * their public calls. Local lambdas and a local responder act as the listeners and record what
 * reaches them. The four suite names are aliases of one fixture, whose SetUp and TearDown reset
 * the shared state, so a test may end with observers, handlers or a changed profile still in
 * place.
 */
#include "Host/Foundation/DeviceProfile.h"
#include "Host/UIKit/Assertion.h"
#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <string>
#include <vector>

using namespace HostUIKit;

namespace
{
using UIKitScreens = HostUIKitTests::UIKitTest;
using UIKitNotifications = HostUIKitTests::UIKitTest;
using UIKitHardwareInputDeathTest = HostUIKitTests::UIKitTest;
using UIKitHardwareInput = HostUIKitTests::UIKitTest;
} // namespace

TEST_F(UIKitScreens, MainScreenComesFromTheProfile)
{
    Screen& main = Screen::MainScreen();
    EXPECT_FLOAT_EQ(main.GetBounds().size.width, 375.0f);
    EXPECT_FLOAT_EQ(main.GetBounds().size.height, 667.0f);
    EXPECT_FLOAT_EQ(main.GetScale(), 2.0f);
    // The mode is in pixels, points times scale: 375 x 2 = 750 and 667 x 2 = 1334.
    ASSERT_TRUE(main.GetCurrentMode().has_value());
    EXPECT_FLOAT_EQ(main.GetCurrentMode()->size.width, 750.0f);
    EXPECT_FLOAT_EQ(main.GetCurrentMode()->size.height, 1334.0f);
    EXPECT_FALSE(main.GetPreferredMode().has_value());

    HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
    profile.screenWidthPoints = 320;
    profile.screenHeightPoints = 480;
    profile.scale = 1;
    HostFoundation::SetDeviceProfile(profile);
    // The rebuild picks up the new profile, which gives a mode height of 480 x 1 = 480.
    Screen::ResetForTests();
    EXPECT_EQ(&Screen::MainScreen(), &main); // the same object, rebuilt
    EXPECT_FLOAT_EQ(main.GetCurrentMode()->size.height, 480.0f);
}

TEST_F(UIKitScreens, ExternalScreensConnectAndDisconnectWithNotifications)
{
    std::vector<std::string> seen;
    Screen* notified = nullptr;
    NotificationCenter::Default().AddObserver(this, "", [&](const Notification& n) {
        seen.push_back(n.name);
        notified = static_cast<Screen*>(const_cast<void*>(n.object));
    });
    // Connect posts its notification before it returns, so notified already holds the new screen
    // at the next line.
    Screen* tv = Screen::Connect({1280, 720}, 1.0f, "tv");
    EXPECT_EQ(notified, tv);
    ASSERT_EQ(Screen::Screens().size(), 2u);
    EXPECT_EQ(Screen::Screens()[0], &Screen::MainScreen());
    ASSERT_TRUE(tv->GetPreferredMode().has_value());
    EXPECT_FLOAT_EQ(tv->GetPreferredMode()->size.width, 1280.0f);

    // A window loses its screen when that screen disconnects: it gets null, not the main screen.
    Window window({{0, 0}, {1280, 720}});
    window.SetScreen(tv);
    Screen::Disconnect(tv);
    EXPECT_EQ(window.GetScreen(), nullptr);
    EXPECT_EQ(Screen::Screens().size(), 1u);
    ::testing::internal::CaptureStderr();
    // The main screen stays connected. The attempt writes to stderr and posts nothing, so seen
    // ends with one connect and one disconnect.
    Screen::Disconnect(&Screen::MainScreen());
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(seen, (std::vector<std::string>{kScreenDidConnectNotification, kScreenDidDisconnectNotification}));
}

TEST_F(UIKitNotifications, DeliveredInOrderByNameAndRemovalTakesEffectAtOnce)
{
    NotificationCenter& center = NotificationCenter::Default();
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
    // This callback changes the observer list in the middle of a post. Removing b stops its call
    // in that same post, while c, added meanwhile, waits for the next one, so the first post gives
    // only "a v".
    center.AddObserver(&a, "N", [&](const Notification& n) {
        calls.push_back("a " + n.userInfo.value("k", std::string()));
        center.RemoveObserver(&b);
        center.AddObserver(&c, "N", [&](const Notification&) { calls.push_back("c"); });
    });
    center.AddObserver(&b, "N", [&](const Notification&) { calls.push_back("b"); });
    center.AddObserver(&b, "Other", [&](const Notification&) { calls.push_back("other"); });
    center.Post("N", nullptr, {{"k", "v"}});
    EXPECT_EQ(calls, (std::vector<std::string>{"a v"}));
    calls.clear();
    // With a gone, the second post of N reaches c alone. Other reaches nobody, since
    // RemoveObserver dropped b under both names.
    center.RemoveObserver(&a);
    center.Post("N");
    center.Post("Other");
    EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
}

TEST_F(UIKitHardwareInput, KeysGoToTheHandlerAndTextToTheFirstResponder)
{
    std::vector<std::string> keys;
    SetHardwareKeyHandler([&](const std::string& name, bool down) { keys.push_back(name + (down ? " down" : " up")); });
    DispatchHardwareKey("left shift", true);
    DispatchHardwareKey("left shift", false);
    EXPECT_EQ(keys, (std::vector<std::string>{"left shift down", "left shift up"}));

    struct Responder : TextInputResponder
    {
        std::string text;
        void InsertText(const std::string& utf8) override { text += utf8; }
        void DeleteBackward() override { text.pop_back(); }
        void InsertReturn() override { text += "\\n"; }
    } responder;
    DispatchTextInput("lost"); // nobody listens yet
    SetFirstResponder(&responder);
    // Four bytes, of which C3 A9 form one letter. pop_back takes off a single byte, here the ASCII
    // y, and leaves that letter whole.
    DispatchTextInput("h\xC3\xA9y");
    DispatchTextBackspace();
    DispatchTextReturn();
    EXPECT_EQ(responder.text, "h\xC3\xA9\\n");
    SetFirstResponder(nullptr);
    DispatchTextInput("x");
    EXPECT_EQ(responder.text, "h\xC3\xA9\\n");
}

TEST_F(UIKitHardwareInputDeathTest, AssertionPrintsItsTextAndPlaceThenAborts)
{
    // EXPECT_DEATH runs the statement in a child process and matches its stderr. The pattern
    // accepts any line number, so moving the test does not break it.
    EXPECT_DEATH(HOST_ASSERT(1 + 1 == 3, "_window should be inited at this point"),
                 "\\*\\*\\* Assertion failure: _window should be inited at this point \\(.*"
                 "ScreenAndNotifications_tests.cpp:[0-9]+\\)");
}
