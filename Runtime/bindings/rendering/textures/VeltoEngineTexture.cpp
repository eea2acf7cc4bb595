// The internal calls of VeltoEngine.Texture: the process-wide mip limit and
// anisotropic filtering, the size, the sampler settings (each setter
// re-applies them only when the value changes) and the device's name.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/textures/base/Texture.h"

#include <cstdint>

namespace
{
// Turns a script's wrapper into the native texture; a wrapper that cannot be resolved is reported
// through raise. Reporting does not leave the native function by itself, so callers test the
// pointer before they use it and fall back to a neutral value, or do nothing in the setters.
Texture* SelfTexture(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Texture>(self, raise);
}

int Texture_get_masterTextureLimit(ScriptingRaise&)
{
    return Texture::GetMasterTextureLimit();
}

void Texture_set_masterTextureLimit(ScriptingRaise&, int limit)
{
    // The second argument is fixed here; a script chooses the limit only.
    Texture::SetMasterTextureLimit(limit, true);
}

int Texture_get_anisotropicFiltering(ScriptingRaise&)
{
    return Texture::GetAnisotropicFiltering();
}

// The mode crosses from script as a plain int and is handed on unchanged, so deciding which values
// are acceptable is left to Texture.
void Texture_set_anisotropicFiltering(ScriptingRaise&, int mode)
{
    Texture::SetAnisotropicFiltering(mode);
}

// Both limits are ints and go through unchanged, so swapping them here would still compile. Keep
// the order: forced minimum first, global maximum second.
void Texture_SetGlobalAnisotropicFilteringLimits(ScriptingRaise&, int forcedMin, int globalMax)
{
    Texture::SetGlobalAnisotropicFilteringLimits(forcedMin, globalMax);
}

int Texture_Internal_GetWidth(ScriptingRaise& raise, MonoObject* texture)
{
    const Texture* t = SelfTexture(texture, raise);
    // Zero stands for a failed lookup, in which case raise already carries the error; the number
    // is not meant as a real width.
    return t != nullptr ? t->GetDataWidth() : 0;
}

int Texture_Internal_GetHeight(ScriptingRaise& raise, MonoObject* texture)
{
    const Texture* t = SelfTexture(texture, raise);
    return t != nullptr ? t->GetDataHeight() : 0;
}

int Texture_get_filterMode(ScriptingRaise& raise, MonoObject* self)
{
    const Texture* t = SelfTexture(self, raise);
    return t != nullptr ? t->GetFilterMode() : 0;
}

void Texture_set_filterMode(ScriptingRaise& raise, MonoObject* self, int mode)
{
    // The pointer is declared inside the condition, so it exists only where it is known to be
    // non-null. The other setters use the same shape.
    if (Texture* t = SelfTexture(self, raise))
        t->SetFilterMode(mode);
}

int Texture_get_anisoLevel(ScriptingRaise& raise, MonoObject* self)
{
    const Texture* t = SelfTexture(self, raise);
    return t != nullptr ? t->GetAnisoLevel() : 0;
}

void Texture_set_anisoLevel(ScriptingRaise& raise, MonoObject* self, int level)
{
    if (Texture* t = SelfTexture(self, raise))
        t->SetAnisoLevel(level);
}

int Texture_get_wrapMode(ScriptingRaise& raise, MonoObject* self)
{
    const Texture* t = SelfTexture(self, raise);
    return t != nullptr ? t->GetWrapMode() : 0;
}

void Texture_set_wrapMode(ScriptingRaise& raise, MonoObject* self, int mode)
{
    if (Texture* t = SelfTexture(self, raise))
        t->SetWrapMode(mode);
}

float Texture_get_mipMapBias(ScriptingRaise& raise, MonoObject* self)
{
    const Texture* t = SelfTexture(self, raise);
    return t != nullptr ? t->GetMipMapBias() : 0.0f;
}

void Texture_set_mipMapBias(ScriptingRaise& raise, MonoObject* self, float bias)
{
    if (Texture* t = SelfTexture(self, raise))
        t->SetMipMapBias(bias);
}

// The vector comes back through the pointer instead of as a return value. It is zeroed before the
// lookup, so the caller's storage holds a defined value even when the wrapper cannot be resolved.
void Texture_Internal_GetTexelSize(ScriptingRaise& raise, MonoObject* texture, Vector2f* value)
{
    *value = Vector2f(0.0f, 0.0f);
    if (const Texture* t = SelfTexture(texture, raise))
        *value = Vector2f(t->GetTexelSizeX(), t->GetTexelSizeY());
}

void* Texture_GetNativeTexturePtr(ScriptingRaise& raise, MonoObject* self)
{
    Texture* t = SelfTexture(self, raise);
    return t != nullptr ? t->GetNativeTexturePtr() : nullptr;
}

int Texture_GetNativeTextureID(ScriptingRaise& raise, MonoObject* self)
{
    Texture* t = SelfTexture(self, raise);
    // The device's name is narrowed to int to fit the script signature. Zero is also what a failed
    // lookup gives.
    return t != nullptr ? static_cast<int>(t->GetNativeTextureID()) : 0;
}
} // namespace

// Ties each script-side name to its native function. The strings are the contract with the managed
// class: a C++ function can be renamed freely as long as its string stays, while a changed string
// no longer names the same script member.
void RegisterTextureInternalCalls(InternalCallRegistrar registrar)
{
// The prefix and the member are joined as adjacent string literals, so member must be a literal
// and not a variable. The variadic part lets a template argument containing a comma pass through
// whole, since the preprocessor does not treat angle brackets as grouping.
#define VELTO_TEXTURE_ICALL(member, ...) registrar("VeltoEngine.Texture::" member, __VA_ARGS__)
    // Names starting with get_ and set_ are the accessor names that .NET gives to properties, so
    // they must keep that exact spelling.
    VELTO_TEXTURE_ICALL("get_masterTextureLimit", InternalCall<&Texture_get_masterTextureLimit>());
    VELTO_TEXTURE_ICALL("set_masterTextureLimit", InternalCall<&Texture_set_masterTextureLimit>());
    VELTO_TEXTURE_ICALL("get_anisotropicFiltering", InternalCall<&Texture_get_anisotropicFiltering>());
    VELTO_TEXTURE_ICALL("set_anisotropicFiltering", InternalCall<&Texture_set_anisotropicFiltering>());
    VELTO_TEXTURE_ICALL("SetGlobalAnisotropicFilteringLimits",
                        InternalCall<&Texture_SetGlobalAnisotropicFilteringLimits>());
    VELTO_TEXTURE_ICALL("Internal_GetWidth", InternalCall<&Texture_Internal_GetWidth>());
    VELTO_TEXTURE_ICALL("Internal_GetHeight", InternalCall<&Texture_Internal_GetHeight>());
    VELTO_TEXTURE_ICALL("get_filterMode", InternalCall<&Texture_get_filterMode>());
    VELTO_TEXTURE_ICALL("set_filterMode", InternalCall<&Texture_set_filterMode>());
    VELTO_TEXTURE_ICALL("get_anisoLevel", InternalCall<&Texture_get_anisoLevel>());
    VELTO_TEXTURE_ICALL("set_anisoLevel", InternalCall<&Texture_set_anisoLevel>());
    VELTO_TEXTURE_ICALL("get_wrapMode", InternalCall<&Texture_get_wrapMode>());
    VELTO_TEXTURE_ICALL("set_wrapMode", InternalCall<&Texture_set_wrapMode>());
    VELTO_TEXTURE_ICALL("get_mipMapBias", InternalCall<&Texture_get_mipMapBias>());
    VELTO_TEXTURE_ICALL("set_mipMapBias", InternalCall<&Texture_set_mipMapBias>());
    VELTO_TEXTURE_ICALL("Internal_GetTexelSize", InternalCall<&Texture_Internal_GetTexelSize>());
    VELTO_TEXTURE_ICALL("GetNativeTexturePtr", InternalCall<&Texture_GetNativeTexturePtr>());
    VELTO_TEXTURE_ICALL("GetNativeTextureID", InternalCall<&Texture_GetNativeTextureID>());
#undef VELTO_TEXTURE_ICALL
}
