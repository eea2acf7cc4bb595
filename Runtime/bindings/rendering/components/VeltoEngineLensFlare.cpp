// The internal calls of VeltoEngine.LensFlare. Each setter goes through the
// lens flare, which refreshes its entry in the flare manager when it has one.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/components/ScriptComponentFields.h"
#include "Runtime/camera/flares/Flare.h"
#include "Runtime/camera/flares/LensFlare.h"

namespace
{
LensFlare* SelfLensFlare(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<LensFlare>(self, raise);
}

MonoObject* LensFlare_get_flare(ScriptingRaise& raise, MonoObject* self)
{
    const LensFlare* lensFlare = SelfLensFlare(self, raise);
    return lensFlare != nullptr ? ObjectToScriptingObject(lensFlare->GetFlare().Resolve()) : nullptr;
}

void LensFlare_set_flare(ScriptingRaise& raise, MonoObject* self, MonoObject* flare)
{
    // A destroyed flare, or an object of another class, leaves none.
    if (LensFlare* lensFlare = SelfLensFlare(self, raise))
        lensFlare->SetFlare(PPtr<Flare>(ScriptingObjectToObject<Flare>(flare)));
}

float LensFlare_get_brightness(ScriptingRaise& raise, MonoObject* self)
{
    const LensFlare* lensFlare = SelfLensFlare(self, raise);
    return lensFlare != nullptr ? lensFlare->GetBrightness() : 0.0f;
}

void LensFlare_set_brightness(ScriptingRaise& raise, MonoObject* self, float brightness)
{
    if (LensFlare* lensFlare = SelfLensFlare(self, raise))
        lensFlare->SetBrightness(brightness);
}

float LensFlare_get_fadeSpeed(ScriptingRaise& raise, MonoObject* self)
{
    const LensFlare* lensFlare = SelfLensFlare(self, raise);
    return lensFlare != nullptr ? lensFlare->GetFadeSpeed() : 0.0f;
}

void LensFlare_set_fadeSpeed(ScriptingRaise& raise, MonoObject* self, float speed)
{
    if (LensFlare* lensFlare = SelfLensFlare(self, raise))
        lensFlare->SetFadeSpeed(speed);
}

void LensFlare_INTERNAL_get_color(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* value)
{
    if (const LensFlare* lensFlare = SelfLensFlare(self, raise))
        *value = lensFlare->GetColor();
}

void LensFlare_INTERNAL_set_color(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* value)
{
    if (LensFlare* lensFlare = SelfLensFlare(self, raise))
        lensFlare->SetColor(*value);
}
} // namespace

void RegisterLensFlareInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_FLARE_ICALL(member) registrar("VeltoEngine.LensFlare::" #member, InternalCall<&LensFlare_##member>())
    VELTO_FLARE_ICALL(get_flare);
    VELTO_FLARE_ICALL(set_flare);
    VELTO_FLARE_ICALL(get_brightness);
    VELTO_FLARE_ICALL(set_brightness);
    VELTO_FLARE_ICALL(get_fadeSpeed);
    VELTO_FLARE_ICALL(set_fadeSpeed);
    VELTO_FLARE_ICALL(INTERNAL_get_color);
    VELTO_FLARE_ICALL(INTERNAL_set_color);
#undef VELTO_FLARE_ICALL
}
