#include "Runtime/platform/ios/input/PlatformInput.h"

#include "Runtime/player/managers/InputManager.h"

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

void ResetPlatformInput()
{
}

void OnPlatformResume()
{
}
