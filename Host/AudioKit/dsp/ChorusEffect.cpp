#include "Host/AudioKit/dsp/EffectProcessor.h"

#include "Host/AudioKit/core/KitMemory.h"

#include <cmath>

// Three taps of the input at delay (1 + depth sin(2 pi rate t + 2 pi i / 3))
// milliseconds, each read by linear interpolation, added to the dry signal.

namespace AudioKit
{
namespace
{
class ChorusEffect : public EffectProcessor
{
public:
    bool Prepare(int rate) override
    {
        m_Rate = rate;
        // The longest tap: 100 ms times (1 + depth 1), and the sample after it.
        m_Capacity = static_cast<size_t>(std::ceil(0.2 * rate)) + 4;
        // The new ring is empty: writing starts at its front.
        m_Write = 0;
        return m_History.Allocate(m_Capacity * kMaxEffectChannels, kMemoryEffect);
    }
    void SetParameters(const float* values) override
    {
        m_Dry = values[kChorusDryMix];
        m_Wet[0] = values[kChorusWetMix1];
        m_Wet[1] = values[kChorusWetMix2];
        m_Wet[2] = values[kChorusWetMix3];
        m_DelayMs = values[kChorusDelay];
        m_RateHz = values[kChorusRate];
        m_Depth = values[kChorusDepth];
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        if (channels > kMaxEffectChannels)
            channels = kMaxEffectChannels;
        for (unsigned i = 0; i < frames; ++i)
        {
            double* slot = &m_History[m_Write * kMaxEffectChannels];
            for (int ch = 0; ch < channels; ++ch)
                slot[ch] = in[i * channels + ch];
            const double t = static_cast<double>(m_Time) / m_Rate;
            double taps[kMaxEffectChannels] = {};
            for (int tap = 0; tap < 3; ++tap)
            {
                const double delay =
                    m_DelayMs * (1.0 + m_Depth * std::sin(2.0 * M_PI * m_RateHz * t + 2.0 * M_PI * tap / 3.0)) *
                    m_Rate / 1000.0;
                const size_t whole = static_cast<size_t>(delay);
                const double fraction = delay - whole;
                // The ring's indices without a division: every tap is shorter
                // than the ring (Prepare), the remainder is only a guard.
                const size_t back = whole < m_Capacity ? whole : whole % m_Capacity;
                const size_t a = m_Write >= back ? m_Write - back : m_Write + m_Capacity - back;
                const size_t b = a == 0 ? m_Capacity - 1 : a - 1;
                for (int ch = 0; ch < channels; ++ch)
                {
                    const double va = m_History[a * kMaxEffectChannels + ch];
                    const double vb = m_History[b * kMaxEffectChannels + ch];
                    taps[ch] += m_Wet[tap] * (va + (vb - va) * fraction);
                }
            }
            for (int ch = 0; ch < channels; ++ch)
                out[i * channels + ch] = static_cast<float>(m_Dry * in[i * channels + ch] + taps[ch]);
            m_Write = m_Write + 1 == m_Capacity ? 0 : m_Write + 1;
            ++m_Time;
        }
    }

private:
    int m_Rate = 44100;
    size_t m_Capacity = 0;
    size_t m_Write = 0;
    uint64_t m_Time = 0;
    double m_Dry = 0.5, m_Wet[3] = {0.5, 0.5, 0.5}, m_DelayMs = 40, m_RateHz = 0.8, m_Depth = 0.03;
    KitArray<double> m_History;
};
} // namespace

std::unique_ptr<EffectProcessor> MakeChorusEffect()
{
    return std::make_unique<ChorusEffect>();
}
} // namespace AudioKit
