// The InputManager's behaviour: the per-frame evaluation of the axes, the
// writers the shell calls and the queries of the script API.

#include "Runtime/player/managers/InputManager.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Button 7 would become key code 330, a joystick button, so the mouse queries reject it before
// adding the offset.
constexpr int kMouseButtonCount = 7;

// Code 0 passes as well; it reads as not pressed because SetKeyState never sets its bit. The check
// must precede bitset access, where test and set throw on a bad index.
bool IsValidKeyCode(int code)
{
    return code >= 0 && code < kKeyCodeCount;
}

bool IsValidJoystickAxis(int joystick, int axis)
{
    return joystick >= 0 && joystick < kJoystickCount && axis >= 0 && axis < kJoystickAxisCount;
}

bool IsValidMouseButton(int button)
{
    return button >= 0 && button < kMouseButtonCount;
}

// The caller chooses the key set, so the same test serves held, pressed and released buttons.
bool AnyButtonIn(const InputAxis& axis, const std::bitset<kKeyCodeCount>& keys)
{
    for (int code : {axis.positiveButton, axis.negativeButton, axis.altPositiveButton, axis.altNegativeButton})
    {
        if (IsValidKeyCode(code) && keys.test(code))
            return true;
    }
    return false;
}

// The joystick reading scaled, clamped to -1..1 and with the dead zone cut
// out, so that the value rises from 0 at the zone's edge to 1 at full tilt.
float ApplyDeadZone(float value, float dead)
{
    if (value > 1.0f)
        return 1.0f;
    if (value < -1.0f)
        return -1.0f;
    if (value > -dead && value < dead)
        return 0.0f;
    const float range = 1.0f - dead;
    // A zone of 1 or more leaves nothing to scale into (and would divide by 0).
    if (range <= 0.0f)
        return 0.0f;
    // With a dead zone of 0.19, a value of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5. The negative
    // side mirrors this.
    if (value > 0.0f)
        return (value - dead) / range;
    return -((-value - dead) / range);
}

float MouseComponent(const Vector3f& delta, int axis)
{
    if (axis == 0)
        return delta.x;
    if (axis == 1)
        return delta.y;
    return delta.z;
}
} // namespace

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // m_Value was stored with the inversion applied. Undoing it first lets the key branch continue
    // from the true value: a shown -0.5 becomes 0.5, grows to 0.56 and is shown as -0.56.
    if (invert)
        m_Value = -m_Value;

    if (type == kAxisJoystick)
    {
        // For joyNum 0 this reads the merged slot, so UpdateFrameInput must have filled it before
        // any axis is evaluated.
        const float reading = input.GetJoystickAxis(joyNum, axis);
        m_RawValue = reading;
        m_Value = ApplyDeadZone(reading * sensitivity, dead);
    }
    else if (type == kAxisMouseMovement)
    {
        // The delta is already the movement of this frame, so deltaTime plays no part.
        const float movement = MouseComponent(input.m_MouseDelta, axis);
        m_RawValue = movement;
        m_Value = movement * sensitivity;
    }
    else
    {
        // GetKey also counts keys that went down this frame, so a tap pressed and released between
        // two frames still moves the axis once.
        const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        // With both directions held the raw value stays 0, while the smoothed value keeps its
        // position.
        m_RawValue = 0.0f;
        if (positive && negative)
        {
            // Both held: the value stays where it is.
        }
        else if (positive)
        {
            // Snapping uses up this frame: the value stops at 0 and starts to climb on the next
            // one.
            if (snap && m_Value < 0.0f)
                m_Value = 0.0f;
            else
            {
                // At sensitivity 3 and 0.02 seconds a step is 0.06. From -0.5 without snap and
                // with gravity 3, the value goes to -0.44 and then to -0.38.
                m_Value += deltaTime * sensitivity;
                // Still on the other side: gravity helps it back.
                if (m_Value < 0.0f)
                    m_Value += deltaTime * gravity;
            }
            m_Value = std::min(m_Value, 1.0f);
            m_RawValue = 1.0f;
        }
        else if (negative)
        {
            // The mirror of the positive case, with the lower limit at -1.
            if (snap && m_Value > 0.0f)
                m_Value = 0.0f;
            else
            {
                m_Value -= deltaTime * sensitivity;
                if (m_Value > 0.0f)
                    m_Value -= deltaTime * gravity;
            }
            m_Value = std::max(m_Value, -1.0f);
            m_RawValue = -1.0f;
        }
        else if (gravity != 0.0f)
        {
            // Back toward 0, never past it.
            const float fall = deltaTime * gravity;
            // The limit at 0 stops a long frame from swinging the axis to the other side. With
            // gravity 0 this branch is skipped and a released axis keeps its value.
            if (m_Value > 0.0f)
                m_Value = std::max(m_Value - fall, 0.0f);
            else if (m_Value < 0.0f)
                m_Value = std::min(m_Value + fall, 0.0f);
        }
    }

    if (invert)
    {
        m_Value = -m_Value;
        m_RawValue = -m_RawValue;
    }
}

void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    ClearAllInput();
}

// Merging comes before the axes because those with joyNum 0 read slot 0 in the same pass.
void InputManager::UpdateFrameInput()
{
    // Slot 0 takes, per axis, the reading of largest magnitude over all
    // joysticks; the lower joystick number wins a tie.
    std::vector<float>& merged = m_JoystickAxes[0];
    // Starting from 0 lets a released stick return to rest; it also discards anything written to
    // slot 0 directly.
    std::fill(merged.begin(), merged.end(), 0.0f);
    for (int joystick = 1; joystick < kJoystickCount; ++joystick)
    {
        const std::vector<float>& values = m_JoystickAxes[joystick];
        const size_t count = std::min(values.size(), merged.size());
        for (size_t axis = 0; axis < count; ++axis)
        {
            // Magnitudes are compared but the signed value is kept: -0.8 on one joystick beats 0.5
            // on another and stays -0.8.
            if (std::fabs(values[axis]) > std::fabs(merged[axis]))
                merged[axis] = values[axis];
        }
    }

    const TimeManager* time = GetTimeManagerPtr();
    // A delta of 0 freezes the key axes, while mouse and joystick axes still take their new
    // readings.
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

// Has to run after the frame's queries, which would otherwise miss the presses and releases.
// m_KeysHeld is left alone, so a key still held reads as held in the next frame.
void InputManager::EndFrame()
{
    m_KeysDownThisFrame.reset();
    m_KeysUpThisFrame.reset();
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
    m_InputString.clear();
}

void InputManager::ClearAllInput()
{
    for (InputAxis& axis : m_Axes)
    {
        axis.m_Value = 0.0f;
        axis.m_RawValue = 0.0f;
    }
    // Held keys are dropped without being marked as released, so GetKeyUp does not report them. If
    // the shell then reports down again for such a key, it counts as a new press.
    m_KeysHeld.reset();
    m_KeysDownThisFrame.reset();
    m_KeysUpThisFrame.reset();
    for (std::vector<float>& joystick : m_JoystickAxes)
        std::fill(joystick.begin(), joystick.end(), 0.0f);
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
}

void InputManager::SetKeyState(int code, bool down)
{
    // Code 0 is "no key": an unbound axis button must never read as held,
    // so a key whose name was not found changes nothing.
    if (code == 0)
        return;
    VELTO_FAIL_IF(!IsValidKeyCode(code), FormatString("Key code %d is outside 0..%d", code, kKeyCodeCount - 1));
    // The old state decides whether this is a change, so it is read before the bit is overwritten.
    // A repeated down sets no second press, and a release of a key that was not held sets nothing.
    // Down and up within one frame leave both marks set.
    const bool held = m_KeysHeld.test(code);
    if (down && !held)
        m_KeysDownThisFrame.set(code);
    else if (!down && held)
        m_KeysUpThisFrame.set(code);
    m_KeysHeld.set(code, down);
}

void InputManager::SetJoystickAxis(int joystick, int axis, float value)
{
    if (!IsValidJoystickAxis(joystick, axis))
        return;
    std::vector<float>& values = m_JoystickAxes[joystick];
    // The lists are public and may have another length than kJoystickAxisCount, so the real size
    // is checked too.
    if (static_cast<size_t>(axis) < values.size())
        values[axis] = value;
}

float InputManager::GetJoystickAxis(int joystick, int axis) const
{
    if (!IsValidJoystickAxis(joystick, axis))
        return 0.0f;
    const std::vector<float>& values = m_JoystickAxes[joystick];
    return static_cast<size_t>(axis) < values.size() ? values[axis] : 0.0f;
}

bool InputManager::GetKey(int code) const
{
    // The second test keeps a key pressed for the whole frame even if it was already released
    // within it.
    return IsValidKeyCode(code) && (m_KeysHeld.test(code) || m_KeysDownThisFrame.test(code));
}

bool InputManager::GetKeyDown(int code) const
{
    return IsValidKeyCode(code) && m_KeysDownThisFrame.test(code);
}

bool InputManager::GetKeyUp(int code) const
{
    return IsValidKeyCode(code) && m_KeysUpThisFrame.test(code);
}

bool InputManager::GetMouseButton(int button) const
{
    return IsValidMouseButton(button) && GetKey(kFirstMouseButtonKeyCode + button);
}

bool InputManager::GetMouseButtonDown(int button) const
{
    return IsValidMouseButton(button) && GetKeyDown(kFirstMouseButtonKeyCode + button);
}

bool InputManager::GetMouseButtonUp(int button) const
{
    return IsValidMouseButton(button) && GetKeyUp(kFirstMouseButtonKeyCode + button);
}

float InputManager::GetAxis(const std::string& name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        // The result starts at 0 and only a larger magnitude replaces it. With 0.3 from the keys
        // and -0.7 from a joystick under one name, the result is -0.7.
        if (axis.m_Name == name && std::fabs(axis.m_Value) > std::fabs(result))
            result = axis.m_Value;
    }
    return result;
}

// Key axes give -1, 0 or 1 here. For the other types m_Value is used, which includes sensitivity
// and inversion, and the dead zone for joysticks.
float InputManager::GetAxisRaw(const std::string& name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name != name)
            continue;
        // Mouse and joystick axes have no smoothing: their value is their raw reading.
        const float raw = axis.type == kAxisKeyOrMouseButton ? axis.m_RawValue : axis.m_Value;
        if (std::fabs(raw) > std::fabs(result))
            result = raw;
    }
    return result;
}

bool InputManager::GetButton(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        // The axis type is not tested here, unlike in GetButtonDown and GetButtonUp, so buttons
        // set on a mouse or joystick axis count too.
        if (axis.m_Name == name && (AnyButtonIn(axis, m_KeysHeld) || AnyButtonIn(axis, m_KeysDownThisFrame)))
            return true;
    }
    return false;
}

bool InputManager::GetButtonDown(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.m_Name == name && axis.type == kAxisKeyOrMouseButton && AnyButtonIn(axis, m_KeysDownThisFrame))
            return true;
    }
    return false;
}

bool InputManager::GetButtonUp(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        // One released button is enough: if two buttons of an axis are held and one is let go,
        // this is true while GetButton is also still true.
        if (axis.m_Name == name && axis.type == kAxisKeyOrMouseButton && AnyButtonIn(axis, m_KeysUpThisFrame))
            return true;
    }
    return false;
}

bool InputManager::GetAnyKey() const
{
    // Mouse and joystick buttons share these bitsets with the keyboard, so they count as keys
    // here.
    return m_KeysHeld.any() || m_KeysDownThisFrame.any();
}

bool InputManager::GetAnyKeyDown() const
{
    return m_KeysDownThisFrame.any();
}

bool InputManager::GetEatKeyPressOnTextFieldFocus() const
{
    // The hook is asked only when the script flag is off; with no hook installed the answer is
    // then false.
    if (m_EatKeyPressOnTextFieldFocus)
        return true;
    const PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    return hooks.isKeyboardControlActive != nullptr && hooks.isKeyboardControlActive();
}
