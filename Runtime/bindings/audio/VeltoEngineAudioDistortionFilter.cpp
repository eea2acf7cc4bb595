/*
 * Lets managed scripts read and write the distortion level of a native AudioDistortionFilter,
 * through a getter and a setter that are reachable only by way of the registration at the end.
 */
#include "Runtime/bindings/audio/VeltoEngineAudioDistortionFilter.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/filters/AudioDistortionFilter.h"

namespace
{
float AudioDistortionFilter_get_distortionLevel(ScriptingRaise& raise, MonoObject* self)
{
    // A failed lookup yields null and the getter falls back to 0, so a 0 alone does not prove that
    // the level is 0.
    AudioDistortionFilter* o = ScriptingObjectToObjectOrThrow<AudioDistortionFilter>(self, raise);
    return o != nullptr ? o->GetDistortionLevel() : 0.0f;
}

void AudioDistortionFilter_set_distortionLevel(ScriptingRaise& raise, MonoObject* self, float value)
{
    // The value is forwarded unchanged, with no range check at this level.
    if (AudioDistortionFilter* o = ScriptingObjectToObjectOrThrow<AudioDistortionFilter>(self, raise))
        o->SetDistortionLevel(value);
}
} // namespace

void RegisterAudioDistortionFilterInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AudioDistortionFilter::get_distortionLevel", InternalCall<&AudioDistortionFilter_get_distortionLevel>());
    registrar("VeltoEngine.AudioDistortionFilter::set_distortionLevel", InternalCall<&AudioDistortionFilter_set_distortionLevel>());
}
