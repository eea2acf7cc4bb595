#include "Runtime/bindings/core/VeltoEngineGradient.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/core/math/Gradient.h"

#include <vector>

namespace
{
Gradient* GradientOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    Gradient* gradient = GetWrappedNative<Gradient>(self);
    if (gradient == nullptr)
        RaiseNullReferenceExceptionNoMessage(raise);
    return gradient;
}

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

template <class Key>
std::vector<Key> ArrayToKeys(MonoArray* keys)
{
    std::vector<Key> values(GetScriptingArraySize(keys));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = GetScriptingArrayElement<Key>(keys, i);
    return values;
}

const CommonScriptingClasses* Classes()
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}
} // namespace

void Gradient_Init(ScriptingRaise&, MonoObject* self)
{
    InitWrappedNative<Gradient>(self, kMemMono);
}

void Gradient_Cleanup(ScriptingRaise&, MonoObject* self)
{
    CleanupWrappedNative<Gradient>(self, kMemMono);
}

MonoArray* Gradient_get_colorKeys(ScriptingRaise& raise, MonoObject* self)
{
    Gradient* gradient = GradientOrThrow(self, raise);
    const CommonScriptingClasses* classes = Classes();
    if (gradient == nullptr || classes == nullptr)
        return nullptr;
    return KeysToArray(classes->gradientColorKey, gradient->GetNumColorKeys(), &Gradient::GetColorKey, *gradient);
}

MonoArray* Gradient_get_alphaKeys(ScriptingRaise& raise, MonoObject* self)
{
    Gradient* gradient = GradientOrThrow(self, raise);
    const CommonScriptingClasses* classes = Classes();
    if (gradient == nullptr || classes == nullptr)
        return nullptr;
    return KeysToArray(classes->gradientAlphaKey, gradient->GetNumAlphaKeys(), &Gradient::GetAlphaKey, *gradient);
}

void Gradient_set_colorKeys(ScriptingRaise& raise, MonoObject* self, MonoArray* keys)
{
    if (Gradient* gradient = GradientOrThrow(self, raise))
    {
        const std::vector<GradientColorKey> values = ArrayToKeys<GradientColorKey>(keys);
        gradient->SetColorKeys(values.data(), static_cast<int>(values.size()));
    }
}

void Gradient_set_alphaKeys(ScriptingRaise& raise, MonoObject* self, MonoArray* keys)
{
    if (Gradient* gradient = GradientOrThrow(self, raise))
    {
        const std::vector<GradientAlphaKey> values = ArrayToKeys<GradientAlphaKey>(keys);
        gradient->SetAlphaKeys(values.data(), static_cast<int>(values.size()));
    }
}

void RegisterGradientInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Gradient::Init", InternalCall<&Gradient_Init>());
    registrar("VeltoEngine.Gradient::Cleanup", InternalCall<&Gradient_Cleanup>());
    registrar("VeltoEngine.Gradient::get_colorKeys", InternalCall<&Gradient_get_colorKeys>());
    registrar("VeltoEngine.Gradient::set_colorKeys", InternalCall<&Gradient_set_colorKeys>());
    registrar("VeltoEngine.Gradient::get_alphaKeys", InternalCall<&Gradient_get_alphaKeys>());
    registrar("VeltoEngine.Gradient::set_alphaKeys", InternalCall<&Gradient_set_alphaKeys>());
}
