/*
 * Connects the cutoff and resonance properties of the managed low-pass filter to the native
 * AudioLowPassFilter. An access goes from the registered name to an accessor, which resolves the
 * wrapper and makes a single native call; no value is cached on the way.
 */
#include "Runtime/bindings/audio/VeltoEngineAudioLowPassFilter.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/filters/AudioLowPassFilter.h"

namespace
{
float AudioLowPassFilter_get_cutoffFrequency(ScriptingRaise& raise, MonoObject* self)
{
    AudioLowPassFilter* o = ScriptingObjectToObjectOrThrow<AudioLowPassFilter>(self, raise);
    return o != nullptr ? o->GetCutoffFrequency() : 0.0f;
}

void AudioLowPassFilter_set_cutoffFrequency(ScriptingRaise& raise, MonoObject* self, float value)
{
    // When the lookup gives null the new cutoff is discarded, and the script learns of it only
    // through raise.
    if (AudioLowPassFilter* o = ScriptingObjectToObjectOrThrow<AudioLowPassFilter>(self, raise))
        o->SetCutoffFrequency(value);
}

// Here too the managed and native names differ: lowpassResonaceQ is served by GetResonanceQ and
// SetResonanceQ.
float AudioLowPassFilter_get_lowpassResonaceQ(ScriptingRaise& raise, MonoObject* self)
{
    AudioLowPassFilter* o = ScriptingObjectToObjectOrThrow<AudioLowPassFilter>(self, raise);
    return o != nullptr ? o->GetResonanceQ() : 0.0f;
}

void AudioLowPassFilter_set_lowpassResonaceQ(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioLowPassFilter* o = ScriptingObjectToObjectOrThrow<AudioLowPassFilter>(self, raise))
        o->SetResonanceQ(value);
}
} // namespace

void RegisterAudioLowPassFilterInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AudioLowPassFilter::get_cutoffFrequency", InternalCall<&AudioLowPassFilter_get_cutoffFrequency>());
    registrar("VeltoEngine.AudioLowPassFilter::set_cutoffFrequency", InternalCall<&AudioLowPassFilter_set_cutoffFrequency>());
    // These strings carry the managed spelling, so a rename has to be made on both sides together.
    registrar("VeltoEngine.AudioLowPassFilter::get_lowpassResonaceQ", InternalCall<&AudioLowPassFilter_get_lowpassResonaceQ>());
    registrar("VeltoEngine.AudioLowPassFilter::set_lowpassResonaceQ", InternalCall<&AudioLowPassFilter_set_lowpassResonaceQ>());
}
