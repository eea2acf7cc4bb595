#pragma once
// The global manager of sound (slot 3): owns the kit's system and the tree of
// groups every source plays into (master -> FX_IgnoreVol -> FX_UseVol and
// master -> NoFX_IgnoreVol -> NoFX_UseVol), the registries of listeners, reverb
// zones and of playing, paused and scheduled sources, the DSP clock scripts see as DSP
// time, and the per-frame and per-fixed-step passes. Main thread only.

#include "Host/AudioKit/AudioKit.h"
#include "Runtime/objects/model/GameManager.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class AudioSource;
class AudioListener;
class AudioClip;
class AudioReverbZone;
class ScriptExchangeArrays;
class GameObject;

class AudioManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(AudioManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    /// Start-up: the kit once, then the listener volume and the 3D settings.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    bool InitAudioSystem();
    void CloseAudioSystem();
    /// Close, initialise and restore clips, script filters, sources, listeners and zones;
    /// sources that were playing go on from their positions.
    void ReloadAudioSystem();
    /// Once per frame after LateUpdate.
    void Update();
    /// Every fixed step before the scripts'.
    void FixedUpdate();

    void SetPause(bool paused);
    bool GetPause() const { return m_Paused; }
    void SetListenerVolume(float volume);
    float GetListenerVolume() const { return m_AppliedListenerVolume; }
    /// Seconds of output since start, standing still while paused.
    double GetDSPTime() const;
    uint64_t GetPauseOffset() const { return m_PauseOffset; }
    int GetOutputRate() const;
    /// Reloads the kit at the new rate (the kit clamps it to 8000..192000).
    void SetOutputSampleRate(int rate);
    void SetSpeakerMode(int mode);
    int GetSpeakerMode() const { return m_DefaultSpeakerMode; }
    /// The speaker mode the driver offered at start-up.
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    /// Length clamped to 64..4096: closes the kit, sets the size and reloads.
    void SetDSPBufferSize(int length, int count);
    bool GetDSPBufferSize(unsigned& length, int& count);
    /// The master group's last block (wave data or spectrum), one channel of it.
    /// The most samples one read of the mix's output or spectrum can give;
    /// a larger count is refused before the array is touched.
    static constexpr int kMostSamplesRead = 8192;
    /// Whether `count` is a read the mix can answer; reports the refusal.
    static bool CheckSamplesRead(int count, const char* call, int instanceID);
    void GetOutputData(float* out, int count, int channel);
    void GetSpectrumData(float* out, int count, int channel, int window);

    /// 0 no delay, > 0 absolute DSP time, < 0 a delay from now.
    void ScheduleSource(AudioSource* source, double start);
    void MoveSourceToList(AudioSource* source, bool paused);
    void RemoveSource(AudioSource* source);
    void AddAudioListener(AudioListener* listener);
    void RemoveAudioListener(AudioListener* listener);
    /// Clips fed by downloads take the bytes that arrived in every Update.
    void AddWebClip(AudioClip* clip);
    void RemoveWebClip(AudioClip* clip);
    void AddReverbZone(AudioReverbZone* zone);
    void RemoveReverbZone(AudioReverbZone* zone);
    /// The first registered listener, or null.
    AudioListener* GetAudioListener() const;
    void UpdateListenerAttributes(const AudioKit::Vector& position, const AudioKit::Vector& velocity,
                                  const AudioKit::Vector& up, const AudioKit::Vector& forward);
    /// 1 (fixed) when the object or an ancestor has a rigid body, else 2 (dynamic).
    static int ResolveVelocityUpdateMode(GameObject& gameObject);

    // Microphones, through the kit's record drivers; nothing without the user's microphone
    // permission or a kit system. Device names are unique: a repeated name gets " 1", " 2"...
    std::vector<std::string> GetRecordDevices();
    /// The driver of that name; 0 (the default device) for an unknown or empty one.
    int GetRecordDeviceID(const std::string& name);
    /// A clip "Microphone" the driver records into, or null with the error logged.
    AudioClip* StartRecord(int deviceID, bool loop, int lengthSeconds, int frequency);
    void EndRecord(int deviceID);
    bool IsRecording(int deviceID);
    unsigned GetRecordPosition(int deviceID);
    void GetRecordDeviceCaps(int deviceID, int& minFrequency, int& maxFrequency);

    /// Kit sound creation with the retry as MPEG for an unsupported format; null on failure.
    AudioKit::Sound* CreateSound(const void* nameOrData, const AudioKit::CreateSoundInfo& info, unsigned mode);

    bool CheckKitResult(AudioKit::Result result, const char* message);

    /// The managed arrays scripts exchange samples through, made on first
    /// use (any kit thread; the first is made on the main thread by Init).
    ScriptExchangeArrays* GetScriptFilterArrays();

    AudioKit::System* GetSystem() const { return m_System; }
    bool HasSystem() const { return m_System != nullptr && m_SystemReady; }
    AudioKit::ChannelGroup* GetChannelGroup(bool bypassListenerEffects, bool ignoreListenerVolume) const;
    AudioKit::ChannelGroup* GetFXIgnoreVolGroup() const { return m_FXIgnoreVol; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    float GetRolloffScale() const { return m_RolloffScale; }
    const std::string& GetLastErrorText() const { return m_LastErrorText; }
    int GetLastErrorCode() const { return m_LastErrorCode; }

    // Serialized, in transfer order.
    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    int m_DefaultSpeakerMode = 2;
    int m_DSPBufferSize = 0;
    bool m_DisableAudio = false;

private:
    void RememberPlayingSources();
    void ApplyListenerVolumeAndSettings();

    float m_AppliedListenerVolume = 1.0f;
    bool m_Paused = false;
    std::vector<AudioSource*> m_Playing;
    std::vector<AudioSource*> m_PausedSources;
    std::vector<AudioListener*> m_Listeners;
    std::vector<AudioSource*> m_Scheduled;
    std::vector<AudioReverbZone*> m_Zones;
    std::vector<AudioClip*> m_WebClips;

    AudioKit::System* m_System = nullptr;
    bool m_SystemReady = false;
    AudioKit::ChannelGroup* m_Master = nullptr;
    AudioKit::ChannelGroup* m_FXIgnoreVol = nullptr;
    AudioKit::ChannelGroup* m_FXUseVol = nullptr;
    AudioKit::ChannelGroup* m_NoFXIgnoreVol = nullptr;
    AudioKit::ChannelGroup* m_NoFXUseVol = nullptr;
    int m_SpeakerModeInEffect = 0;
    unsigned m_DriverCaps = 0;
    int m_DriverSpeakerMode = 2;
    std::string m_LastErrorText;
    int m_LastErrorCode = 0;
    uint64_t m_PauseOffset = 0;
    uint64_t m_ClockAtPause = 0;
    /// Set by scripts; 0 leaves the kit's default.
    int m_OutputRate = 0;
    unsigned m_ScriptDSPBufferLength = 0;
    int m_ScriptDSPBufferCount = 0;
    std::map<std::string, int> m_RecordDevices;
    /// The sources playing when a reload began, with their positions in samples.
    std::vector<std::pair<AudioSource*, unsigned>> m_PlayingBeforeReload;
    std::atomic<ScriptExchangeArrays*> m_ScriptArrays{nullptr};
    std::mutex m_ScriptArraysLock;
};

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 0x800);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
}

/// The manager in slot 3, or null.
AudioManager* GetAudioManagerPtr();

void RegisterClass_AudioManager();
