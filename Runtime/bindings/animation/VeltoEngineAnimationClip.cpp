// The internal calls of VeltoEngine.AnimationClip and VeltoEngine.AnimationEvent.

#include "Runtime/bindings/animation/AnimationBindings.h"

#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/TrackedScriptingObject.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/clips/SampleAnimation.h"
#include "Runtime/animation/legacy/AnimationState.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"

#include <cstring>

using namespace componentbindings;

// Bounds cross as ScriptingBounds pointers in the two localBounds calls below. Only the sizes are
// compared here, so the accessors move centre and extent one by one instead of casting one type to
// the other.
static_assert(sizeof(AABB) == sizeof(ScriptingBounds), "a managed Bounds is the box's centre and extent");

namespace
{
// ----- AnimationEvent ----------------------------------------------------

/// The marker after the event pointer: 1 for an event a script made, which
/// owns its record; an event function's argument reads 0 and is read-only.
int SourceMarker(MonoObject* self)
{
    int marker = 0;
    // The marker is found by offset: past the object header and the one native pointer. On a
    // 64-bit build with a 16-byte header that is 16 + 8 = 24 bytes in. The managed AnimationEvent
    // must therefore keep the pointer first and the marker right behind it. The memcpy reads the
    // value without treating managed memory as a C++ int.
    std::memcpy(&marker, reinterpret_cast<const char*>(self) + sizeof(MonoObject) + sizeof(void*), sizeof(marker));
    return marker;
}

// Shared entry of the getters: gives the native record, or raises and gives null. Control comes
// back to the caller after a raise, so each caller tests the pointer before it touches a field.
AnimationEvent* EventForRead(MonoObject* self, ScriptingRaise& raise)
{
    AnimationEvent* event = GetWrappedNative<AnimationEvent>(self);
    if (event == nullptr)
        RaiseNullException(raise, "Animation Event is out of scope");
    return event;
}

// Gate of the event's setters. The marker is tested before the record, so an argument handed to an
// event function gets the read-only message even when its record is already gone. A null result
// means an exception has been raised and nothing may be written.
AnimationEvent* EventForWrite(MonoObject* self, ScriptingRaise& raise)
{
    // A null self skips the marker test, because SourceMarker would read through the pointer, and
    // is left to EventForRead.
    if (self != nullptr && SourceMarker(self) != 1)
    {
        RaiseVeltoException(raise,
                            "AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
        return nullptr;
    }
    return EventForRead(self, raise);
}

// One getter body for the plain value fields, selected at compile time by a pointer to member:
// GetEventField<&E::time> reads time. The member access yields a reference, which decay_t strips,
// so that Value{} is a plain zero of the field's type when the record is missing.
template <auto Field>
auto GetEventField(ScriptingRaise& raise, MonoObject* self)
{
    using Value = std::decay_t<decltype(std::declval<AnimationEvent&>().*Field)>;
    const AnimationEvent* event = EventForRead(self, raise);
    return event != nullptr ? event->*Field : Value{};
}

// Value is spelled out at registration, as in SetEventField<&E::time, float>, because taking the
// function's address leaves no argument to deduce it from. It is the type that crosses from the
// script; the assignment converts it if the field's own type differs.
template <auto Field, class Value>
void SetEventField(ScriptingRaise& raise, MonoObject* self, Value value)
{
    if (AnimationEvent* event = EventForWrite(self, raise))
        event->*Field = value;
}

// Strings need their own pair of templates, since the field is a std::string and the script wants
// a runtime string. A missing record gives a null string, not an empty one.
template <auto Field>
MonoString* GetEventString(ScriptingRaise& raise, MonoObject* self)
{
    const AnimationEvent* event = EventForRead(self, raise);
    return event != nullptr ? CreateScriptingStringFromStdString(event->*Field) : nullptr;
}

// The gate comes before the conversion, so the text is converted only for an event that may be
// changed.
template <auto Field>
void SetEventString(ScriptingRaise& raise, MonoObject* self, MonoString* value)
{
    if (AnimationEvent* event = EventForWrite(self, raise))
        event->*Field = ScriptingStringToStdString(value);
}

void AnimationEvent_Create(ScriptingRaise&, MonoObject* self)
{
    // The label has to be the one that AnimationEvent_Destroy passes, so that the record is freed
    // under the label it was allocated with.
    InitWrappedNative<AnimationEvent>(self, kMemAnimation);
}

// The finalizer thread: only the labelled free.
void AnimationEvent_Destroy(ScriptingRaise&, MonoObject* self)
{
    CleanupWrappedNative<AnimationEvent>(self, kMemAnimation);
}

MonoObject* AnimationEvent_get_objectReferenceParameter(ScriptingRaise& raise, MonoObject* self)
{
    const AnimationEvent* event = EventForRead(self, raise);
    // The event refers to the object by instance ID, and the managed object is looked up from that
    // ID at each read.
    return event != nullptr ? InstanceIDToScriptingObject(event->objectReferenceParameter.GetInstanceID()) : nullptr;
}

void AnimationEvent_set_objectReferenceParameter(ScriptingRaise& raise, MonoObject* self, MonoObject* value)
{
    if (AnimationEvent* event = EventForWrite(self, raise))
        event->objectReferenceParameter.SetInstanceID(GetInstanceIDFromScriptingWrapper(value));
}

MonoObject* AnimationEvent_get_animationState(ScriptingRaise& raise, MonoObject* self)
{
    const AnimationEvent* event = EventForRead(self, raise);
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    // Three cases share the null answer, but only a missing record has raised an exception by this
    // point. An event without a stateSender, or a call made while the common classes are not
    // there, reads as null quietly.
    if (event == nullptr || event->stateSender == nullptr || classes == nullptr)
        return nullptr;
    return GetOrCreateTrackedScriptingObject(&event->stateSender->GetScriptingRecord(), classes->animationState);
}

// ----- AnimationClip -----------------------------------------------------

void AnimationClip_Internal_CreateAnimationClip(ScriptingRaise&, MonoObject* wrapper)
{
    AnimationClip* clip = ProduceObject<AnimationClip>();
    if (clip == nullptr)
        return;
    clip->Reset();
    // A null wrapper skips only the binding; the clip is still created and woken.
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *clip);
    // Awake comes last, after Reset has set the defaults and the wrapper is bound, so that
    // whatever it does sees a complete clip with its script object attached.
    clip->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

float AnimationClip_get_startTime(ScriptingRaise& raise, MonoObject* self)
{
    AnimationClip* clip = ScriptingObjectToObjectOrThrow<AnimationClip>(self, raise);
    return clip != nullptr ? clip->GetRange().first : 0.0f;
}

float AnimationClip_get_stopTime(ScriptingRaise& raise, MonoObject* self)
{
    AnimationClip* clip = ScriptingObjectToObjectOrThrow<AnimationClip>(self, raise);
    return clip != nullptr ? clip->GetRange().second : 0.0f;
}

// The length is asked of the clip itself and is not worked out here as stop minus start.
float AnimationClip_get_length(ScriptingRaise& raise, MonoObject* self)
{
    AnimationClip* clip = ScriptingObjectToObjectOrThrow<AnimationClip>(self, raise);
    return clip != nullptr ? clip->GetLength() : 0.0f;
}

// Turns the script's type into what the clip files its curves under: a native class ID, plus a
// MonoScript when the ID is MonoBehaviour's, because that one ID does not tell script classes
// apart. The early returns all come before the clip is touched.
void AnimationClip_SetCurve(ScriptingRaise& raise, MonoObject* self, MonoString* path, MonoReflectionType* type,
                            MonoString* property, MonoObject* curve)
{
    AnimationClip* clip = ScriptingObjectToObjectOrThrow<AnimationClip>(self, raise);
    if (clip == nullptr)
        return;
    if (type == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage(raise);
        return;
    }
    MonoClass* klass = GetClassOfRuntimeType(type);
    // A type with no runtime class is passed on as -1, together with an empty script.
    const int classID = klass != nullptr ? GetClassIDForScriptingClass(klass) : -1;
    PPtr<MonoScript> script;
    if (classID == ClassID(MonoBehaviour))
    {
        MonoManager* manager = GetMonoManagerPtr();
        MonoScript* found = manager != nullptr ? manager->FindRuntimeScriptByClass(klass) : nullptr;
        // A missing manager and an unknown class end alike. The problem is logged and not raised,
        // so the calling script runs on and the clip keeps its curves.
        if (found == nullptr)
        {
            ErrorString("The script class couldn't be found");
            return;
        }
        script = found;
    }
    clip->SetCurve(ScriptingStringToStdString(path), classID, script, ScriptingStringToStdString(property),
                   GetWrappedNative<AnimationCurve>(curve));
}

void AnimationClip_AddEvent(ScriptingRaise& raise, MonoObject* self, MonoObject* event)
{
    AnimationClip* clip = ScriptingObjectToObjectOrThrow<AnimationClip>(self, raise);
    if (clip == nullptr)
        return;
    // The record is fetched directly and not through EventForRead, so a missing one raises a null
    // reference without a message. The marker is not tested because the event is only read here:
    // one received in an event function can be added to a clip too.
    const AnimationEvent* record = GetWrappedNative<AnimationEvent>(event);
    if (record == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage(raise);
        return;
    }
    clip->AddEvent(*record);
}

void AnimationClip_get_localBounds(ScriptingRaise& raise, MonoObject* self, ScriptingBounds* out)
{
    if (const AnimationClip* clip = ScriptingObjectToObjectOrThrow<AnimationClip>(self, raise))
        *out = ScriptingBounds{clip->GetBounds().GetCenter(), clip->GetBounds().GetExtent()};
}

void AnimationClip_set_localBounds(ScriptingRaise& raise, MonoObject* self, const ScriptingBounds* value)
{
    // The box is built from centre and extents in that order, not from two corners, which mirrors
    // the order used by the getter.
    if (AnimationClip* clip = ScriptingObjectToObjectOrThrow<AnimationClip>(self, raise))
        clip->SetBounds(AABB(value->center, value->extents));
}
// ----- GameObject.SampleAnimation ---------------------------------------

void GameObject_SampleAnimation(ScriptingRaise& raise, MonoObject* self, MonoObject* clip, float time)
{
    // The object is resolved before the clip and each failure returns at once, so a call with both
    // missing raises only for the object.
    GameObject* gameObject = ScriptingObjectToObjectOrThrow<GameObject>(self, raise);
    if (gameObject == nullptr)
        return;
    AnimationClip* animation = ScriptingObjectToObjectOrThrow<AnimationClip>(clip, raise);
    if (animation == nullptr)
        return;
    // The managed call has no wrap argument, so the clip's own wrap mode goes along with the time,
    // which is passed on unclamped.
    SampleAnimationOnGameObject(*gameObject, *animation, time, animation->GetWrapMode());
}
} // namespace

// Ties managed method names to the functions above. Each string must match the managed namespace,
// class and method exactly, and the arguments after ScriptingRaise must follow the managed
// declaration; the C++ compiler checks neither.
void RegisterAnimationClipInternalCalls(InternalCallRegistrar registrar)
{
    using E = AnimationEvent;
    registrar("VeltoEngine.AnimationEvent::Create", InternalCall<&AnimationEvent_Create>());
    registrar("VeltoEngine.AnimationEvent::Destroy", InternalCall<&AnimationEvent_Destroy>());
    // "data" and "stringParameter" are one field.
    registrar("VeltoEngine.AnimationEvent::get_data", InternalCall<&GetEventString<&E::stringParameter>>());
    // Writing data therefore changes stringParameter as well, and the read-only rule of
    // EventForWrite holds under both names.
    registrar("VeltoEngine.AnimationEvent::set_data", InternalCall<&SetEventString<&E::stringParameter>>());
    registrar("VeltoEngine.AnimationEvent::get_stringParameter", InternalCall<&GetEventString<&E::stringParameter>>());
    registrar("VeltoEngine.AnimationEvent::set_stringParameter", InternalCall<&SetEventString<&E::stringParameter>>());
    registrar("VeltoEngine.AnimationEvent::get_floatParameter", InternalCall<&GetEventField<&E::floatParameter>>());
    registrar("VeltoEngine.AnimationEvent::set_floatParameter",
              InternalCall<&SetEventField<&E::floatParameter, float>>());
    registrar("VeltoEngine.AnimationEvent::get_intParameter", InternalCall<&GetEventField<&E::intParameter>>());
    registrar("VeltoEngine.AnimationEvent::set_intParameter", InternalCall<&SetEventField<&E::intParameter, int>>());
    registrar("VeltoEngine.AnimationEvent::get_objectReferenceParameter",
              InternalCall<&AnimationEvent_get_objectReferenceParameter>());
    registrar("VeltoEngine.AnimationEvent::set_objectReferenceParameter",
              InternalCall<&AnimationEvent_set_objectReferenceParameter>());
    registrar("VeltoEngine.AnimationEvent::get_functionName", InternalCall<&GetEventString<&E::functionName>>());
    registrar("VeltoEngine.AnimationEvent::set_functionName", InternalCall<&SetEventString<&E::functionName>>());
    registrar("VeltoEngine.AnimationEvent::get_time", InternalCall<&GetEventField<&E::time>>());
    registrar("VeltoEngine.AnimationEvent::set_time", InternalCall<&SetEventField<&E::time, float>>());
    registrar("VeltoEngine.AnimationEvent::get_messageOptions", InternalCall<&GetEventField<&E::messageOptions>>());
    registrar("VeltoEngine.AnimationEvent::set_messageOptions",
              InternalCall<&SetEventField<&E::messageOptions, int>>());
    // Bound for reading only: the state comes from the event's stateSender, which no call in this
    // table sets.
    registrar("VeltoEngine.AnimationEvent::get_animationState", InternalCall<&AnimationEvent_get_animationState>());

    registrar("VeltoEngine.GameObject::SampleAnimation", InternalCall<&GameObject_SampleAnimation>());

    using C = AnimationClip;
    registrar("VeltoEngine.AnimationClip::Internal_CreateAnimationClip",
              InternalCall<&AnimationClip_Internal_CreateAnimationClip>());
    registrar("VeltoEngine.AnimationClip::get_length", InternalCall<&AnimationClip_get_length>());
    registrar("VeltoEngine.AnimationClip::get_startTime", InternalCall<&AnimationClip_get_startTime>());
    registrar("VeltoEngine.AnimationClip::get_stopTime", InternalCall<&AnimationClip_get_stopTime>());
    // What scripts call frameRate is the clip's sample rate. Get and Set are shared adapters
    // around a member getter or setter, so simple properties need no function of their own here.
    registrar("VeltoEngine.AnimationClip::get_frameRate", InternalCall<&Get<C, &C::GetSampleRate>>());
    registrar("VeltoEngine.AnimationClip::set_frameRate", InternalCall<&Set<C, float, &C::SetSampleRate>>());
    registrar("VeltoEngine.AnimationClip::SetCurve", InternalCall<&AnimationClip_SetCurve>());
    // Call is the adapter for a member function bound without arguments or a result.
    registrar("VeltoEngine.AnimationClip::INTERNAL_CALL_EnsureQuaternionContinuity",
              InternalCall<&Call<C, &C::EnsureQuaternionContinuity>>());
    registrar("VeltoEngine.AnimationClip::INTERNAL_CALL_ClearCurves", InternalCall<&Call<C, &C::ClearCurves>>());
    registrar("VeltoEngine.AnimationClip::get_wrapMode", InternalCall<&Get<C, &C::GetWrapMode>>());
    registrar("VeltoEngine.AnimationClip::set_wrapMode", InternalCall<&Set<C, int, &C::SetWrapMode>>());
    registrar("VeltoEngine.AnimationClip::AddEvent", InternalCall<&AnimationClip_AddEvent>());
    // The box travels through a pointer in both directions, so these two have their own functions
    // instead of the Get and Set adapters.
    registrar("VeltoEngine.AnimationClip::INTERNAL_get_localBounds", InternalCall<&AnimationClip_get_localBounds>());
    registrar("VeltoEngine.AnimationClip::INTERNAL_set_localBounds", InternalCall<&AnimationClip_set_localBounds>());
}
