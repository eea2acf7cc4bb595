/*
 * Draws and handles labels, buttons and toggles for one event at a time. The button and the toggle
 * draw on a repaint and otherwise go through one click routine, which remembers the pressed
 * control in hotControl between events. Neither stores a value: the click or the new toggle value
 * is returned to the caller.
 */
#include "Runtime/imgui/controls/GUIControls.h"

#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/imgui/style/GUIStyleDraw.h"

namespace
{
constexpr int kSpace = 32;

// The press-and-release handling the button and the toggle share: true for
// a click (a release inside by the control holding the mouse, or space on
// the keyboard control).
bool HandleClick(GUIState& state, const Rectf& rect, int id)
{
    InputEvent& event = state.GetEvent();
    GUIProcessState& process = *state.processState;
    switch (GetTypeForControl(state, event, id))
    {
        case kEventMouseDown:
            if (GUIRectContains(rect, event.mousePosition))
            {
                // The press only claims the mouse; whether it becomes a click is decided at the
                // release. Using the event keeps later controls from claiming the same press.
                process.hotControl = id;
                event.type = kEventUsed;
            }
            return false;
        case kEventMouseUp:
            if (process.hotControl != id)
                return false;
            // The mouse is let go before the position test, so a release outside ends the press
            // and uses the event without reporting a click.
            process.hotControl = 0;
            event.type = kEventUsed;
            if (!GUIRectContains(rect, event.mousePosition))
                return false;
            state.changed = true;
            return true;
        case kEventMouseDrag:
            // The holder uses drags even outside its rectangle, so other controls do not react to
            // them.
            if (process.hotControl == id)
                event.type = kEventUsed;
            return false;
        case kEventKeyDown:
            if (event.character != kSpace || state.keyboardControl != id)
                return false;
            event.type = kEventUsed;
            state.changed = true;
            return true;
        default: return false;
    }
}
} // namespace

void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    const InputEvent& event = state.GetEvent();
    if (event.type != kEventRepaint)
        return;
    DrawGUIStyle(state, style, rect, content, false, false, false, false);
    // Both tests are needed: if a label covers y 0 to 40 but only 0 to 20 is visible, a mouse at
    // 30 must not show its tooltip.
    if (!content.tooltip.empty() && GUIRectContains(rect, event.mousePosition) &&
        GUIRectContains(state.clipState.visibleRect, event.mousePosition))
        state.SetMouseTooltip(content.tooltip);
}

bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    // The ID is requested before the event type is looked at, so each pass makes the same request
    // and the ID kept at the press can match at the release.
    const int id = state.GetControlID(kButtonHint, kFocusNative);
    if (state.GetEvent().type == kEventRepaint && GetTypeForControl(state, state.GetEvent(), id) == kEventRepaint)
    {
        DrawGUIStyleControl(state, style, rect, content, id, false);
        return false;
    }
    return HandleClick(state, rect, id);
}

bool DoToggle(GUIState& state, const Rectf& rect, int controlID, bool value, const GUIContent& content,
              const GUIStyle& style)
{
    if (state.GetEvent().type == kEventRepaint &&
        GetTypeForControl(state, state.GetEvent(), controlID) == kEventRepaint)
    {
        DrawGUIStyleControl(state, style, rect, content, controlID, value);
        return value;
    }
    return HandleClick(state, rect, controlID) ? !value : value;
}
