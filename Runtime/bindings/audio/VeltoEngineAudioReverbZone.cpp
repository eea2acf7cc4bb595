#include "Runtime/bindings/audio/VeltoEngineAudioReverbZone.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/reverb/AudioReverbZone.h"

namespace
{
float AudioReverbZone_get_minDistance(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->GetMinDistance() : 0.0f;
}

void AudioReverbZone_set_minDistance(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->SetMinDistance(value);
}

float AudioReverbZone_get_maxDistance(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->GetMaxDistance() : 0.0f;
}

void AudioReverbZone_set_maxDistance(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->SetMaxDistance(value);
}

int AudioReverbZone_get_reverbPreset(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->GetReverbPreset() : 0;
}

void AudioReverbZone_set_reverbPreset(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->SetReverbPreset(value);
}

int AudioReverbZone_get_room(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->GetRoom() : 0;
}

void AudioReverbZone_set_room(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->SetRoom(value);
}

int AudioReverbZone_get_roomHF(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kRoomHF) : 0;
}

void AudioReverbZone_set_roomHF(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kRoomHF, value);
}

int AudioReverbZone_get_roomLF(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kRoomLF) : 0;
}

void AudioReverbZone_set_roomLF(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kRoomLF, value);
}

float AudioReverbZone_get_decayTime(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kDecayTime) : 0.0f;
}

void AudioReverbZone_set_decayTime(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kDecayTime, value);
}

float AudioReverbZone_get_decayHFRatio(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kDecayHFRatio) : 0.0f;
}

void AudioReverbZone_set_decayHFRatio(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kDecayHFRatio, value);
}

int AudioReverbZone_get_reflections(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kReflections) : 0;
}

void AudioReverbZone_set_reflections(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kReflections, value);
}

float AudioReverbZone_get_reflectionsDelay(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kReflectionsDelay) : 0.0f;
}

void AudioReverbZone_set_reflectionsDelay(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kReflectionsDelay, value);
}

int AudioReverbZone_get_reverb(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kReverb) : 0;
}

void AudioReverbZone_set_reverb(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kReverb, value);
}

float AudioReverbZone_get_reverbDelay(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kReverbDelay) : 0.0f;
}

void AudioReverbZone_set_reverbDelay(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kReverbDelay, value);
}

float AudioReverbZone_get_HFReference(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kHFReference) : 0.0f;
}

void AudioReverbZone_set_HFReference(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kHFReference, value);
}

float AudioReverbZone_get_LFReference(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kLFReference) : 0.0f;
}

void AudioReverbZone_set_LFReference(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kLFReference, value);
}

float AudioReverbZone_get_roomRolloffFactor(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kRoomRolloffFactor) : 0.0f;
}

void AudioReverbZone_set_roomRolloffFactor(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kRoomRolloffFactor, value);
}

float AudioReverbZone_get_diffusion(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kDiffusion) : 0.0f;
}

void AudioReverbZone_set_diffusion(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kDiffusion, value);
}

float AudioReverbZone_get_density(ScriptingRaise& raise, MonoObject* self)
{
    AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise);
    return o != nullptr ? o->Get(AudioReverbZone::kDensity) : 0.0f;
}

void AudioReverbZone_set_density(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (AudioReverbZone* o = ScriptingObjectToObjectOrThrow<AudioReverbZone>(self, raise))
        o->Set(AudioReverbZone::kDensity, value);
}
} // namespace

void RegisterAudioReverbZoneInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AudioReverbZone::get_minDistance", InternalCall<&AudioReverbZone_get_minDistance>());
    registrar("VeltoEngine.AudioReverbZone::set_minDistance", InternalCall<&AudioReverbZone_set_minDistance>());
    registrar("VeltoEngine.AudioReverbZone::get_maxDistance", InternalCall<&AudioReverbZone_get_maxDistance>());
    registrar("VeltoEngine.AudioReverbZone::set_maxDistance", InternalCall<&AudioReverbZone_set_maxDistance>());
    registrar("VeltoEngine.AudioReverbZone::get_reverbPreset", InternalCall<&AudioReverbZone_get_reverbPreset>());
    registrar("VeltoEngine.AudioReverbZone::set_reverbPreset", InternalCall<&AudioReverbZone_set_reverbPreset>());
    registrar("VeltoEngine.AudioReverbZone::get_room", InternalCall<&AudioReverbZone_get_room>());
    registrar("VeltoEngine.AudioReverbZone::set_room", InternalCall<&AudioReverbZone_set_room>());
    registrar("VeltoEngine.AudioReverbZone::get_roomHF", InternalCall<&AudioReverbZone_get_roomHF>());
    registrar("VeltoEngine.AudioReverbZone::set_roomHF", InternalCall<&AudioReverbZone_set_roomHF>());
    registrar("VeltoEngine.AudioReverbZone::get_roomLF", InternalCall<&AudioReverbZone_get_roomLF>());
    registrar("VeltoEngine.AudioReverbZone::set_roomLF", InternalCall<&AudioReverbZone_set_roomLF>());
    registrar("VeltoEngine.AudioReverbZone::get_decayTime", InternalCall<&AudioReverbZone_get_decayTime>());
    registrar("VeltoEngine.AudioReverbZone::set_decayTime", InternalCall<&AudioReverbZone_set_decayTime>());
    registrar("VeltoEngine.AudioReverbZone::get_decayHFRatio", InternalCall<&AudioReverbZone_get_decayHFRatio>());
    registrar("VeltoEngine.AudioReverbZone::set_decayHFRatio", InternalCall<&AudioReverbZone_set_decayHFRatio>());
    registrar("VeltoEngine.AudioReverbZone::get_reflections", InternalCall<&AudioReverbZone_get_reflections>());
    registrar("VeltoEngine.AudioReverbZone::set_reflections", InternalCall<&AudioReverbZone_set_reflections>());
    registrar("VeltoEngine.AudioReverbZone::get_reflectionsDelay", InternalCall<&AudioReverbZone_get_reflectionsDelay>());
    registrar("VeltoEngine.AudioReverbZone::set_reflectionsDelay", InternalCall<&AudioReverbZone_set_reflectionsDelay>());
    registrar("VeltoEngine.AudioReverbZone::get_reverb", InternalCall<&AudioReverbZone_get_reverb>());
    registrar("VeltoEngine.AudioReverbZone::set_reverb", InternalCall<&AudioReverbZone_set_reverb>());
    registrar("VeltoEngine.AudioReverbZone::get_reverbDelay", InternalCall<&AudioReverbZone_get_reverbDelay>());
    registrar("VeltoEngine.AudioReverbZone::set_reverbDelay", InternalCall<&AudioReverbZone_set_reverbDelay>());
    registrar("VeltoEngine.AudioReverbZone::get_HFReference", InternalCall<&AudioReverbZone_get_HFReference>());
    registrar("VeltoEngine.AudioReverbZone::set_HFReference", InternalCall<&AudioReverbZone_set_HFReference>());
    registrar("VeltoEngine.AudioReverbZone::get_LFReference", InternalCall<&AudioReverbZone_get_LFReference>());
    registrar("VeltoEngine.AudioReverbZone::set_LFReference", InternalCall<&AudioReverbZone_set_LFReference>());
    registrar("VeltoEngine.AudioReverbZone::get_roomRolloffFactor", InternalCall<&AudioReverbZone_get_roomRolloffFactor>());
    registrar("VeltoEngine.AudioReverbZone::set_roomRolloffFactor", InternalCall<&AudioReverbZone_set_roomRolloffFactor>());
    registrar("VeltoEngine.AudioReverbZone::get_diffusion", InternalCall<&AudioReverbZone_get_diffusion>());
    registrar("VeltoEngine.AudioReverbZone::set_diffusion", InternalCall<&AudioReverbZone_set_diffusion>());
    registrar("VeltoEngine.AudioReverbZone::get_density", InternalCall<&AudioReverbZone_get_density>());
    registrar("VeltoEngine.AudioReverbZone::set_density", InternalCall<&AudioReverbZone_set_density>());
}
