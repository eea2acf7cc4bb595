#pragma once
// A spherical reverb in the world: the kit keeps one 3D reverb per zone,
// full inside the minimum distance, fading to nothing at the maximum, blended
// with overlapping zones by the listener's position. While the preset is
// 0..26 the kit hears the preset whatever the fields hold; 27 sends the
// fields. Main thread.

#include "Host/AudioKit/AudioKit.h"
#include "Runtime/objects/model/Behaviour.h"

class AudioReverbZone : public Behaviour
{
    REGISTER_DERIVED_CLASS(AudioReverbZone, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    AudioReverbZone(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    void Reset() override;
    void CheckConsistency() override;
    /// The Behaviour part, the preset into the fields, the values to the kit.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// From the manager's pass: the kit reverb follows the zone's position.
    void Update() override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// The preset's record (0..26) or the fields' (27).
    AudioKit::ReverbProperties GetProperties() const;
    /// The properties of GetProperties into the fields; the room rolloff factor to 0.
    void LoadPreset();
    /// Position, distances and properties to the kit reverb, when there is one.
    void ApplyToKit();
    /// Makes the kit reverb when missing, switches it on and applies the zone.
    void Activate();
    /// Audio close: the kit freed it with its system.
    void ReleaseReverb();
    AudioKit::Reverb* GetKitReverb() const { return m_KitReverb; }

    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float value);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float value);
    int GetReverbPreset() const { return m_ReverbPreset; }
    /// Only a change: stores it and loads the preset into the fields; the kit hears it at the next application.
    void SetReverbPreset(int preset);
    int GetRoom() const { return m_Room; }
    void SetRoom(int value);

    // The other fields scripts reach; each setter stores, checks and applies like SetRoom.
    enum IntField { kRoomHF, kRoomLF, kReflections, kReverb };
    enum FloatField
    {
        kDecayTime, kDecayHFRatio, kReflectionsDelay, kReverbDelay, kHFReference, kLFReference,
        kRoomRolloffFactor, kDiffusion, kDensity
    };
    int Get(IntField field) const { return const_cast<AudioReverbZone*>(this)->Field(field); }
    void Set(IntField field, int value);
    float Get(FloatField field) const { return const_cast<AudioReverbZone*>(this)->Field(field); }
    void Set(FloatField field, float value);

private:
    int& Field(IntField field);
    float& Field(FloatField field);

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int m_ReverbPreset = 1;
    int m_Room = -1000;
    int m_RoomHF = -100;
    float m_DecayTime = 1.49f;
    float m_DecayHFRatio = 0.83f;
    int m_Reflections = -2602;
    float m_ReflectionsDelay = 0.007f;
    int m_Reverb = 200;
    float m_ReverbDelay = 0.011f;
    float m_HFReference = 5000.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_LFReference = 250.0f;
    int m_RoomLF = 0;

    AudioKit::Reverb* m_KitReverb = nullptr;
};

template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

void RegisterClass_AudioReverbZone();
