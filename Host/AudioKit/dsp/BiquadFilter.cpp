/*
 * Filters each channel with a second-order low-pass or high-pass section. SetParameters turns the
 * cut-off in values[0] and the resonance in values[1] into coefficients shared by the channels,
 * while Process keeps each channel's past samples in its own State. Prepare has to come before
 * SetParameters, since the coefficients depend on the rate.
 */
#include "Host/AudioKit/dsp/EffectProcessor.h"

#include <cmath>

// The cookbook's low- and high-pass biquads with Q = the resonance, in
// direct form I with double state (what sox's lowpass -2 and highpass -2 do).

namespace AudioKit
{
namespace
{
class BiquadFilter : public EffectProcessor
{
public:
    explicit BiquadFilter(bool highPass) : m_HighPass(highPass) {}
    bool Prepare(int rate) override
    {
        m_Rate = rate;
        return true;
    }
    void SetParameters(const float* values) override
    {
        double cutoff = values[0];
        // Above Nyquist the cookbook's formulas fold; hold the cut-off just below it.
        if (cutoff > m_Rate * 0.4999)
            cutoff = m_Rate * 0.4999;
        // At a rate of 32000 a cut-off of 22000 has been lowered to 15996.8, so w0 stays below pi
        // and alpha above zero.
        const double w0 = 2.0 * M_PI * cutoff / m_Rate;
        const double alpha = std::sin(w0) / (2.0 * values[1]);
        const double c = std::cos(w0);
        double b0, b1, b2;
        if (m_HighPass)
            b0 = (1.0 + c) / 2.0, b1 = -(1.0 + c), b2 = (1.0 + c) / 2.0;
        else
            b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0;
        const double a0 = 1.0 + alpha;
        // Dividing by a0 here makes the leading feedback coefficient 1 and spares Process a
        // division per sample.
        m_B0 = b0 / a0, m_B1 = b1 / a0, m_B2 = b2 / a0;
        m_A1 = -2.0 * c / a0, m_A2 = (1.0 - alpha) / a0;
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        for (int ch = 0; ch < channels && ch < kMaxEffectChannels; ++ch)
        {
            State& s = m_State[ch];
            for (unsigned i = 0; i < frames; ++i)
            {
                const double x = in[i * channels + ch];
                const double y = m_B0 * x + m_B1 * s.x1 + m_B2 * s.x2 - m_A1 * s.y1 - m_A2 * s.y2;
                // The older value moves first; the other way round, the new sample would land in
                // both slots.
                s.x2 = s.x1, s.x1 = x;
                s.y2 = s.y1, s.y1 = y;
                out[i * channels + ch] = static_cast<float>(y);
            }
        }
    }

private:
    struct State
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    bool m_HighPass;
    int m_Rate = 44100;
    // Until SetParameters runs, these pass the signal through unchanged.
    double m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    State m_State[kMaxEffectChannels];
};
} // namespace

std::unique_ptr<EffectProcessor> MakeBiquadFilter(bool highPass)
{
    return std::make_unique<BiquadFilter>(highPass);
}
} // namespace AudioKit
