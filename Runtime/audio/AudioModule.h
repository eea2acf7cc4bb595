#pragma once
// The engine's one way into audio: the loop, pause handling, level loading
// and the web download call this, never the audio classes.

#include "Runtime/player/modules/ModuleInterfaces.h"

class AudioModule : public IAudio
{
public:
    void SetPause(bool pause) override;
    void FixedUpdate() override;
    void Update() override;
    void StopVideoTextures() override;
    void PauseVideoTextures() override;
    Object* CreateAudioClipFromDownload(WWW& download, bool threeD, bool stream, int audioType) override;
    Object* CreateAudioClipFromMemory(WWW& download) override;
    /// Trackers and Ogg Vorbis must be downloaded whole before they play.
    bool IsStreamableType(const char* extension) override;
    void* GetCustomFilterUnit(AudioCustomFilter& filter) override;
    AudioCustomFilter* CreateCustomFilter(Behaviour& behaviour) override;
    void* GetExistingCustomFilterUnit(AudioCustomFilter& filter) override;
    void DestroyCustomFilter(AudioCustomFilter* filter) override;
    void SetUnitBypass(void* unit, bool bypass) override;
    void AwakeAudioManager(int awakeMode) override;
};
