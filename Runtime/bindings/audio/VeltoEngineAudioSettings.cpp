#include "Runtime/bindings/audio/VeltoEngineAudioSettings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/audio/manager/AudioManager.h"

namespace
{
int AudioSettings_get_driverCaps(ScriptingRaise&)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDriverSpeakerMode() : 0;
}

int AudioSettings_get_speakerMode(ScriptingRaise&)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSpeakerMode() : 0;
}

void AudioSettings_set_speakerMode(ScriptingRaise&, int mode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetSpeakerMode(mode);
}

double AudioSettings_get_dspTime(ScriptingRaise&)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDSPTime() : 0.0;
}

int AudioSettings_get_outputSampleRate(ScriptingRaise&)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetOutputRate() : 0;
}

void AudioSettings_set_outputSampleRate(ScriptingRaise&, int rate)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetOutputSampleRate(rate);
}

void AudioSettings_SetDSPBufferSize(ScriptingRaise&, int length, int count)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetDSPBufferSize(length, count);
}

void AudioSettings_GetDSPBufferSize(ScriptingRaise&, int* length, int* count)
{
    unsigned bufferLength = 0;
    int bufferCount = 0;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->GetDSPBufferSize(bufferLength, bufferCount);
    if (length != nullptr)
        *length = static_cast<int>(bufferLength);
    if (count != nullptr)
        *count = bufferCount;
}
} // namespace

void RegisterAudioSettingsInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AudioSettings::get_driverCaps", InternalCall<&AudioSettings_get_driverCaps>());
    registrar("VeltoEngine.AudioSettings::get_speakerMode", InternalCall<&AudioSettings_get_speakerMode>());
    registrar("VeltoEngine.AudioSettings::set_speakerMode", InternalCall<&AudioSettings_set_speakerMode>());
    registrar("VeltoEngine.AudioSettings::get_dspTime", InternalCall<&AudioSettings_get_dspTime>());
    registrar("VeltoEngine.AudioSettings::get_outputSampleRate", InternalCall<&AudioSettings_get_outputSampleRate>());
    registrar("VeltoEngine.AudioSettings::set_outputSampleRate", InternalCall<&AudioSettings_set_outputSampleRate>());
    registrar("VeltoEngine.AudioSettings::SetDSPBufferSize", InternalCall<&AudioSettings_SetDSPBufferSize>());
    registrar("VeltoEngine.AudioSettings::GetDSPBufferSize", InternalCall<&AudioSettings_GetDSPBufferSize>());
}
