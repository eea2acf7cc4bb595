/*
 * Keeps the cutoff and resonance of a high-pass unit. Either setter stores its value and sends
 * both through Update, while CheckConsistency holds the stored pair to the allowed ranges.
 */
#include "Runtime/audio/filters/AudioHighPassFilter.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(AudioHighPassFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)

AudioHighPassFilter::AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_UnitType = AudioKit::kEffectHighPass;
}

void AudioHighPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // A cutoff of 5 becomes 10 and one of 30000 becomes 22000.
    m_CutoffFrequency = std::clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = std::clamp(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::Update()
{
    // With no unit yet, both calls do nothing; JoinUpdateManager runs Update again once it has
    // one.
    SetParameter(AudioKit::kHighPassCutoff, m_CutoffFrequency);
    SetParameter(AudioKit::kHighPassResonance, m_HighpassResonanceQ);
}

void AudioHighPassFilter::SetCutoffFrequency(float value)
{
    m_CutoffFrequency = value;
    Update();
}

void AudioHighPassFilter::SetResonanceQ(float value)
{
    m_HighpassResonanceQ = value;
    Update();
}
