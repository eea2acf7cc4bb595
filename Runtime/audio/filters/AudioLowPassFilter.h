/*
 * Declares the low-pass filter. Cutoff and resonance go to the kit unit through Update, while the
 * curve is only stored here and offered to callers through GetCustomCurve.
 */
#pragma once
// A low-pass biquad on its object's sound. Its curve, when it has two or
// more keys, lets a source lower the cutoff with distance.

#include "Runtime/audio/filters/AudioFilter.h"
#include "Runtime/core/math/AnimationCurve.h"

class AudioLowPassFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioLowPassFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

    AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    void Update() override;

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value);
    float GetResonanceQ() const { return m_LowpassResonanceQ; }
    void SetResonanceQ(float value);
    const AnimationCurve& GetCustomCurve() const { return m_LowpassLevelCustomCurve; }

private:
    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
    // Empty after construction or Reset; CheckConsistency adds a key derived from the cutoff.
    AnimationCurve m_LowpassLevelCustomCurve;
};

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    // This stored name has neither the m_ prefix nor the member's exact spelling; changing it
    // would break the match with data saved under it.
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

void RegisterClass_AudioLowPassFilter();
