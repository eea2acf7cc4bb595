#include "Runtime/bindings/audio/VeltoEngineAudioSource.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/sources/AudioSource.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cmath>

// Bools come as one byte (MonoBoolean), any non-zero value true.

namespace
{
AudioSource* SelfAudioSource(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<AudioSource>(self, raise);
}

float* ArrayFloats(MonoArray* samples, int& count)
{
    count = samples != nullptr ? static_cast<int>(GetScriptingArraySize(samples)) : 0;
    return count > 0 ? &GetScriptingArrayElement<float>(samples, 0) : nullptr;
}

void ReportUnsupported(const char* member)
{
    ErrorString(std::string(member) + " is not supported anymore. Use min-, maxDistance and rolloffMode instead.");
}

// Plain floats and bools: the getter reads, the setter runs the source's setter.
#define VELTO_SOURCE_FLOAT(name, get, set)                                                                   \
    float AudioSource_get_##name(ScriptingRaise& raise, MonoObject* self)                                   \
    {                                                                                                        \
        AudioSource* source = SelfAudioSource(self, raise);                                                            \
        return source != nullptr ? source->get : 0.0f;                                                      \
    }                                                                                                        \
    void AudioSource_set_##name(ScriptingRaise& raise, MonoObject* self, float value)                       \
    {                                                                                                        \
        if (AudioSource* source = SelfAudioSource(self, raise))                                                        \
            source->set(value);                                                                              \
    }
#define VELTO_SOURCE_BOOL(name, get, set)                                                                    \
    MonoBoolean AudioSource_get_##name(ScriptingRaise& raise, MonoObject* self)                             \
    {                                                                                                        \
        AudioSource* source = SelfAudioSource(self, raise);                                                            \
        return source != nullptr && source->get ? 1 : 0;                                                     \
    }                                                                                                        \
    void AudioSource_set_##name(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)                 \
    {                                                                                                        \
        if (AudioSource* source = SelfAudioSource(self, raise))                                                        \
            source->set(value != 0);                                                                         \
    }
#define VELTO_SOURCE_INT(name, get, set)                                                                     \
    int AudioSource_get_##name(ScriptingRaise& raise, MonoObject* self)                                     \
    {                                                                                                        \
        AudioSource* source = SelfAudioSource(self, raise);                                                            \
        return source != nullptr ? source->get : 0;                                                          \
    }                                                                                                        \
    void AudioSource_set_##name(ScriptingRaise& raise, MonoObject* self, int value)                         \
    {                                                                                                        \
        if (AudioSource* source = SelfAudioSource(self, raise))                                                        \
            source->set(value);                                                                              \
    }
#define VELTO_SOURCE_UNSUPPORTED(name)                                                                       \
    float AudioSource_get_##name(ScriptingRaise& raise, MonoObject* self)                                   \
    {                                                                                                        \
        if (SelfAudioSource(self, raise) != nullptr)                                                                   \
            ReportUnsupported(#name);                                                                        \
        return 0.0f;                                                                                         \
    }                                                                                                        \
    void AudioSource_set_##name(ScriptingRaise& raise, MonoObject* self, float)                             \
    {                                                                                                        \
        if (SelfAudioSource(self, raise) != nullptr)                                                                   \
            ReportUnsupported(#name);                                                                        \
    }

VELTO_SOURCE_FLOAT(volume, GetVolume(), SetVolume)
VELTO_SOURCE_FLOAT(time, GetTime(), SetTime)
VELTO_SOURCE_FLOAT(panLevel, GetPanLevel(), SetPanLevel)
VELTO_SOURCE_FLOAT(spread, GetSpread(), SetSpread)
VELTO_SOURCE_FLOAT(dopplerLevel, m_DopplerLevel, SetDopplerLevel)
VELTO_SOURCE_FLOAT(minDistance, m_MinDistance, SetMinDistance)
VELTO_SOURCE_FLOAT(maxDistance, m_MaxDistance, SetMaxDistance)
VELTO_SOURCE_FLOAT(pan, m_Pan, SetPan)
VELTO_SOURCE_BOOL(loop, GetLoop(), SetLoop)
VELTO_SOURCE_BOOL(ignoreListenerVolume, GetIgnoreListenerVolume(), SetIgnoreListenerVolume)
VELTO_SOURCE_BOOL(ignoreListenerPause, GetIgnoreListenerPause(), SetIgnoreListenerPause)
VELTO_SOURCE_BOOL(bypassEffects, m_BypassEffects, SetBypassEffects)
VELTO_SOURCE_BOOL(bypassListenerEffects, m_BypassListenerEffects, SetBypassListenerEffects)
VELTO_SOURCE_BOOL(bypassReverbZones, m_BypassReverbZones, SetBypassReverbZones)
VELTO_SOURCE_BOOL(mute, m_Mute, SetMute)
VELTO_SOURCE_INT(velocityUpdateMode, GetVelocityUpdateMode(), SetVelocityUpdateMode)
VELTO_SOURCE_INT(priority, m_Priority, SetPriority)
VELTO_SOURCE_INT(rolloffMode, m_RolloffMode, SetRolloffMode)
VELTO_SOURCE_UNSUPPORTED(minVolume)
VELTO_SOURCE_UNSUPPORTED(maxVolume)
VELTO_SOURCE_UNSUPPORTED(rolloffFactor)

float AudioSource_get_pitch(ScriptingRaise& raise, MonoObject* self)
{
    AudioSource* source = SelfAudioSource(self, raise);
    return source != nullptr ? source->GetPitch() : 0.0f;
}

void AudioSource_set_pitch(ScriptingRaise& raise, MonoObject* self, float pitch)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->SetPitch(pitch, true);
}

MonoBoolean AudioSource_get_playOnAwake(ScriptingRaise& raise, MonoObject* self)
{
    AudioSource* source = SelfAudioSource(self, raise);
    return source != nullptr && source->m_PlayOnAwake ? 1 : 0;
}

void AudioSource_set_playOnAwake(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->m_PlayOnAwake = value != 0;
}

int AudioSource_get_timeSamples(ScriptingRaise& raise, MonoObject* self)
{
    AudioSource* source = SelfAudioSource(self, raise);
    return source != nullptr ? static_cast<int>(source->GetTimeSamples()) : 0;
}

void AudioSource_set_timeSamples(ScriptingRaise& raise, MonoObject* self, int samples)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->SetTimeSamples(samples > 0 ? static_cast<unsigned>(samples) : 0u);
}

MonoObject* AudioSource_get_clip(ScriptingRaise& raise, MonoObject* self)
{
    AudioSource* source = SelfAudioSource(self, raise);
    return source != nullptr ? ObjectToScriptingObject(source->GetAudioClip()) : nullptr;
}

void AudioSource_set_clip(ScriptingRaise& raise, MonoObject* self, MonoObject* clip)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->SetAudioClip(ScriptingObjectToObject<AudioClip>(clip));
}

MonoBoolean AudioSource_get_isPlaying(ScriptingRaise& raise, MonoObject* self)
{
    AudioSource* source = SelfAudioSource(self, raise);
    return source != nullptr && source->IsPlaying() ? 1 : 0;
}

void AudioSource_Play(ScriptingRaise& raise, MonoObject* self, UInt64 delay)
{
    AudioSource* source = SelfAudioSource(self, raise);
    if (source == nullptr)
        return;
    if (delay != 0)
        WarningStringObject("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                            source->GetInstanceID());
    // Samples at 44100 Hz, as a relative delay: divided in floating point so
    // that 22050 waits half a second rather than none.
    source->Play(-(static_cast<double>(delay) / 44100.0));
}

void AudioSource_PlayDelayed(ScriptingRaise& raise, MonoObject* self, float delay)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->Play(delay < 0.0f ? 0.0 : -static_cast<double>(delay));
}

void AudioSource_PlayScheduled(ScriptingRaise& raise, MonoObject* self, double time)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->Play(time < 0.0 ? 0.0 : time);
}

void AudioSource_SetScheduledStartTime(ScriptingRaise& raise, MonoObject* self, double time)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->SetScheduledStartTime(time);
}

void AudioSource_SetScheduledEndTime(ScriptingRaise& raise, MonoObject* self, double time)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->SetScheduledEndTime(time);
}

void AudioSource_Stop(ScriptingRaise& raise, MonoObject* self)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->Stop(true);
}

void AudioSource_CUSTOM_INTERNAL_CALL_Pause(ScriptingRaise& raise, MonoObject* self)
{
    if (AudioSource* source = SelfAudioSource(self, raise))
        source->Pause();
}

void AudioSource_PlayOneShot(ScriptingRaise& raise, MonoObject* self, MonoObject* clipWrapper, float volumeScale)
{
    AudioSource* source = SelfAudioSource(self, raise);
    AudioClip* clip = ScriptingObjectToObject<AudioClip>(clipWrapper);
    if (source != nullptr && clip != nullptr)
        source->PlayOneShot(*clip, volumeScale);
}

void AudioSource_GetOutputDataHelper(ScriptingRaise& raise, MonoObject* self, MonoArray* samples, int channel)
{
    AudioSource* source = SelfAudioSource(self, raise);
    int count = 0;
    float* out = ArrayFloats(samples, count);
    if (source != nullptr && out != nullptr)
        source->GetOutputData(out, count, channel);
}

void AudioSource_GetSpectrumDataHelper(ScriptingRaise& raise, MonoObject* self, MonoArray* samples, int channel,
                                       int window)
{
    AudioSource* source = SelfAudioSource(self, raise);
    int count = 0;
    float* out = ArrayFloats(samples, count);
    if (source != nullptr && out != nullptr)
        source->GetSpectrumData(out, count, channel, window);
}

} // namespace

#define VELTO_REGISTER_PROPERTY(name)                                                                        \
    registrar("VeltoEngine.AudioSource::get_" #name, InternalCall<&AudioSource_get_##name>());               \
    registrar("VeltoEngine.AudioSource::set_" #name, InternalCall<&AudioSource_set_##name>())

void RegisterAudioSourceInternalCalls(InternalCallRegistrar registrar)
{
    VELTO_REGISTER_PROPERTY(volume);
    VELTO_REGISTER_PROPERTY(pitch);
    VELTO_REGISTER_PROPERTY(time);
    VELTO_REGISTER_PROPERTY(timeSamples);
    VELTO_REGISTER_PROPERTY(clip);
    registrar("VeltoEngine.AudioSource::Play", InternalCall<&AudioSource_Play>());
    registrar("VeltoEngine.AudioSource::PlayDelayed", InternalCall<&AudioSource_PlayDelayed>());
    registrar("VeltoEngine.AudioSource::PlayScheduled", InternalCall<&AudioSource_PlayScheduled>());
    registrar("VeltoEngine.AudioSource::SetScheduledStartTime", InternalCall<&AudioSource_SetScheduledStartTime>());
    registrar("VeltoEngine.AudioSource::SetScheduledEndTime", InternalCall<&AudioSource_SetScheduledEndTime>());
    registrar("VeltoEngine.AudioSource::Stop", InternalCall<&AudioSource_Stop>());
    registrar("VeltoEngine.AudioSource::INTERNAL_CALL_Pause", InternalCall<&AudioSource_CUSTOM_INTERNAL_CALL_Pause>());
    registrar("VeltoEngine.AudioSource::get_isPlaying", InternalCall<&AudioSource_get_isPlaying>());
    registrar("VeltoEngine.AudioSource::PlayOneShot", InternalCall<&AudioSource_PlayOneShot>());
    VELTO_REGISTER_PROPERTY(loop);
    VELTO_REGISTER_PROPERTY(ignoreListenerVolume);
    VELTO_REGISTER_PROPERTY(playOnAwake);
    VELTO_REGISTER_PROPERTY(ignoreListenerPause);
    VELTO_REGISTER_PROPERTY(velocityUpdateMode);
    VELTO_REGISTER_PROPERTY(panLevel);
    VELTO_REGISTER_PROPERTY(bypassEffects);
    VELTO_REGISTER_PROPERTY(bypassListenerEffects);
    VELTO_REGISTER_PROPERTY(bypassReverbZones);
    VELTO_REGISTER_PROPERTY(dopplerLevel);
    VELTO_REGISTER_PROPERTY(spread);
    VELTO_REGISTER_PROPERTY(priority);
    VELTO_REGISTER_PROPERTY(mute);
    VELTO_REGISTER_PROPERTY(minDistance);
    VELTO_REGISTER_PROPERTY(maxDistance);
    VELTO_REGISTER_PROPERTY(pan);
    VELTO_REGISTER_PROPERTY(rolloffMode);
    registrar("VeltoEngine.AudioSource::GetOutputDataHelper", InternalCall<&AudioSource_GetOutputDataHelper>());
    registrar("VeltoEngine.AudioSource::GetSpectrumDataHelper", InternalCall<&AudioSource_GetSpectrumDataHelper>());
    VELTO_REGISTER_PROPERTY(minVolume);
    VELTO_REGISTER_PROPERTY(maxVolume);
    VELTO_REGISTER_PROPERTY(rolloffFactor);
}
