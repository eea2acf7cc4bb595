#pragma once
// The platform keyboard: it comes up when a text input becomes the first
// responder and goes away when the input resigns. It announces itself with
// the platform's keyboard notifications, whose user info carries the final
// frame in window coordinates under kKeyboardFrameEndUserInfoKey as
// [x, y, width, height]. There is no slide animation: every notification of
// a change is posted at once, in the platform's order. Main thread only.

#include "Host/UIKit/Geometry.h"

#include <optional>

namespace HostUIKit
{
struct Notification;

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

class SystemKeyboard
{
public:
    static SystemKeyboard& Shared();

    bool IsVisible() const { return m_Visible; }
    /// The frame on screen (window coordinates) while visible.
    Rect GetFrame() const { return m_Frame; }

    /// Brings the keyboard up, or lays it out again when it is up: posts
    /// will show, did change frame and did show with the frame for the
    /// application's status-bar orientation.
    void Show();
    /// Posts will hide, did change frame (the frame just off the screen) and
    /// did hide; nothing when it is not up.
    void Hide();

    /// The keyboard's frame in the main screen's window for an interface
    /// orientation (1..4; anything else counts as portrait): along the edge
    /// that is the interface's bottom, or just beyond it when `onScreen` is false.
    static Rect FrameForOrientation(int orientation, bool onScreen);
    /// The keyboard's height in points for the device and orientation.
    static float HeightForOrientation(int orientation);

    /// Down without notifications (tests).
    void ResetForTests();

private:
    void PostFrame(const char* name, const Rect& frame);

    bool m_Visible = false;
    Rect m_Frame;
};

/// The end frame a keyboard notification carries; none when it has no valid one.
std::optional<Rect> KeyboardFrameEnd(const Notification& notification);
} // namespace HostUIKit
