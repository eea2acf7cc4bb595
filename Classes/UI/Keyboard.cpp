/*
 * Runs the scripts' keyboard through one delegate that owns the input views. Show fills the text
 * field or the text view and queues ShowUI, which attaches the views and takes the input focus.
 * The platform's notifications then drive PositionInput, which places the input line and reveals
 * it. Return, Done and Cancel all end in Hide, which clears the area, gives up the focus and marks
 * the input done. Scripts see this through the state flags, GetText and QueryArea, so every path
 * has to leave those consistent.
 */
#include "Classes/UI/Keyboard.h"

#include "Classes/UI/ShellMainView.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/Assertion.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RectFunctions.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/SystemKeyboard.h"
#include "Host/UIKit/TextField.h"
#include "Host/UIKit/TextView.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"

#include <cmath>

namespace
{
std::unique_ptr<KeyboardDelegate> g_Keyboard;

// The toolbar's height over the keyboard, the text view's heights, and the
// room the Done and Cancel buttons take beside the text field.
constexpr float kToolbarHeight = 48.0f;
constexpr float kTextViewHeight = 100.0f;
constexpr float kTextViewHeightHighDPI = 75.0f;
constexpr float kHighDPI = 300.0f;
constexpr float kToolbarButtonsWidth =
    2.0f * (HostUIKit::Toolbar::kButtonWidth + HostUIKit::Toolbar::kButtonSpacing);
// The platform's status bar is 20 points high while it shows.
constexpr float kStatusBarHeight = 20.0f;

float StatusBarHeight()
{
    return HostUIKit::Application::Shared().statusBarHidden ? 0.0f : kStatusBarHeight;
}

// Whether the keyboard type counts as having a return key. Hiding the input line hides the toolbar
// and its Done button too, so the return key is then what ends the input; other types keep their
// line.
bool HasReturnKey(int keyboardType)
{
    switch (keyboardType)
    {
    case HostUIKit::kKeyboardTypeDefault:
    case HostUIKit::kKeyboardTypeASCIICapable:
    case HostUIKit::kKeyboardTypeNumbersAndPunctuation:
    case HostUIKit::kKeyboardTypeURL:
    case HostUIKit::kKeyboardTypeEmailAddress:
        return true;
    default:
        return false;
    }
}
} // namespace

bool KeyboardDelegate::hideInputSetting = false;
bool KeyboardDelegate::hideInputChanged = false;

void KeyboardDelegate::Initialize()
{
    HOST_ASSERT(g_Keyboard == nullptr, "[KeyboardDelegate Initialize] called after creating keyboard");
    g_Keyboard = std::make_unique<KeyboardDelegate>();
}

KeyboardDelegate* KeyboardDelegate::Instance()
{
    if (g_Keyboard == nullptr)
        g_Keyboard = std::make_unique<KeyboardDelegate>();
    return g_Keyboard.get();
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return g_Keyboard.get();
}

void KeyboardDelegate::Destroy()
{
    // The pointer is already null while the destructor runs, so Existing answers null from then
    // on. The scripts' two settings are static and have to be reset by hand.
    g_Keyboard.reset();
    hideInputSetting = false;
    hideInputChanged = false;
}

KeyboardDelegate::KeyboardDelegate()
{
    // Holds during Initialize and Instance as well: the pointer is assigned only after the
    // constructor has returned.
    HOST_ASSERT(g_Keyboard == nullptr, "You can have only one instance of KeyboardDelegate");

    textView = std::make_unique<HostUIKit::TextView>(HostUIKit::Rect{{0.0f, 480.0f}, {480.0f, 30.0f}});
    textView->fontSize = 18.0f;
    textView->hidden = true;

    textField = std::make_unique<HostUIKit::TextField>(HostUIKit::Rect{{0.0f, 0.0f}, {120.0f, 30.0f}});
    textField->borderStyle = HostUIKit::kTextBorderRoundedRect;
    textField->fontSize = 20.0f;
    textField->clearButtonMode = HostUIKit::kTextFieldViewModeWhileEditing;
    textField->shouldReturn = [this] { return TextFieldShouldReturn(); };

    toolbar = std::make_unique<HostUIKit::Toolbar>(HostUIKit::Rect{{0.0f, 160.0f}, {320.0f, 64.0f}});
    toolbar->hidden = true;

    auto done = [this] { TextInputDone(); };
    auto cancel = [this] { TextInputCancel(); };
    using HostUIKit::BarButtonItem;
    viewToolbarItems = {BarButtonItem::WithSystemItem(BarButtonItem::kSystemItemDone, done),
                        BarButtonItem::WithSystemItem(BarButtonItem::kSystemItemCancel, cancel)};
    // The item gets a plain pointer; the delegate stays the owner of the text field.
    fieldToolbarItems = {BarButtonItem::WithCustomView(textField.get()),
                         BarButtonItem::WithSystemItem(BarButtonItem::kSystemItemDone, done),
                         BarButtonItem::WithSystemItem(BarButtonItem::kSystemItemCancel, cancel)};

    // The observers capture this, so the destructor has to remove them.
    HostUIKit::NotificationCenter& center = HostUIKit::NotificationCenter::Default();
    center.AddObserver(this, HostUIKit::kKeyboardDidShowNotification,
                       [this](const HostUIKit::Notification& n) { KeyboardDidShow(&n); });
    center.AddObserver(this, HostUIKit::kKeyboardWillHideNotification,
                       [this](const HostUIKit::Notification& n) { KeyboardWillHide(&n); });
    center.AddObserver(this, HostUIKit::kKeyboardDidChangeFrameNotification,
                       [this](const HostUIKit::Notification& n) { KeyboardDidChangeFrame(n); });
}

KeyboardDelegate::~KeyboardDelegate()
{
    // Removed before the focus is given up, so that a hide notification raised by that cannot call
    // into an object being destroyed.
    HostUIKit::NotificationCenter::Default().RemoveObserver(this);
    if (inputView != nullptr)
        inputView->ResignFirstResponder();
}

void KeyboardDelegate::Show(const KeyboardShowRequest& request)
{
    // Must come before the fields below change: Hide uses the old multiline value and input view
    // to take down the right views.
    if (_active)
        Hide();

    // Copied, so the request's text need not outlive the call, and GetText can return it after a
    // cancel.
    initialText = request.text != nullptr ? request.text : "";
    multiline = request.Multiline();
    keyboardType = request.keyboardType;

    HostUIKit::TextInputView* input = nullptr;
    if (multiline)
    {
        textView->SetText(initialText);
        input = textView.get();
    }
    else
    {
        // Assigned even without a placeholder, or the one from the previous show would stay.
        textField->placeholder = request.placeholder != nullptr ? request.placeholder : "";
        textField->SetText(initialText);
        input = textField.get();
    }
    input->traits.keyboardType = request.keyboardType;
    input->traits.autocorrectionType = request.autocorrectionType;
    input->traits.secureTextEntry = request.Secure();
    input->traits.keyboardAppearance = request.keyboardAppearance;

    inputView = input;
    toolbar->SetItems(multiline ? viewToolbarItems : fieldToolbarItems);

    // Reads multiline and keyboardType, so both must already hold the new request's values.
    ShouldHideInput(hideInputSetting);
    // Stays hidden until PositionInput knows where the keyboard is.
    toolbar->hidden = true;

    _done = false;
    // Left set, it would make GetText return the opening text instead of what is typed.
    _canceled = false;
    // Scripts see the keyboard as active from here on, before the platform has brought it up.
    _active = true;

    // The platform keyboard comes up after the script's call has returned,
    // unless the keyboard was hidden or opened anew in the meantime.
    const uint64_t show = ++showSerial;
    HostUIKit::RunLoop::Main().PerformOnMainThread([show] {
        KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
        if (keyboard != nullptr && keyboard->showSerial == show)
            keyboard->ShowUI();
    });
}

void KeyboardDelegate::ShowUI()
{
    if (inputView == nullptr)
        return;
    // In single-line mode the text field lives inside the toolbar.
    if (HostUIKit::View* mainView = ShellMainView())
    {
        mainView->AddSubview(toolbar.get());
        if (multiline)
            mainView->AddSubview(textView.get());
    }
    inputView->BecomeFirstResponder();
}

void KeyboardDelegate::Hide()
{
    // Outdates a ShowUI that is still queued; otherwise the keyboard would come up after it was
    // hidden.
    ++showSerial;
    // Called directly, so the area and the active flag are cleared at once, whether or not a
    // platform notification follows.
    KeyboardWillHide(nullptr);
    if (inputView != nullptr)
        inputView->ResignFirstResponder();
    if (multiline)
        textView->RemoveFromSuperview();
    toolbar->RemoveFromSuperview();
    _done = true;
}

void KeyboardDelegate::ShouldHideInput(bool hide)
{
    // A multi-line input is never hidden, and neither is one whose keyboard type has no return
    // key, even when scripts ask for it.
    _inputHidden = hide && !multiline && HasReturnKey(keyboardType);
}

void KeyboardDelegate::UpdateInputHidden()
{
    if (hideInputChanged)
    {
        ShouldHideInput(hideInputSetting);
        // Cleared once applied, so the setting is taken over again only after scripts change it.
        hideInputChanged = false;
    }
    // With the line hidden, the return key is labelled Done in place of the toolbar's button.
    textField->traits.returnKeyType = _inputHidden ? HostUIKit::kReturnKeyDone : HostUIKit::kReturnKeyDefault;
    toolbar->hidden = _inputHidden;
}

void KeyboardDelegate::PositionInput(const HostUIKit::Rect& keyboardRect, float x, float y)
{
    const float width = keyboardRect.size.width;
    if (multiline)
    {
        // With the keyboard's top at 264 and a screen of 300 DPI or less, the toolbar starts at
        // 264 - 48 = 216 and the text view at 216 - 100 = 116. On a denser screen the text view is
        // 75 high and starts at 141.
        const float textHeight = GetScreenDPI() > kHighDPI ? kTextViewHeightHighDPI : kTextViewHeight;
        toolbar->SetFrame({{0.0f, y - kToolbarHeight}, {width, kToolbarHeight}});
        textView->SetFrame({{0.0f, y - kToolbarHeight - textHeight}, {width, textHeight}});
        textView->hidden = false;
    }
    else
    {
        const float statusBar = std::trunc(StatusBarHeight());
        toolbar->SetFrame({{0.0f, y - kToolbarHeight - statusBar}, {width, kToolbarHeight}});
        HostUIKit::Rect field = textField->GetFrame();
        // The field takes what the two buttons leave of the toolbar's width; its position and
        // height stay.
        field.size.width = width - kToolbarButtonsWidth;
        textField->SetFrame(field);
    }
    toolbar->SetNeedsLayout();
    // Lays the toolbar out now instead of on a later pass, so its items match the new width on
    // return.
    toolbar->LayoutIfNeeded();

    _area = {{x, y}, keyboardRect.size};
    // This also reveals the toolbar that Show left hidden, unless the input is to stay hidden.
    UpdateInputHidden();
}

HostUIKit::Rect KeyboardDelegate::QueryArea() const
{
    if (toolbar->hidden)
        return _area;
    // A keyboard at 264 with height 216 and a toolbar at 216 with height 48 give one area from 216
    // with height 264.
    return HostUIKit::RectUnion(_area, toolbar->GetFrame());
}

std::string KeyboardDelegate::GetText() const
{
    // What was typed stays in the view but is not reported, nor is a text set afterwards, until
    // the next Show clears the flag.
    if (_canceled)
        return initialText;
    return multiline ? textView->GetText() : textField->GetText();
}

void KeyboardDelegate::SetText(const std::string& text)
{
    if (multiline)
        textView->SetText(text);
    else
        textField->SetText(text);
}

bool KeyboardDelegate::TextFieldShouldReturn()
{
    Hide();
    return true;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    // Hide marks the input done too, so a cancelled input reads as both done and cancelled.
    _canceled = true;
    Hide();
}

HostUIKit::Rect KeyboardDelegate::KeyboardRectangle(const HostUIKit::Notification& notification) const
{
    const HostUIKit::View* mainView = ShellMainView();
    const std::optional<HostUIKit::Rect> frame = HostUIKit::KeyboardFrameEnd(notification);
    if (mainView == nullptr || !frame)
        return HostUIKit::Rect{};
    // The notification gives the frame in window coordinates, while the input line is placed in
    // the main view's.
    return HostUIKit::ConvertRectFromWindow(*mainView, *frame);
}

void KeyboardDelegate::KeyboardDidShow(const HostUIKit::Notification* notification)
{
    if (notification == nullptr || notification->userInfo.is_null() || inputView == nullptr)
        return;
    const HostUIKit::Rect rect = KeyboardRectangle(*notification);
    PositionInput(rect, rect.origin.x, rect.origin.y);
    _active = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const HostUIKit::Notification& notification)
{
    // Assumed active first; the check below takes it back when the keyboard is off the screen.
    _active = true;
    const HostUIKit::Rect rect = KeyboardRectangle(notification);
    const HostUIKit::View* mainView = ShellMainView();
    const float viewHeight = mainView != nullptr ? mainView->GetBounds().size.height : 0.0f;
    // In a view 480 high, a top edge at 480 means gone and one at 264 means showing. Without a
    // main view both values are 0, which counts as gone.
    if (rect.origin.y >= viewHeight)
    {
        // The keyboard has left the screen.
        _active = false;
        toolbar->hidden = true;
        textView->hidden = true;
        return;
    }
    PositionInput(rect, rect.origin.x, rect.origin.y);
}

void KeyboardDelegate::KeyboardWillHide(const HostUIKit::Notification*)
{
    // Cleared even before the first show, while the views and the active flag change only once
    // there is an input view.
    _area = HostUIKit::Rect{};
    if (inputView != nullptr)
    {
        toolbar->hidden = true;
        textView->hidden = true;
        _active = false;
    }
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    // Neither creates the delegate nor touches a closed keyboard, so turning the device cannot
    // reveal an input line nobody opened.
    if (keyboard == nullptr || !keyboard->_active)
        return;
    if (keyboard->multiline)
        keyboard->textView->hidden = true;
    keyboard->toolbar->hidden = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    // The same test as at the start: a keyboard hidden during the turn must not come back through
    // the focus change below.
    if (keyboard == nullptr || !keyboard->_active)
        return;
    if (keyboard->multiline)
        keyboard->textView->hidden = false;
    keyboard->toolbar->hidden = false;
    // Resigning and taking the input back makes the platform lay the
    // keyboard out for the new orientation.
    if (keyboard->inputView != nullptr)
    {
        keyboard->inputView->ResignFirstResponder();
        keyboard->inputView->BecomeFirstResponder();
    }
}
