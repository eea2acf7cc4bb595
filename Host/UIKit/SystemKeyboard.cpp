/*
 * Models the on-screen keyboard as a frame and a visible flag and announces changes through
 * notifications. Show and Hide take the orientation from the status bar, compute a frame in the
 * coordinates of the portrait main screen, and post their three notifications back to back.
 * KeyboardFrameEnd is the receiving side, which unpacks that frame again.
 */
#include "Host/UIKit/SystemKeyboard.h"

#include "Host/UIKit/Application.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/Screen.h"

namespace HostUIKit
{
namespace
{
// The platform's keyboard heights in points.
constexpr float kPhonePortraitHeight = 216.0f;
constexpr float kPhoneLandscapeHeight = 162.0f;
constexpr float kPadPortraitHeight = 264.0f;
constexpr float kPadLandscapeHeight = 352.0f;

// The array order x, y, width, height is a contract with KeyboardFrameEnd; change both together.
nlohmann::json FrameUserInfo(const Rect& frame)
{
    return {{kKeyboardFrameEndUserInfoKey, {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}}};
}
} // namespace

SystemKeyboard& SystemKeyboard::Shared()
{
    static SystemKeyboard keyboard;
    return keyboard;
}

float SystemKeyboard::HeightForOrientation(int orientation)
{
    // Values other than the two landscape ones, including unknown, get the portrait height.
    const bool landscape = IsLandscape(orientation);
    if (Device::Current().IsPad())
        return landscape ? kPadLandscapeHeight : kPadPortraitHeight;
    return landscape ? kPhoneLandscapeHeight : kPhonePortraitHeight;
}

// The hidden frame has the same size as the shown one but lies just past the edge the keyboard
// belongs to.
Rect SystemKeyboard::FrameForOrientation(int orientation, bool onScreen)
{
    const Size screen = Screen::MainScreen().GetBounds().size;
    const float height = HeightForOrientation(orientation);
    // The interface's bottom edge in the portrait window: a view turned by
    // +pi/2 (orientation 3) has its bottom on the window's left, -pi/2
    // (orientation 4) on its right, pi (orientation 2) at its top.
    switch (orientation)
    {
    case kOrientationPortraitUpsideDown:
        return {{0.0f, onScreen ? 0.0f : -height}, {screen.width, height}};
    // In landscape the keyboard's height becomes the rectangle's width. On a 320x480 phone screen
    // this gives {0, 0, 162, 480} shown and x = -162 hidden.
    case kOrientationLandscapeLeft:
        return {{onScreen ? 0.0f : -height, 0.0f}, {height, screen.height}};
    case kOrientationLandscapeRight:
        // On the same screen x is 320 - 162 = 158 when shown and 320 when hidden.
        return {{onScreen ? screen.width - height : screen.width, 0.0f}, {height, screen.height}};
    default:
        return {{0.0f, onScreen ? screen.height - height : screen.height}, {screen.width, height}};
    }
}

void SystemKeyboard::PostFrame(const char* name, const Rect& frame)
{
    NotificationCenter::Default().Post(name, nullptr, FrameUserInfo(frame));
}

void SystemKeyboard::Show()
{
    // There is no check for being visible already: calling Show again, for instance after a
    // rotation, computes a new frame and posts it.
    const int orientation = Application::Shared().GetStatusBarOrientation();
    m_Frame = FrameForOrientation(orientation, true);
    // Frame and flag are set before posting, so observers that query the keyboard see the new
    // state.
    m_Visible = true;
    PostFrame(kKeyboardWillShowNotification, m_Frame);
    PostFrame(kKeyboardDidChangeFrameNotification, m_Frame);
    PostFrame(kKeyboardDidShowNotification, m_Frame);
}

void SystemKeyboard::Hide()
{
    if (!m_Visible)
        return;
    m_Visible = false;
    // Uses the orientation at the time of hiding, which may differ from the one at Show.
    const Rect gone = FrameForOrientation(Application::Shared().GetStatusBarOrientation(), false);
    PostFrame(kKeyboardWillHideNotification, gone);
    PostFrame(kKeyboardDidChangeFrameNotification, gone);
    PostFrame(kKeyboardDidHideNotification, gone);
    // Cleared last: during the three posts the flag is already false while m_Frame still holds the
    // shown frame.
    m_Frame = Rect{};
}

void SystemKeyboard::ResetForTests()
{
    m_Visible = false;
    m_Frame = Rect{};
}

std::optional<Rect> KeyboardFrameEnd(const Notification& notification)
{
    // A notification posted without user info carries a JSON null, which ends here.
    if (!notification.userInfo.is_object())
        return std::nullopt;
    const auto found = notification.userInfo.find(kKeyboardFrameEndUserInfoKey);
    if (found == notification.userInfo.end() || !found->is_array() || found->size() != 4)
        return std::nullopt;
    // get<float>() throws on a value that is not a number, so all four are checked first; integers
    // pass and are converted.
    for (const auto& value : *found)
        if (!value.is_number())
            return std::nullopt;
    return Rect{{(*found)[0].get<float>(), (*found)[1].get<float>()},
                {(*found)[2].get<float>(), (*found)[3].get<float>()}};
}
} // namespace HostUIKit
