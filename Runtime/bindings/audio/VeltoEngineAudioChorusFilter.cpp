/*
 * Lets scripts read and write the settings of a chorus filter through pairs of native functions
 * bound by name. A call arrives with the script object, which is resolved to the native filter; if
 * that fails, the raise object carries the error and the filter is not touched. Most settings go
 * through one indexed Get and Set on the filter, while feedback has its own accessors. No state is
 * kept here, so values live in the filter alone. The registration function at the end must run
 * before a script first uses these properties.
 */
#include "Runtime/bindings/audio/VeltoEngineAudioChorusFilter.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/filters/AudioChorusFilter.h"

namespace
{
// The getters share this shape: resolve the object, then read one parameter. The raise argument is
// not part of the script's signature; the InternalCall wrapper used at registration supplies it.
float AudioChorusFilter_get_dryMix(ScriptingRaise& raise, MonoObject* self)
{
    AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise);
    // The function still has to return something when no filter was found. The 0 is then only a
    // filler beside the raised error and not a reading of the setting.
    return o != nullptr ? o->Get(AudioChorusFilter::kDryMix) : 0.0f;
}

// The setters pass the value on unchanged. No range is applied at this level, so any limit has to
// come from the filter itself.
void AudioChorusFilter_set_dryMix(ScriptingRaise& raise, MonoObject* self, float value)
{
    // Declaring the pointer in the condition confines it to the branch where it is not null. On
    // failure the write is skipped and the function returns with the error already recorded.
    if (AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise))
        o->Set(AudioChorusFilter::kDryMix, value);
}

float AudioChorusFilter_get_wetMix1(ScriptingRaise& raise, MonoObject* self)
{
    AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise);
    return o != nullptr ? o->Get(AudioChorusFilter::kWetMix1) : 0.0f;
}

void AudioChorusFilter_set_wetMix1(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise))
        o->Set(AudioChorusFilter::kWetMix1, value);
}

float AudioChorusFilter_get_wetMix2(ScriptingRaise& raise, MonoObject* self)
{
    AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise);
    return o != nullptr ? o->Get(AudioChorusFilter::kWetMix2) : 0.0f;
}

void AudioChorusFilter_set_wetMix2(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise))
        o->Set(AudioChorusFilter::kWetMix2, value);
}

float AudioChorusFilter_get_wetMix3(ScriptingRaise& raise, MonoObject* self)
{
    AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise);
    return o != nullptr ? o->Get(AudioChorusFilter::kWetMix3) : 0.0f;
}

void AudioChorusFilter_set_wetMix3(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise))
        o->Set(AudioChorusFilter::kWetMix3, value);
}

float AudioChorusFilter_get_delay(ScriptingRaise& raise, MonoObject* self)
{
    AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise);
    return o != nullptr ? o->Get(AudioChorusFilter::kDelay) : 0.0f;
}

void AudioChorusFilter_set_delay(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise))
        o->Set(AudioChorusFilter::kDelay, value);
}

float AudioChorusFilter_get_rate(ScriptingRaise& raise, MonoObject* self)
{
    AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise);
    return o != nullptr ? o->Get(AudioChorusFilter::kRate) : 0.0f;
}

void AudioChorusFilter_set_rate(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise))
        o->Set(AudioChorusFilter::kRate, value);
}

float AudioChorusFilter_get_depth(ScriptingRaise& raise, MonoObject* self)
{
    AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise);
    return o != nullptr ? o->Get(AudioChorusFilter::kDepth) : 0.0f;
}

void AudioChorusFilter_set_depth(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise))
        o->Set(AudioChorusFilter::kDepth, value);
}

// Feedback does not use a parameter index like the other settings. A change made to the indexed
// Get or Set therefore does not reach this property.
float AudioChorusFilter_get_feedback(ScriptingRaise& raise, MonoObject* self)
{
    AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise);
    return o != nullptr ? o->GetFeedback() : 0.0f;
}

// This is the counterpart of the getter above and must stay on the same accessor pair, or a script
// would not read back what it wrote.
void AudioChorusFilter_set_feedback(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioChorusFilter* o = ScriptingObjectToObjectOrThrow<AudioChorusFilter>(self, raise))
        o->SetFeedback(value);
}
} // namespace

// The functions above have internal linkage, so this is the only way for other code to reach them.
// The caller provides the registrar, which receives one name and one wrapped function per call.
void RegisterAudioChorusFilterInternalCalls(InternalCallRegistrar registrar)
{
    // The text must match the script side exactly: namespace, class, then the accessor name with
    // its get_ or set_ prefix. Mono looks internal calls up by this name, and a misspelt one
    // compiles here but fails when the script calls it. Because the function is a template
    // argument, each accessor gets a wrapper of its own with a matching signature.
    registrar("VeltoEngine.AudioChorusFilter::get_dryMix", InternalCall<&AudioChorusFilter_get_dryMix>());
    registrar("VeltoEngine.AudioChorusFilter::set_dryMix", InternalCall<&AudioChorusFilter_set_dryMix>());
    registrar("VeltoEngine.AudioChorusFilter::get_wetMix1", InternalCall<&AudioChorusFilter_get_wetMix1>());
    registrar("VeltoEngine.AudioChorusFilter::set_wetMix1", InternalCall<&AudioChorusFilter_set_wetMix1>());
    registrar("VeltoEngine.AudioChorusFilter::get_wetMix2", InternalCall<&AudioChorusFilter_get_wetMix2>());
    registrar("VeltoEngine.AudioChorusFilter::set_wetMix2", InternalCall<&AudioChorusFilter_set_wetMix2>());
    registrar("VeltoEngine.AudioChorusFilter::get_wetMix3", InternalCall<&AudioChorusFilter_get_wetMix3>());
    registrar("VeltoEngine.AudioChorusFilter::set_wetMix3", InternalCall<&AudioChorusFilter_set_wetMix3>());
    registrar("VeltoEngine.AudioChorusFilter::get_delay", InternalCall<&AudioChorusFilter_get_delay>());
    registrar("VeltoEngine.AudioChorusFilter::set_delay", InternalCall<&AudioChorusFilter_set_delay>());
    registrar("VeltoEngine.AudioChorusFilter::get_rate", InternalCall<&AudioChorusFilter_get_rate>());
    registrar("VeltoEngine.AudioChorusFilter::set_rate", InternalCall<&AudioChorusFilter_set_rate>());
    registrar("VeltoEngine.AudioChorusFilter::get_depth", InternalCall<&AudioChorusFilter_get_depth>());
    registrar("VeltoEngine.AudioChorusFilter::set_depth", InternalCall<&AudioChorusFilter_set_depth>());
    registrar("VeltoEngine.AudioChorusFilter::get_feedback", InternalCall<&AudioChorusFilter_get_feedback>());
    registrar("VeltoEngine.AudioChorusFilter::set_feedback", InternalCall<&AudioChorusFilter_set_feedback>());
}
