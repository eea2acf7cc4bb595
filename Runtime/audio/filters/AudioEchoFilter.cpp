/*
 * Stores the echo's delay, decay and mixes and sends all four to the kit unit whenever one of them
 * is set. The setters leave range limits to CheckConsistency, so a getter can return a value
 * outside them.
 */
#include "Runtime/audio/filters/AudioEchoFilter.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(AudioEchoFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)

AudioEchoFilter::AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_UnitType = AudioKit::kEffectEcho;
}

void AudioEchoFilter::Reset()
{
    Super::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_WetMix = m_DryMix = 1.0f;
}

void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // The literals are unsigned to match m_Delay, as std::clamp needs one type. A stored delay of
    // 0 becomes 10.
    m_Delay = std::clamp(m_Delay, 10u, 5000u);
    m_DecayRatio = std::clamp(m_DecayRatio, 0.0f, 1.0f);
    m_WetMix = std::clamp(m_WetMix, 0.0f, 1.0f);
    m_DryMix = std::clamp(m_DryMix, 0.0f, 1.0f);
}

void AudioEchoFilter::Update()
{
    SetParameter(AudioKit::kEchoDelay, static_cast<float>(m_Delay));
    SetParameter(AudioKit::kEchoDecayRatio, m_DecayRatio);
    SetParameter(AudioKit::kEchoDryMix, m_DryMix);
    SetParameter(AudioKit::kEchoWetMix, m_WetMix);
}

void AudioEchoFilter::SetDelay(float value)
{
    // The fraction is dropped, so 250.9 is stored as 250. Negative values and NaN become 0,
    // because converting them to unsigned would be undefined.
    m_Delay = value > 0.0f ? static_cast<unsigned>(value) : 0u;
    Update();
}

void AudioEchoFilter::SetDecayRatio(float value)
{
    m_DecayRatio = value;
    Update();
}

void AudioEchoFilter::SetWetMix(float value)
{
    m_WetMix = value;
    Update();
}

void AudioEchoFilter::SetDryMix(float value)
{
    m_DryMix = value;
    Update();
}
