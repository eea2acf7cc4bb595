// The internal calls of VeltoEngine.Event: the wrapper's native record (made
// by the wrapper, or lent by the GUI state), its fields, the event type as
// the GUI state and a control see it, and the GUI event queue. A managed
// event frees only a record it made; one the GUI state uses is handed back
// to the state first, so the state never reads a freed record.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/bindings/imgui/IMGUIBindings.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/player/input/GUIEventQueue.h"

namespace
{
// Fetches the wrapper's native record and, when there is none, raises a null exception through
// raise. The null pointer is still returned, so callers test it and leave with a neutral value or
// without writing.
InputEvent* EventOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    InputEvent* event = GetWrappedNative<InputEvent>(self);
    if (event == nullptr)
        RaiseNullException(raise, "GetRef");
    return event;
}

// The member is a template argument, so each registration below gets its own plain function with
// no lookup at run time. A missing record gives Value(), which is 0 for the int and float fields
// used here.
template <class Value, Value InputEvent::*Member>
Value GetField(ScriptingRaise& raise, MonoObject* self)
{
    InputEvent* event = EventOrThrow(self, raise);
    return event != nullptr ? event->*Member : Value();
}

// Writes the raw field with no range check; without a record the exception is raised and nothing
// is stored.
template <class Value, Value InputEvent::*Member>
void SetField(ScriptingRaise& raise, MonoObject* self, Value value)
{
    if (InputEvent* event = EventOrThrow(self, raise))
        event->*Member = value;
}

/// Character and key code are 16 bits wide, zero-extended when read.
template <UInt16 InputEvent::*Member>
int GetUnit(ScriptingRaise& raise, MonoObject* self)
{
    // Widening from an unsigned type keeps the value positive: 0xFFFF reads as 65535, not -1.
    InputEvent* event = EventOrThrow(self, raise);
    return event != nullptr ? static_cast<int>(event->*Member) : 0;
}

// Keeps the low 16 bits of the managed int, so 65601 (65536 + 65) is stored as 65.
template <UInt16 InputEvent::*Member>
void SetUnit(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (InputEvent* event = EventOrThrow(self, raise))
        event->*Member = static_cast<UInt16>(value);
}

// Without a record the exception is raised and the caller's vector is left as it was.
template <Vector2f InputEvent::*Member>
void GetVector(ScriptingRaise& raise, MonoObject* self, Vector2f* value)
{
    if (InputEvent* event = EventOrThrow(self, raise))
        *value = event->*Member;
}

template <Vector2f InputEvent::*Member>
void SetVector(ScriptingRaise& raise, MonoObject* self, const Vector2f* value)
{
    if (InputEvent* event = EventOrThrow(self, raise))
        event->*Member = *value;
}

// Frees the record in the wrapper's slot. It cannot tell a made record from a lent one, so it is
// meant for wrappers that own theirs.
void ReleaseRecord(MonoObject* self)
{
    // A reference to the slot, not a copy of the pointer, so that clearing it below changes the
    // wrapper itself.
    InputEvent*& slot = WrappedNativeSlot<InputEvent>(self);
    if (slot == nullptr)
        return;
    // Must come before the delete: the state may still point at this record, and afterwards the
    // address would be dangling.
    if (GUIState* state = GetGUIState())
        state->ForgetEventRecord(slot);
    VELTO_DELETE(slot, kMemInput);
    // An empty slot makes a second release return early instead of freeing the same record twice.
    slot = nullptr;
}

void Event_Init(ScriptingRaise&, MonoObject* self)
{
    // A wrapper initialised again would otherwise lose the pointer to its earlier record and leak
    // it.
    ReleaseRecord(self);
    WrappedNativeSlot<InputEvent>(self) = VELTO_NEW(InputEvent, kMemInput)();
}

// Called by the finalizer of a wrapper that made its record. The only record
// the GUI state borrows is the master event's, which a static keeps for the
// run, so a finalizer never finds the state using the record it frees.
void Event_Cleanup(ScriptingRaise&, MonoObject* self)
{
    if (self != nullptr)
        ReleaseRecord(self);
}

void Event_InitCopy(ScriptingRaise& raise, MonoObject* self, MonoObject* other)
{
    // A source without a record raises and returns here, before self is touched, so self keeps the
    // record it had.
    const InputEvent* source = EventOrThrow(other, raise);
    if (source == nullptr)
        return;
    // The copy is made before the release because self and other may be the same wrapper;
    // releasing first would free the source before it was read.
    InputEvent* copy = VELTO_NEW(InputEvent, kMemInput)(*source);
    ReleaseRecord(self);
    WrappedNativeSlot<InputEvent>(self) = copy;
}

// Stores a lent pointer without copying it and without freeing what the slot held. The lender
// keeps ownership, so the record has to outlive its use through this wrapper.
void Event_InitPtr(ScriptingRaise&, MonoObject* self, InputEvent* record)
{
    WrappedNativeSlot<InputEvent>(self) = record;
}

// The type as the GUI state sees it, which can differ from the stored field that rawType reads.
// Without a state there is nothing to interpret it by, and the stored type is returned.
int Event_get_type(ScriptingRaise& raise, MonoObject* self)
{
    InputEvent* event = EventOrThrow(self, raise);
    if (event == nullptr)
        return 0;
    const GUIState* state = GetGUIState();
    return state != nullptr ? GetEventTypeForState(*state, *event) : event->type;
}

// Like get_type, but the answer also depends on the control asking, so two controls may see the
// same event differently.
int Event_GetTypeForControl(ScriptingRaise& raise, MonoObject* self, int controlID)
{
    InputEvent* event = EventOrThrow(self, raise);
    if (event == nullptr)
        return 0;
    const GUIState* state = GetGUIState();
    return state != nullptr ? GetTypeForControl(*state, *event, controlID) : event->type;
}

void Event_SetMousePosition(ScriptingRaise& raise, MonoObject* self, const Vector2f* value)
{
    SetVector<&InputEvent::mousePosition>(raise, self, value);
}

void Event_SetMouseDelta(ScriptingRaise& raise, MonoObject* self, const Vector2f* value)
{
    SetVector<&InputEvent::delta>(raise, self, value);
}

// Passes the 16-bit unit as it is, matching a managed char; the key code goes through the int
// versions above instead.
UInt16 Event_get_characterUnit(ScriptingRaise& raise, MonoObject* self)
{
    InputEvent* event = EventOrThrow(self, raise);
    return event != nullptr ? event->character : 0;
}

void Event_set_characterUnit(ScriptingRaise& raise, MonoObject* self, UInt16 value)
{
    if (InputEvent* event = EventOrThrow(self, raise))
        event->character = value;
}

MonoString* Event_get_commandName(ScriptingRaise& raise, MonoObject* self)
{
    InputEvent* event = EventOrThrow(self, raise);
    if (event == nullptr)
        return nullptr;
    // A record with no command name reads as an empty string, so scripts see null only when the
    // record itself is missing.
    return CreateScriptingString(event->commandName != nullptr ? event->commandName : "");
}

void Event_set_commandName(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    InputEvent* event = EventOrThrow(self, raise);
    if (event == nullptr)
        return;
    // Null is passed on as null rather than converted to text. In the other branch the converted
    // string dies at the end of the statement, so its pointer is valid only during the call.
    if (name == nullptr)
        event->SetCommandName(nullptr);
    else
        event->SetCommandName(ScriptingStringToStdString(name).c_str());
}

// Lends the record to the GUI state without transferring ownership; ReleaseRecord has the state
// forget it before it is freed.
void Event_Internal_SetNativeEvent(ScriptingRaise&, InputEvent* record)
{
    if (GUIState* state = GetGUIState())
        state->SetNativeEvent(record);
}

// Only the type changes. Position, button, key and the other fields stay readable after the event
// is used.
void Event_Use(ScriptingRaise& raise, MonoObject* self)
{
    if (InputEvent* event = EventOrThrow(self, raise))
        event->type = kEventUsed;
}

MonoBoolean Event_PopEvent(ScriptingRaise& raise, MonoObject* target)
{
    InputEvent* event = EventOrThrow(target, raise);
    // The null test comes first, so a target without a record takes nothing off the queue.
    // Otherwise the event is written into the target's existing record and no new one is
    // allocated.
    return event != nullptr && GetGUIEventQueue().PopEvent(*event);
}
} // namespace

void RegisterEventInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Event::Init", InternalCall<&Event_Init>());
    registrar("VeltoEngine.Event::Cleanup", InternalCall<&Event_Cleanup>());
    registrar("VeltoEngine.Event::InitCopy", InternalCall<&Event_InitCopy>());
    registrar("VeltoEngine.Event::InitPtr", InternalCall<&Event_InitPtr>());
    // rawType and set_type work on the stored field directly, while get_type goes through the GUI
    // state, so a type just set may read back differently through get_type.
    registrar("VeltoEngine.Event::get_rawType", InternalCall<&GetField<int, &InputEvent::type>>());
    registrar("VeltoEngine.Event::get_type", InternalCall<&Event_get_type>());
    registrar("VeltoEngine.Event::set_type", InternalCall<&SetField<int, &InputEvent::type>>());
    registrar("VeltoEngine.Event::GetTypeForControl", InternalCall<&Event_GetTypeForControl>());
    registrar("VeltoEngine.Event::INTERNAL_CALL_Internal_SetMousePosition", InternalCall<&Event_SetMousePosition>());
    registrar("VeltoEngine.Event::Internal_GetMousePosition", InternalCall<&GetVector<&InputEvent::mousePosition>>());
    registrar("VeltoEngine.Event::INTERNAL_CALL_Internal_SetMouseDelta", InternalCall<&Event_SetMouseDelta>());
    registrar("VeltoEngine.Event::Internal_GetMouseDelta", InternalCall<&GetVector<&InputEvent::delta>>());
    registrar("VeltoEngine.Event::get_button", InternalCall<&GetField<int, &InputEvent::button>>());
    registrar("VeltoEngine.Event::set_button", InternalCall<&SetField<int, &InputEvent::button>>());
    registrar("VeltoEngine.Event::get_modifiers", InternalCall<&GetField<int, &InputEvent::modifiers>>());
    registrar("VeltoEngine.Event::set_modifiers", InternalCall<&SetField<int, &InputEvent::modifiers>>());
    registrar("VeltoEngine.Event::get_pressure", InternalCall<&GetField<float, &InputEvent::pressure>>());
    registrar("VeltoEngine.Event::set_pressure", InternalCall<&SetField<float, &InputEvent::pressure>>());
    registrar("VeltoEngine.Event::get_clickCount", InternalCall<&GetField<int, &InputEvent::clickCount>>());
    registrar("VeltoEngine.Event::set_clickCount", InternalCall<&SetField<int, &InputEvent::clickCount>>());
    registrar("VeltoEngine.Event::get_character", InternalCall<&Event_get_characterUnit>());
    registrar("VeltoEngine.Event::set_character", InternalCall<&Event_set_characterUnit>());
    registrar("VeltoEngine.Event::get_commandName", InternalCall<&Event_get_commandName>());
    registrar("VeltoEngine.Event::set_commandName", InternalCall<&Event_set_commandName>());
    registrar("VeltoEngine.Event::get_keyCode", InternalCall<&GetUnit<&InputEvent::keyCode>>());
    registrar("VeltoEngine.Event::set_keyCode", InternalCall<&SetUnit<&InputEvent::keyCode>>());
    registrar("VeltoEngine.Event::Internal_SetNativeEvent", InternalCall<&Event_Internal_SetNativeEvent>());
    registrar("VeltoEngine.Event::Use", InternalCall<&Event_Use>());
    registrar("VeltoEngine.Event::PopEvent", InternalCall<&Event_PopEvent>());
}
