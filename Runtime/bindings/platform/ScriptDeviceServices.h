#pragma once
// What the scripts' device calls (Handheld, TouchScreenKeyboard, iPhone*)
// ask of the application shell: the full-screen movie, the loading
// indicator and the one on-screen keyboard. The shell fills the table at
// start; until it does, a movie request does nothing, there is no indicator,
// and no keyboard opens (a keyboard object then has no record and answers
// false or the empty text). Main thread only.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Rectf.h"

#include <string>

struct ScriptDeviceServices
{
    /// A movie in the bundle's "Data/Raw" folder, or a URL; the answer scripts get.
    bool (*playMovie)(const std::string& path, const ColorRGBA32& background, int controlMode,
                      int scalingMode) = nullptr;
    void (*startActivityIndicator)() = nullptr;
    void (*stopActivityIndicator)() = nullptr;
    /// Empties the graphics device's cache of compiled programs; the device fills it.
    void (*clearProgramCache)() = nullptr;

    // The on-screen keyboard. A keyboard record keeps what it was opened with.
    /// Makes a record and opens the keyboard with it; null when none could be made.
    void* (*createKeyboard)(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                            bool alert, const char* placeholder) = nullptr;
    /// Frees the record; the keyboard on screen stays.
    void (*destroyKeyboard)(void* keyboard) = nullptr;
    /// True reopens the keyboard with the record's settings and no text; false hides it.
    void (*setKeyboardActive)(void* keyboard, bool active) = nullptr;
    std::string (*getKeyboardText)() = nullptr;
    void (*setKeyboardText)(const char* utf8) = nullptr;
    bool (*keyboardActive)() = nullptr;
    bool (*keyboardDone)() = nullptr;
    bool (*keyboardCanceled)() = nullptr;
    bool (*keyboardInputHidden)() = nullptr;
    void (*setKeyboardInputHidden)(bool hidden) = nullptr;
    /// Engine pixels, x always 0.
    Rectf (*keyboardArea)() = nullptr;
};

ScriptDeviceServices& GetScriptDeviceServices();
