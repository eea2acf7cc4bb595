#pragma once
// An SFX reverb on its object's sound. A preset 0..26 overwrites the fields
// at every Update; 27 (user) keeps them.

#include "Runtime/audio/filters/AudioFilter.h"

class AudioReverbFilter : public AudioFilter
{
    REGISTER_DERIVED_CLASS(AudioReverbFilter, AudioFilter)
    DECLARE_OBJECT_SERIALIZE()

    AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    /// The preset into the fields (0..26), then the fields into the unit.
    void Update() override;

    // In transfer order; "room rolloff" is stored, never sent.
    enum Field
    {
        kDryLevel, kRoom, kRoomHF, kRoomRolloff, kDecayTime, kDecayHFRatio, kReflectionsLevel, kReverbLevel,
        kReverbDelay, kDiffusion, kDensity, kHFReference, kRoomLF, kLFReference, kReflectionsDelay, kFieldCount
    };
    float Get(Field field) const { return m_Values[field]; }
    /// Stored unchecked, then Update.
    void Set(Field field, float value);
    int GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int preset);

private:
    void ApplyPreset();

    float m_Values[kFieldCount];
    int m_ReverbPreset = 27;
};

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Values[kDryLevel], "m_DryLevel");
    transfer.Transfer(m_Values[kRoom], "m_Room");
    transfer.Transfer(m_Values[kRoomHF], "m_RoomHF");
    transfer.Transfer(m_Values[kRoomRolloff], "m_RoomRolloff");
    transfer.Transfer(m_Values[kDecayTime], "m_DecayTime");
    transfer.Transfer(m_Values[kDecayHFRatio], "m_DecayHFRatio");
    transfer.Transfer(m_Values[kReflectionsLevel], "m_ReflectionsLevel");
    transfer.Transfer(m_Values[kReverbLevel], "m_ReverbLevel");
    transfer.Transfer(m_Values[kReverbDelay], "m_ReverbDelay");
    transfer.Transfer(m_Values[kDiffusion], "m_Diffusion");
    transfer.Transfer(m_Values[kDensity], "m_Density");
    transfer.Transfer(m_Values[kHFReference], "m_HFReference");
    transfer.Transfer(m_Values[kRoomLF], "m_RoomLF");
    transfer.Transfer(m_Values[kLFReference], "m_LFReference");
    transfer.Transfer(m_Values[kReflectionsDelay], "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

void RegisterClass_AudioReverbFilter();
