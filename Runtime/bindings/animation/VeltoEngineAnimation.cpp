// The internal calls of VeltoEngine.Animation and VeltoEngine.AnimationState.

#include "Runtime/bindings/animation/AnimationBindings.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/TrackedScriptingObject.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/animation/legacy/AnimationState.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/objects/model/Transform.h"

#include <algorithm>

using namespace componentbindings;

namespace
{
// Turns a native state into the managed object scripts hold. Callers may pass the result of a
// lookup unchecked, because a null state simply gives a null object and raises nothing.
MonoObject* StateObject(AnimationState* state)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    // The state must be tested before its record is touched below. Missing scripting classes end
    // in the same null, as there would be no class to create the object from.
    if (state == nullptr || classes == nullptr)
        return nullptr;
    // The record belongs to the state and is passed by address, so repeated requests for one state
    // all go through the same record.
    return GetOrCreateTrackedScriptingObject(&state->GetScriptingRecord(), classes->animationState);
}

// ----- Animation ---------------------------------------------------------

/// A call taking the receiver and one name.
template <void (*Body)(Animation&, const std::string&)>
void ByName(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    // A receiver that does not resolve gives null here, and the body is skipped. The name is
    // converted only after that test, so the bodies get a valid component and a native string.
    if (Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise))
        Body(*animation, ScriptingStringToStdString(name));
}

// Animation::Stop is also called without a name, through the shared Call template. This small
// function picks the form with a name and gives ByName the signature it expects; RewindByName does
// the same for Rewind.
void StopByName(Animation& animation, const std::string& name)
{
    animation.Stop(name);
}

void RewindByName(Animation& animation, const std::string& name)
{
    animation.Rewind(name);
}

// RemoveClip takes either a clip or a name. This one picks the name and is bound as RemoveClip2,
// while Animation_RemoveClip handles the clip.
void RemoveClipByName(Animation& animation, const std::string& name)
{
    animation.RemoveClip(name);
}

// Null has two meanings for the native caller: the component did not resolve, in which case an
// exception was raised, or the conversion of its clip gave null.
MonoObject* Animation_get_clip(ScriptingRaise& raise, MonoObject* self)
{
    const Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    return animation != nullptr ? ObjectToScriptingObject(animation->GetClip()) : nullptr;
}

void Animation_set_clip(ScriptingRaise& raise, MonoObject* self, MonoObject* clip)
{
    // The clip goes through the lookup that does not raise, and its result is passed on untested,
    // so a null clip reaches SetClip. AddClip and RemoveClip differ: they raise for a clip that
    // does not resolve.
    if (Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise))
        animation->SetClip(ScriptingObjectToObject<AnimationClip>(clip));
}

MonoBoolean Animation_get_isPlaying(ScriptingRaise& raise, MonoObject* self)
{
    const Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    // The && binds tighter than the ?:, so a component that did not resolve gives 0 without
    // IsPlaying being called.
    return animation != nullptr && animation->IsPlaying() ? 1 : 0;
}

MonoBoolean Animation_IsPlaying(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    return animation != nullptr && animation->IsPlaying(ScriptingStringToStdString(name)) ? 1 : 0;
}

/// True whatever happened: a missing state is only reported.
MonoBoolean Animation_Play(ScriptingRaise& raise, MonoObject* self, MonoString* name, int mode)
{
    if (Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise))
        animation->Play(ScriptingStringToStdString(name), mode);
    // Also reached when the component did not resolve, so the return value says nothing about
    // success.
    return 1;
}

// The fade length and the mode are passed on as the script gave them; any limit on them has to be
// kept by Animation::CrossFade.
void Animation_CrossFade(ScriptingRaise& raise, MonoObject* self, MonoString* name, float fadeLength, int mode)
{
    if (Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise))
        animation->CrossFade(ScriptingStringToStdString(name), fadeLength, mode);
}

void Animation_Blend(ScriptingRaise& raise, MonoObject* self, MonoString* name, float targetWeight, float fadeLength)
{
    if (Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise))
        animation->Blend(ScriptingStringToStdString(name), targetWeight, fadeLength);
}

MonoObject* Animation_CrossFadeQueued(ScriptingRaise& raise, MonoObject* self, MonoString* name, float fadeLength,
                                      int queueMode, int playMode)
{
    Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    if (animation == nullptr)
        return nullptr;
    // When no state comes back from the component, StateObject turns that into a null result
    // without raising.
    return StateObject(animation->CrossFadeQueued(ScriptingStringToStdString(name), fadeLength, queueMode, playMode));
}

// Playing from the queue is a queued cross-fade of length zero: PlayQueued(name, 1, 0) becomes
// CrossFadeQueued(name, 0.0f, 1, 0). A change to Animation_CrossFadeQueued therefore changes this
// call too, including how it raises.
MonoObject* Animation_PlayQueued(ScriptingRaise& raise, MonoObject* self, MonoString* name, int queueMode,
                                 int playMode)
{
    return Animation_CrossFadeQueued(raise, self, name, 0.0f, queueMode, playMode);
}

void Animation_AddClip(ScriptingRaise& raise, MonoObject* self, MonoObject* clip, MonoString* name, int firstFrame,
                       int lastFrame, MonoBoolean addLoopFrame)
{
    // The component is resolved before the clip. If both are missing, the function returns here
    // and only the component's exception is raised.
    Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    if (animation == nullptr)
        return;
    // AddClip takes the clip by reference, so it must resolve first. The frame range is not
    // checked here.
    if (AnimationClip* resolved = ScriptingObjectToObjectOrThrow<AnimationClip>(clip, raise))
        animation->AddClip(*resolved, ScriptingStringToStdString(name), firstFrame, lastFrame, ToBool(addLoopFrame));
}

void Animation_RemoveClip(ScriptingRaise& raise, MonoObject* self, MonoObject* clip)
{
    Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    if (animation == nullptr)
        return;
    // A missing clip raises and leaves the component as it was.
    if (AnimationClip* resolved = ScriptingObjectToObjectOrThrow<AnimationClip>(clip, raise))
        animation->RemoveClip(*resolved);
}

MonoBoolean Animation_PlayDefaultAnimation(ScriptingRaise& raise, MonoObject* self, int mode)
{
    Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    // Unlike Animation_Play, this reports the component's own answer, so 0 can mean either that
    // PlayDefault returned false or that the receiver did not resolve.
    return animation != nullptr && animation->PlayDefault(mode) ? 1 : 0;
}

void Animation_SyncLayer(ScriptingRaise& raise, MonoObject* self, int layer)
{
    if (Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise))
        animation->SyncLayer(layer);
}

MonoObject* Animation_GetState(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    // A name without a state is no error for this call: a null state passes through StateObject as
    // null.
    return animation != nullptr ? StateObject(animation->GetState(ScriptingStringToStdString(name))) : nullptr;
}

MonoObject* Animation_GetStateAtIndex(ScriptingRaise& raise, MonoObject* self, int index)
{
    Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    if (animation == nullptr)
        return nullptr;
    // A reference to the component's own list, not a copy. The index is a position in that list at
    // the time of the call.
    Animation::States& states = animation->GetStates();
    // With three states, 0 to 2 pass, while -1 and 3 raise. The sign is tested before the cast,
    // because -1 as size_t would turn into the largest value.
    if (index < 0 || static_cast<size_t>(index) >= states.size())
    {
        RaiseVeltoException(raise, "Animation State out of bounds!");
        // The raise is followed by an explicit return, so that the list is not read with the bad
        // index.
        return nullptr;
    }
    return StateObject(states[static_cast<size_t>(index)]);
}

int Animation_GetStateCount(ScriptingRaise& raise, MonoObject* self)
{
    Animation* animation = ScriptingObjectToObjectOrThrow<Animation>(self, raise);
    // Reads the same list as Animation_GetStateAtIndex, so valid indexes run from 0 to this count
    // less one.
    return animation != nullptr ? static_cast<int>(animation->GetStates().size()) : 0;
}

/// The component keeps no bounds: zero bounds out, nothing stored.
void Animation_get_localBounds(ScriptingRaise& raise, MonoObject* self, ScriptingBounds* out)
{
    // On a failed lookup the out record is not written and keeps what the caller had in it.
    if (ScriptingObjectToObjectOrThrow<Animation>(self, raise) != nullptr)
        *out = ScriptingBounds{};
}

void Animation_set_localBounds(ScriptingRaise& raise, MonoObject* self, const ScriptingBounds*)
{
    // The lookup is made only for its exception: setting bounds on a missing component still
    // raises, and the result is dropped.
    ScriptingObjectToObjectOrThrow<Animation>(self, raise);
}

// ----- AnimationState ----------------------------------------------------

AnimationState* StateOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    // States are reached through the native pointer in their wrapper, not through the object
    // lookup used for Animation. The AnimationState calls below start here.
    AnimationState* state = GetWrappedNative<AnimationState>(self);
    if (state == nullptr)
        RaiseNullException(raise, "GetRef");
    // Returns null after the raise, so each caller must test the pointer before using it.
    return state;
}

// Makes an internal call out of a const getter of AnimationState. The return type follows the
// getter, except that bool becomes MonoBoolean. When the state is missing the call yields that
// type's zero value, for example 0.0f for a float getter.
template <auto Getter>
auto GetStateValue(ScriptingRaise& raise, MonoObject* self)
{
    using Value = std::decay_t<decltype((std::declval<const AnimationState&>().*Getter)())>;
    const AnimationState* state = StateOrThrow(self, raise);
    // Must be decided at compile time: the function's return type is deduced, and two live returns
    // of MonoBoolean and bool would not agree.
    if constexpr (std::is_same_v<Value, bool>)
        return static_cast<MonoBoolean>(state != nullptr && (state->*Getter)() ? 1 : 0);
    else
        return state != nullptr ? (state->*Getter)() : Value{};
}

// Value comes first because the setter's type is written in terms of it. It must be exactly the
// setter's parameter type: naming int for a setter that takes float does not compile.
template <class Value, void (AnimationState::*Setter)(Value)>
void SetStateValue(ScriptingRaise& raise, MonoObject* self, Value value)
{
    if (AnimationState* state = StateOrThrow(self, raise))
        (state->*Setter)(value);
}

// Written by hand because scripts pass a MonoBoolean, which has to go through ToBool before the
// setter gets it.
void AnimationState_set_enabled(ScriptingRaise& raise, MonoObject* self, MonoBoolean enabled)
{
    if (AnimationState* state = StateOrThrow(self, raise))
        state->SetEnabled(ToBool(enabled));
}

float AnimationState_get_time(ScriptingRaise& raise, MonoObject* self)
{
    const AnimationState* state = StateOrThrow(self, raise);
    // The explicit narrowing to float is why this getter does not use GetStateValue, which would
    // return the type of GetTime itself.
    return state != nullptr ? static_cast<float>(state->GetTime()) : 0.0f;
}

MonoObject* AnimationState_get_clip(ScriptingRaise& raise, MonoObject* self)
{
    const AnimationState* state = StateOrThrow(self, raise);
    return state != nullptr ? ObjectToScriptingObject(state->GetClip()) : nullptr;
}

void AnimationState_AddMixingTransform(ScriptingRaise& raise, MonoObject* self, MonoObject* mix, MonoBoolean recursive)
{
    AnimationState* state = StateOrThrow(self, raise);
    if (state == nullptr)
        return;
    // Resolved after the state, so a missing state is the one reported when both are missing. A
    // transform that does not resolve raises and adds nothing.
    if (Transform* transform = ScriptingObjectToObjectOrThrow<Transform>(mix, raise))
        state->AddMixingTransform(*transform, ToBool(recursive));
}

void AnimationState_RemoveMixingTransform(ScriptingRaise& raise, MonoObject* self, MonoObject* mix)
{
    AnimationState* state = StateOrThrow(self, raise);
    if (state == nullptr)
        return;
    // Removal is as strict as adding: the transform must still resolve, or the call raises and the
    // state stays unchanged.
    if (Transform* transform = ScriptingObjectToObjectOrThrow<Transform>(mix, raise))
        state->RemoveMixingTransform(*transform);
}

MonoString* AnimationState_get_name(ScriptingRaise& raise, MonoObject* self)
{
    const AnimationState* state = StateOrThrow(self, raise);
    // The managed string is made from the state's name on each call; a missing state gives null
    // along with the exception.
    return state != nullptr ? CreateScriptingStringFromStdString(state->GetName()) : nullptr;
}

void AnimationState_set_name(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    if (AnimationState* state = StateOrThrow(self, raise))
        state->SetName(ScriptingStringToStdString(name));
}
} // namespace

// Ties the managed method names to the functions above. Plain properties use the shared accessor
// templates, and the hand-written functions serve where a name, a clip or a state has to be
// converted.
void RegisterAnimationInternalCalls(InternalCallRegistrar registrar)
{
    using A = Animation;
    // The text must match the managed declaration letter for letter, prefixes included; the
    // compiler cannot check it. The get_ and set_ names are those C# gives to property accessors.
    registrar("VeltoEngine.Animation::get_clip", InternalCall<&Animation_get_clip>());
    registrar("VeltoEngine.Animation::set_clip", InternalCall<&Animation_set_clip>());
    registrar("VeltoEngine.Animation::get_playAutomatically", InternalCall<&Get<A, &A::GetPlayAutomatically>>());
    // SetBool is used for the flags and Set with int for the modes, so a new property needs the
    // template that fits its managed type.
    registrar("VeltoEngine.Animation::set_playAutomatically", InternalCall<&SetBool<A, &A::SetPlayAutomatically>>());
    registrar("VeltoEngine.Animation::get_wrapMode", InternalCall<&Get<A, &A::GetWrapMode>>());
    registrar("VeltoEngine.Animation::set_wrapMode", InternalCall<&Set<A, int, &A::SetWrapMode>>());
    // The form without a name; Internal_StopByName on the next line takes one.
    registrar("VeltoEngine.Animation::INTERNAL_CALL_Stop", InternalCall<&Call<A, &A::Stop>>());
    registrar("VeltoEngine.Animation::Internal_StopByName", InternalCall<&ByName<&StopByName>>());
    registrar("VeltoEngine.Animation::Internal_RewindByName", InternalCall<&ByName<&RewindByName>>());
    registrar("VeltoEngine.Animation::INTERNAL_CALL_Rewind", InternalCall<&Call<A, &A::Rewind>>());
    registrar("VeltoEngine.Animation::INTERNAL_CALL_Sample", InternalCall<&Call<A, &A::Sample>>());
    registrar("VeltoEngine.Animation::get_isPlaying", InternalCall<&Animation_get_isPlaying>());
    registrar("VeltoEngine.Animation::IsPlaying", InternalCall<&Animation_IsPlaying>());
    registrar("VeltoEngine.Animation::Play", InternalCall<&Animation_Play>());
    registrar("VeltoEngine.Animation::CrossFade", InternalCall<&Animation_CrossFade>());
    registrar("VeltoEngine.Animation::Blend", InternalCall<&Animation_Blend>());
    registrar("VeltoEngine.Animation::CrossFadeQueued", InternalCall<&Animation_CrossFadeQueued>());
    registrar("VeltoEngine.Animation::PlayQueued", InternalCall<&Animation_PlayQueued>());
    registrar("VeltoEngine.Animation::AddClip", InternalCall<&Animation_AddClip>());
    registrar("VeltoEngine.Animation::RemoveClip", InternalCall<&Animation_RemoveClip>());
    registrar("VeltoEngine.Animation::RemoveClip2", InternalCall<&ByName<&RemoveClipByName>>());
    registrar("VeltoEngine.Animation::GetClipCount", InternalCall<&Get<A, &A::GetClipCount>>());
    registrar("VeltoEngine.Animation::PlayDefaultAnimation", InternalCall<&Animation_PlayDefaultAnimation>());
    registrar("VeltoEngine.Animation::INTERNAL_CALL_SyncLayer", InternalCall<&Animation_SyncLayer>());
    registrar("VeltoEngine.Animation::GetState", InternalCall<&Animation_GetState>());
    registrar("VeltoEngine.Animation::GetStateAtIndex", InternalCall<&Animation_GetStateAtIndex>());
    registrar("VeltoEngine.Animation::GetStateCount", InternalCall<&Animation_GetStateCount>());
    registrar("VeltoEngine.Animation::get_animatePhysics", InternalCall<&Get<A, &A::GetAnimatePhysics>>());
    registrar("VeltoEngine.Animation::set_animatePhysics", InternalCall<&SetBool<A, &A::SetAnimatePhysics>>());
    registrar("VeltoEngine.Animation::get_animateOnlyIfVisible", InternalCall<&Get<A, &A::GetAnimateOnlyIfVisible>>());
    registrar("VeltoEngine.Animation::set_animateOnlyIfVisible",
              InternalCall<&SetBool<A, &A::SetAnimateOnlyIfVisible>>());
    registrar("VeltoEngine.Animation::get_cullingType", InternalCall<&Get<A, &A::GetCullingType>>());
    registrar("VeltoEngine.Animation::set_cullingType", InternalCall<&Set<A, int, &A::SetCullingType>>());
    registrar("VeltoEngine.Animation::INTERNAL_get_localBounds", InternalCall<&Animation_get_localBounds>());
    registrar("VeltoEngine.Animation::INTERNAL_set_localBounds", InternalCall<&Animation_set_localBounds>());

    using S = AnimationState;
    // States use GetStateValue and SetStateValue instead of Get and Set, because they have to be
    // resolved through StateOrThrow.
    registrar("VeltoEngine.AnimationState::get_enabled", InternalCall<&GetStateValue<&S::IsEnabled>>());
    registrar("VeltoEngine.AnimationState::set_enabled", InternalCall<&AnimationState_set_enabled>());
    registrar("VeltoEngine.AnimationState::get_weight", InternalCall<&GetStateValue<&S::GetWeight>>());
    registrar("VeltoEngine.AnimationState::set_weight", InternalCall<&SetStateValue<float, &S::SetWeight>>());
    registrar("VeltoEngine.AnimationState::get_wrapMode", InternalCall<&GetStateValue<&S::GetWrapMode>>());
    registrar("VeltoEngine.AnimationState::set_wrapMode", InternalCall<&SetStateValue<int, &S::SetWrapMode>>());
    registrar("VeltoEngine.AnimationState::get_time", InternalCall<&AnimationState_get_time>());
    registrar("VeltoEngine.AnimationState::set_time", InternalCall<&SetStateValue<float, &S::SetTime>>());
    registrar("VeltoEngine.AnimationState::get_normalizedTime", InternalCall<&GetStateValue<&S::GetNormalizedTime>>());
    registrar("VeltoEngine.AnimationState::set_normalizedTime",
              InternalCall<&SetStateValue<float, &S::SetNormalizedTime>>());
    registrar("VeltoEngine.AnimationState::get_speed", InternalCall<&GetStateValue<&S::GetSpeed>>());
    registrar("VeltoEngine.AnimationState::set_speed", InternalCall<&SetStateValue<float, &S::SetSpeed>>());
    registrar("VeltoEngine.AnimationState::get_normalizedSpeed",
              InternalCall<&GetStateValue<&S::GetNormalizedSpeed>>());
    registrar("VeltoEngine.AnimationState::set_normalizedSpeed",
              InternalCall<&SetStateValue<float, &S::SetNormalizedSpeed>>());
    // Length has a getter only, as does the clip below, so scripts can read them but not set them
    // through these calls.
    registrar("VeltoEngine.AnimationState::get_length", InternalCall<&GetStateValue<&S::GetLength>>());
    registrar("VeltoEngine.AnimationState::get_layer", InternalCall<&GetStateValue<&S::GetLayer>>());
    registrar("VeltoEngine.AnimationState::set_layer", InternalCall<&SetStateValue<int, &S::SetLayer>>());
    registrar("VeltoEngine.AnimationState::get_clip", InternalCall<&AnimationState_get_clip>());
    registrar("VeltoEngine.AnimationState::AddMixingTransform", InternalCall<&AnimationState_AddMixingTransform>());
    registrar("VeltoEngine.AnimationState::RemoveMixingTransform",
              InternalCall<&AnimationState_RemoveMixingTransform>());
    registrar("VeltoEngine.AnimationState::get_name", InternalCall<&AnimationState_get_name>());
    registrar("VeltoEngine.AnimationState::set_name", InternalCall<&AnimationState_set_name>());
    registrar("VeltoEngine.AnimationState::get_blendMode", InternalCall<&GetStateValue<&S::GetBlendMode>>());
    registrar("VeltoEngine.AnimationState::set_blendMode", InternalCall<&SetStateValue<int, &S::SetBlendMode>>());
}
