/*
 * Passes the engine's audio calls on to the audio manager, to clips, to custom filters and to the
 * player loop's hooks. Calls for the manager or a hook do nothing while that target is null, so
 * the loop can run without them. The functions that create clips return either a finished clip or
 * null, and a custom filter made here is given back here to be deleted.
 */
#include "Runtime/audio/AudioModule.h"

#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/scripting/AudioCustomFilter.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/WWW.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

void AudioModule::SetPause(bool pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(pause);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->Update();
}

void AudioModule::StopVideoTextures()
{
    if (void (*stop)() = GetPlayerLoopHooks().StopVideoTextures)
        stop();
}

void AudioModule::PauseVideoTextures()
{
    if (void (*pause)() = GetPlayerLoopHooks().PauseVideoTextures)
        pause();
}

Object* AudioModule::CreateAudioClipFromDownload(WWW& download, bool threeD, bool stream, int audioType)
{
    AudioClip* clip = ProduceObject<AudioClip>();
    if (clip == nullptr)
        return nullptr;
    clip->Reset();
    clip->m_3D = threeD;
    // The clip already exists when the set-up fails, so it is destroyed before returning; the
    // caller gets null and has nothing to clean up.
    if (!clip->InitStream(download, threeD, stream, audioType))
    {
        DestroyObjectAndFree(clip);
        return nullptr;
    }
    return clip;
}

Object* AudioModule::CreateAudioClipFromMemory(WWW& download)
{
    AudioClip* clip = ProduceObject<AudioClip>();
    if (clip == nullptr)
        return nullptr;
    clip->Reset();
    clip->SetName(GetFileNamePart(download.GetUrl()).c_str());
    const UInt8* bytes = download.GetData();
    // The null test comes first and short-circuits, so CreateFromMemory is never called without
    // data. Both failures share the clean-up below.
    if (bytes == nullptr ||
        !clip->CreateFromMemory(bytes, download.GetSize(), false, false, 1, AudioKit::kTypeOggVorbis, AudioKit::kFormatPCM16))
    {
        DestroyObjectAndFree(clip);
        return nullptr;
    }
    return clip;
}

// A null extension is looked up as an empty string, and a type of 0 is never streamable.
bool AudioModule::IsStreamableType(const char* extension)
{
    // Trackers are refused by the stream set-up: they are downloaded whole first.
    const int type = AudioClip::GetTypeFromExtension(extension != nullptr ? extension : "");
    return type != 0 && type != AudioKit::kTypeOggVorbis && !AudioClip::IsTrackerType(type);
}

void* AudioModule::GetCustomFilterUnit(AudioCustomFilter& filter)
{
    return filter.GetUnit();
}

// The class check has to come before the static_cast, which tests nothing itself. The caller owns
// the new filter and returns it through DestroyCustomFilter.
AudioCustomFilter* AudioModule::CreateCustomFilter(Behaviour& behaviour)
{
    if (!behaviour.IsDerivedFromClassID(ClassID(MonoBehaviour)))
        return nullptr;
    return new AudioCustomFilter(static_cast<MonoBehaviour*>(&behaviour));
}

void* AudioModule::GetExistingCustomFilterUnit(AudioCustomFilter& filter)
{
    return filter.GetExistingUnit();
}

void AudioModule::DestroyCustomFilter(AudioCustomFilter* filter)
{
    delete filter;
}

// The pointer must really be an AudioKit::Effect, since the cast from void* can't check it. Null
// is ignored.
void AudioModule::SetUnitBypass(void* unit, bool bypass)
{
    if (unit != nullptr)
        static_cast<AudioKit::Effect*>(unit)->SetBypass(bypass);
}

void AudioModule::AwakeAudioManager(int awakeMode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeAfterLoad(static_cast<AwakeFromLoadMode>(awakeMode));
}
