/*
 * Connects the managed Gradient to a native one held by its wrapper. Setters first check the key
 * arrays, then fetch the gradient, then copy the keys into native vectors and pass those on;
 * getters build new managed arrays. Bad arrays are logged, while a wrapper without a gradient
 * raises an exception. Cleanup only detaches the gradient and queues it for deletion on the main
 * thread.
 */
#include "Runtime/bindings/core/VeltoEngineGradient.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/core/math/Gradient.h"
#include "Runtime/core/utilities/LogReport.h"

#include <vector>

namespace
{
/// The native gradient; a wrapper without one raises "GetRef".
Gradient* GradientOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    Gradient* gradient = GetWrappedNative<Gradient>(self);
    if (gradient == nullptr)
        RaiseNullException(raise, "GetRef");
    return gradient;
}

// The release queue takes a function over void*, so the type is restored here. The memory label
// must stay the one Gradient_Init allocates with.
void DeleteGradient(void* gradient)
{
    VELTO_DELETE(static_cast<Gradient*>(gradient), kMemMono);
}

/// What a key setter accepts: an array of at most eight keys. A refused
/// array is reported and changes nothing.
bool IsAcceptedKeyArray(MonoArray* keys, const char* kind, const char* maxKind)
{
    if (keys == nullptr)
    {
        ErrorString(FormatString("SetKeys: Invalid input %s array", kind));
        return false;
    }
    // An empty array passes, and so does one with exactly kMaxKeys keys: 8 is accepted and 9 is
    // refused. The comparison is made in size_t, before the count is narrowed to int for the
    // message.
    const size_t count = GetScriptingArraySize(keys);
    if (count > static_cast<size_t>(Gradient::kMaxKeys))
    {
        ErrorString(FormatString("Max number of %s keys is %d (given %d)", maxKind, Gradient::kMaxKeys, static_cast<int>(count)));
        return false;
    }
    return true;
}

bool IsAcceptedColorKeys(MonoArray* keys)
{
    return IsAcceptedKeyArray(keys, "ColorKey", "color");
}

bool IsAcceptedAlphaKeys(MonoArray* keys)
{
    return IsAcceptedKeyArray(keys, "AlphaKey", "alpha");
}

// Serves both key kinds: get is the Gradient member that returns key i by value, and Key must have
// the layout of keyClass's elements. A missing class gives null without an exception.
template <class Key>
MonoArray* KeysToArray(MonoClass* keyClass, int count, Key (Gradient::*get)(int) const, const Gradient& gradient)
{
    if (keyClass == nullptr)
        return nullptr;
    MonoArray* keys = CreateScriptingArray(keyClass, static_cast<std::uintptr_t>(count));
    for (int i = 0; i < count; ++i)
        GetScriptingArrayElement<Key>(keys, static_cast<std::uintptr_t>(i)) = (gradient.*get)(i);
    return keys;
}

// Copies the elements into native memory, so the gradient is handed a pointer into the vector and
// not into the managed array. Callers have already refused a null array.
template <class Key>
std::vector<Key> ArrayToKeys(MonoArray* keys)
{
    std::vector<Key> values(GetScriptingArraySize(keys));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = GetScriptingArrayElement<Key>(keys, i);
    return values;
}

} // namespace

void Gradient_Init(ScriptingRaise&, MonoObject* self)
{
    InitWrappedNative<Gradient>(self, kMemMono);
}

void Gradient_Cleanup(ScriptingRaise&, MonoObject* self)
{
    // Runs on the finalizer thread: the gradient is freed on the main thread.
    Gradient*& slot = WrappedNativeSlot<Gradient>(self);
    Gradient* gradient = slot;
    // The slot is cleared before the gradient is queued, so the wrapper can no longer reach it and
    // a second Cleanup finds null and queues nothing.
    slot = nullptr;
    if (gradient != nullptr)
        QueueReleaseOnMainThread(&DeleteGradient, gradient);
}

ColorRGBAf Gradient_Evaluate(ScriptingRaise& raise, MonoObject* self, float time)
{
    const Gradient* gradient = GradientOrThrow(self, raise);
    // Transparent black fills the return value after the raise.
    if (gradient == nullptr)
        return ColorRGBAf(0, 0, 0, 0);
    const ColorRGBA32 color = gradient->Evaluate(time);
    // The gradient yields 8-bit channels, which are scaled to 0..1: 255 becomes 1 and 51 becomes
    // 0.2. A channel can therefore take at most 256 different values.
    return ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

MonoArray* Gradient_get_colorKeys(ScriptingRaise& raise, MonoObject* self)
{
    Gradient* gradient = GradientOrThrow(self, raise);
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    // The gradient is fetched before this test, so a missing one raises even when there is no
    // class table; a missing table alone just gives null.
    if (gradient == nullptr || classes == nullptr)
        return nullptr;
    return KeysToArray(classes->gradientColorKey, gradient->GetNumColorKeys(), &Gradient::GetColorKey, *gradient);
}

MonoArray* Gradient_get_alphaKeys(ScriptingRaise& raise, MonoObject* self)
{
    Gradient* gradient = GradientOrThrow(self, raise);
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (gradient == nullptr || classes == nullptr)
        return nullptr;
    return KeysToArray(classes->gradientAlphaKey, gradient->GetNumAlphaKeys(), &Gradient::GetAlphaKey, *gradient);
}

void Gradient_set_colorKeys(ScriptingRaise& raise, MonoObject* self, MonoArray* keys)
{
    // The array is judged before the wrapper: a refused array is logged and returns without an
    // exception, even if the gradient is missing too.
    if (!IsAcceptedColorKeys(keys))
        return;
    if (Gradient* gradient = GradientOrThrow(self, raise))
    {
        const std::vector<GradientColorKey> values = ArrayToKeys<GradientColorKey>(keys);
        gradient->SetColorKeys(values.data(), static_cast<int>(values.size()));
    }
}

void Gradient_set_alphaKeys(ScriptingRaise& raise, MonoObject* self, MonoArray* keys)
{
    if (!IsAcceptedAlphaKeys(keys))
        return;
    // As with the colour keys, an empty array gets this far and is passed on with a count of 0.
    if (Gradient* gradient = GradientOrThrow(self, raise))
    {
        const std::vector<GradientAlphaKey> values = ArrayToKeys<GradientAlphaKey>(keys);
        gradient->SetAlphaKeys(values.data(), static_cast<int>(values.size()));
    }
}

void Gradient_SetKeys(ScriptingRaise& raise, MonoObject* self, MonoArray* colorKeys, MonoArray* alphaKeys)
{
    // Both arrays must pass before either is used, so a bad alpha array cannot leave new colours
    // with old alphas. The test stops at the first refusal, so only one error is logged.
    if (!IsAcceptedColorKeys(colorKeys) || !IsAcceptedAlphaKeys(alphaKeys))
        return;
    if (Gradient* gradient = GradientOrThrow(self, raise))
    {
        const std::vector<GradientColorKey> colors = ArrayToKeys<GradientColorKey>(colorKeys);
        const std::vector<GradientAlphaKey> alphas = ArrayToKeys<GradientAlphaKey>(alphaKeys);
        // Both vectors go over in one call and live until it returns.
        gradient->SetKeys(colors.data(), static_cast<int>(colors.size()), alphas.data(), static_cast<int>(alphas.size()));
    }
}

// Names must match the managed declarations exactly. These functions all take a ScriptingRaise
// first, so they go through InternalCall.
void RegisterGradientInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Gradient::Init", InternalCall<&Gradient_Init>());
    registrar("VeltoEngine.Gradient::Cleanup", InternalCall<&Gradient_Cleanup>());
    registrar("VeltoEngine.Gradient::get_colorKeys", InternalCall<&Gradient_get_colorKeys>());
    registrar("VeltoEngine.Gradient::set_colorKeys", InternalCall<&Gradient_set_colorKeys>());
    registrar("VeltoEngine.Gradient::get_alphaKeys", InternalCall<&Gradient_get_alphaKeys>());
    registrar("VeltoEngine.Gradient::set_alphaKeys", InternalCall<&Gradient_set_alphaKeys>());
    registrar("VeltoEngine.Gradient::SetKeys", InternalCall<&Gradient_SetKeys>());
    registrar("VeltoEngine.Gradient::Evaluate", InternalCall<&Gradient_Evaluate>());
}
