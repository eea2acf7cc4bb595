#pragma once
// An echo on its object's sound: the delay in milliseconds (stored as an
// unsigned integer, read and written by scripts as a float), the decay, the
// dry and wet mixes.

#include "Runtime/audio/filters/AudioFilter.h"

class AudioEchoFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioEchoFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

    AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    void Update() override;

    float GetDelay() const { return static_cast<float>(m_Delay); }
    /// Stored unchecked; the next load clamps it (the unit clamps what it gets).
    void SetDelay(float value);
    float GetDecayRatio() const { return m_DecayRatio; }
    void SetDecayRatio(float value);
    float GetWetMix() const { return m_WetMix; }
    void SetWetMix(float value);
    float GetDryMix() const { return m_DryMix; }
    void SetDryMix(float value);

private:
    unsigned m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_WetMix = 1.0f;
    float m_DryMix = 1.0f;
};

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

void RegisterClass_AudioEchoFilter();
