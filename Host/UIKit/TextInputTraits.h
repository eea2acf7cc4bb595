#pragma once
// What a text input asks of the platform keyboard: its layout, correction,
// secrecy, look and return key. Values are the platform's numbers.

namespace HostUIKit
{
/// Keyboard layouts 0..7: default, ASCII capable, numbers and punctuation,
/// URL, number pad, phone pad, name phone pad, e-mail address.
enum KeyboardType
{
    kKeyboardTypeDefault = 0,
    kKeyboardTypeASCIICapable = 1,
    kKeyboardTypeNumbersAndPunctuation = 2,
    kKeyboardTypeURL = 3,
    kKeyboardTypeNumberPad = 4,
    kKeyboardTypePhonePad = 5,
    kKeyboardTypeNamePhonePad = 6,
    kKeyboardTypeEmailAddress = 7,
};

enum TextAutocorrectionType
{
    kAutocorrectionDefault = 0,
    kAutocorrectionNo = 1,
    kAutocorrectionYes = 2,
};

enum KeyboardAppearance
{
    kKeyboardAppearanceDefault = 0,
    kKeyboardAppearanceAlert = 1,
};

enum ReturnKeyType
{
    kReturnKeyDefault = 0,
    kReturnKeyDone = 9,
};

struct TextInputTraits
{
    int keyboardType = kKeyboardTypeDefault;
    int autocorrectionType = kAutocorrectionDefault;
    bool secureTextEntry = false;
    int keyboardAppearance = kKeyboardAppearanceDefault;
    int returnKeyType = kReturnKeyDefault;
};
} // namespace HostUIKit
