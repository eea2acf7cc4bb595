// The engine's soft-keyboard calls (Classes/UI/SoftKeyboard.h),
// served by the shell's keyboard delegate.

#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ShellMainView.h"
#include "Classes/UI/SoftKeyboard.h"
#include "Classes/Velto/DisplayManager.h"
#include "Host/UIKit/TextInputTraits.h"
#include "Host/UIKit/View.h"
#include "Runtime/core/utilities/LogReport.h"

int SoftKeyboardTypeFromScript(int keyboardType)
{
    // The script's eight types are the platform's own values.
    if (keyboardType < HostUIKit::kKeyboardTypeDefault || keyboardType > HostUIKit::kKeyboardTypeEmailAddress)
    {
        // Type 7 passes the check unchanged, while -1 and 8 both end up here: the bad value is
        // logged, and the keyboard still opens because the caller gets a usable type.
        WarningString(FormatString("Keyboard type %d is not one of 0..7; opening the default keyboard", keyboardType));
        return HostUIKit::kKeyboardTypeDefault;
    }
    return keyboardType;
}

int SoftKeyboardAutocorrectionFromScript(bool autocorrection)
{
    // True maps to the platform default, which leaves the decision to the system; false is the
    // explicit setting.
    return autocorrection ? HostUIKit::kAutocorrectionDefault : HostUIKit::kAutocorrectionNo;
}

int SoftKeyboardAppearanceFromScript(bool alert)
{
    return alert ? HostUIKit::kKeyboardAppearanceAlert : HostUIKit::kKeyboardAppearanceDefault;
}

void ShowSoftKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                      const char* text, const char* placeholder)
{
    KeyboardShowRequest request;
    // Null is passed on as it is; NativeTouchKeyboard::SetActive depends on that to reopen the
    // keyboard empty.
    request.text = text;
    request.placeholder = placeholder;
    request.keyboardType = SoftKeyboardTypeFromScript(keyboardType);
    request.autocorrectionType = SoftKeyboardAutocorrectionFromScript(autocorrection);
    request.keyboardAppearance = SoftKeyboardAppearanceFromScript(alert);
    request.flags = KeyboardShowRequest::MakeFlags(multiline, secure);
    KeyboardDelegate::Instance()->Show(request);
}

void HideSoftKeyboard()
{
    // Existing may return null, and then there is nothing to close. The state queries below use it
    // too, so polling them before the first show gives false.
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Hide();
}

void SetSoftKeyboardText(const char* utf8)
{
    KeyboardDelegate::Instance()->SetText(utf8 != nullptr ? utf8 : "");
}

std::string GetSoftKeyboardText()
{
    return KeyboardDelegate::Instance()->GetText();
}

bool SoftKeyboardActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->Active();
}

bool SoftKeyboardDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->Done();
}

bool SoftKeyboardCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->Canceled();
}

void SetSoftKeyboardInputHidden(bool hidden)
{
    // Both values are static, so the choice is kept even with no delegate. They are written before
    // UpdateInputHidden, which is called only while the keyboard is active.
    KeyboardDelegate::hideInputSetting = hidden;
    KeyboardDelegate::hideInputChanged = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->Active())
        keyboard->UpdateInputHidden();
}

bool SoftKeyboardInputHidden()
{
    return KeyboardDelegate::hideInputSetting;
}

Rectf SoftKeyboardArea()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    const HostUIKit::View* mainView = ShellMainView();
    // Instance is reached only after Exists has said yes, so a null display here covers both a
    // missing manager and a missing main display.
    const DisplayConnection* mainDisplay = DisplayManager::Exists() ? DisplayManager::Instance().mainDisplay() : nullptr;
    if (keyboard == nullptr || mainView == nullptr || mainDisplay == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const HostUIKit::Size bounds = mainView->GetBounds().size;
    // A view not laid out yet has no size to scale by.
    if (bounds.width <= 0.0f || bounds.height <= 0.0f)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);

    const HostUIKit::Rect area = keyboard->QueryArea();
    // The area is in the main view's units and the result in render target pixels, so each axis is
    // scaled by target over bounds. With bounds 320 x 480, a target of 640 x 960 and an area at y
    // 264 sized 320 x 216, the result is y 528, width 640, height 432.
    const float targetW = static_cast<float>(mainDisplay->surface.targetW);
    const float targetH = static_cast<float>(mainDisplay->surface.targetH);
    return Rectf(0.0f, area.origin.y * targetH / bounds.height, area.size.width * targetW / bounds.width,
                 area.size.height * targetH / bounds.height);
}
