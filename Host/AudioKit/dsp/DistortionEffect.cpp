/*
 * Bends each sample along a curve that keeps 0 and full scale in place and lifts what lies
 * between. No sample depends on another, so Process runs over the interleaved data as one flat
 * array.
 */
#include "Host/AudioKit/dsp/EffectProcessor.h"

#include <cmath>

// y = x (1 + k) / (1 + k |x|), k = 2L / (1 - L), L at most 0.9999.

namespace AudioKit
{
namespace
{
class DistortionEffect : public EffectProcessor
{
public:
    bool Prepare(int) override { return true; }
    void SetParameters(const float* values) override
    {
        double level = values[kDistortionLevel];
        // A level of 1 would make the divisor below zero.
        if (level > 0.9999)
            level = 0.9999;
        // A level of 0.5 gives k = 2, which turns a sample of 0.5 into 0.5 * 3 / 2 = 0.75.
        m_K = 2.0 * level / (1.0 - level);
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        const size_t count = static_cast<size_t>(frames) * channels;
        for (size_t i = 0; i < count; ++i)
        {
            const double x = in[i];
            out[i] = static_cast<float>(x * (1.0 + m_K) / (1.0 + m_K * std::fabs(x)));
        }
    }

private:
    double m_K = 2.0;
};
} // namespace

std::unique_ptr<EffectProcessor> MakeDistortionEffect()
{
    return std::make_unique<DistortionEffect>();
}
} // namespace AudioKit
