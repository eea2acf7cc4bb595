/*
 * Turns pointer events into engine mouse state in two steps. Feeding an event sets button keys
 * directly but only records the position and wheel steps; the frame start then writes position,
 * movement and wheel to the input manager together. Both steps share one state object.
 */
#include "Runtime/platform/ios/input/PointerMouse.h"

#include "Host/UIKit/PointerInput.h"
#include "Runtime/platform/ios/input/TouchTable.h"
#include "Runtime/player/managers/InputManager.h"

namespace
{
// Mouse buttons the engine names ("mouse 0" .. "mouse 6").
constexpr int kMouseButtonCount = 7;

struct PointerMouseState
{
    bool used = false;
    Vector2f position = Vector2f(0.0f, 0.0f);
    Vector2f appliedPosition = Vector2f(0.0f, 0.0f);
    float pendingWheel = 0.0f;
};

PointerMouseState g_Pointer;
} // namespace

void FeedPointerEvent(const HostUIKit::PointerEvent& event)
{
    using HostUIKit::PointerEventKind;
    if (!g_Pointer.used)
    {
        g_Pointer.used = true;
        g_Pointer.appliedPosition = ViewPointToScreen(event.location.x, event.location.y, TouchTable::GetMainView());
    }
    if (event.kind == PointerEventKind::Wheel)
    {
        // Added up, because several wheel events can arrive before one frame start.
        g_Pointer.pendingWheel += event.wheel;
        return;
    }
    g_Pointer.position = ViewPointToScreen(event.location.x, event.location.y, TouchTable::GetMainView());
    // The position is already stored here, so an event with a button outside 0 to 6 still moves
    // the mouse.
    if (event.kind == PointerEventKind::Move || event.button < 0 || event.button >= kMouseButtonCount)
        return;
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(kFirstMouseButtonKeyCode + event.button, event.kind == PointerEventKind::ButtonDown);
}

void ApplyPointerToMouse()
{
    InputManager* input = GetInputManagerPtr();
    if (!g_Pointer.used || input == nullptr)
        return;
    // Measured from the last applied position, so going from x 100 through 110 to 130 between two
    // frames gives one movement of 30.
    const Vector2f moved = g_Pointer.position - g_Pointer.appliedPosition;
    input->m_MousePosition = g_Pointer.position;
    input->m_MouseDelta = Vector3f(moved.x, moved.y, g_Pointer.pendingWheel);
    g_Pointer.appliedPosition = g_Pointer.position;
    g_Pointer.pendingWheel = 0.0f;
}

void ResetPointerMouse()
{
    g_Pointer = PointerMouseState();
}
