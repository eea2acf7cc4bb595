// The internal calls of VeltoEngine.AnimatorOverrideController and
// VeltoEngine.AnimationInfo.

#include "Runtime/bindings/animation/AnimationBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorOverrideController.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"

namespace
{
using O = AnimatorOverrideController;

// Creates the native controller and ties it to the wrapper that the script side already holds. If
// ProduceObject gives null, the method returns at once and the wrapper stays unbound.
void Internal_CreateAnimationSet(ScriptingRaise&, MonoObject* wrapper)
{
    O* controller = ProduceObject<O>();
    if (controller == nullptr)
        return;
    // The order is reset, bind, awake. The object has its starting state and its wrapper before
    // AwakeAfterLoad runs, so code reached from there finds the pair already joined.
    controller->Reset();
    // A null wrapper skips only the binding; the controller is still awakened.
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *controller);
    controller->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

MonoObject* GetOverriddenController(ScriptingRaise& raise, MonoObject* self)
{
    O* controller = ScriptingObjectToObjectOrThrow<O>(self, raise);
    // The OrThrow conversion can come back with null after reporting through raise, and control
    // continues here, so the null test has to stand before the first use of controller.
    return controller != nullptr ? ObjectToScriptingObject(controller->GetAnimatorController()) : nullptr;
}

void SetOverriddenController(ScriptingRaise& raise, MonoObject* self, MonoObject* base)
{
    // Only self is converted with raise. A base that does not convert cannot raise from here;
    // whatever the conversion yields goes straight to SetAnimatorController.
    if (O* controller = ScriptingObjectToObjectOrThrow<O>(self, raise))
        controller->SetAnimatorController(ScriptingObjectToObject<RuntimeAnimatorController>(base));
}

MonoObject* Internal_GetClipByName(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoBoolean effective)
{
    O* controller = ScriptingObjectToObjectOrThrow<O>(self, raise);
    if (controller == nullptr)
        return nullptr;
    // The std::string argument selects the by-name overload of GetClip; Internal_GetClip reaches
    // the other overload by passing an AnimationClip pointer.
    return ObjectToScriptingObject(
        controller->GetClip(ScriptingStringToStdString(name), ScriptingBoolToBool(effective)));
}

void Internal_SetClipByName(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoObject* clip)
{
    if (O* controller = ScriptingObjectToObjectOrThrow<O>(self, raise))
        controller->SetClip(ScriptingStringToStdString(name), ScriptingObjectToObject<AnimationClip>(clip));
}

MonoObject* Internal_GetClip(ScriptingRaise& raise, MonoObject* self, MonoObject* original, MonoBoolean effective)
{
    O* controller = ScriptingObjectToObjectOrThrow<O>(self, raise);
    if (controller == nullptr)
        return nullptr;
    return ObjectToScriptingObject(
        controller->GetClip(ScriptingObjectToObject<AnimationClip>(original), ScriptingBoolToBool(effective)));
}

void Internal_SetClip(ScriptingRaise& raise, MonoObject* self, MonoObject* original, MonoObject* clip)
{
    // Both clips are converted without raise, so a failure to resolve self is the one conversion
    // error reported here.
    if (O* controller = ScriptingObjectToObjectOrThrow<O>(self, raise))
        controller->SetClip(ScriptingObjectToObject<AnimationClip>(original),
                            ScriptingObjectToObject<AnimationClip>(clip));
}

/// A new AnimationClip array of the clips' wrappers (null for a clip gone).
MonoArray* ClipArray(ScriptingRaise& raise, const AnimationClipVector& clips)
{
    MonoManager* manager = GetMonoManagerPtr();
    // A missing manager and a missing class both end as a null klass, so the single test below
    // covers the two cases.
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("AnimationClip", false) : nullptr;
    if (klass == nullptr)
    {
        RaiseVeltoException(raise, "The engine class AnimationClip is missing.");
        return nullptr;
    }
    // Held by a handle: making the wrappers may move the array.
    ScriptingObjectHandle array(reinterpret_cast<MonoObject*>(CreateScriptingArray(klass, clips.size())));
    // Element i always belongs to clips[i]. With three clips of which the second is gone, the
    // array still has length 3 and holds null at index 1. With no clips the loop does not run and
    // the result is an empty array, not null.
    for (size_t i = 0; i < clips.size(); ++i)
        SetScriptingArrayElementObject(reinterpret_cast<MonoArray*>(array.Get()), i,
                                       ObjectToScriptingObject(clips[i].Resolve()));
    return reinterpret_cast<MonoArray*>(array.Get());
}

MonoArray* GetOriginalClips(ScriptingRaise& raise, MonoObject* self)
{
    O* controller = ScriptingObjectToObjectOrThrow<O>(self, raise);
    return controller != nullptr ? ClipArray(raise, controller->GetOriginalClips()) : nullptr;
}

MonoArray* GetOverrideClips(ScriptingRaise& raise, MonoObject* self)
{
    O* controller = ScriptingObjectToObjectOrThrow<O>(self, raise);
    return controller != nullptr ? ClipArray(raise, controller->GetOverrideClips()) : nullptr;
}

MonoObject* ClipInstanceToScriptingObject(ScriptingRaise&, int instanceID)
{
    // There is no self to resolve here. The ID is turned into a PPtr and resolved in the same way
    // as the elements in ClipArray.
    return ObjectToScriptingObject(PPtr<AnimationClip>::FromInstanceID(instanceID).Resolve());
}
} // namespace

void RegisterAnimatorOverrideControllerInternalCalls(InternalCallRegistrar registrar)
{
// The macro builds the managed name from the C++ function name, so Internal_GetClip registers as
// "VeltoEngine.AnimatorOverrideController::Internal_GetClip". Renaming a function used with it
// also changes the registered name.
#define VELTO_OVERRIDE_CALL(name) \
    registrar("VeltoEngine.AnimatorOverrideController::" #name, InternalCall<&name>())
    VELTO_OVERRIDE_CALL(Internal_CreateAnimationSet);
    // The two property accessors are registered by hand because their C++ names differ from the
    // get_ and set_ names.
    registrar("VeltoEngine.AnimatorOverrideController::get_runtimeAnimatorController",
              InternalCall<&GetOverriddenController>());
    registrar("VeltoEngine.AnimatorOverrideController::set_runtimeAnimatorController",
              InternalCall<&SetOverriddenController>());
    VELTO_OVERRIDE_CALL(Internal_GetClipByName);
    VELTO_OVERRIDE_CALL(Internal_SetClipByName);
    VELTO_OVERRIDE_CALL(Internal_GetClip);
    VELTO_OVERRIDE_CALL(Internal_SetClip);
    VELTO_OVERRIDE_CALL(GetOriginalClips);
    VELTO_OVERRIDE_CALL(GetOverrideClips);
#undef VELTO_OVERRIDE_CALL
    // This call belongs to another managed class, so the macro's prefix would not fit.
    registrar("VeltoEngine.AnimationInfo::ClipInstanceToScriptingObject",
              InternalCall<&ClipInstanceToScriptingObject>());
}
