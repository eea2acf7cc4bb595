/*
 * Keeps the chorus settings in one array and handles them by loop: Reset fills it from kRanges,
 * CheckConsistency clamps it, and Update sends it to the unit through the base class.
 */
#include "Runtime/audio/filters/AudioChorusFilter.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(AudioChorusFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)

namespace
{
struct Range
{
    float low, high, initial;
};
// By field; the unit's parameter index is the field's.
constexpr Range kRanges[AudioChorusFilter::kFieldCount] = {
    {0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f},   {0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f},
    {0.1f, 100.0f, 40.0f}, {0.0f, 20.0f, 0.8f}, {0.0f, 1.0f, 0.03f},
};
} // namespace

AudioChorusFilter::AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_UnitType = AudioKit::kEffectChorus;
}

void AudioChorusFilter::Reset()
{
    Super::Reset();
    for (int i = 0; i < kFieldCount; ++i)
        m_Values[i] = kRanges[i].initial;
}

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    for (int i = 0; i < kFieldCount; ++i)
        m_Values[i] = std::clamp(m_Values[i], kRanges[i].low, kRanges[i].high);
}

void AudioChorusFilter::Update()
{
    for (int i = 0; i < kFieldCount; ++i)
        SetParameter(i, m_Values[i]);
}

void AudioChorusFilter::Set(Field field, float value)
{
    // Stored without a range check; CheckConsistency applies the limits.
    m_Values[field] = value;
    Update();
}
