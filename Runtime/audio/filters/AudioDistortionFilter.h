/*
 * Declares a filter with a single level, which is kept here so that it outlasts the kit unit. The
 * base class makes and releases the unit, and Update copies the level into it.
 */
#pragma once
// A soft-clipping distortion on its object's sound.

#include "Runtime/audio/filters/AudioFilter.h"

class AudioDistortionFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioDistortionFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

    AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    void Update() override;

    float GetDistortionLevel() const { return m_DistortionLevel; }
    void SetDistortionLevel(float value);

private:
    // Nominally 0 to 1, though the setter can leave it outside; Reset restores the same default.
    float m_DistortionLevel = 0.5f;
};

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

void RegisterClass_AudioDistortionFilter();
