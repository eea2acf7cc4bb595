/*
 * Keeps one kit reverb in step with a zone's transform, distances and reverb values. Joining the
 * update manager creates or reuses the kit reverb and registers the zone with the AudioManager;
 * leaving switches it off and unregisters it. GetProperties decides what the kit hears, a preset's
 * record or the zone's own fields, and ApplyToKit sends it. The field setters store, clamp through
 * CheckConsistency, then apply. m_KitReverb may be null at any time, so the methods that use it
 * test it first.
 */
#include "Runtime/audio/reverb/AudioReverbZone.h"

#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/reverb/ReverbPresets.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(AudioReverbZone)
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

AudioReverbZone::~AudioReverbZone()
{
    // The kit reverb is released only while the system exists, because a closed system has already
    // freed it. Unregistering comes first, so the manager drops its entry before the zone is gone.
    if (AudioManager* manager = GetAudioManagerPtr())
    {
        manager->RemoveReverbZone(this);
        if (m_KitReverb != nullptr && manager->HasSystem())
            m_KitReverb->Release();
    }
    m_KitReverb = nullptr;
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    // Must follow the preset's assignment, since it copies that preset's record into the remaining
    // fields.
    LoadPreset();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Clamped against the minimum fixed just above, so the order matters: a minimum of 20 with a
    // maximum of 15 gives 20 and 20.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_ReverbPreset = std::clamp(m_ReverbPreset, 0, kReverbPresetUser);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_DecayTime = std::clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = std::clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = std::clamp(m_HFReference, 1000.0f, 20000.0f);
    m_RoomRolloffFactor = std::clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = std::clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = std::clamp(m_Density, 0.0f, 100.0f);
    m_LFReference = std::clamp(m_LFReference, 20.0f, 1000.0f);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
}

AudioKit::ReverbProperties AudioReverbZone::GetProperties() const
{
    // Under a built-in preset the fields are ignored here; 27 equals the count, fails this test
    // and goes on to the fields.
    if (m_ReverbPreset >= 0 && m_ReverbPreset < kReverbPresetCount)
        return GetReverbPresetProperties(m_ReverbPreset);
    AudioKit::ReverbProperties p;
    // Values for which the zone has no field, such as the modulation and the LF decay ratio, are
    // fixed constants.
    p.instance = 0;
    p.environment = -1;
    p.environmentDiffusion = 1.0f;
    p.room = m_Room;
    p.roomHF = m_RoomHF;
    p.roomLF = m_RoomLF;
    p.decayTime = m_DecayTime;
    p.decayHFRatio = m_DecayHFRatio;
    p.decayLFRatio = 1.0f;
    p.reflections = m_Reflections;
    p.reflectionsDelay = m_ReflectionsDelay;
    p.reverb = m_Reverb;
    p.reverbDelay = m_ReverbDelay;
    p.modulationTime = 0.25f;
    p.modulationDepth = 0.0f;
    p.hfReference = m_HFReference;
    p.lfReference = m_LFReference;
    p.diffusion = m_Diffusion;
    p.density = m_Density;
    p.flags = 0x33f;
    return p;
}

void AudioReverbZone::LoadPreset()
{
    // With preset 27 this record is made from the fields themselves, so the values copied below
    // come back unchanged.
    const AudioKit::ReverbProperties p = GetProperties();
    m_Room = p.room;
    m_RoomHF = p.roomHF;
    m_RoomLF = p.roomLF;
    m_DecayTime = p.decayTime;
    m_DecayHFRatio = p.decayHFRatio;
    m_Reflections = p.reflections;
    m_ReflectionsDelay = p.reflectionsDelay;
    m_Reverb = p.reverb;
    m_ReverbDelay = p.reverbDelay;
    m_HFReference = p.hfReference;
    m_LFReference = p.lfReference;
    m_Diffusion = p.diffusion;
    m_Density = p.density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::ApplyToKit()
{
    // Setters may run before Activate or after ReleaseReverb; they then change just the fields,
    // and the next Activate sends them.
    if (m_KitReverb == nullptr)
        return;
    // The origin stands in when there is no game object or transform.
    Vector3f position(0, 0, 0);
    if (GetGameObjectPtr() != nullptr)
        if (Transform* transform = GetGameObject().GetTransformPtr())
            position = transform->GetPosition();
    const AudioKit::Vector kitPosition{position.x, position.y, position.z};
    m_KitReverb->Set3DAttributes(&kitPosition, m_MinDistance, m_MaxDistance);
    const AudioKit::ReverbProperties properties = GetProperties();
    m_KitReverb->SetProperties(&properties);
}

void AudioReverbZone::Activate()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !manager->HasSystem())
        return;
    // A reverb left from an earlier activation is reused, so switching a zone off and on creates
    // nothing new.
    if (m_KitReverb == nullptr &&
        !manager->CheckKitResult(manager->GetSystem()->CreateReverb(&m_KitReverb), "Failed to create a reverb zone: "))
    {
        m_KitReverb = nullptr;
        return;
    }
    m_KitReverb->SetActive(true);
    ApplyToKit();
    manager->GetSystem()->Update();
}

void AudioReverbZone::ReleaseReverb()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_KitReverb != nullptr && manager != nullptr && manager->HasSystem())
        m_KitReverb->Release();
    // Dropped even when nothing was released, so that no later call reaches a reverb freed with
    // its system; Activate can then make a new one.
    m_KitReverb = nullptr;
}

void AudioReverbZone::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Runs before the apply step: under presets 0..26 the loaded field values are replaced by the
    // preset's.
    LoadPreset();
    ApplyToKit();
}

void AudioReverbZone::Update()
{
    if (m_KitReverb == nullptr || GetGameObjectPtr() == nullptr)
        return;
    if (Transform* transform = GetGameObject().GetTransformPtr())
    {
        const Vector3f position = transform->GetPosition();
        const AudioKit::Vector kitPosition{position.x, position.y, position.z};
        // Just the position and distances are sent on this pass; reverb values reach the kit
        // through ApplyToKit.
        m_KitReverb->Set3DAttributes(&kitPosition, m_MinDistance, m_MaxDistance);
    }
}

void AudioReverbZone::JoinUpdateManager()
{
    Activate();
    // The zone is registered even if Activate got no kit reverb; Update then returns early until
    // one exists.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddReverbZone(this);
}

void AudioReverbZone::LeaveUpdateManager()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->SetActive(false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(this);
}

void AudioReverbZone::SetMinDistance(float value)
{
    // Raising the minimum can push the maximum up: 30 against a maximum of 15 makes both 30.
    m_MinDistance = value;
    CheckConsistency();
    ApplyToKit();
}

void AudioReverbZone::SetMaxDistance(float value)
{
    // A maximum below the minimum is lifted to it: 4 against a minimum of 10 is stored as 10.
    m_MaxDistance = value;
    CheckConsistency();
    ApplyToKit();
}

void AudioReverbZone::SetRoom(int value)
{
    // Clamped to -10000..0, so 500 is stored as 0. Under presets 0..26 the field changes but the
    // kit is still sent the preset's room value.
    m_Room = value;
    CheckConsistency();
    ApplyToKit();
}

int& AudioReverbZone::Field(IntField field)
{
    switch (field)
    {
    case kRoomHF: return m_RoomHF;
    case kRoomLF: return m_RoomLF;
    case kReflections: return m_Reflections;
    // Breaks to the shared return, so the function returns a valid reference on every path.
    case kReverb: break;
    }
    return m_Reverb;
}

float& AudioReverbZone::Field(FloatField field)
{
    switch (field)
    {
    case kDecayTime: return m_DecayTime;
    case kDecayHFRatio: return m_DecayHFRatio;
    case kReflectionsDelay: return m_ReflectionsDelay;
    case kReverbDelay: return m_ReverbDelay;
    case kHFReference: return m_HFReference;
    case kLFReference: return m_LFReference;
    case kRoomRolloffFactor: return m_RoomRolloffFactor;
    case kDiffusion: return m_Diffusion;
    case kDensity: break;
    }
    return m_Density;
}

void AudioReverbZone::Set(IntField field, int value)
{
    Field(field) = value;
    CheckConsistency();
    ApplyToKit();
}

void AudioReverbZone::Set(FloatField field, float value)
{
    // Field returns a reference to the member, so this writes it and the check below clamps it: 50
    // for kDecayTime ends as 20.
    Field(field) = value;
    CheckConsistency();
    ApplyToKit();
}

void AudioReverbZone::SetReverbPreset(int preset)
{
    // Setting the same preset again returns before LoadPreset, which would overwrite fields edited
    // since.
    if (preset == m_ReverbPreset)
        return;
    m_ReverbPreset = preset;
    // Going from 6 to 27 leaves the fields as they were, for instance a roomHF of -300 and a decay
    // time of 2.31 if unedited, as the start for the user's own values.
    LoadPreset();
}
