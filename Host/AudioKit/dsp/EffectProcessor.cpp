/*
 * Holds the built-in effects' parameter ranges and creates the processor for each type. The count
 * and range lookups both go through Table, while MakeEffectProcessor has a switch of its own, so a
 * new type needs a case in each. Ranges are only reported here, not enforced.
 */
#include "Host/AudioKit/dsp/EffectProcessor.h"

namespace AudioKit
{
namespace
{
// Entries are minimum, maximum and default, and their place is the parameter's index: BiquadFilter
// reads the cut-off at 0 and the resonance at 1. The resonance's minimum of 1 keeps its division
// away from zero.
const EffectParameterRange kLowPass[] = {{10.0f, 22000.0f, 5000.0f}, {1.0f, 10.0f, 1.0f}};
const EffectParameterRange kHighPass[] = {{10.0f, 22000.0f, 5000.0f}, {1.0f, 10.0f, 1.0f}};
const EffectParameterRange kEcho[] = {
    {10.0f, 5000.0f, 500.0f}, {0.0f, 1.0f, 0.5f}, {0.0f, 16.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}};
const EffectParameterRange kDistortion[] = {{0.0f, 1.0f, 0.5f}};
// A delay of up to 100 ms and a depth of up to 1 make the longest tap 200 ms, which sizes the ring
// in ChorusEffect::Prepare; raising either maximum needs a longer ring.
const EffectParameterRange kChorus[] = {{0.0f, 1.0f, 0.5f},   {0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f},
                                        {0.0f, 1.0f, 0.5f},   {0.1f, 100.0f, 40.0f},
                                        {0.0f, 20.0f, 0.8f},  {0.0f, 1.0f, 0.03f}};
// Levels are in millibels, where -10000 is silence and 0 a gain of 1. The two delays reach 0.3 +
// 0.1 = 0.4 s together, within the reverb's 0.45 s predelay line.
const EffectParameterRange kSfxReverb[] = {
    {-10000.0f, 0.0f, 0.0f},     {-10000.0f, 0.0f, -10000.0f}, {-10000.0f, 0.0f, 0.0f}, {0.1f, 20.0f, 1.0f},
    {0.1f, 2.0f, 0.5f},          {-10000.0f, 1000.0f, -10000.0f}, {0.0f, 0.3f, 0.02f},  {-10000.0f, 2000.0f, 0.0f},
    {0.0f, 0.1f, 0.04f},         {0.0f, 100.0f, 100.0f},      {0.0f, 100.0f, 100.0f},   {20.0f, 20000.0f, 5000.0f},
    {-10000.0f, 0.0f, 0.0f},     {20.0f, 1000.0f, 250.0f}};

// Taking the array by reference keeps its length in the type, so the counts follow when a table
// grows.
template <size_t N> int Count(const EffectParameterRange (&)[N])
{
    return static_cast<int>(N);
}

const EffectParameterRange* Table(EffectType type, int& count)
{
    switch (type)
    {
    case kEffectLowPass: count = Count(kLowPass); return kLowPass;
    case kEffectHighPass: count = Count(kHighPass); return kHighPass;
    case kEffectEcho: count = Count(kEcho); return kEcho;
    case kEffectDistortion: count = Count(kDistortion); return kDistortion;
    case kEffectChorus: count = Count(kChorus); return kChorus;
    case kEffectSfxReverb: count = Count(kSfxReverb); return kSfxReverb;
    default: count = 0; return nullptr;
    }
}
} // namespace

int EffectParameterCount(EffectType type)
{
    int count = 0;
    Table(type, count);
    return count;
}

EffectParameterRange EffectParameterRangeOf(EffectType type, int index)
{
    int count = 0;
    const EffectParameterRange* table = Table(type, count);
    // An unknown type or an index outside the table yields zeros instead of a read past the array.
    if (table == nullptr || index < 0 || index >= count)
        return {0.0f, 0.0f, 0.0f};
    return table[index];
}

// The processor comes back unprepared, so Prepare and then SetParameters are left to the caller;
// an unknown type gives null.
std::unique_ptr<EffectProcessor> MakeEffectProcessor(EffectType type)
{
    switch (type)
    {
    case kEffectLowPass: return MakeBiquadFilter(false);
    case kEffectHighPass: return MakeBiquadFilter(true);
    case kEffectEcho: return MakeEchoEffect();
    case kEffectDistortion: return MakeDistortionEffect();
    case kEffectChorus: return MakeChorusEffect();
    case kEffectSfxReverb: return MakeSfxReverb(false);
    default: return nullptr;
    }
}
} // namespace AudioKit
