#include "Runtime/platform/ios/input/PlatformInput.h"

#include "Runtime/platform/ios/input/TouchTable.h"
#include "Runtime/player/input/GUIEventQueue.h"
#include "Runtime/player/managers/InputManager.h"

namespace
{
constexpr int kKeyDownEvent = 4;
constexpr int kKeyUpEvent = 5;

// The GUI's modifier bits, and the key codes that hold them.
constexpr int kShiftModifier = 1;
constexpr int kControlModifier = 2;
constexpr int kAltModifier = 4;
constexpr int kCommandModifier = 8;
struct ModifierKeys
{
    int left;
    int right;
    int bit;
};
constexpr ModifierKeys kModifierKeys[] = {
    {304, 303, kShiftModifier},
    {306, 305, kControlModifier},
    {308, 307, kAltModifier},
    {310, 309, kCommandModifier},
};

constexpr int kBackspaceKey = 8;
constexpr int kTabKey = 9;
constexpr int kReturnKey = 13;

int HeldModifiers(const InputManager& input)
{
    int modifiers = 0;
    for (const ModifierKeys& keys : kModifierKeys)
    {
        // Held now, not pressed some time this frame: a modifier released
        // before the key no longer counts.
        if (input.m_KeysHeld.test(keys.left) || input.m_KeysHeld.test(keys.right))
            modifiers |= keys.bit;
    }
    return modifiers;
}

// The character a key types, 0 for keys that type none. Key codes of the
// printable keys are their characters; shift makes letters capitals.
UInt16 TypedCharacter(int code, int modifiers)
{
    if (code == kBackspaceKey || code == kTabKey)
        return static_cast<UInt16>(code);
    if (code == kReturnKey)
        return static_cast<UInt16>('\n');
    if (code < 32 || code > 126)
        return 0;
    if ((modifiers & kShiftModifier) != 0 && code >= 'a' && code <= 'z')
        return static_cast<UInt16>(code - 'a' + 'A');
    return static_cast<UInt16>(code);
}
} // namespace

void PlatformSetJoystickAxis(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickAxis(joystick, axis, value);
}

void PlatformSetKeyState(int code, bool down)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(code, down);
}

void PlatformQueueKeyEvent(int code, bool down)
{
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr || code <= 0)
        return;
    InputEvent event;
    event.type = down ? kKeyDownEvent : kKeyUpEvent;
    event.keyCode = static_cast<UInt16>(code);
    event.modifiers = HeldModifiers(*input);
    event.character = down ? TypedCharacter(code, event.modifiers) : 0;
    event.mousePosition = Vector2f(input->m_MousePosition.x, GetTouchScreenSize().y - input->m_MousePosition.y);
    GetGUIEventQueue().QueueEvent(event);
}

void ResetPlatformInput()
{
}

void OnPlatformResume()
{
}
