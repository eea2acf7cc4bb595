/*
 * Drives an SFX reverb from a table that gives each field its initial value, limits and unit
 * parameter. Update first lets a preset overwrite the fields, then sends those that have a
 * parameter. All changes go through the stored fields, so they remain available when there is no
 * unit.
 */
#include "Runtime/audio/filters/AudioReverbFilter.h"

#include "Runtime/audio/reverb/ReverbPresets.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(AudioReverbFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

namespace
{
// One row per Field, in the same order. The parameter is named in the row because, unlike in the
// chorus, the field index is not the unit's index.
struct FieldInfo
{
    float initial, low, high;
    int parameter; // -1: not sent
    // When false, low and high are ignored; the reflections delay has 0 for both, and clamping
    // would force it to 0.
    bool clamped;
};
// By field, in transfer order.
constexpr FieldInfo kFields[AudioReverbFilter::kFieldCount] = {
    {0.0f, -10000.0f, 0.0f, AudioKit::kSfxDryLevel, true},
    {0.0f, -10000.0f, 0.0f, AudioKit::kSfxRoom, true},
    {0.0f, -10000.0f, 0.0f, AudioKit::kSfxRoomHF, true},
    {10.0f, -10000.0f, 0.0f, -1, true},
    {1.0f, 0.1f, 20.0f, AudioKit::kSfxDecayTime, true},
    {0.5f, 0.1f, 2.0f, AudioKit::kSfxDecayHFRatio, true},
    {-10000.0f, -10000.0f, 1000.0f, AudioKit::kSfxReflectionsLevel, true},
    {0.0f, -10000.0f, 2000.0f, AudioKit::kSfxReverbLevel, true},
    {0.04f, 0.0f, 0.1f, AudioKit::kSfxReverbDelay, true},
    {100.0f, 0.0f, 100.0f, AudioKit::kSfxDiffusion, true},
    {100.0f, 0.0f, 100.0f, AudioKit::kSfxDensity, true},
    {5000.0f, 20.0f, 20000.0f, AudioKit::kSfxHFReference, true},
    {0.0f, -10000.0f, 0.0f, AudioKit::kSfxRoomLF, true},
    {250.0f, 20.0f, 10000.0f, AudioKit::kSfxLFReference, true},
    {0.0f, 0.0f, 0.0f, AudioKit::kSfxReflectionsDelay, false},
};
} // namespace

AudioReverbFilter::AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    m_UnitType = AudioKit::kEffectSfxReverb;
    // m_Values has no initializer in the class, so it must be filled before anything reads it.
    for (int i = 0; i < kFieldCount; ++i)
        m_Values[i] = kFields[i].initial;
}

void AudioReverbFilter::Reset()
{
    Super::Reset();
    for (int i = 0; i < kFieldCount; ++i)
        m_Values[i] = kFields[i].initial;
    // Without this, a preset still selected would overwrite the initial values at the next Update.
    m_ReverbPreset = kReverbPresetUser;
}

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    for (int i = 0; i < kFieldCount; ++i)
        if (kFields[i].clamped)
            m_Values[i] = std::clamp(m_Values[i], kFields[i].low, kFields[i].high);
}

void AudioReverbFilter::ApplyPreset()
{
    // An index outside the preset table, the user preset included, leaves the fields as they are
    // and avoids a lookup out of range.
    if (m_ReverbPreset < 0 || m_ReverbPreset >= kReverbPresetCount)
        return;
    const AudioKit::ReverbProperties& p = GetReverbPresetProperties(m_ReverbPreset);
    // The dry level, room rolloff and reflections delay are not assigned here, so they keep their
    // own values under any preset.
    m_Values[kRoom] = static_cast<float>(p.room);
    m_Values[kRoomHF] = static_cast<float>(p.roomHF);
    m_Values[kRoomLF] = static_cast<float>(p.roomLF);
    m_Values[kDecayTime] = p.decayTime;
    m_Values[kDecayHFRatio] = p.decayHFRatio;
    m_Values[kReflectionsLevel] = static_cast<float>(p.reflections);
    m_Values[kReverbLevel] = static_cast<float>(p.reverb);
    m_Values[kReverbDelay] = p.reverbDelay;
    m_Values[kDiffusion] = p.diffusion;
    m_Values[kDensity] = p.density;
    m_Values[kHFReference] = p.hfReference;
    m_Values[kLFReference] = p.lfReference;
}

void AudioReverbFilter::Update()
{
    ApplyPreset();
    for (int i = 0; i < kFieldCount; ++i)
        if (kFields[i].parameter >= 0)
            SetParameter(kFields[i].parameter, m_Values[i]);
}

void AudioReverbFilter::Set(Field field, float value)
{
    // While a preset is active, Update replaces a field the preset covers: a decay time set here
    // returns to the preset's, but a dry level stays.
    m_Values[field] = value;
    Update();
}

void AudioReverbFilter::SetReverbPreset(int preset)
{
    m_ReverbPreset = preset;
    ApplyPreset();
    Update();
}
