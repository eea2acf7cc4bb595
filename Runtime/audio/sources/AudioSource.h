#pragma once
// The component everything audible plays through: at most one main channel,
// any number of one-shot channels, and two groups of its own ("Dry Group",
// "Wet Group") under one of the manager's four. Its 3D position, velocity,
// pan level and spread are pushed by the manager's passes; its attenuation
// is computed on the kit's request (the rolloff callback, in the kit's
// Update on the main thread). Main thread only.

#include "Host/AudioKit/AudioKit.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/sources/AudioBehaviour.h"
#include "Runtime/core/math/AnimationCurve.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/PPtr.h"

#include <cstdint>
#include <vector>

class AudioCustomFilter;
class AudioListener;

class AudioSource : public AudioBehaviour
{
    REGISTER_DERIVED_CLASS(AudioSource, AudioBehaviour)
    DECLARE_OBJECT_SERIALIZE()

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;
    void Update() override;
    void FixedUpdate() override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// 0 now, > 0 absolute DSP time, < 0 a delay of -start seconds.
    void Play(double start = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause();

    /// The units of the game object's filters but the played one, in component order, into the "Wet Group".
    void AttachFilters();
    AudioKit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    void OnDidAddComponent(MessageData& data);
    static void InitializeClass();
    bool IsPlaying();
    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const;

    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    /// NaN and infinity are ignored with a message (a warning from scripts, an error from code).
    void SetPitch(float pitch, bool fromScript = false);
    float GetPitch() const { return m_Pitch; }
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetMute(bool mute);
    void SetPriority(int priority);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetPan(float pan);
    void SetBypassEffects(bool bypass);
    void SetBypassListenerEffects(bool bypass);
    void SetBypassReverbZones(bool bypass);
    void SetIgnoreListenerVolume(bool ignore);
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetPanLevel(float level);
    /// The first key of the pan-level curve.
    float GetPanLevel() const;
    void SetSpread(float spread);
    /// Degrees: the first key of the spread curve x 360.
    float GetSpread() const;
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    /// 0 auto, 1 fixed, 2 dynamic; stored unchecked.
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    /// The main channel's last mixed block, one channel of it (zeros without a channel).
    void GetOutputData(float* out, int count, int channel);
    void GetSpectrumData(float* out, int count, int channel, int window);
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }

    float GetTime();
    void SetTime(float seconds);
    unsigned GetTimeSamples();
    void SetTimeSamples(unsigned samples);
    void SetScheduledStartTime(double time);
    void SetScheduledEndTime(double time);

    /// Gain 0..1 at the distance by the rolloff mode and the manager's rolloff scale.
    /// The rolloff gain at the distance, the manager's rolloff scale applied.
    float ComputeRolloff(float distance, float rolloffScale) const;
    /// The source a channel plays for (main channel or one-shot), or null.
    static AudioSource* FromChannel(AudioKit::Channel channel);
    /// A stream voice of its clip was taken back for another play.
    void OnChannelFinished(AudioKit::Channel channel);
    /// Manager close: stop, and release the groups.
    void ShutDown();
    void ApplySettings();
    void SetupGroups();

    // Manager's view.
    bool IsPausedFlag() const { return m_Paused; }
    AudioKit::Channel GetMainChannel() const { return m_Channel; }
    void SetMainChannelPaused(bool paused) { m_Channel.SetPaused(paused); }
    void SetScheduledStartClock(uint64_t clock);
    void PauseForListener() { m_Channel.SetPaused(true); }
    void ResumeAfterListenerPause(uint64_t pausedFor);
    void SetOneShotsPaused(bool listenerPaused);
    double m_ScheduledStart = 0.0;

    // Serialized, in transfer order.
    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan = 0.0f;
    int m_RolloffMode = 0;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCurve;
    AnimationCurve m_PanLevelCurve;
    AnimationCurve m_SpreadCurve;

private:
    struct OneShot
    {
        AudioKit::Channel channel;
        PPtr<AudioClip> clip;
        float volumeScale;
        AudioSource* source;

        // From the records of finished shots: a sound played every few
        // frames takes no new memory.
        static void* operator new(size_t size);
        static void operator delete(void* storage, size_t size);
    };

    /// What every source's 3D update of one pass reads alike.
    struct UpdatePass
    {
        float inverseDelta = 0.0f;
        const AudioListener* listener = nullptr;
    };
    static UpdatePass MakeUpdatePass();
    bool UpdateChannel3D(AudioKit::Channel channel, GameObject& gameObject, const UpdatePass& pass);
    Vector3f ChannelVelocity(GameObject& gameObject, const Vector3f& position, const UpdatePass& pass) const;
    void UpdateChannels();
    void ApplyToChannels(void (*apply)(AudioSource&, AudioKit::Channel, float), float oneShotScale = 1.0f);
    void ReleaseGroups();
    /// The game object's existing filter units out of the mix.
    void DetachFilters();
    /// The played script unit out of the mix and forgotten.
    void ReleasePlayedUnit();
    void StopChannelsAndLeave();
    float CurveAt(const AnimationCurve& curve, float t) const;

    bool m_IgnoreListenerPause = false;
    bool m_IgnoreListenerVolume = false;
    static constexpr size_t kOneShotsListedAtLoad = 4;
    static constexpr size_t kKeptOneShots = 64;
    std::vector<OneShot*> m_OneShots;
    AudioKit::Channel m_Channel;
    AudioKit::ChannelGroup* m_DryGroup = nullptr;
    AudioKit::ChannelGroup* m_WetGroup = nullptr;
    bool m_HasScheduledStart = false;
    bool m_HasScheduledEnd = false;
    int m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition = Vector3f(0, 0, 0);
    unsigned m_StartPosition = 0;
    bool m_Paused = true;
    /// The script filter played in place of a clip, and its unit.
    AudioCustomFilter* m_PlayedFilter = nullptr;
    AudioKit::Effect* m_PlayedUnit = nullptr;
};

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", 0x800);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCurve, "spreadCustomCurve");
}

void RegisterClass_AudioSource();
