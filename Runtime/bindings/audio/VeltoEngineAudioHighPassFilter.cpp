/*
 * Connects the cutoff and resonance properties of the managed high-pass filter to the native
 * AudioHighPassFilter. Each accessor resolves self anew and then makes one native call, so the two
 * settings are independent at this level.
 */
#include "Runtime/bindings/audio/VeltoEngineAudioHighPassFilter.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/filters/AudioHighPassFilter.h"

namespace
{
float AudioHighPassFilter_get_cutoffFrequency(ScriptingRaise& raise, MonoObject* self)
{
    AudioHighPassFilter* o = ScriptingObjectToObjectOrThrow<AudioHighPassFilter>(self, raise);
    // 0 is also the answer when no native filter is found, so it is not proof of a cutoff at 0.
    return o != nullptr ? o->GetCutoffFrequency() : 0.0f;
}

void AudioHighPassFilter_set_cutoffFrequency(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioHighPassFilter* o = ScriptingObjectToObjectOrThrow<AudioHighPassFilter>(self, raise))
        o->SetCutoffFrequency(value);
}

// The managed name and the native one differ: highpassResonaceQ is served by GetResonanceQ and
// SetResonanceQ.
float AudioHighPassFilter_get_highpassResonaceQ(ScriptingRaise& raise, MonoObject* self)
{
    AudioHighPassFilter* o = ScriptingObjectToObjectOrThrow<AudioHighPassFilter>(self, raise);
    return o != nullptr ? o->GetResonanceQ() : 0.0f;
}

void AudioHighPassFilter_set_highpassResonaceQ(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioHighPassFilter* o = ScriptingObjectToObjectOrThrow<AudioHighPassFilter>(self, raise))
        o->SetResonanceQ(value);
}
} // namespace

void RegisterAudioHighPassFilterInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AudioHighPassFilter::get_cutoffFrequency", InternalCall<&AudioHighPassFilter_get_cutoffFrequency>());
    registrar("VeltoEngine.AudioHighPassFilter::set_cutoffFrequency", InternalCall<&AudioHighPassFilter_set_cutoffFrequency>());
    // The string is the name the call is registered under, spelled exactly like this. Correcting
    // the spelling here alone would register a different name from the one in use for this
    // property.
    registrar("VeltoEngine.AudioHighPassFilter::get_highpassResonaceQ", InternalCall<&AudioHighPassFilter_get_highpassResonaceQ>());
    registrar("VeltoEngine.AudioHighPassFilter::set_highpassResonaceQ", InternalCall<&AudioHighPassFilter_set_highpassResonaceQ>());
}
