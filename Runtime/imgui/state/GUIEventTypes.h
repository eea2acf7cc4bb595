#pragma once
// The immediate-mode GUI's event-type numbers (the managed EventType) and
// the filters that say which type a control or a script sees: a disabled
// GUI passes only repaint, layout and used events; outside the clip the
// mouse presses and releases are ignored; while a control holds the mouse,
// mouse and key events reach only it, the keyboard control and the clip.

struct InputEvent;
class GUIState;

enum GUIEventType
{
    kEventMouseDown = 0,
    kEventMouseUp = 1,
    kEventMouseMove = 2,
    kEventMouseDrag = 3,
    kEventKeyDown = 4,
    kEventKeyUp = 5,
    kEventScrollWheel = 6,
    kEventRepaint = 7,
    kEventLayout = 8,
    kEventDragUpdated = 9,
    kEventDragPerform = 10,
    kEventIgnore = 11,
    kEventUsed = 12,
    kEventValidateCommand = 13,
    kEventExecuteCommand = 14,
    kEventDragExited = 15,
};

/// Focus types of control IDs: named but never focused, keyboard-focusable,
/// passive (never named, never focused).
enum GUIFocusType
{
    kFocusNative = 0,
    kFocusKeyboard = 1,
    kFocusPassive = 2,
};

/// The type the control with controlID should act on.
int GetTypeForControl(const GUIState& state, const InputEvent& event, int controlID);
/// The type scripts read (Event.type).
int GetEventTypeForState(const GUIState& state, const InputEvent& event);
