#pragma once
// The engine's calls into the shell's on-screen keyboard: the script
// keyboard bindings open and close it and poll its state through these.
// Every script keyboard shares the one keyboard on screen. Main thread only.

#include "Runtime/core/math/Rectf.h"

#include <string>

/// Opens the keyboard. `keyboardType` is 0..7 (default, ASCII capable,
/// numbers and punctuation, URL, number pad, phone pad, name phone pad,
/// e-mail address); another value is reported and opens the default layout.
/// Texts are UTF-8; a null text opens it empty.
void ShowSoftKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                      const char* text, const char* placeholder);
/// Closes the keyboard when it was ever created.
void HideSoftKeyboard();
void SetSoftKeyboardText(const char* utf8);
std::string GetSoftKeyboardText();
/// False while the keyboard was never created.
bool SoftKeyboardActive();
bool SoftKeyboardDone();
bool SoftKeyboardCanceled();
/// The scripts' hideInput: only the keyboard shows, not the input line.
void SetSoftKeyboardInputHidden(bool hidden);
bool SoftKeyboardInputHidden();
/// The keyboard's area in engine pixels; x is always 0. Zero without a
/// keyboard or a main view.
Rectf SoftKeyboardArea();

/// The platform values a script's request maps to.
int SoftKeyboardTypeFromScript(int keyboardType);
int SoftKeyboardAutocorrectionFromScript(bool autocorrection);
int SoftKeyboardAppearanceFromScript(bool alert);
