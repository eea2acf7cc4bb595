#include "Host/AudioKit/dsp/EffectProcessor.h"

#include "Host/AudioKit/core/KitMemory.h"

#include <cmath>

// y = dry x + wet e, e[n] = x[n-D] + decay e[n-D]: one line of D samples per
// channel holding x + decay e, long enough for the longest delay.

namespace AudioKit
{
namespace
{
constexpr double kMaxDelaySeconds = 5.0;

class EchoEffect : public EffectProcessor
{
public:
    bool Prepare(int rate) override
    {
        m_Rate = rate;
        m_Capacity = static_cast<size_t>(std::ceil(kMaxDelaySeconds * rate)) + 1;
        return m_Line.Allocate(m_Capacity * kMaxEffectChannels, kMemoryEffect);
    }
    void SetParameters(const float* values) override
    {
        size_t delay = static_cast<size_t>(std::lround(values[kEchoDelay] * m_Rate / 1000.0));
        if (delay < 1)
            delay = 1;
        if (delay >= m_Capacity)
            delay = m_Capacity - 1;
        if (delay != m_Delay)
        {
            // A new length starts from silence rather than from a torn line.
            for (size_t i = 0; i < m_Line.Count(); ++i)
                m_Line[i] = 0.0;
            m_Position = 0;
            m_Delay = delay;
        }
        m_Decay = values[kEchoDecayRatio];
        m_Dry = values[kEchoDryMix];
        m_Wet = values[kEchoWetMix];
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        if (channels > kMaxEffectChannels)
            channels = kMaxEffectChannels;
        for (unsigned i = 0; i < frames; ++i)
        {
            double* slot = &m_Line[m_Position * kMaxEffectChannels];
            for (int ch = 0; ch < channels; ++ch)
            {
                const double x = in[i * channels + ch];
                const double e = slot[ch];
                out[i * channels + ch] = static_cast<float>(m_Dry * x + m_Wet * e);
                slot[ch] = x + m_Decay * e;
            }
            if (++m_Position == m_Delay)
                m_Position = 0;
        }
    }

private:
    int m_Rate = 44100;
    size_t m_Capacity = 0;
    size_t m_Delay = 0;
    size_t m_Position = 0;
    double m_Decay = 0.5, m_Dry = 1.0, m_Wet = 1.0;
    KitArray<double> m_Line;
};
} // namespace

std::unique_ptr<EffectProcessor> MakeEchoEffect()
{
    return std::make_unique<EchoEffect>();
}
} // namespace AudioKit
