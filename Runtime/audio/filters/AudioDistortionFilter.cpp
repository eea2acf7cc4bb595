/*
 * Holds one distortion level and passes it to the kit unit: a setter stores it and calls Update,
 * which reaches the unit only if one exists. CheckConsistency brings the stored level into 0 to 1.
 */
#include "Runtime/audio/filters/AudioDistortionFilter.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(AudioDistortionFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)

AudioDistortionFilter::AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_UnitType = AudioKit::kEffectDistortion;
}

void AudioDistortionFilter::Reset()
{
    Super::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    m_DistortionLevel = std::clamp(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::Update()
{
    SetParameter(AudioKit::kDistortionLevel, m_DistortionLevel);
}

void AudioDistortionFilter::SetDistortionLevel(float value)
{
    // Not clamped here: a level of 1.5 is kept until CheckConsistency makes it 1.
    m_DistortionLevel = value;
    Update();
}
