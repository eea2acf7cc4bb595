/*
 * Bridges the managed AudioListener to two native targets. Volume, pause and the output and
 * spectrum reads are static calls without a self and go to the global AudioManager, so they act on
 * the same state whichever listener a script has in mind. The velocity update mode belongs to a
 * single listener and is resolved from its wrapper. Calls that find no manager do nothing or
 * return zero, and raise no error.
 */
#include "Runtime/bindings/audio/VeltoEngineAudioListener.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/listener/AudioListener.h"
#include "Runtime/audio/manager/AudioManager.h"

namespace
{
float AudioListener_get_volume(ScriptingRaise&)
{
    AudioManager* manager = GetAudioManagerPtr();
    // Without a manager the volume reads as 0, the same as a muted listener.
    return manager != nullptr ? manager->GetListenerVolume() : 0.0f;
}

void AudioListener_set_volume(ScriptingRaise&, float volume)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerVolume(volume);
}

MonoBoolean AudioListener_get_pause(ScriptingRaise&)
{
    AudioManager* manager = GetAudioManagerPtr();
    // Reports not paused when there is no manager, since the null test ends the conjunction early.
    return manager != nullptr && manager->GetPause() ? 1 : 0;
}

void AudioListener_set_pause(ScriptingRaise&, MonoBoolean pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(pause != 0);
}

int AudioListener_get_velocityUpdateMode(ScriptingRaise& raise, MonoObject* self)
{
    // Unlike the volume and pause calls, this one needs an instance, so a failed lookup can be
    // reported through raise.
    AudioListener* listener = ScriptingObjectToObjectOrThrow<AudioListener>(self, raise);
    return listener != nullptr ? listener->GetVelocityUpdateMode() : 0;
}

void AudioListener_set_velocityUpdateMode(ScriptingRaise& raise, MonoObject* self, int mode)
{
    if (AudioListener* listener = ScriptingObjectToObjectOrThrow<AudioListener>(self, raise))
        listener->SetVelocityUpdateMode(mode);
}

void AudioListener_GetOutputDataHelper(ScriptingRaise&, MonoArray* samples, int channel)
{
    AudioManager* manager = GetAudioManagerPtr();
    const int count = samples != nullptr ? static_cast<int>(GetScriptingArraySize(samples)) : 0;
    // The count must be positive before element 0 is addressed. The whole array length is passed,
    // not divided by a channel count as for clips, because the call names one channel: 1024
    // elements ask for 1024 values.
    if (manager != nullptr && count > 0)
        manager->GetOutputData(&GetScriptingArrayElement<float>(samples, 0), count, channel);
}

void AudioListener_GetSpectrumDataHelper(ScriptingRaise&, MonoArray* samples, int channel, int window)
{
    AudioManager* manager = GetAudioManagerPtr();
    const int count = samples != nullptr ? static_cast<int>(GetScriptingArraySize(samples)) : 0;
    // The same guard as for the output data; channel and window go on to the manager as the script
    // gave them.
    if (manager != nullptr && count > 0)
        manager->GetSpectrumData(&GetScriptingArrayElement<float>(samples, 0), count, channel, window);
}
} // namespace

void RegisterAudioListenerInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AudioListener::get_volume", InternalCall<&AudioListener_get_volume>());
    registrar("VeltoEngine.AudioListener::set_volume", InternalCall<&AudioListener_set_volume>());
    registrar("VeltoEngine.AudioListener::get_pause", InternalCall<&AudioListener_get_pause>());
    registrar("VeltoEngine.AudioListener::set_pause", InternalCall<&AudioListener_set_pause>());
    registrar("VeltoEngine.AudioListener::get_velocityUpdateMode", InternalCall<&AudioListener_get_velocityUpdateMode>());
    registrar("VeltoEngine.AudioListener::set_velocityUpdateMode", InternalCall<&AudioListener_set_velocityUpdateMode>());
    registrar("VeltoEngine.AudioListener::GetOutputDataHelper", InternalCall<&AudioListener_GetOutputDataHelper>());
    registrar("VeltoEngine.AudioListener::GetSpectrumDataHelper", InternalCall<&AudioListener_GetSpectrumDataHelper>());
}
