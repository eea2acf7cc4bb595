/*
 * Makes the settings of a native AudioReverbFilter available to managed scripts as properties. The
 * preset is an int with native accessors of its own, while the float settings all go through the
 * shared Get and Set of the filter, told apart by an enumerator. Each accessor first resolves the
 * managed wrapper, and falls back to zero or to doing nothing if that gives no filter. No state is
 * held here, and the registration function at the end has to run before scripts can reach any of
 * it.
 */
#include "Runtime/bindings/audio/VeltoEngineAudioReverbFilter.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/filters/AudioReverbFilter.h"

namespace
{
// Handled apart from the float settings: the preset crosses the boundary as a plain int and is not
// addressed through an enumerator. A failed lookup returns 0, which a caller cannot tell from a
// preset numbered 0 without looking at raise.
int AudioReverbFilter_get_reverbPreset(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    return o != nullptr ? o->GetReverbPreset() : 0;
}

void AudioReverbFilter_set_reverbPreset(ScriptingRaise& raise, MonoObject* self, int value)
{
    // The number is passed on without a range check, and nothing here reads or rewrites the float
    // settings after the preset changes; any effect on them is up to SetReverbPreset.
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->SetReverbPreset(value);
}

float AudioReverbFilter_get_dryLevel(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    // The enumerator picks the setting, and it is the only part that differs between the float
    // getters. When copying one to add a property, change it in the getter and the setter alike,
    // since a wrong one still compiles and reads another setting.
    return o != nullptr ? o->Get(AudioReverbFilter::kDryLevel) : 0.0f;
}

void AudioReverbFilter_set_dryLevel(ScriptingRaise& raise, MonoObject* self, float value)
{
    // The float is handed over as the script gave it, with no clamping or unit conversion at this
    // level.
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kDryLevel, value);
}

float AudioReverbFilter_get_room(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    // Room, roomHF and roomLF are three separate settings with their own enumerators, so reading
    // this one tells nothing about the other two.
    return o != nullptr ? o->Get(AudioReverbFilter::kRoom) : 0.0f;
}

void AudioReverbFilter_set_room(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kRoom, value);
}

float AudioReverbFilter_get_roomHF(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    return o != nullptr ? o->Get(AudioReverbFilter::kRoomHF) : 0.0f;
}

void AudioReverbFilter_set_roomHF(ScriptingRaise& raise, MonoObject* self, float value)
{
    // Writes the kRoomHF setting only; the kRoom value is not adjusted to match.
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kRoomHF, value);
}

float AudioReverbFilter_get_roomRolloff(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    // A result of 0 can be the stored rolloff or the fallback for a missing filter.
    return o != nullptr ? o->Get(AudioReverbFilter::kRoomRolloff) : 0.0f;
}

void AudioReverbFilter_set_roomRolloff(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kRoomRolloff, value);
}

float AudioReverbFilter_get_decayTime(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    return o != nullptr ? o->Get(AudioReverbFilter::kDecayTime) : 0.0f;
}

void AudioReverbFilter_set_decayTime(ScriptingRaise& raise, MonoObject* self, float value)
{
    // As an example, a script that assigns 1.5 to decayTime arrives here with value 1.5 and ends
    // in Set(kDecayTime, 1.5f); if self has no native filter, Set is not called and the 1.5 is
    // lost.
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kDecayTime, value);
}

float AudioReverbFilter_get_decayHFRatio(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    // Returned as stored under its own enumerator; it is not computed here from the decay time.
    return o != nullptr ? o->Get(AudioReverbFilter::kDecayHFRatio) : 0.0f;
}

void AudioReverbFilter_set_decayHFRatio(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kDecayHFRatio, value);
}

float AudioReverbFilter_get_reflectionsLevel(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    // Reflections and reverb each have a level and a delay, which makes four similar names; this
    // getter must stay paired with kReflectionsLevel, as its setter is.
    return o != nullptr ? o->Get(AudioReverbFilter::kReflectionsLevel) : 0.0f;
}

void AudioReverbFilter_set_reflectionsLevel(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kReflectionsLevel, value);
}

float AudioReverbFilter_get_reflectionsDelay(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    return o != nullptr ? o->Get(AudioReverbFilter::kReflectionsDelay) : 0.0f;
}

void AudioReverbFilter_set_reflectionsDelay(ScriptingRaise& raise, MonoObject* self, float value)
{
    // Sets the delay of the reflections alone, leaving kReverbDelay as it was.
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kReflectionsDelay, value);
}

float AudioReverbFilter_get_reverbLevel(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    // Reads kReverbLevel, which is distinct from the preset despite the similar property names:
    // reverbPreset is an int with its own native accessor.
    return o != nullptr ? o->Get(AudioReverbFilter::kReverbLevel) : 0.0f;
}

void AudioReverbFilter_set_reverbLevel(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kReverbLevel, value);
}

float AudioReverbFilter_get_reverbDelay(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    return o != nullptr ? o->Get(AudioReverbFilter::kReverbDelay) : 0.0f;
}

void AudioReverbFilter_set_reverbDelay(ScriptingRaise& raise, MonoObject* self, float value)
{
    // The order in which a script sets level and delay makes no difference to this code, as each
    // call carries a single value.
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kReverbDelay, value);
}

float AudioReverbFilter_get_diffusion(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    // Diffusion and density are independent settings, and each is fetched with a lookup of its
    // own, so a script reading both resolves the wrapper twice.
    return o != nullptr ? o->Get(AudioReverbFilter::kDiffusion) : 0.0f;
}

void AudioReverbFilter_set_diffusion(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kDiffusion, value);
}

float AudioReverbFilter_get_density(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    return o != nullptr ? o->Get(AudioReverbFilter::kDensity) : 0.0f;
}

void AudioReverbFilter_set_density(ScriptingRaise& raise, MonoObject* self, float value)
{
    // The filter pointer is used for this one call and then dropped, so nothing here outlives the
    // native object.
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kDensity, value);
}

float AudioReverbFilter_get_hfReference(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    // The managed name begins in lower case as hfReference, while the enumerator is kHFReference.
    return o != nullptr ? o->Get(AudioReverbFilter::kHFReference) : 0.0f;
}

void AudioReverbFilter_set_hfReference(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kHFReference, value);
}

float AudioReverbFilter_get_roomLF(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    return o != nullptr ? o->Get(AudioReverbFilter::kRoomLF) : 0.0f;
}

void AudioReverbFilter_set_roomLF(ScriptingRaise& raise, MonoObject* self, float value)
{
    // The low-frequency counterpart of the roomHF setter, stored under kRoomLF.
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kRoomLF, value);
}

// The capitals differ from those of hfReference: the managed property is lFReference, with only
// the first letter in lower case, and the registered strings repeat that form.
float AudioReverbFilter_get_lFReference(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise);
    return o != nullptr ? o->Get(AudioReverbFilter::kLFReference) : 0.0f;
}

void AudioReverbFilter_set_lFReference(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbFilter* o = ScriptingObjectToObjectOrThrow<AudioReverbFilter>(self, raise))
        o->Set(AudioReverbFilter::kLFReference, value);
}
} // namespace

// Sixteen properties give thirty-two entries, a getter and a setter for each. The compiler does
// not compare the string with the function beside it: registering AudioReverbFilter_get_room under
// the name of get_roomHF would build, and scripts would then read the wrong setting.
void RegisterAudioReverbFilterInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AudioReverbFilter::get_reverbPreset", InternalCall<&AudioReverbFilter_get_reverbPreset>());
    registrar("VeltoEngine.AudioReverbFilter::set_reverbPreset", InternalCall<&AudioReverbFilter_set_reverbPreset>());
    registrar("VeltoEngine.AudioReverbFilter::get_dryLevel", InternalCall<&AudioReverbFilter_get_dryLevel>());
    registrar("VeltoEngine.AudioReverbFilter::set_dryLevel", InternalCall<&AudioReverbFilter_set_dryLevel>());
    registrar("VeltoEngine.AudioReverbFilter::get_room", InternalCall<&AudioReverbFilter_get_room>());
    registrar("VeltoEngine.AudioReverbFilter::set_room", InternalCall<&AudioReverbFilter_set_room>());
    registrar("VeltoEngine.AudioReverbFilter::get_roomHF", InternalCall<&AudioReverbFilter_get_roomHF>());
    registrar("VeltoEngine.AudioReverbFilter::set_roomHF", InternalCall<&AudioReverbFilter_set_roomHF>());
    registrar("VeltoEngine.AudioReverbFilter::get_roomRolloff", InternalCall<&AudioReverbFilter_get_roomRolloff>());
    registrar("VeltoEngine.AudioReverbFilter::set_roomRolloff", InternalCall<&AudioReverbFilter_set_roomRolloff>());
    registrar("VeltoEngine.AudioReverbFilter::get_decayTime", InternalCall<&AudioReverbFilter_get_decayTime>());
    registrar("VeltoEngine.AudioReverbFilter::set_decayTime", InternalCall<&AudioReverbFilter_set_decayTime>());
    registrar("VeltoEngine.AudioReverbFilter::get_decayHFRatio", InternalCall<&AudioReverbFilter_get_decayHFRatio>());
    registrar("VeltoEngine.AudioReverbFilter::set_decayHFRatio", InternalCall<&AudioReverbFilter_set_decayHFRatio>());
    registrar("VeltoEngine.AudioReverbFilter::get_reflectionsLevel", InternalCall<&AudioReverbFilter_get_reflectionsLevel>());
    registrar("VeltoEngine.AudioReverbFilter::set_reflectionsLevel", InternalCall<&AudioReverbFilter_set_reflectionsLevel>());
    registrar("VeltoEngine.AudioReverbFilter::get_reflectionsDelay", InternalCall<&AudioReverbFilter_get_reflectionsDelay>());
    registrar("VeltoEngine.AudioReverbFilter::set_reflectionsDelay", InternalCall<&AudioReverbFilter_set_reflectionsDelay>());
    registrar("VeltoEngine.AudioReverbFilter::get_reverbLevel", InternalCall<&AudioReverbFilter_get_reverbLevel>());
    registrar("VeltoEngine.AudioReverbFilter::set_reverbLevel", InternalCall<&AudioReverbFilter_set_reverbLevel>());
    registrar("VeltoEngine.AudioReverbFilter::get_reverbDelay", InternalCall<&AudioReverbFilter_get_reverbDelay>());
    registrar("VeltoEngine.AudioReverbFilter::set_reverbDelay", InternalCall<&AudioReverbFilter_set_reverbDelay>());
    registrar("VeltoEngine.AudioReverbFilter::get_diffusion", InternalCall<&AudioReverbFilter_get_diffusion>());
    registrar("VeltoEngine.AudioReverbFilter::set_diffusion", InternalCall<&AudioReverbFilter_set_diffusion>());
    registrar("VeltoEngine.AudioReverbFilter::get_density", InternalCall<&AudioReverbFilter_get_density>());
    registrar("VeltoEngine.AudioReverbFilter::set_density", InternalCall<&AudioReverbFilter_set_density>());
    registrar("VeltoEngine.AudioReverbFilter::get_hfReference", InternalCall<&AudioReverbFilter_get_hfReference>());
    registrar("VeltoEngine.AudioReverbFilter::set_hfReference", InternalCall<&AudioReverbFilter_set_hfReference>());
    registrar("VeltoEngine.AudioReverbFilter::get_roomLF", InternalCall<&AudioReverbFilter_get_roomLF>());
    registrar("VeltoEngine.AudioReverbFilter::set_roomLF", InternalCall<&AudioReverbFilter_set_roomLF>());
    // The case of these names matters, since they are plain strings; LFReference or lfReference
    // would be a different name.
    registrar("VeltoEngine.AudioReverbFilter::get_lFReference", InternalCall<&AudioReverbFilter_get_lFReference>());
    registrar("VeltoEngine.AudioReverbFilter::set_lFReference", InternalCall<&AudioReverbFilter_set_lFReference>());
}
