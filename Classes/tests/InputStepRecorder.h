#pragma once
// What scripts would read of the input in each player-loop step, taken at
// the end of the step's scene (after the axes are evaluated and before the
// frame's input is cleared): the touch table and the InputManager. Filled
// into the loop's scene-end entry, whatever was there still running after it.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/platform/ios/input/TouchTable.h"

#include <cstdint>
#include <vector>

struct InputStep
{
    /// The run loop's refresh the step ran in.
    uint64_t refresh = 0;
    float deltaTime = 0.0f;

    Vector2f screenSize;
    int touchCount = 0;
    int activeTouchCount = 0;
    /// The visible touches, in slot order.
    std::vector<ScriptTouch> touches;

    float horizontal = 0.0f;
    float horizontalRaw = 0.0f;
    float vertical = 0.0f;
    /// Joystick slot 0 (merged) and joysticks 1 and 2, axes 0 and 1.
    float joystickAxes[3][2] = {};
    bool leftHeld = false;
    bool rightHeld = false;
    bool rightDown = false;
    bool mouseButtons[3] = {};
    Vector2f mousePosition;

    /// The visible touch of that finger number, or null.
    const ScriptTouch* TouchOfFinger(int fingerId) const;
};

class InputStepRecorder
{
public:
    /// Only one at a time; puts the previous entry back when it goes.
    InputStepRecorder();
    ~InputStepRecorder();
    InputStepRecorder(const InputStepRecorder&) = delete;
    InputStepRecorder& operator=(const InputStepRecorder&) = delete;

    const std::vector<InputStep>& Steps() const;
};
