/*
 * Turns the raw event type into the one a caller should act on, answering kEventIgnore for what it
 * should not see. GetTypeForControl applies its own rules while some control is hot and otherwise
 * hands over to GetEventTypeForState, which knows nothing of controls. Both only read the state.
 */
#include "Runtime/imgui/state/GUIEventTypes.h"

#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/player/input/InputEvent.h"

namespace
{
bool PassesDisabled(int type)
{
    return type == kEventRepaint || type == kEventLayout || type == kEventUsed;
}

bool IsPressOrDrop(int type)
{
    return type == kEventMouseDown || type == kEventMouseUp || type == kEventDragUpdated ||
           type == kEventDragPerform;
}
} // namespace

int GetTypeForControl(const GUIState& state, const InputEvent& event, int controlID)
{
    const int type = event.type;
    const int hot = state.processState->hotControl;
    const bool inClip = state.clipState.mouseInClip;
    if (hot != 0)
    {
        if (type == kEventKeyDown || type == kEventKeyUp || type == kEventScrollWheel)
        {
            if (!state.enabled)
                return kEventIgnore;
            return inClip || controlID == hot || controlID == state.keyboardControl ? type : kEventIgnore;
        }
        // Relies on the enum order: mouse down, up, move and drag are 0 to 3.
        if (type >= kEventMouseDown && type <= kEventMouseDrag)
        {
            if (!state.enabled)
                return kEventIgnore;
            return inClip || controlID == hot ? type : kEventIgnore;
        }
        return type;
    }
    return GetEventTypeForState(state, event);
}

int GetEventTypeForState(const GUIState& state, const InputEvent& event)
{
    const int type = event.type;
    if (!state.enabled)
        return PassesDisabled(type) ? type : kEventIgnore;
    // Only presses, releases and drag-and-drop events are held back here; moves, drags and keys
    // still pass outside the clip.
    if (!state.clipState.mouseInClip && IsPressOrDrop(type))
        return kEventIgnore;
    return type;
}
