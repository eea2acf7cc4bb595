/*
 * Keeps a low-pass unit's cutoff and resonance, plus a curve that Update does not send.
 * CheckConsistency clamps the two numbers and then makes sure the curve has a key.
 */
#include "Runtime/audio/filters/AudioLowPassFilter.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(AudioLowPassFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)

AudioLowPassFilter::AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_UnitType = AudioKit::kEffectLowPass;
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // An empty range clears the curve; the next CheckConsistency gives it one key again.
    m_LowpassLevelCustomCurve.Assign(nullptr, nullptr);
}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_CutoffFrequency = std::clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_LowpassResonanceQ = std::clamp(m_LowpassResonanceQ, 1.0f, 10.0f);
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
    {
        // Uses the cutoff after clamping, so the value stays between 0 and 1: a cutoff of 5000
        // gives about 0.773, and 22000 gives 0. A single key is still below the two that distance
        // control needs.
        const Keyframe key(0.0f, 1.0f - m_CutoffFrequency / 22000.0f);
        m_LowpassLevelCustomCurve.Assign(&key, &key + 1);
    }
}

void AudioLowPassFilter::Update()
{
    SetParameter(AudioKit::kLowPassCutoff, m_CutoffFrequency);
    SetParameter(AudioKit::kLowPassResonance, m_LowpassResonanceQ);
}

void AudioLowPassFilter::SetCutoffFrequency(float value)
{
    m_CutoffFrequency = value;
    Update();
}

void AudioLowPassFilter::SetResonanceQ(float value)
{
    m_LowpassResonanceQ = value;
    Update();
}
