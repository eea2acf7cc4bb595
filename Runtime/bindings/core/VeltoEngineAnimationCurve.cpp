/*
 * Connects the managed AnimationCurve to the native curve held by its wrapper. Init creates the
 * native curve and Cleanup frees it; the calls in between fetch it through CurveOrThrow, or
 * through CurveForIndex when they take a key index. Both return null once they have raised, so a
 * caller tests the pointer and hands back a neutral value. Code that changes the key list
 * directly, as SetKeys and RemoveKey do, must also invalidate the curve's cache.
 */
#include "Runtime/bindings/core/VeltoEngineAnimationCurve.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/core/math/AnimationCurve.h"

#include <algorithm>
#include <cstring>

namespace
{
using Key = AnimationCurve::KeyframeType;
// Keys are copied to and from managed arrays as raw bytes, so the native key must keep the managed
// layout. The assertion catches a change of size, not a change in the order of the fields.
static_assert(sizeof(Key) == 16, "a managed Keyframe is four floats, time first");

AnimationCurve* CurveOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    AnimationCurve* curve = GetWrappedNative<AnimationCurve>(self);
    // The raise does not replace the return: null still goes back to the caller, which has to test
    // it.
    if (curve == nullptr)
        RaiseNullException(raise, "GetRef");
    return curve;
}

/// The index checks of the key operations: a negative index before the
/// curve, then the curve, then the key count.
AnimationCurve* CurveForIndex(MonoObject* self, int index, const char* operation, ScriptingRaise& raise)
{
    // Checked before the wrapper is touched, so a negative index raises the range exception even
    // when there is no native curve.
    if (index < 0)
    {
        RaiseOutOfRangeException(raise, "%s", operation);
        return nullptr;
    }
    AnimationCurve* curve = CurveOrThrow(self, raise);
    // The last valid index is the key count minus one: with three keys, 2 passes and 3 raises. On
    // an empty curve every index that gets this far raises.
    if (curve != nullptr && index >= curve->GetKeyCount())
    {
        RaiseOutOfRangeException(raise, "%s", operation);
        return nullptr;
    }
    return curve;
}

/// A copy of the keys sorted by time; equal times keep no defined order.
void SetKeys(AnimationCurve& curve, MonoArray* keys)
{
    // A null array counts as an empty one: both leave the curve without keys.
    const std::uintptr_t count = keys != nullptr ? GetScriptingArraySize(keys) : 0;
    if (count == 0)
        curve.Assign(nullptr, nullptr);
    else
    {
        const Key* first = static_cast<const Key*>(GetScriptingArrayElementAddress(keys, 0, sizeof(Key)));
        // The end pointer is one past the last key. The keys are copied before they are sorted, so
        // the script's own array keeps its order.
        curve.Assign(first, first + count);
    }
    curve.InvalidateCache();
    // Scripts may pass keys in any order: times 2, 0, 1 are stored as 0, 1, 2. An index into the
    // array passed in may therefore name another key in the curve.
    std::sort(curve.GetKeys().begin(), curve.GetKeys().end(),
              [](const Key& a, const Key& b) { return a.time < b.time; });
    // Sorting moves keys after the first invalidation, so the cache is dropped again for the final
    // order.
    curve.InvalidateCache();
}

void AnimationCurve_Init(ScriptingRaise&, MonoObject* self, MonoArray* keys)
{
    AnimationCurve* curve = InitWrappedNative<AnimationCurve>(self, kMemAnimation);
    // Null keys leave the new curve as InitWrappedNative made it; SetKeys is reached only with a
    // real array, which may be empty.
    if (curve != nullptr && keys != nullptr)
        SetKeys(*curve, keys);
}

// The finalizer thread: only the labelled free.
void AnimationCurve_Cleanup(ScriptingRaise&, MonoObject* self)
{
    CleanupWrappedNative<AnimationCurve>(self, kMemAnimation);
}

// Returns a new array with a copy of the keys, so changes a script makes to it reach the curve
// only through SetKeys.
MonoArray* AnimationCurve_GetKeys(ScriptingRaise& raise, MonoObject* self)
{
    AnimationCurve* curve = CurveOrThrow(self, raise);
    const ScriptingManager* manager = GetScriptingManagerPtr();
    // The curve is fetched first, so a wrapper without one raises even when the class table is not
    // there. A missing manager or Keyframe class gives null without an exception.
    if (curve == nullptr || manager == nullptr || manager->GetCommonClasses().keyframe == nullptr)
        return nullptr;
    const int count = curve->GetKeyCount();
    MonoArray* keys = CreateScriptingArray(manager->GetCommonClasses().keyframe, static_cast<std::uintptr_t>(count));
    // A curve without keys returns an empty array, not null; the copy is skipped because there is
    // no element 0.
    if (count > 0)
        std::memcpy(GetScriptingArrayElementAddress(keys, 0, sizeof(Key)), curve->GetKeys().data(),
                    static_cast<size_t>(count) * sizeof(Key));
    return keys;
}

void AnimationCurve_SetKeys(ScriptingRaise& raise, MonoObject* self, MonoArray* keys)
{
    if (AnimationCurve* curve = CurveOrThrow(self, raise))
        SetKeys(*curve, keys);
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

int AnimationCurve_AddKey(ScriptingRaise& raise, MonoObject* self, float time, float value)
{
    AnimationCurve* curve = CurveOrThrow(self, raise);
    // Only a time and a value come from the script, so the tangents are left to
    // AddKeySmoothTangents. -1 is the result that goes with a raised exception.
    return curve != nullptr ? AddKeySmoothTangents(*curve, time, value) : -1;
}

int AnimationCurve_AddKey_Internal(ScriptingRaise& raise, MonoObject* self, const Key* key)
{
    AnimationCurve* curve = CurveOrThrow(self, raise);
    // Here the script supplies the whole key, so it is added as given, without the smoothing step
    // of AnimationCurve_AddKey.
    return curve != nullptr ? curve->AddKey(*key) : -1;
}

int AnimationCurve_MoveKey(ScriptingRaise& raise, MonoObject* self, int index, const Key* key)
{
    AnimationCurve* curve = CurveForIndex(self, index, "MoveKey", raise);
    // The 0 after a raise is a filler, not the index of a moved key.
    return curve != nullptr ? MoveKey(*curve, index, *key) : 0;
}

void AnimationCurve_RemoveKey(ScriptingRaise& raise, MonoObject* self, int index)
{
    if (AnimationCurve* curve = CurveForIndex(self, index, "RemoveKey", raise))
    {
        // The range is half open: index 2 removes keys 2 up to but not including 3, which is one
        // key.
        curve->RemoveKeys(index, index + 1);
        curve->InvalidateCache();
    }
}

Key AnimationCurve_GetKey_Internal(ScriptingRaise& raise, MonoObject* self, int index)
{
    AnimationCurve* curve = CurveForIndex(self, index, "GetKey", raise);
    // After a raise a default key fills the return value.
    return curve != nullptr ? curve->GetKey(index) : Key();
}

void AnimationCurve_SmoothTangents(ScriptingRaise& raise, MonoObject* self, int index, float weight)
{
    if (AnimationCurve* curve = CurveForIndex(self, index, "SmoothTangents", raise))
        SmoothTangents(*curve, index, weight);
}

int AnimationCurve_get_preWrapMode(ScriptingRaise& raise, MonoObject* self)
{
    AnimationCurve* curve = CurveOrThrow(self, raise);
    return curve != nullptr ? curve->GetPreInfinity() : 0;
}

void AnimationCurve_set_preWrapMode(ScriptingRaise& raise, MonoObject* self, int mode)
{
    // The mode passes through as a plain int; this layer neither maps nor checks it.
    if (AnimationCurve* curve = CurveOrThrow(self, raise))
        curve->SetPreInfinity(mode);
}

int AnimationCurve_get_postWrapMode(ScriptingRaise& raise, MonoObject* self)
{
    AnimationCurve* curve = CurveOrThrow(self, raise);
    return curve != nullptr ? curve->GetPostInfinity() : 0;
}

void AnimationCurve_set_postWrapMode(ScriptingRaise& raise, MonoObject* self, int mode)
{
    if (AnimationCurve* curve = CurveOrThrow(self, raise))
        curve->SetPostInfinity(mode);
}
} // namespace

// Each name must match the managed declaration exactly. The calls that take a key by pointer carry
// the INTERNAL_CALL_ prefix. InternalCall wraps functions whose first parameter is the
// ScriptingRaise, which the managed side does not pass.
void RegisterAnimationCurveInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AnimationCurve::Init", InternalCall<&AnimationCurve_Init>());
    registrar("VeltoEngine.AnimationCurve::Cleanup", InternalCall<&AnimationCurve_Cleanup>());
    registrar("VeltoEngine.AnimationCurve::Evaluate", InternalCall<&AnimationCurve_Evaluate>());
    registrar("VeltoEngine.AnimationCurve::AddKey", InternalCall<&AnimationCurve_AddKey>());
    registrar("VeltoEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal",
              InternalCall<&AnimationCurve_AddKey_Internal>());
    registrar("VeltoEngine.AnimationCurve::INTERNAL_CALL_MoveKey", InternalCall<&AnimationCurve_MoveKey>());
    registrar("VeltoEngine.AnimationCurve::RemoveKey", InternalCall<&AnimationCurve_RemoveKey>());
    registrar("VeltoEngine.AnimationCurve::get_length", InternalCall<&AnimationCurve_get_length>());
    registrar("VeltoEngine.AnimationCurve::SetKeys", InternalCall<&AnimationCurve_SetKeys>());
    registrar("VeltoEngine.AnimationCurve::GetKey_Internal", InternalCall<&AnimationCurve_GetKey_Internal>());
    registrar("VeltoEngine.AnimationCurve::GetKeys", InternalCall<&AnimationCurve_GetKeys>());
    registrar("VeltoEngine.AnimationCurve::SmoothTangents", InternalCall<&AnimationCurve_SmoothTangents>());
    registrar("VeltoEngine.AnimationCurve::get_preWrapMode", InternalCall<&AnimationCurve_get_preWrapMode>());
    registrar("VeltoEngine.AnimationCurve::set_preWrapMode", InternalCall<&AnimationCurve_set_preWrapMode>());
    registrar("VeltoEngine.AnimationCurve::get_postWrapMode", InternalCall<&AnimationCurve_get_postWrapMode>());
    registrar("VeltoEngine.AnimationCurve::set_postWrapMode", InternalCall<&AnimationCurve_set_postWrapMode>());
}
