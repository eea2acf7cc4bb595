#include "Host/AudioKit/dsp/EffectProcessor.h"

#include "Host/AudioKit/core/KitMemory.h"

#include <cmath>

// y = dry x + wet e, e[n] = x[n-D] + decay e[n-D]: one line of D frames,
// interleaved like the signal, holding x + decay e, long enough for the
// longest delay.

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
        if (channels != m_Channels)
        {
            // The line is laid out by the channel count: another count starts from silence.
            for (size_t i = 0; i < m_Line.Count(); ++i)
                m_Line[i] = 0.0;
            m_Position = 0;
            m_Channels = channels;
        }
        if (channels == 2)
            Run<2>(in, out, frames, 2);
        else
            Run<0>(in, out, frames, channels);
    }

private:
    /// Fixed > 0: that many channels known at compile time (the bus's stereo).
    template <int Fixed> void Run(const float* in, float* out, unsigned frames, int channels)
    {
        const int count = Fixed > 0 ? Fixed : channels;
        // Locals, so the writes to `out` cannot make the compiler reload them.
        double* line = m_Line.Data();
        const double dry = m_Dry, wet = m_Wet, decay = m_Decay;
        const size_t delay = m_Delay;
        size_t position = m_Position;
        for (unsigned i = 0; i < frames; ++i)
        {
            double* slot = line + position * count;
            for (int ch = 0; ch < count; ++ch)
            {
                const double x = in[i * count + ch];
                const double e = slot[ch];
                out[i * count + ch] = static_cast<float>(dry * x + wet * e);
                slot[ch] = x + decay * e;
            }
            if (++position == delay)
                position = 0;
        }
        m_Position = position;
    }

    int m_Rate = 44100;
    size_t m_Capacity = 0;
    size_t m_Delay = 0;
    size_t m_Position = 0;
    int m_Channels = 0;
    double m_Decay = 0.5, m_Dry = 1.0, m_Wet = 1.0;
    KitArray<double> m_Line;
};
} // namespace

std::unique_ptr<EffectProcessor> MakeEchoEffect()
{
    return std::make_unique<EchoEffect>();
}
} // namespace AudioKit
