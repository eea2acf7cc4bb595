#include "Runtime/audio/RegisterAudio.h"

#include "Runtime/audio/AudioModule.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/listener/AudioListener.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/sources/AudioSource.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

#define VELTO_ADD_AUDIO_CLASS(Class) \
    AddModuleNativeClass(ClassID(Class), &RegisterClass_##Class, &Class::RegisterClassInfo)

namespace
{
AudioModule* g_AudioModule = nullptr;
} // namespace

void RegisterAudioClasses()
{
    VELTO_ADD_AUDIO_CLASS(AudioManager);
    VELTO_ADD_AUDIO_CLASS(AudioListener);
    VELTO_ADD_AUDIO_CLASS(AudioSource);
    VELTO_ADD_AUDIO_CLASS(AudioClip);
    VELTO_ADD_AUDIO_CLASS(AudioBehaviour);
}

void InitializeAudio()
{
    RegisterAudioClasses();
    g_AudioModule = new AudioModule();
    SetIAudio(g_AudioModule);
}

void CleanupAudio()
{
    SetIAudio(nullptr);
    delete g_AudioModule;
    g_AudioModule = nullptr;
}
