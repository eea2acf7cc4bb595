// The internal calls of VeltoEngine.GUI, GUIUtility, GUIClip,
// GUILayoutUtility and GUISettings: the GUI state's colours, flags, depth and
// tooltips, the native label, button and toggle, windows, control IDs and
// focus, the clip stack and GUI matrix. Outside a GUI pass (no GUI state)
// readers answer the defaults and writers do nothing.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/imgui/IMGUIBindings.h"
#include "Runtime/imgui/clip/GUIClipTexture.h"
#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/controls/GUIControls.h"
#include "Runtime/imgui/manager/GUIManager.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/imgui/style/GUIStyleFont.h"
#include "Runtime/imgui/windows/GUIWindows.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/shaders/material/Material.h"

#include <string>

namespace
{
// Handed to managed code as it stands by the GUISettings call at the end of the handlers.
constexpr float kCursorFlashSpeed = 2.0f;

/// The copy buffer lives for the process; it is not the platform clipboard.
std::string& CopyBuffer()
{
    // Built on first use, so it does not depend on the order of static initialisation. The caller
    // gets a reference, which lets the setter replace the text in place.
    static std::string buffer;
    return buffer;
}

// ----- The state's colours, flags and depth -----

template <ColorRGBAf GUIState::*Member>
void GetColor(ScriptingRaise&, ColorRGBAf* value)
{
    // Without a state the answer is opaque white, which leaves colours unchanged when multiplied
    // in.
    const GUIState* state = GetGUIState();
    *value = state != nullptr ? state->*Member : ColorRGBAf(1, 1, 1, 1);
}

// One template serves the overall, background and content colours; the member pointer picks the
// field at compile time. The colour is copied, so the script's struct need not outlive the call.
template <ColorRGBAf GUIState::*Member>
void SetColor(ScriptingRaise&, const ColorRGBAf* value)
{
    if (GUIState* state = GetGUIState())
        state->*Member = *value;
}

// Default is the answer without a state and is chosen per flag at registration: true for enabled,
// false for changed and mouseUsed.
template <bool GUIState::*Member, bool Default>
MonoBoolean GetFlag(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    // Yields exactly 1 or 0, the two values a managed bool is expected to hold.
    return (state != nullptr ? state->*Member : Default) ? 1 : 0;
}

template <bool GUIState::*Member>
void SetFlag(ScriptingRaise&, MonoBoolean value)
{
    // Any non-zero byte counts as true, so a 2 from managed code is stored as a proper bool.
    if (GUIState* state = GetGUIState())
        state->*Member = value != 0;
}

int GUI_get_depth(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    return state != nullptr ? state->depth : 0;
}

// Stored without a range check, so negative depths are accepted. This field is separate from
// onGUIDepth, which GUIUtility reports.
void GUI_set_depth(ScriptingRaise&, int depth)
{
    if (GUIState* state = GetGUIState())
        state->depth = depth;
}

// ----- Tooltips -----

MonoString* GUI_Internal_GetTooltip(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    if (state == nullptr)
        return nullptr;
    // The mouse tooltip wins; the keyboard one is used only when the mouse has none. With neither,
    // scripts get null rather than an empty string.
    if (const UTF16String* tooltip = state->GetMouseTooltip())
        return UTF16StringToScripting(*tooltip);
    if (const UTF16String* tooltip = state->GetKeyboardTooltip())
        return UTF16StringToScripting(*tooltip);
    return nullptr;
}

// The state is tested before the text is converted, so a call outside a pass costs no string work.
// The single text goes to SetTooltips, whereas reading tells a mouse and a keyboard tooltip apart.
void GUI_Internal_SetTooltip(ScriptingRaise&, MonoString* value)
{
    GUIState* state = GetGUIState();
    if (state == nullptr)
        return;
    UTF16String text;
    UTF16StringFromScripting(value, text);
    state->SetTooltips(text);
}

// No fallback to the keyboard tooltip here, unlike Internal_GetTooltip, so null can come back
// while that call still returns text.
MonoString* GUI_Internal_GetMouseTooltip(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    const UTF16String* tooltip = state != nullptr ? state->GetMouseTooltip() : nullptr;
    return tooltip != nullptr ? UTF16StringToScripting(*tooltip) : nullptr;
}

// ----- Materials and the clip texture -----

MonoObject* GUI_get_blendMaterial(ScriptingRaise&)
{
    // The materials do not come from the GUI state, so both material calls also work outside a GUI
    // pass.
    return ObjectToScriptingObject(GetGUIBlendMaterial());
}

MonoObject* GUI_get_blitMaterial(ScriptingRaise&)
{
    return ObjectToScriptingObject(GetGUIBlitMaterial());
}

MonoBoolean GUI_get_usePageScrollbars(ScriptingRaise&)
{
    // A fixed yes that depends on no state or setting.
    return 1;
}

void GUI_InitializeGUIClipTexture(ScriptingRaise&)
{
    InitializeGUIClipTexture();
}

// Bound to managed calls that must resolve but have no native work here: the editor window
// repaint, the undo name and the GUI exit. It takes no script arguments, so it fits only managed
// methods without parameters.
void DoNothing(ScriptingRaise&) {}

// ----- Controls -----

void GUI_DoLabel(ScriptingRaise&, const Rectf* position, MonoObject* content, const GUIStyle* style)
{
    // The position and style pointers are dereferenced only when a state exists, and the managed
    // content is converted only then.
    if (GUIState* state = GetGUIState())
        DoLabel(*state, *position, GUIContentFromScripting(content), *style);
}

MonoBoolean GUI_DoButton(ScriptingRaise&, const Rectf* position, MonoObject* content, const GUIStyle* style)
{
    GUIState* state = GetGUIState();
    // The short circuit skips the content conversion and the control when there is no state, and
    // the button then reads as not pressed.
    return state != nullptr && DoButton(*state, *position, GUIContentFromScripting(content), *style);
}

// The control ID comes from the script here, whereas the label and button calls take none.
MonoBoolean GUI_DoToggle(ScriptingRaise&, const Rectf* position, int controlID, MonoBoolean value,
                         MonoObject* content, const GUIStyle* style)
{
    GUIState* state = GetGUIState();
    // Gives back the value passed in rather than false, so a script that assigns the result does
    // not switch its setting off outside a pass.
    if (state == nullptr)
        return value;
    return DoToggle(*state, *position, controlID, value != 0, GUIContentFromScripting(content), *style);
}

// ----- Windows -----

Rectf GUI_DoWindow(ScriptingRaise&, int id, const Rectf* clientRect, MonoObject* function, MonoObject* title,
                   MonoObject* style, MonoObject* skin, MonoBoolean forceRectOnLayout)
{
    GUIState* state = GetGUIState();
    // Returning the rectangle unchanged keeps the window where the script had it, since scripts
    // usually store the result for the next call.
    if (state == nullptr)
        return *clientRect;
    // Only the title is converted here. The function, style and skin go on as managed objects,
    // unlike the label and button calls, which get a native style. The last argument is false for
    // ordinary windows and true for modal ones.
    return DoWindow(*state, id, *clientRect, function, GUIContentFromScripting(title), style, skin,
                    forceRectOnLayout != 0, false);
}

// Uses the same DoWindow as ordinary windows with both trailing flags true: the rectangle is
// always forced on layout, where the ordinary call lets the script choose, and the window is
// modal.
Rectf GUI_DoModalWindow(ScriptingRaise&, int id, const Rectf* clientRect, MonoObject* function,
                        MonoObject* content, MonoObject* style, MonoObject* skin)
{
    GUIState* state = GetGUIState();
    if (state == nullptr)
        return *clientRect;
    return DoWindow(*state, id, *clientRect, function, GUIContentFromScripting(content), style, skin, true, true);
}

void GUI_DragWindow(ScriptingRaise&, const Rectf* position)
{
    if (GUIState* state = GetGUIState())
        DragWindow(*state, *position);
}

// Shares one state test among the calls that take just a window ID: bring to front, bring to back
// and focus. Operation is a compile-time argument, so it has to match this exact signature.
template <void (*Operation)(GUIState&, int)>
void WindowOperation(ScriptingRaise&, int windowID)
{
    if (GUIState* state = GetGUIState())
        Operation(*state, windowID);
}

// There is no separate unfocus routine; focus moves to ID -1, which stands for no window.
void GUI_UnfocusWindow(ScriptingRaise&)
{
    if (GUIState* state = GetGUIState())
        FocusWindow(*state, -1);
}

void GUI_Internal_BeginWindows(ScriptingRaise&)
{
    if (GUIState* state = GetGUIState())
        BeginWindows(*state, false, true);
}

// Applies the same state test as the begin call, so outside a pass neither half of the pair runs.
void GUI_Internal_EndWindows(ScriptingRaise&)
{
    if (GUIState* state = GetGUIState())
        EndWindows(*state, true);
}

// Without a state the answer is an empty rectangle at the origin, which scripts cannot tell from a
// real window of zero size.
Rectf GUILayoutUtility_Internal_GetWindowRect(ScriptingRaise&, int windowID)
{
    const GUIState* state = GetGUIState();
    return state != nullptr ? GetWindowRect(*state, windowID) : Rectf(0, 0, 0, 0);
}

void GUILayoutUtility_Internal_MoveWindow(ScriptingRaise&, int windowID, const Rectf* rect)
{
    // The rectangle replaces position and size together; a script that wants to move a window only
    // has to pass its current size again.
    if (GUIState* state = GetGUIState())
        MoveWindow(*state, windowID, *rect);
}

Rectf GUILayoutUtility_GetWindowsBounds(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    return state != nullptr ? GetWindowsBounds(*state) : Rectf(0, 0, 0, 0);
}

// ----- Named controls -----

void GUI_SetNextControlName(ScriptingRaise&, MonoString* name)
{
    // The managed string is converted to a native one first, so what the state receives does not
    // depend on the garbage collector keeping the managed string alive.
    if (GUIState* state = GetGUIState())
        state->SetNextControlName(ScriptingStringToStdString(name));
}

MonoString* GUI_GetNameOfFocusedControl(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    // Scripts get a string object even without a state, an empty one, whereas the tooltip calls
    // answer null.
    return CreateScriptingStringFromStdString(state != nullptr ? state->GetNameOfFocusedControl() : std::string());
}

void GUI_FocusControl(ScriptingRaise&, MonoString* name)
{
    if (GUIState* state = GetGUIState())
        state->FocusControl(ScriptingStringToStdString(name));
}

// ----- GUIUtility -----

int GUIUtility_GetControlID(ScriptingRaise&, int hint, int focus)
{
    GUIState* state = GetGUIState();
    // Control IDs come from the state, so without one the answer is -1, which callers should treat
    // as no control.
    return state != nullptr ? state->GetControlID(hint, focus) : -1;
}

// The rectangle matters only to tools that find controls by position.
int GUIUtility_GetNextControlID2(ScriptingRaise& raise, int hint, int focus, const Rectf*)
{
    // Goes through the plain version, so both managed entry points draw from the same IDs and
    // share the -1 answer.
    return GUIUtility_GetControlID(raise, hint, focus);
}

// Needs no GUI state, so scripts can ask for such an ID outside a GUI pass.
int GUIUtility_GetPermanentControlID(ScriptingRaise&)
{
    return GetPermanentControlID();
}

// The hot control is kept in the process-wide GUI state rather than the current GUIState, so it
// can be read and set outside a pass and does not change when the current state does.
int GUIUtility_Internal_GetHotControl(ScriptingRaise&)
{
    return GetGUIProcessState().hotControl;
}

void GUIUtility_Internal_SetHotControl(ScriptingRaise&, int value)
{
    GetGUIProcessState().hotControl = value;
}

int GUIUtility_get_keyboardControl(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    // Keyboard focus belongs to the current GUI state, unlike the hot control. Without a state the
    // answer is 0.
    return state != nullptr ? state->keyboardControl : 0;
}

void GUIUtility_set_keyboardControl(ScriptingRaise&, int value)
{
    if (GUIState* state = GetGUIState())
        state->keyboardControl = value;
}

// The flag is kept by the GUI manager, not the GUI state, so it can be set outside a pass as long
// as the manager exists.
void GUIUtility_SetDidGUIWindowsEatLastEvent(ScriptingRaise&, MonoBoolean value)
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->SetDidGUIWindowsEatLastEvent(value != 0);
}

MonoString* GUIUtility_get_systemCopyBuffer(ScriptingRaise&)
{
    // Before the first set the buffer is empty, so scripts get an empty string.
    return CreateScriptingStringFromStdString(CopyBuffer());
}

void GUIUtility_set_systemCopyBuffer(ScriptingRaise&, MonoString* value)
{
    // Replaces the whole text. The buffer needs no GUI state, so copying also works outside a
    // pass.
    CopyBuffer() = ScriptingStringToStdString(value);
}

// The int argument is unnamed and ignored: any value gets the same default skin.
// Internal_GetBuiltinSkin is the call that selects by index.
MonoObject* GUIUtility_Internal_GetDefaultSkin(ScriptingRaise&, int)
{
    return ObjectToScriptingObject(GetDefaultSkin());
}

MonoObject* GUIUtility_Internal_GetBuiltinSkin(ScriptingRaise&, int index)
{
    return ObjectToScriptingObject(GetBuiltinSkin(index));
}

// Reads onGUIDepth, not the depth field behind GUI.depth; the two are independent.
int GUIUtility_Internal_GetGUIDepth(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    return state != nullptr ? state->onGUIDepth : 0;
}

MonoBoolean GUIUtility_get_hasModalWindow(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    return state != nullptr && HasModalWindow(*state);
}

MonoBoolean GUIUtility_get_textFieldInput(ScriptingRaise&)
{
    const InputManager* input = GetInputManagerPtr();
    // The flag lives in the input manager, so it is shared with other input code and is available
    // outside a GUI pass. Without a manager the answer is false.
    return input != nullptr && input->GetFocusFlag();
}

void GUIUtility_set_textFieldInput(ScriptingRaise&, MonoBoolean value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetFocusFlag(value != 0);
}

// ----- GUIClip -----

void GUIClip_Push(ScriptingRaise&, const Rectf* screenRect, const Vector2f* scrollOffset,
                  const Vector2f* renderOffset, MonoBoolean resetOffset)
{
    // Push, Pop, Reapply and SetMatrix also receive the state's current event, while the readers
    // below need the clip state alone. The offsets and rectangle are dereferenced only when a
    // state exists.
    if (GUIState* state = GetGUIState())
        state->clipState.Push(state->GetEvent(), *screenRect, *scrollOffset, *renderOffset, resetOffset != 0);
}

// Undoes one Push, so scripts have to keep the two balanced within a pass.
void GUIClip_Pop(ScriptingRaise&)
{
    if (GUIState* state = GetGUIState())
        state->clipState.Pop(state->GetEvent());
}

Rectf GUIClip_GetTopRect(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    return state != nullptr ? state->clipState.GetTopRect() : Rectf(0, 0, 0, 0);
}

void GUIClip_Reapply(ScriptingRaise&)
{
    if (GUIState* state = GetGUIState())
        state->clipState.Reapply(state->GetEvent());
}

Matrix4x4f GUIClip_GetMatrix(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    // The identity matrix leaves coordinates unchanged, so a script that multiplies by the answer
    // outside a pass still gets usable values.
    return state != nullptr ? state->clipState.GetMatrix() : Matrix4x4f::identity;
}

void GUIClip_SetMatrix(ScriptingRaise&, const Matrix4x4f* matrix)
{
    if (GUIState* state = GetGUIState())
        state->clipState.SetMatrix(state->GetEvent(), *matrix);
}

// Despite the name this is not the GUI.enabled flag: it reports the clip state's mouseInClip, and
// false without a state.
MonoBoolean GUIClip_get_enabled(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    return state != nullptr && state->clipState.mouseInClip;
}

Rectf GUIClip_get_topmostRect(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    return state != nullptr ? state->clipState.GetTopmostRect() : Rectf(0, 0, 0, 0);
}

// Reads a stored field, whereas the top and topmost rectangles come from calls into the clip
// state; the three need not agree.
Rectf GUIClip_get_visibleRect(ScriptingRaise&)
{
    const GUIState* state = GetGUIState();
    return state != nullptr ? state->clipState.visibleRect : Rectf(0, 0, 0, 0);
}

// Maps a point or rectangle in place: the value is read, converted and written back through the
// same pointer. Without a state it stays as it was, which amounts to no clip at all. Unclip is
// fixed at compile time, so each registration maps in one direction.
template <class Value, bool Unclip>
void MapThroughClip(ScriptingRaise&, Value* value)
{
    if (const GUIState* state = GetGUIState())
        *value = Unclip ? state->clipState.Unclip(*value) : state->clipState.Clip(*value);
}

// Copies a position the clip state already holds rather than mapping one, and answers (0, 0)
// without a state.
void GUIClip_Internal_GetAbsoluteMousePosition(ScriptingRaise&, Vector2f* value)
{
    const GUIState* state = GetGUIState();
    *value = state != nullptr ? state->clipState.absoluteMousePosition : Vector2f(0.0f, 0.0f);
}

// Answers the same constant with or without a GUI state.
float GUISettings_Internal_GetCursorFlashSpeed(ScriptingRaise&)
{
    return kCursorFlashSpeed;
}
} // namespace

// Binds the handlers to five managed classes. The template handlers get their member, default or
// operation here, so a wrong argument in a line below compiles but silently serves another field
// of the same type. The names must match the managed declarations exactly, since they are looked
// up as text.
void RegisterGUIInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.GUI::INTERNAL_get_color", InternalCall<&GetColor<&GUIState::color>>());
    registrar("VeltoEngine.GUI::INTERNAL_set_color", InternalCall<&SetColor<&GUIState::color>>());
    registrar("VeltoEngine.GUI::INTERNAL_get_backgroundColor",
              InternalCall<&GetColor<&GUIState::backgroundColor>>());
    registrar("VeltoEngine.GUI::INTERNAL_set_backgroundColor",
              InternalCall<&SetColor<&GUIState::backgroundColor>>());
    registrar("VeltoEngine.GUI::INTERNAL_get_contentColor", InternalCall<&GetColor<&GUIState::contentColor>>());
    registrar("VeltoEngine.GUI::INTERNAL_set_contentColor", InternalCall<&SetColor<&GUIState::contentColor>>());
    registrar("VeltoEngine.GUI::get_changed", InternalCall<&GetFlag<&GUIState::changed, false>>());
    registrar("VeltoEngine.GUI::set_changed", InternalCall<&SetFlag<&GUIState::changed>>());
    // The default of true means scripts that check this outside a pass see the GUI as enabled.
    registrar("VeltoEngine.GUI::get_enabled", InternalCall<&GetFlag<&GUIState::enabled, true>>());
    registrar("VeltoEngine.GUI::set_enabled", InternalCall<&SetFlag<&GUIState::enabled>>());
    registrar("VeltoEngine.GUI::get_depth", InternalCall<&GUI_get_depth>());
    registrar("VeltoEngine.GUI::set_depth", InternalCall<&GUI_set_depth>());
    registrar("VeltoEngine.GUI::Internal_GetTooltip", InternalCall<&GUI_Internal_GetTooltip>());
    registrar("VeltoEngine.GUI::Internal_SetTooltip", InternalCall<&GUI_Internal_SetTooltip>());
    registrar("VeltoEngine.GUI::Internal_GetMouseTooltip", InternalCall<&GUI_Internal_GetMouseTooltip>());
    registrar("VeltoEngine.GUI::get_blendMaterial", InternalCall<&GUI_get_blendMaterial>());
    registrar("VeltoEngine.GUI::get_blitMaterial", InternalCall<&GUI_get_blitMaterial>());
    registrar("VeltoEngine.GUI::get_usePageScrollbars", InternalCall<&GUI_get_usePageScrollbars>());
    registrar("VeltoEngine.GUI::InitializeGUIClipTexture", InternalCall<&GUI_InitializeGUIClipTexture>());
    registrar("VeltoEngine.GUI::InternalRepaintEditorWindow", InternalCall<&DoNothing>());
    registrar("VeltoEngine.GUI::INTERNAL_CALL_DoLabel", InternalCall<&GUI_DoLabel>());
    registrar("VeltoEngine.GUI::INTERNAL_CALL_DoButton", InternalCall<&GUI_DoButton>());
    registrar("VeltoEngine.GUI::INTERNAL_CALL_DoToggle", InternalCall<&GUI_DoToggle>());
    registrar("VeltoEngine.GUI::INTERNAL_CALL_DoWindow", InternalCall<&GUI_DoWindow>());
    registrar("VeltoEngine.GUI::INTERNAL_CALL_DoModalWindow", InternalCall<&GUI_DoModalWindow>());
    registrar("VeltoEngine.GUI::INTERNAL_CALL_DragWindow", InternalCall<&GUI_DragWindow>());
    // These three share WindowOperation; a new call that takes just a window ID can be added the
    // same way.
    registrar("VeltoEngine.GUI::BringWindowToFront", InternalCall<&WindowOperation<&BringWindowToFront>>());
    registrar("VeltoEngine.GUI::BringWindowToBack", InternalCall<&WindowOperation<&BringWindowToBack>>());
    registrar("VeltoEngine.GUI::FocusWindow", InternalCall<&WindowOperation<&FocusWindow>>());
    registrar("VeltoEngine.GUI::UnfocusWindow", InternalCall<&GUI_UnfocusWindow>());
    registrar("VeltoEngine.GUI::Internal_BeginWindows", InternalCall<&GUI_Internal_BeginWindows>());
    registrar("VeltoEngine.GUI::Internal_EndWindows", InternalCall<&GUI_Internal_EndWindows>());
    registrar("VeltoEngine.GUI::SetNextControlName", InternalCall<&GUI_SetNextControlName>());
    registrar("VeltoEngine.GUI::GetNameOfFocusedControl", InternalCall<&GUI_GetNameOfFocusedControl>());
    registrar("VeltoEngine.GUI::FocusControl", InternalCall<&GUI_FocusControl>());

    registrar("VeltoEngine.GUIUtility::GetControlID", InternalCall<&GUIUtility_GetControlID>());
    registrar("VeltoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
              InternalCall<&GUIUtility_GetNextControlID2>());
    registrar("VeltoEngine.GUIUtility::GetPermanentControlID", InternalCall<&GUIUtility_GetPermanentControlID>());
    registrar("VeltoEngine.GUIUtility::Internal_GetHotControl", InternalCall<&GUIUtility_Internal_GetHotControl>());
    registrar("VeltoEngine.GUIUtility::Internal_SetHotControl", InternalCall<&GUIUtility_Internal_SetHotControl>());
    // Registered although it does nothing, because Mono reports a managed call without a bound
    // native function as an error when it is invoked.
    registrar("VeltoEngine.GUIUtility::UpdateUndoName", InternalCall<&DoNothing>());
    registrar("VeltoEngine.GUIUtility::get_keyboardControl", InternalCall<&GUIUtility_get_keyboardControl>());
    registrar("VeltoEngine.GUIUtility::set_keyboardControl", InternalCall<&GUIUtility_set_keyboardControl>());
    registrar("VeltoEngine.GUIUtility::SetDidGUIWindowsEatLastEvent",
              InternalCall<&GUIUtility_SetDidGUIWindowsEatLastEvent>());
    registrar("VeltoEngine.GUIUtility::get_systemCopyBuffer", InternalCall<&GUIUtility_get_systemCopyBuffer>());
    registrar("VeltoEngine.GUIUtility::set_systemCopyBuffer", InternalCall<&GUIUtility_set_systemCopyBuffer>());
    registrar("VeltoEngine.GUIUtility::Internal_GetDefaultSkin", InternalCall<&GUIUtility_Internal_GetDefaultSkin>());
    registrar("VeltoEngine.GUIUtility::Internal_GetBuiltinSkin", InternalCall<&GUIUtility_Internal_GetBuiltinSkin>());
    registrar("VeltoEngine.GUIUtility::Internal_ExitGUI", InternalCall<&DoNothing>());
    registrar("VeltoEngine.GUIUtility::Internal_GetGUIDepth", InternalCall<&GUIUtility_Internal_GetGUIDepth>());
    // A GUIUtility property, but it uses the same flag templates as the GUI class because the
    // field sits in the same GUIState.
    registrar("VeltoEngine.GUIUtility::get_mouseUsed", InternalCall<&GetFlag<&GUIState::mouseUsed, false>>());
    registrar("VeltoEngine.GUIUtility::set_mouseUsed", InternalCall<&SetFlag<&GUIState::mouseUsed>>());
    registrar("VeltoEngine.GUIUtility::get_hasModalWindow", InternalCall<&GUIUtility_get_hasModalWindow>());
    registrar("VeltoEngine.GUIUtility::get_textFieldInput", InternalCall<&GUIUtility_get_textFieldInput>());
    registrar("VeltoEngine.GUIUtility::set_textFieldInput", InternalCall<&GUIUtility_set_textFieldInput>());

    registrar("VeltoEngine.GUIClip::INTERNAL_CALL_Push", InternalCall<&GUIClip_Push>());
    registrar("VeltoEngine.GUIClip::Pop", InternalCall<&GUIClip_Pop>());
    registrar("VeltoEngine.GUIClip::GetTopRect", InternalCall<&GUIClip_GetTopRect>());
    registrar("VeltoEngine.GUIClip::Reapply", InternalCall<&GUIClip_Reapply>());
    registrar("VeltoEngine.GUIClip::GetMatrix", InternalCall<&GUIClip_GetMatrix>());
    registrar("VeltoEngine.GUIClip::get_enabled", InternalCall<&GUIClip_get_enabled>());
    registrar("VeltoEngine.GUIClip::get_topmostRect", InternalCall<&GUIClip_get_topmostRect>());
    registrar("VeltoEngine.GUIClip::get_visibleRect", InternalCall<&GUIClip_get_visibleRect>());
    // The four mapping calls differ only in type and direction: true unclips, false clips.
    // Swapping the bool would still compile and reverse the mapping.
    registrar("VeltoEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", InternalCall<&MapThroughClip<Vector2f, true>>());
    registrar("VeltoEngine.GUIClip::INTERNAL_CALL_Unclip_Rect", InternalCall<&MapThroughClip<Rectf, true>>());
    registrar("VeltoEngine.GUIClip::INTERNAL_CALL_Clip_Vector2", InternalCall<&MapThroughClip<Vector2f, false>>());
    registrar("VeltoEngine.GUIClip::INTERNAL_CALL_Internal_Clip_Rect",
              InternalCall<&MapThroughClip<Rectf, false>>());
    registrar("VeltoEngine.GUIClip::INTERNAL_CALL_SetMatrix", InternalCall<&GUIClip_SetMatrix>());
    registrar("VeltoEngine.GUIClip::Internal_GetAbsoluteMousePosition",
              InternalCall<&GUIClip_Internal_GetAbsoluteMousePosition>());

    registrar("VeltoEngine.GUILayoutUtility::Internal_GetWindowRect",
              InternalCall<&GUILayoutUtility_Internal_GetWindowRect>());
    registrar("VeltoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
              InternalCall<&GUILayoutUtility_Internal_MoveWindow>());
    registrar("VeltoEngine.GUILayoutUtility::GetWindowsBounds", InternalCall<&GUILayoutUtility_GetWindowsBounds>());

    registrar("VeltoEngine.GUISettings::Internal_GetCursorFlashSpeed",
              InternalCall<&GUISettings_Internal_GetCursorFlashSpeed>());
}
