/*
 * Registers the native audio classes and installs the AudioModule behind the engine's audio
 * interface, then takes it down again. Registration comes first, so the classes are in place
 * before the module can be reached through SetIAudio.
 */
#include "Runtime/audio/RegisterAudio.h"

#include "Runtime/audio/AudioModule.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/filters/AudioChorusFilter.h"
#include "Runtime/audio/filters/AudioDistortionFilter.h"
#include "Runtime/audio/filters/AudioEchoFilter.h"
#include "Runtime/audio/filters/AudioHighPassFilter.h"
#include "Runtime/audio/filters/AudioLowPassFilter.h"
#include "Runtime/audio/filters/AudioReverbFilter.h"
#include "Runtime/audio/listener/AudioListener.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/reverb/AudioReverbZone.h"
#include "Runtime/audio/sources/AudioSource.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

// Pastes the class name into RegisterClass_Class, so AudioClip refers to RegisterClass_AudioClip.
// The argument must therefore be a plain class name, without a namespace.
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
    VELTO_ADD_AUDIO_CLASS(AudioReverbFilter);
    VELTO_ADD_AUDIO_CLASS(AudioHighPassFilter);
    VELTO_ADD_AUDIO_CLASS(AudioChorusFilter);
    VELTO_ADD_AUDIO_CLASS(AudioReverbZone);
    VELTO_ADD_AUDIO_CLASS(AudioEchoFilter);
    VELTO_ADD_AUDIO_CLASS(AudioLowPassFilter);
    VELTO_ADD_AUDIO_CLASS(AudioDistortionFilter);
    VELTO_ADD_AUDIO_CLASS(AudioFilter);
}

void InitializeAudio()
{
    RegisterAudioClasses();
    g_AudioModule = new AudioModule();
    SetIAudio(g_AudioModule);
}

void CleanupAudio()
{
    // The interface is cleared before the delete, so it never refers to a destroyed module.
    // Resetting the pointer afterwards makes a second call harmless, because deleting null does
    // nothing.
    SetIAudio(nullptr);
    delete g_AudioModule;
    g_AudioModule = nullptr;
}
