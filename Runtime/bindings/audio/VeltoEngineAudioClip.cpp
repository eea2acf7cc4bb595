/*
 * Gives managed scripts access to audio clips: each function here turns the managed wrapper into
 * its native AudioClip, forwards the request and converts the result to a type that managed code
 * can take. A script-made clip passes through two of them in order, since
 * AudioClip_Construct_Internal creates the object and its wrapper, and AudioClip_Init_Internal
 * then needs that wrapper as self. Sample transfers share SampleCountOf, which turns an array
 * length into a count per channel. Nothing can be called from scripts until
 * RegisterAudioClipInternalCalls has run.
 */
#include "Runtime/bindings/audio/VeltoEngineAudioClip.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/clips/AudioClip.h"

namespace
{
// Gives null when no native clip is found, so callers must test the result before use; raise goes
// into the lookup so that the failure can be reported there.
AudioClip* SelfAudioClip(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<AudioClip>(self, raise);
}

float AudioClip_get_length(ScriptingRaise& raise, MonoObject* self)
{
    AudioClip* clip = SelfAudioClip(self, raise);
    return clip != nullptr ? clip->GetLengthSeconds() : 0.0f;
}

int AudioClip_get_samples(ScriptingRaise& raise, MonoObject* self)
{
    AudioClip* clip = SelfAudioClip(self, raise);
    // The count is narrowed to the int that the managed property returns.
    return clip != nullptr ? static_cast<int>(clip->GetSampleCount()) : 0;
}

int AudioClip_get_channels(ScriptingRaise& raise, MonoObject* self)
{
    AudioClip* clip = SelfAudioClip(self, raise);
    return clip != nullptr ? clip->GetChannelCount() : 0;
}

int AudioClip_get_frequency(ScriptingRaise& raise, MonoObject* self)
{
    AudioClip* clip = SelfAudioClip(self, raise);
    return clip != nullptr ? clip->GetFrequency() : 0;
}

MonoBoolean AudioClip_get_isReadyToPlay(ScriptingRaise& raise, MonoObject* self)
{
    AudioClip* clip = SelfAudioClip(self, raise);
    // The conjunction binds tighter than the conditional, so a missing clip gives 0 without
    // ReadyToPlay being called.
    return clip != nullptr && clip->ReadyToPlay() ? 1 : 0;
}

// Samples per channel that fit the array; 0 for an empty one or a clip without channels.
int SampleCountOf(MonoArray* data, const AudioClip& clip)
{
    const int channels = clip.GetChannelCount();
    const uintptr_t length = data != nullptr ? GetScriptingArraySize(data) : 0;
    // Testing channels first keeps a zero out of the division and a negative out of the unsigned
    // cast. With 2 channels, 9 elements give 4 samples per channel and the ninth element is left
    // out.
    return channels > 0 ? static_cast<int>(length / static_cast<uintptr_t>(channels)) : 0;
}

void AudioClip_GetData(ScriptingRaise& raise, MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip* clip = SelfAudioClip(self, raise);
    if (clip == nullptr)
        return;
    const int count = SampleCountOf(data, *clip);
    // An empty array has no element 0 to take the address of, so the count is tested first. A null
    // or too short array makes this a silent no-op, whereas SetData raises for it.
    if (count > 0)
        clip->GetData(&GetScriptingArrayElement<float>(data, 0), count, offsetSamples);
}

void AudioClip_SetData(ScriptingRaise& raise, MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip* clip = SelfAudioClip(self, raise);
    if (clip == nullptr)
        return;
    // Both sides are widened to 64 bits so that the comparison is signed. For a clip of 1000
    // samples, offset 999 passes and 1000 raises; a clip with no samples rejects offset 0 too.
    // This test precedes the one on data, so a call with both wrong reports the offset.
    if (offsetSamples < 0 || static_cast<int64_t>(offsetSamples) >= static_cast<int64_t>(clip->GetSampleCount()))
    {
        RaiseArgumentException(raise, "AudioClip.SetData failed; invalid offsetSamples");
        return;
    }
    const int count = SampleCountOf(data, *clip);
    // Reached for a null array, a clip without channels, or an array shorter than one sample for
    // each channel, such as 1 element for a stereo clip.
    if (count <= 0)
    {
        RaiseArgumentException(raise, "AudioClip.SetData failed; invalid data");
        return;
    }
    clip->SetData(&GetScriptingArrayElement<float>(data, 0), count, offsetSamples);
}

MonoObject* AudioClip_Construct_Internal(ScriptingRaise&)
{
    AudioClip* clip = ProduceObject<AudioClip>();
    if (clip == nullptr)
        return nullptr;
    // The new clip is reset before its wrapper is made, so scripts never see it in the state
    // before Reset.
    clip->Reset();
    return ObjectToScriptingObject(clip);
}

void AudioClip_Init_Internal(ScriptingRaise& raise, MonoObject* self, MonoString* name, int lengthSamples, int channels,
                             int frequency, MonoBoolean threeD, MonoBoolean stream)
{
    // Any nonzero MonoBoolean counts as true for the two flags.
    if (AudioClip* clip = SelfAudioClip(self, raise))
        clip->CreateUserClip(ScriptingStringArgToStdString(name), lengthSamples, channels, frequency, threeD != 0,
                             stream != 0);
}
} // namespace

void RegisterAudioClipInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.AudioClip::get_length", InternalCall<&AudioClip_get_length>());
    registrar("VeltoEngine.AudioClip::get_samples", InternalCall<&AudioClip_get_samples>());
    registrar("VeltoEngine.AudioClip::get_channels", InternalCall<&AudioClip_get_channels>());
    registrar("VeltoEngine.AudioClip::get_frequency", InternalCall<&AudioClip_get_frequency>());
    registrar("VeltoEngine.AudioClip::get_isReadyToPlay", InternalCall<&AudioClip_get_isReadyToPlay>());
    registrar("VeltoEngine.AudioClip::GetData", InternalCall<&AudioClip_GetData>());
    registrar("VeltoEngine.AudioClip::SetData", InternalCall<&AudioClip_SetData>());
    registrar("VeltoEngine.AudioClip::Construct_Internal", InternalCall<&AudioClip_Construct_Internal>());
    registrar("VeltoEngine.AudioClip::Init_Internal", InternalCall<&AudioClip_Init_Internal>());
}
