// The internal calls of VeltoEngine.Animator whose engine side is built:
// the component's settings, avatar and controller, Rebind and the name
// hash.

#include "Runtime/bindings/animation/AnimationBindings.h"

#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"

namespace
{
using namespace componentbindings;
using A = Animator;

MonoObject* WrapperOf(Object* object)
{
    return object != nullptr ? ObjectToScriptingObject(object) : nullptr;
}

MonoObject* get_runtimeAnimatorController(ScriptingRaise& raise, MonoObject* self)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    return animator != nullptr ? WrapperOf(animator->GetRuntimeAnimatorController()) : nullptr;
}

void set_runtimeAnimatorController(ScriptingRaise& raise, MonoObject* self, MonoObject* controller)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetController(ScriptingObjectToObject<RuntimeAnimatorController>(controller));
}

MonoObject* get_avatar(ScriptingRaise& raise, MonoObject* self)
{
    A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise);
    return animator != nullptr ? WrapperOf(animator->GetAvatar()) : nullptr;
}

void set_avatar(ScriptingRaise& raise, MonoObject* self, MonoObject* avatar)
{
    if (A* animator = ScriptingObjectToObjectOrThrow<A>(self, raise))
        animator->SetAvatar(ScriptingObjectToObject<Avatar>(avatar));
}

int StringToHash(ScriptingRaise&, MonoString* name)
{
    return static_cast<int>(ComputeCRC32(ScriptingStringToStdString(name)));
}
} // namespace

void RegisterAnimatorInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_ANIMATOR_ICALL(name, ...) registrar("VeltoEngine.Animator::" name, __VA_ARGS__)
    VELTO_ANIMATOR_ICALL("get_applyRootMotion", InternalCall<&Get<A, &A::GetApplyRootMotion>>());
    VELTO_ANIMATOR_ICALL("set_applyRootMotion", InternalCall<&SetBool<A, &A::SetApplyRootMotion>>());
    VELTO_ANIMATOR_ICALL("get_updateMode", InternalCall<&Get<A, &A::GetUpdateMode>>());
    VELTO_ANIMATOR_ICALL("set_updateMode", InternalCall<&Set<A, int, &A::SetUpdateMode>>());
    VELTO_ANIMATOR_ICALL("get_hasTransformHierarchy", InternalCall<&Get<A, &A::GetHasTransformHierarchy>>());
    VELTO_ANIMATOR_ICALL("get_allowConstantClipSamplingOptimization",
                         InternalCall<&Get<A, &A::GetAllowConstantClipSamplingOptimization>>());
    VELTO_ANIMATOR_ICALL("set_allowConstantClipSamplingOptimization",
                         InternalCall<&SetBool<A, &A::SetAllowConstantClipSamplingOptimization>>());
    VELTO_ANIMATOR_ICALL("get_speed", InternalCall<&Get<A, &A::GetSpeed>>());
    VELTO_ANIMATOR_ICALL("set_speed", InternalCall<&Set<A, float, &A::SetSpeed>>());
    VELTO_ANIMATOR_ICALL("get_cullingMode", InternalCall<&Get<A, &A::GetCullingMode>>());
    VELTO_ANIMATOR_ICALL("set_cullingMode", InternalCall<&Set<A, int, &A::SetCullingMode>>());
    VELTO_ANIMATOR_ICALL("get_runtimeAnimatorController", InternalCall<&get_runtimeAnimatorController>());
    VELTO_ANIMATOR_ICALL("set_runtimeAnimatorController", InternalCall<&set_runtimeAnimatorController>());
    VELTO_ANIMATOR_ICALL("StringToHash", InternalCall<&StringToHash>());
    VELTO_ANIMATOR_ICALL("get_avatar", InternalCall<&get_avatar>());
    VELTO_ANIMATOR_ICALL("set_avatar", InternalCall<&set_avatar>());
    VELTO_ANIMATOR_ICALL("Rebind", InternalCall<&Call<A, &A::Changed>>());
    VELTO_ANIMATOR_ICALL("get_isInManagerList", InternalCall<&Get<A, &A::IsInManagerList>>());
    VELTO_ANIMATOR_ICALL("get_logWarnings", InternalCall<&Get<A, &A::GetLogWarnings>>());
    VELTO_ANIMATOR_ICALL("set_logWarnings", InternalCall<&SetBool<A, &A::SetLogWarnings>>());
    VELTO_ANIMATOR_ICALL("get_fireEvents", InternalCall<&Get<A, &A::GetFireEvents>>());
    VELTO_ANIMATOR_ICALL("set_fireEvents", InternalCall<&SetBool<A, &A::SetFireEvents>>());
#undef VELTO_ANIMATOR_ICALL
}
