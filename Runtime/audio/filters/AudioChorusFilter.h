/*
 * Declares the chorus filter, whose settings live in a single array indexed by Field. That index
 * also selects the limits and the unit parameter, so storage, clamping and sending stay in step.
 */
#pragma once
// A three-tap chorus on its object's sound. The feedback scripts may set is
// not a unit parameter: it reads 0.

#include "Runtime/audio/filters/AudioFilter.h"

class AudioChorusFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioChorusFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

    AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    void Update() override;

    // The order is also the unit's parameter order, so a reordering would send values to the wrong
    // parameters. kFieldCount sizes the arrays and is not a valid argument to Get or Set.
    enum Field { kDryMix, kWetMix1, kWetMix2, kWetMix3, kDelay, kRate, kDepth, kFieldCount };
    float Get(Field field) const { return m_Values[field]; }
    void Set(Field field, float value);
    float GetFeedback() const { return 0.0f; }
    void SetFeedback(float) {}

private:
    // The same values as the initial column of kRanges, which Reset uses; change both together.
    float m_Values[kFieldCount] = {0.5f, 0.5f, 0.5f, 0.5f, 40.0f, 0.8f, 0.03f};
};

template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Values[kDryMix], "m_DryMix");
    transfer.Transfer(m_Values[kWetMix1], "m_WetMix1");
    transfer.Transfer(m_Values[kWetMix2], "m_WetMix2");
    transfer.Transfer(m_Values[kWetMix3], "m_WetMix3");
    transfer.Transfer(m_Values[kDelay], "m_Delay");
    transfer.Transfer(m_Values[kRate], "m_Rate");
    transfer.Transfer(m_Values[kDepth], "m_Depth");
}

void RegisterClass_AudioChorusFilter();
