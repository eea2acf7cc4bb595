#pragma once
// The elements of a controller's profiles, as the platform reports them:
// buttons 0..1, pressed while above 0; axes -1..1, positive right and up.

namespace HostGameController
{
struct ButtonInput
{
    float value = 0.0f;
    bool IsPressed() const { return value > 0.0f; }
};

struct AxisInput
{
    float value = 0.0f;
};

/// A pad or thumbstick: two axes, and the four directions as buttons.
struct DirectionPad
{
    AxisInput xAxis;
    AxisInput yAxis;
    ButtonInput up;
    ButtonInput down;
    ButtonInput left;
    ButtonInput right;

    void SetX(float x)
    {
        xAxis.value = x;
        right.value = x > 0.0f ? x : 0.0f;
        left.value = x < 0.0f ? -x : 0.0f;
    }
    void SetY(float y)
    {
        yAxis.value = y;
        up.value = y > 0.0f ? y : 0.0f;
        down.value = y < 0.0f ? -y : 0.0f;
    }
};

/// The basic profile: a pad, four face buttons, two shoulders.
struct Gamepad
{
    DirectionPad dpad;
    ButtonInput buttonA;
    ButtonInput buttonB;
    ButtonInput buttonX;
    ButtonInput buttonY;
    ButtonInput leftShoulder;
    ButtonInput rightShoulder;
};

/// The extended profile: the basic profile's elements, two thumbsticks and
/// two triggers.
struct ExtendedGamepad : Gamepad
{
    DirectionPad leftThumbstick;
    DirectionPad rightThumbstick;
    ButtonInput leftTrigger;
    ButtonInput rightTrigger;
};
} // namespace HostGameController
