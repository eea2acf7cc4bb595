/*
 * Turns the touches of a frame into a mouse in three steps: the active count becomes button keys,
 * the average of the visible touches becomes position and delta, and changes since the last frame
 * become GUI events. The steps share g_Mouse, which remembers the last count, the last average and
 * the buttons already sent. Their order matters, because the events copy position and delta from
 * the input manager after the second step has written them.
 */
#include "Runtime/platform/ios/input/TouchMouseEmulation.h"

#include "Runtime/platform/ios/input/TouchTable.h"
#include "Runtime/player/input/GUIEventQueue.h"
#include "Runtime/player/managers/InputManager.h"

#include <algorithm>
#include <limits>

namespace
{
// Touches press mouse buttons 0 to 2; only buttons 0 and 1 send GUI events.
constexpr int kEmulatedButtonCount = 3;
constexpr int kEventButtonCount = 2;

// The GUI's event types.
enum MouseEventType
{
    kMouseDown = 0,
    kMouseUp = 1,
    kMouseMove = 2,
    kMouseDrag = 3,
};

// Compared with a squared length, so a movement has to exceed 0.001 to count.
constexpr float kMinMouseMovementSquared = 0.000001f;

struct MouseEmulationState
{
    int previousActiveCount = 0;
    Vector2f previousAverage = Vector2f(0.0f, 0.0f);
    bool buttonSent[kEventButtonCount] = {false, false};
};

MouseEmulationState g_Mouse;

// The largest tap count among the first activeCount visible touches, at least 1.
int ClickCount(int activeCount)
{
    int clicks = 1;
    ScriptTouch touch;
    for (int i = 0; i < activeCount && TouchTable::GetTouch(i, touch); ++i)
        clicks = std::max(clicks, static_cast<int>(touch.m_TapCount));
    return clicks;
}

InputEvent MakeMouseEvent(const InputManager& input, int type, int button, int clickCount, float screenHeight)
{
    InputEvent event;
    event.type = type;
    event.button = button;
    // The GUI measures y from the top, the mouse from the bottom: 100 on a screen 800 high becomes
    // 700.
    event.mousePosition = Vector2f(input.m_MousePosition.x, screenHeight - input.m_MousePosition.y);
    event.delta = Vector2f(input.m_MouseDelta.x, input.m_MouseDelta.y);
    event.pressure = 1.0f;
    event.clickCount = clickCount;
    return event;
}

void PressMouseKeys(InputManager& input, int activeCount)
{
    if (input.m_SimulateMouseWithTouches)
    {
        // With three touches last frame and one now, button 0 is set down again and buttons 1 and
        // 2 are released. Buttons above both counts are not written, so a state set elsewhere,
        // such as by an attached pointer, survives.
        for (int button = 0; button < kEmulatedButtonCount; ++button)
        {
            if (button < activeCount)
                input.SetKeyState(kFirstMouseButtonKeyCode + button, true);
            else if (button < g_Mouse.previousActiveCount)
                input.SetKeyState(kFirstMouseButtonKeyCode + button, false);
        }
    }
    g_Mouse.previousActiveCount = activeCount;
}

void FollowVisibleTouches(InputManager& input)
{
    // Visible touches include one whose end is shown this frame, so the release event still
    // carries the place where the finger lifted.
    const int visibleCount = TouchTable::GetTouchCount();
    // With no visible touch the mouse position stays as it is, and the division below never sees a
    // zero count.
    if (visibleCount <= 0)
        return;
    Vector2f sum(0.0f, 0.0f);
    ScriptTouch touch;
    for (int i = 0; i < visibleCount && TouchTable::GetTouch(i, touch); ++i)
        sum += touch.m_Position;
    const Vector2f average = sum / static_cast<float>(visibleCount);
    input.m_MousePosition = average;
    input.m_MouseDelta = Vector3f(average.x - g_Mouse.previousAverage.x, average.y - g_Mouse.previousAverage.y, 0.0f);
    g_Mouse.previousAverage = average;
}

void QueueMouseEvents(const InputManager& input, int activeCount)
{
    const int clicks = ClickCount(activeCount);
    const float screenHeight = GetTouchScreenSize().y;
    GUIEventQueue& queue = GetGUIEventQueue();
    const bool pressed[kEventButtonCount] = {activeCount > 0, activeCount > 1};

    const Vector3f& delta = input.m_MouseDelta;
    // buttonSent still holds the last frame's state here, so a single finger that lands or lifts
    // while the position changes sends a move first and then the down or up.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z > kMinMouseMovementSquared)
    {
        int type = kMouseMove;
        int button = 0;
        // A button held over two frames drags; button 1 outranks button 0.
        for (int b = 0; b < kEventButtonCount; ++b)
        {
            if (pressed[b] && g_Mouse.buttonSent[b])
            {
                type = kMouseDrag;
                button = b;
            }
        }
        queue.QueueEvent(MakeMouseEvent(input, type, button, clicks, screenHeight));
    }

    for (int button = 0; button < kEventButtonCount; ++button)
    {
        // Only changes send events. Two fingers lifting in the same frame queue four: each
        // button's release is followed by one far off the screen.
        if (pressed[button] == g_Mouse.buttonSent[button])
            continue;
        queue.QueueEvent(MakeMouseEvent(input, pressed[button] ? kMouseDown : kMouseUp, button, clicks, screenHeight));
        if (!pressed[button])
        {
            // A second release far off the screen, so that no control stays under the lifted finger.
            InputEvent away = MakeMouseEvent(input, kMouseUp, 0, clicks, screenHeight);
            const float far = std::numeric_limits<float>::max();
            away.mousePosition = Vector2f(far, far);
            queue.QueueEvent(away);
        }
        g_Mouse.buttonSent[button] = pressed[button];
    }
}
} // namespace

void UpdateMouseFromTouches()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const int activeCount = TouchTable::GetActiveTouchCount();
    PressMouseKeys(*input, activeCount);
    FollowVisibleTouches(*input);
    QueueMouseEvents(*input, activeCount);
}

void ResetTouchMouseEmulation()
{
    g_Mouse = MouseEmulationState();
}
