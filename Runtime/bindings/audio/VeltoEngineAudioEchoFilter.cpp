/*
 * Exposes the four float settings of a native AudioEchoFilter to managed scripts. A property
 * access arrives with the managed wrapper as self, the wrapper is resolved to the native filter,
 * and the matching native accessor does the rest. The functions keep no state of their own, so the
 * filter object is the one place where the values live, and the accessors can be called in any
 * order once they are registered.
 */
#include "Runtime/bindings/audio/VeltoEngineAudioEchoFilter.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/filters/AudioEchoFilter.h"

namespace
{
float AudioEchoFilter_get_delay(ScriptingRaise& raise, MonoObject* self)
{
    // The lookup is repeated on every call and its pointer is not kept, so no accessor relies on a
    // filter found by an earlier one.
    AudioEchoFilter* o = ScriptingObjectToObjectOrThrow<AudioEchoFilter>(self, raise);
    return o != nullptr ? o->GetDelay() : 0.0f;
}

void AudioEchoFilter_set_delay(ScriptingRaise& raise, MonoObject* self, float value)
{
    // The pointer exists only inside the if, so the setter cannot touch the filter when the lookup
    // gives null; the write is then dropped and raise is left to carry the error.
    if (AudioEchoFilter* o = ScriptingObjectToObjectOrThrow<AudioEchoFilter>(self, raise))
        o->SetDelay(value);
}

float AudioEchoFilter_get_decayRatio(ScriptingRaise& raise, MonoObject* self)
{
    AudioEchoFilter* o = ScriptingObjectToObjectOrThrow<AudioEchoFilter>(self, raise);
    return o != nullptr ? o->GetDecayRatio() : 0.0f;
}

void AudioEchoFilter_set_decayRatio(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioEchoFilter* o = ScriptingObjectToObjectOrThrow<AudioEchoFilter>(self, raise))
        o->SetDecayRatio(value);
}

float AudioEchoFilter_get_dryMix(ScriptingRaise& raise, MonoObject* self)
{
    AudioEchoFilter* o = ScriptingObjectToObjectOrThrow<AudioEchoFilter>(self, raise);
    // Dry and wet mix are read separately. Neither is derived from the other here, so a dry mix of
    // 1 says nothing about the wet one.
    return o != nullptr ? o->GetDryMix() : 0.0f;
}

void AudioEchoFilter_set_dryMix(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioEchoFilter* o = ScriptingObjectToObjectOrThrow<AudioEchoFilter>(self, raise))
        o->SetDryMix(value);
}

float AudioEchoFilter_get_wetMix(ScriptingRaise& raise, MonoObject* self)
{
    AudioEchoFilter* o = ScriptingObjectToObjectOrThrow<AudioEchoFilter>(self, raise);
    return o != nullptr ? o->GetWetMix() : 0.0f;
}

void AudioEchoFilter_set_wetMix(ScriptingRaise& raise, MonoObject* self, float value)
{
    // Changes the wet mix alone; a script that wants to keep a balance has to set dryMix as well.
    if (AudioEchoFilter* o = ScriptingObjectToObjectOrThrow<AudioEchoFilter>(self, raise))
        o->SetWetMix(value);
}
} // namespace

// The accessors have internal linkage, so these entries are their only way out of the file; a new
// property needs a getter entry and a setter entry here.
void RegisterAudioEchoFilterInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AudioEchoFilter::get_delay", InternalCall<&AudioEchoFilter_get_delay>());
    registrar("VeltoEngine.AudioEchoFilter::set_delay", InternalCall<&AudioEchoFilter_set_delay>());
    registrar("VeltoEngine.AudioEchoFilter::get_decayRatio", InternalCall<&AudioEchoFilter_get_decayRatio>());
    registrar("VeltoEngine.AudioEchoFilter::set_decayRatio", InternalCall<&AudioEchoFilter_set_decayRatio>());
    registrar("VeltoEngine.AudioEchoFilter::get_dryMix", InternalCall<&AudioEchoFilter_get_dryMix>());
    registrar("VeltoEngine.AudioEchoFilter::set_dryMix", InternalCall<&AudioEchoFilter_set_dryMix>());
    registrar("VeltoEngine.AudioEchoFilter::get_wetMix", InternalCall<&AudioEchoFilter_get_wetMix>());
    registrar("VeltoEngine.AudioEchoFilter::set_wetMix", InternalCall<&AudioEchoFilter_set_wetMix>());
}
