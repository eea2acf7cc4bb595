#pragma once
// The built-in effects' signal code, one file each. A processor keeps its
// state in double, takes its parameters when they change (main thread, the
// mix lock held) and processes interleaved float frames on the mixer thread
// without allocating.

#include "Host/AudioKit/AudioKit.h"

#include <memory>

namespace AudioKit
{
constexpr int kMaxEffectParameters = 16;
constexpr int kMaxEffectChannels = 8;

struct EffectParameterRange
{
    float minimum;
    float maximum;
    float defaultValue;
};

class EffectProcessor
{
public:
    virtual ~EffectProcessor() = default;
    /// False when its state cannot be allocated.
    virtual bool Prepare(int rate) = 0;
    /// All parameters, after any of them changed.
    virtual void SetParameters(const float* values) = 0;
    virtual void Process(const float* in, float* out, unsigned frames, int channels) = 0;
};

/// The parameter count of a built-in type (0 for an unknown one) and each range.
int EffectParameterCount(EffectType type);
EffectParameterRange EffectParameterRangeOf(EffectType type, int index);
std::unique_ptr<EffectProcessor> MakeEffectProcessor(EffectType type);

std::unique_ptr<EffectProcessor> MakeBiquadFilter(bool highPass);
std::unique_ptr<EffectProcessor> MakeEchoEffect();
std::unique_ptr<EffectProcessor> MakeDistortionEffect();
std::unique_ptr<EffectProcessor> MakeChorusEffect();
std::unique_ptr<EffectProcessor> MakeSfxReverb(bool wetOnly);

/// The SFX reverb's values for a 3D reverb's properties (wet only).
void SfxReverbParametersFromProperties(const ReverbProperties& properties, float* values);
} // namespace AudioKit
