/*
 * Declares the high-pass filter, which keeps its two settings apart from the kit unit so they
 * survive its release. Transfer moves the raw values, and CheckConsistency is the step that limits
 * them.
 */
#pragma once
// A high-pass biquad on its object's sound.

#include "Runtime/audio/filters/AudioFilter.h"

class AudioHighPassFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioHighPassFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

    AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    void Update() override;

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value);
    float GetResonanceQ() const { return m_HighpassResonanceQ; }
    void SetResonanceQ(float value);

private:
    // This default and the resonance below are repeated in Reset; change them together.
    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};

template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

void RegisterClass_AudioHighPassFilter();
