#pragma once
// The on-screen keyboard that scripts open. One process-wide delegate owns a
// single-line text field, a multi-line text view and a toolbar with Done and
// Cancel; it shows the platform keyboard for one of them, follows the
// keyboard notifications to place the input line just above it, and keeps
// the state scripts poll every frame. Main thread only.

#include "Host/UIKit/Geometry.h"
#include "Host/UIKit/Toolbar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HostUIKit
{
class TextField;
class TextInputView;
class TextView;
class View;
struct Notification;
} // namespace HostUIKit

/// What a script asks the keyboard to show.
struct KeyboardShowRequest
{
    /// UTF-8; null for none.
    const char* text = nullptr;
    const char* placeholder = nullptr;
    /// The platform's keyboard type, autocorrection type and appearance.
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    /// Low byte: multi-line; second byte: secure.
    uint32_t flags = 0;

    bool Multiline() const { return (flags & 0xFFu) != 0; }
    bool Secure() const { return ((flags >> 8) & 0xFFu) != 0; }
    static uint32_t MakeFlags(bool multiline, bool secure) { return (multiline ? 1u : 0u) | (secure ? 0x100u : 0u); }
};

class KeyboardDelegate
{
public:
    /// Creates the singleton at launch; a second creation is an assertion failure.
    static void Initialize();
    /// The singleton, created on first use.
    static KeyboardDelegate* Instance();
    /// The singleton when it exists, else null (never creates it).
    static KeyboardDelegate* Existing();
    /// Around a forced orientation change: the input line hides while the
    /// interface turns and comes back, with the keyboard laid out anew, after.
    static void StartReorientation();
    static void FinishReorientation();
    /// Destroys the singleton: at quit, before the notification centre goes, and in tests.
    static void Destroy();

    /// The scripts' hideInput and whether they changed it since the keyboard last looked.
    static bool hideInputSetting;
    static bool hideInputChanged;

    /// Only one may exist: building a second is an assertion failure.
    KeyboardDelegate();
    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    /// Opens the keyboard (hiding an open one first); the platform keyboard
    /// comes up on the next pass of the main run loop, unless the keyboard
    /// is hidden or opened again before that.
    void Show(const KeyboardShowRequest& request);
    void ShowUI();
    /// Sends the keyboard away and marks the input done.
    void Hide();

    void UpdateInputHidden();
    void ShouldHideInput(bool hide);
    /// Places the input line above the keyboard rectangle (main-view points).
    void PositionInput(const HostUIKit::Rect& keyboardRect, float x, float y);
    /// The keyboard's area with the input line when it shows.
    HostUIKit::Rect QueryArea() const;

    /// The opening text after a cancel, else what the input holds now.
    std::string GetText() const;
    void SetText(const std::string& text);

    bool Active() const { return _active; }
    bool Done() const { return _done; }
    bool Canceled() const { return _canceled; }
    bool InputHidden() const { return _inputHidden; }

    // The text field's return key and the toolbar's buttons.
    bool TextFieldShouldReturn();
    void TextInputDone();
    void TextInputCancel();

    // The platform's keyboard notifications; null: called without one.
    void KeyboardDidShow(const HostUIKit::Notification* notification);
    void KeyboardWillHide(const HostUIKit::Notification* notification);
    void KeyboardDidChangeFrame(const HostUIKit::Notification& notification);

    // The views, for the shell's layout and for tests.
    HostUIKit::TextView& GetTextView() { return *textView; }
    HostUIKit::TextField& GetTextField() { return *textField; }
    HostUIKit::Toolbar& GetToolbar() { return *toolbar; }
    /// The input of the last show; null before the first.
    HostUIKit::TextInputView* GetInputView() const { return inputView; }

private:
    /// The notification's end frame in main-view points; zero without one.
    HostUIKit::Rect KeyboardRectangle(const HostUIKit::Notification& notification) const;

    std::unique_ptr<HostUIKit::TextView> textView;
    std::unique_ptr<HostUIKit::TextField> textField;
    HostUIKit::TextInputView* inputView = nullptr;
    std::unique_ptr<HostUIKit::Toolbar> toolbar;
    HostUIKit::Rect _area;
    std::vector<HostUIKit::BarButtonItem> viewToolbarItems;
    std::vector<HostUIKit::BarButtonItem> fieldToolbarItems;
    std::string initialText;
    int keyboardType = 0;
    bool multiline = false;
    bool _inputHidden = false;
    bool _active = false;
    bool _done = false;
    bool _canceled = false;
    /// Counts shows and hides, so a deferred ShowUI of a keyboard hidden
    /// before it came up does nothing.
    uint64_t showSerial = 0;
};
