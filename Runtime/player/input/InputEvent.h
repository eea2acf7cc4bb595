#pragma once
// The input event record that the immediate-mode GUI, the managed event class
// and the touch-to-mouse translation hand around. It owns its command name.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/utilities/BaseTypes.h"

struct InputEvent
{
    /// The "ignore" type of a fresh event.
    static constexpr int kIgnore = 11;

    int type = kIgnore;
    Vector2f mousePosition{0.0f, 0.0f};
    Vector2f delta{0.0f, 0.0f};
    int button = 0;
    int modifiers = 0;
    float pressure = 0.0f;
    int clickCount = 0;
    UInt16 character = 0;
    UInt16 keyCode = 0;
    /// Owned; null when none.
    char* commandName = nullptr;

    InputEvent() = default;
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    /// Replaces the command name with a copy of name (null clears it).
    void SetCommandName(const char* name);
};
