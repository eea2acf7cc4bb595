#pragma once
// A script as an audio filter: for a behaviour whose script has
// "OnAudioFilterRead(float[] data, int channels)", a kit unit whose read
// callback hands each block to the script on the mixer thread and takes the
// script's samples back. The unit sits in a source's or the listener's
// effects like a built-in filter, and a source without clip plays it as its
// sound. The behaviour owns this object (through the audio module).
//
// Release waits for the block in progress (the kit takes its mix lock), so
// the behaviour and its instance outlive every callback that started.

#include "Host/AudioKit/AudioKit.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <atomic>

class AudioSource;
class MonoBehaviour;

class AudioCustomFilter
{
public:
    /// Makes the unit at once (bypassed); main thread.
    explicit AudioCustomFilter(MonoBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    /// The unit, made again when missing (after an audio reload); null without a system.
    AudioKit::Effect* GetUnit();
    AudioKit::Effect* GetExistingUnit() const { return m_Unit; }
    /// Stops the source that plays the unit, then releases the unit.
    void ReleaseUnit();

    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }
    /// The source that plays the unit as its sound (set by its Play, cleared by its Stop).
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    /// True while the script runs on the mixer thread.
    bool IsInCallback() const { return m_InCallback.load(std::memory_order_acquire); }

private:
    void CreateUnit();
    static AudioKit::Result ReadCallback(AudioKit::EffectState* state, float* in, float* out, unsigned length,
                                         int inChannels, int outChannels);
    void Read(const float* in, float* out, unsigned length, int channels);

    MonoDomain* m_Domain = nullptr;
    AudioKit::Effect* m_Unit = nullptr;
    MonoBehaviour* m_Behaviour;
    std::atomic<bool> m_InCallback{false};
    AudioSource* m_PlayingSource = nullptr;
};
