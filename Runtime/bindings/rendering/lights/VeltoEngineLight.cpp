// The internal calls of VeltoEngine.Light. Setters come in three kinds: some
// only store; some store and recompute the light's derived data; spot angle,
// cookie size and cookie also run the light's consistency check, which
// clamps the shadow settings and the other ranges as a side effect.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/camera/flares/Flare.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/player/managers/QualitySettings.h"

namespace
{
// Turns the managed receiver into the native light, handing raise on so that a bad receiver can be
// reported to the script. The result may be null, and the callers here test it before they touch
// the light.
Light* SelfLight(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Light>(self, raise);
}

// One body for the plain getters. The member function is a template argument, so each property
// gets a function of its own whose address can be registered without any stored state. A null
// receiver answers T{}, which is 0 for int and 0.0f for float.
template <class T, T (Light::*Getter)() const>
T Get(ScriptingRaise& raise, MonoObject* self)
{
    const Light* light = SelfLight(self, raise);
    return light != nullptr ? (light->*Getter)() : T{};
}

// The counterpart of Get: the value goes to the light's setter exactly as the script gave it, so
// any limit on it has to come from that setter. Properties whose value needs a test or a
// conversion first have a function of their own below.
template <class T, void (Light::*Setter)(T)>
void Set(ScriptingRaise& raise, MonoObject* self, T value)
{
    if (Light* light = SelfLight(self, raise))
        (light->*Setter)(value);
}

// The color comes back through a pointer and not as a return value. With no light the target is
// left as it was, so the caller can't take its content as a result in that case.
void Light_INTERNAL_get_color(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* value)
{
    if (const Light* light = SelfLight(self, raise))
        *value = light->GetColor();
}

void Light_INTERNAL_set_color(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* value)
{
    if (Light* light = SelfLight(self, raise))
        light->SetColor(*value);
}

void Light_set_range(ScriptingRaise& raise, MonoObject* self, float range)
{
    // Written so that a NaN fails the test and becomes 0 as well.
    if (Light* light = SelfLight(self, raise))
        light->SetRange(range > 0.0f ? range : 0.0f);
}

MonoObject* Light_get_cookie(ScriptingRaise& raise, MonoObject* self)
{
    // The cookie is an object reference, so it needs a wrapper on the way out, which the plain Get
    // template does not make.
    const Light* light = SelfLight(self, raise);
    return light != nullptr ? ObjectToScriptingObject(light->GetCookie()) : nullptr;
}

// Only the receiver is converted with raise. The cookie goes through the conversion that takes no
// raise, so the argument itself is not reported as an error here.
void Light_set_cookie(ScriptingRaise& raise, MonoObject* self, MonoObject* cookie)
{
    if (Light* light = SelfLight(self, raise))
        light->SetCookie(ScriptingObjectToObject<Texture>(cookie));
}

MonoObject* Light_get_flare(ScriptingRaise& raise, MonoObject* self)
{
    const Light* light = SelfLight(self, raise);
    if (light == nullptr)
        return nullptr;
    // The light hands out the flare as an instance ID, not a pointer, so the ID is resolved at
    // each read. A flare that has since been destroyed resolves to none.
    return ObjectToScriptingObject(PPtr<Flare>::FromInstanceID(light->GetFlareInstanceID()).Resolve());
}

// Takes a flare object while the getter goes through an instance ID; as with the cookie, the
// argument is converted without raise.
void Light_set_flare(ScriptingRaise& raise, MonoObject* self, MonoObject* flare)
{
    if (Light* light = SelfLight(self, raise))
        light->SetFlare(ScriptingObjectToObject<Flare>(flare));
}

// Accepts 0, 1 and 2. The cast to unsigned lets one comparison cover both ends: 3 fails directly,
// and -1 turns into 4294967295 and fails as well.
void Light_set_renderMode(ScriptingRaise& raise, MonoObject* self, int mode)
{
    // The value is checked before the receiver, so even a dead light raises this.
    if (static_cast<unsigned>(mode) > 2u)
    {
        RaiseArgumentException(raise, "Invalid value for renderMode");
        // Raising only records the exception, so without this return the bad mode would still be
        // stored.
        return;
    }
    if (Light* light = SelfLight(self, raise))
        light->SetRenderMode(mode);
}

MonoBoolean Light_get_alreadyLightmapped(ScriptingRaise& raise, MonoObject* self)
{
    const Light* light = SelfLight(self, raise);
    // The && makes the answer a plain true or false, and a null light gives false without being
    // touched.
    return light != nullptr && light->GetActuallyLightmapped();
}

void Light_set_alreadyLightmapped(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (Light* light = SelfLight(self, raise))
        light->SetActuallyLightmapped(ScriptingBoolToBool(value));
}

// The mask is a set of 32 bits that scripts see as a signed int. With all bits set it reads as -1,
// and a null light answers 0, which is also what an empty mask gives.
int Light_get_cullingMask(ScriptingRaise& raise, MonoObject* self)
{
    const Light* light = SelfLight(self, raise);
    return light != nullptr ? static_cast<int>(light->GetCullingMask()) : 0;
}

// The cast keeps the bit pattern: -1 from a script becomes 0xFFFFFFFF, all 32 bits set. A negative
// number is therefore a normal mask and is not refused.
void Light_set_cullingMask(ScriptingRaise& raise, MonoObject* self, int mask)
{
    if (Light* light = SelfLight(self, raise))
        light->SetCullingMask(static_cast<UInt32>(mask));
}

// A static property in spite of its place among the light's calls: there is no receiver, and the
// number comes from the current quality level, shared by all lights. Without quality settings the
// answer is 0.
int Light_get_pixelLightCount(ScriptingRaise&)
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrentLevel().pixelLightCount : 0;
}

void Light_set_pixelLightCount(ScriptingRaise&, int count)
{
    // Stored unclamped into the current level, which is not applied again.
    if (QualitySettings* settings = GetQualitySettingsPtr())
        settings->SetPixelLightCount(count);
}

// Builds a managed array of wrappers for the lights the manager returns for this type and layer.
// The two failure cases differ: a missing scripting class gives null, while a missing light
// manager gives an array of length 0.
MonoArray* Light_GetLights(ScriptingRaise&, int type, int layer)
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->ClassIDToScriptingClass(ClassID(Light)) : nullptr;
    // The array can't be created without its element class, so this test comes before any light is
    // looked up.
    if (klass == nullptr)
        return nullptr;
    LightManager* lights = GetLightManagerPtr();
    // Both arms have to be the same type, so the missing manager is stood in for by an empty list.
    // The code below then needs no case of its own for it.
    const dynamic_array<Light*> found = lights != nullptr ? lights->GetLights(type, layer) : dynamic_array<Light*>(kMemTempAlloc);
    // Sized from the list that the loop walks, so each slot gets filled and i stays in range for
    // both.
    MonoArray* array = CreateScriptingArray(klass, found.size());
    // Each wrapper is made before the array is looked at again: making one may collect.
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayElementObject(array, i, ObjectToScriptingObject(found[i]));
    return array;
}
} // namespace

// Ties the managed method names to the functions above. The names are plain strings, so the
// compiler can't notice a misspelled one, and a renamed managed method needs its entry changed
// here too.
void RegisterLightInternalCalls(InternalCallRegistrar registrar)
{
    using L = Light;
// Adjacent string literals are joined by the compiler, so "get_type" becomes
// "VeltoEngine.Light::get_type". The macro is variadic because the preprocessor splits arguments
// at commas inside angle brackets: InternalCall<&Get<int, &L::GetType>>() arrives as two pieces
// and __VA_ARGS__ puts them together again.
#define VELTO_LIGHT_ICALL(member, ...) registrar("VeltoEngine.Light::" member, __VA_ARGS__)
    // The type given to Get or Set must be the exact type in the member function's signature,
    // since a member function pointer is not converted to one with another return or parameter
    // type.
    VELTO_LIGHT_ICALL("get_type", InternalCall<&Get<int, &L::GetType>>());
    VELTO_LIGHT_ICALL("set_type", InternalCall<&Set<int, &L::SetType>>());
    VELTO_LIGHT_ICALL("INTERNAL_get_color", InternalCall<&Light_INTERNAL_get_color>());
    VELTO_LIGHT_ICALL("INTERNAL_set_color", InternalCall<&Light_INTERNAL_set_color>());
    VELTO_LIGHT_ICALL("get_intensity", InternalCall<&Get<float, &L::GetIntensity>>());
    VELTO_LIGHT_ICALL("set_intensity", InternalCall<&Set<float, &L::SetIntensity>>());
    VELTO_LIGHT_ICALL("get_shadows", InternalCall<&Get<int, &L::GetShadows>>());
    VELTO_LIGHT_ICALL("set_shadows", InternalCall<&Set<int, &L::SetShadows>>());
    VELTO_LIGHT_ICALL("get_shadowStrength", InternalCall<&Get<float, &L::GetShadowStrength>>());
    VELTO_LIGHT_ICALL("set_shadowStrength", InternalCall<&Set<float, &L::SetShadowStrength>>());
    VELTO_LIGHT_ICALL("get_shadowBias", InternalCall<&Get<float, &L::GetShadowBias>>());
    VELTO_LIGHT_ICALL("set_shadowBias", InternalCall<&Set<float, &L::SetShadowBias>>());
    VELTO_LIGHT_ICALL("get_shadowSoftness", InternalCall<&Get<float, &L::GetShadowSoftness>>());
    VELTO_LIGHT_ICALL("set_shadowSoftness", InternalCall<&Set<float, &L::SetShadowSoftness>>());
    VELTO_LIGHT_ICALL("get_shadowSoftnessFade", InternalCall<&Get<float, &L::GetShadowSoftnessFade>>());
    VELTO_LIGHT_ICALL("set_shadowSoftnessFade", InternalCall<&Set<float, &L::SetShadowSoftnessFade>>());
    VELTO_LIGHT_ICALL("get_range", InternalCall<&Get<float, &L::GetRange>>());
    // Range reads through the template but writes through its own function, which replaces
    // negative and NaN values by 0 first.
    VELTO_LIGHT_ICALL("set_range", InternalCall<&Light_set_range>());
    VELTO_LIGHT_ICALL("get_spotAngle", InternalCall<&Get<float, &L::GetSpotAngle>>());
    VELTO_LIGHT_ICALL("set_spotAngle", InternalCall<&Set<float, &L::SetSpotAngle>>());
    VELTO_LIGHT_ICALL("get_cookieSize", InternalCall<&Get<float, &L::GetCookieSize>>());
    VELTO_LIGHT_ICALL("set_cookieSize", InternalCall<&Set<float, &L::SetCookieSize>>());
    VELTO_LIGHT_ICALL("get_cookie", InternalCall<&Light_get_cookie>());
    VELTO_LIGHT_ICALL("set_cookie", InternalCall<&Light_set_cookie>());
    VELTO_LIGHT_ICALL("get_flare", InternalCall<&Light_get_flare>());
    VELTO_LIGHT_ICALL("set_flare", InternalCall<&Light_set_flare>());
    VELTO_LIGHT_ICALL("get_renderMode", InternalCall<&Get<int, &L::GetRenderMode>>());
    // Also a mixed pair: the getter is the plain template, the setter refuses modes outside 0 to
    // 2.
    VELTO_LIGHT_ICALL("set_renderMode", InternalCall<&Light_set_renderMode>());
    VELTO_LIGHT_ICALL("get_alreadyLightmapped", InternalCall<&Light_get_alreadyLightmapped>());
    VELTO_LIGHT_ICALL("set_alreadyLightmapped", InternalCall<&Light_set_alreadyLightmapped>());
    VELTO_LIGHT_ICALL("get_cullingMask", InternalCall<&Light_get_cullingMask>());
    VELTO_LIGHT_ICALL("set_cullingMask", InternalCall<&Light_set_cullingMask>());
    // The two pixelLightCount entries take no receiver, so their functions have no MonoObject
    // parameter. Adding one would shift the arguments against the managed declaration.
    VELTO_LIGHT_ICALL("get_pixelLightCount", InternalCall<&Light_get_pixelLightCount>());
    VELTO_LIGHT_ICALL("set_pixelLightCount", InternalCall<&Light_set_pixelLightCount>());
    VELTO_LIGHT_ICALL("GetLights", InternalCall<&Light_GetLights>());
#undef VELTO_LIGHT_ICALL
}
