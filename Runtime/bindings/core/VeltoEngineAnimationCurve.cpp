#include "Runtime/bindings/core/VeltoEngineAnimationCurve.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/core/math/AnimationCurve.h"

#include <cstring>

namespace
{
using Key = AnimationCurve::KeyframeType;
static_assert(sizeof(Key) == 16, "a managed Keyframe is four floats, time first");

AnimationCurve* CurveOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    AnimationCurve* curve = GetWrappedNative<AnimationCurve>(self);
    if (curve == nullptr)
        RaiseNullReferenceExceptionNoMessage(raise);
    return curve;
}

void AssignKeys(AnimationCurve& curve, MonoArray* keys)
{
    const std::uintptr_t count = GetScriptingArraySize(keys);
    if (count == 0)
    {
        curve.Assign(nullptr, nullptr);
        return;
    }
    const Key* first = static_cast<const Key*>(GetScriptingArrayElementAddress(keys, 0, sizeof(Key)));
    curve.Assign(first, first + count);
}
} // namespace

void AnimationCurve_Init(ScriptingRaise&, MonoObject* self, MonoArray* keys)
{
    AnimationCurve* curve = InitWrappedNative<AnimationCurve>(self, kMemAnimation);
    if (curve != nullptr && keys != nullptr)
        AssignKeys(*curve, keys);
}

void AnimationCurve_Cleanup(ScriptingRaise&, MonoObject* self)
{
    CleanupWrappedNative<AnimationCurve>(self, kMemAnimation);
}

MonoArray* AnimationCurve_get_keys(ScriptingRaise& raise, MonoObject* self)
{
    AnimationCurve* curve = CurveOrThrow(self, raise);
    const ScriptingManager* manager = GetScriptingManagerPtr();
    if (curve == nullptr || manager == nullptr || manager->GetCommonClasses().keyframe == nullptr)
        return nullptr;
    const int count = curve->GetKeyCount();
    MonoArray* keys = CreateScriptingArray(manager->GetCommonClasses().keyframe, static_cast<std::uintptr_t>(count));
    if (count > 0)
        std::memcpy(GetScriptingArrayElementAddress(keys, 0, sizeof(Key)), curve->GetKeys().data(),
                    static_cast<size_t>(count) * sizeof(Key));
    return keys;
}

void AnimationCurve_set_keys(ScriptingRaise& raise, MonoObject* self, MonoArray* keys)
{
    if (AnimationCurve* curve = CurveOrThrow(self, raise))
        AssignKeys(*curve, keys);
}

int AnimationCurve_get_length(ScriptingRaise& raise, MonoObject* self)
{
    AnimationCurve* curve = CurveOrThrow(self, raise);
    return curve != nullptr ? curve->GetKeyCount() : 0;
}

float AnimationCurve_Evaluate(ScriptingRaise& raise, MonoObject* self, float time)
{
    AnimationCurve* curve = CurveOrThrow(self, raise);
    return curve != nullptr ? curve->Evaluate(time) : 0.0f;
}

void RegisterAnimationCurveInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AnimationCurve::Init", InternalCall<&AnimationCurve_Init>());
    registrar("VeltoEngine.AnimationCurve::Cleanup", InternalCall<&AnimationCurve_Cleanup>());
    registrar("VeltoEngine.AnimationCurve::get_keys", InternalCall<&AnimationCurve_get_keys>());
    registrar("VeltoEngine.AnimationCurve::set_keys", InternalCall<&AnimationCurve_set_keys>());
    registrar("VeltoEngine.AnimationCurve::get_length", InternalCall<&AnimationCurve_get_length>());
    registrar("VeltoEngine.AnimationCurve::Evaluate", InternalCall<&AnimationCurve_Evaluate>());
}
