#include "Host/AudioKit/dsp/EffectProcessor.h"

#include "Host/AudioKit/core/KitMemory.h"

#include <algorithm>
#include <cmath>

// The SFX reverb: a tapped line of early reflections, then an 8-line
// feedback delay network with a Householder matrix. Each line's gain gives
// the decay time (RT60) and a one-pole low-pass in its loop the decay at the
// HF reference (DecayHFRatio); Room, RoomHF and RoomLF shape the wet input as
// level and shelves; Diffusion sets the input all-passes' gains, Density the
// spread of the line lengths. Modulation and the flags change nothing. The
// late part's first sound comes at ReflectionsDelay + ReverbDelay: what enters
// the lines is heard as it enters, not only once it has gone round.

namespace AudioKit
{
namespace
{
constexpr int kLines = 8;
constexpr int kTaps = 6;
constexpr int kAllpasses = 2;
// Line lengths at full density, in milliseconds (mutually prime in samples at
// the usual rates, so the modes do not pile up).
const double kLineMs[kLines] = {29.7, 37.1, 41.1, 43.7, 47.9, 53.3, 59.9, 67.1};
const double kTapMs[kTaps] = {0.0, 3.1, 7.3, 11.9, 17.3, 23.9};
const double kTapGain[kTaps] = {1.0, 0.82, 0.71, 0.59, 0.47, 0.37};
const double kAllpassMs[kAllpasses] = {4.77, 3.59};
constexpr double kMaxPredelaySeconds = 0.45;

double MilliBels(double mB)
{
    return mB <= -10000.0 ? 0.0 : std::pow(10.0, mB / 2000.0);
}

struct Line
{
    size_t length = 1;
    size_t position = 0;
    double gain = 0;
    double lowpass = 0;
    double lowpassState = 0;
};

class SfxReverb : public EffectProcessor
{
public:
    explicit SfxReverb(bool wetOnly) : m_WetOnly(wetOnly) {}

    bool Prepare(int rate) override
    {
        m_Rate = rate;
        m_PredelayCapacity = static_cast<size_t>(kMaxPredelaySeconds * rate) + 2;
        m_LineCapacity = static_cast<size_t>(std::ceil(kLineMs[kLines - 1] * rate / 1000.0)) + 2;
        m_AllpassCapacity = static_cast<size_t>(std::ceil(kAllpassMs[0] * rate / 1000.0)) + 2;
        return m_Predelay.Allocate(m_PredelayCapacity, kMemoryEffect) &&
               m_Lines.Allocate(m_LineCapacity * kLines, kMemoryEffect) &&
               m_Allpass.Allocate(m_AllpassCapacity * kAllpasses, kMemoryEffect);
    }

    void SetParameters(const float* v) override
    {
        m_Dry = m_WetOnly ? 0.0 : MilliBels(v[kSfxDryLevel]);
        const double room = MilliBels(v[kSfxRoom]);
        m_Reflections = room * MilliBels(v[kSfxReflectionsLevel]);
        m_Late = room * MilliBels(v[kSfxReverbLevel]) / std::sqrt(static_cast<double>(kLines));
        // RoomHF: a one-pole low-pass whose gain at the HF reference is RoomHF.
        m_InputHF = OnePoleForGain(MilliBels(v[kSfxRoomHF]), v[kSfxHFReference]);
        m_InputLF = OnePoleForGain(1.0, v[kSfxLFReference]);
        m_LFGain = MilliBels(v[kSfxRoomLF]);

        const double decay = v[kSfxDecayTime];
        double ratio = v[kSfxDecayHFRatio];
        if (ratio > 1.0)
            ratio = 1.0;
        const double spread = 0.5 + 0.5 * v[kSfxDensity] / 100.0;
        for (int i = 0; i < kLines; ++i)
        {
            Line& line = m_Line[i];
            size_t length = static_cast<size_t>(std::lround(kLineMs[i] * spread * m_Rate / 1000.0));
            if (length < 2)
                length = 2;
            if (length > m_LineCapacity)
                length = m_LineCapacity;
            line.length = length;
            if (line.position >= length)
                line.position = 0;
            const double seconds = static_cast<double>(length) / m_Rate;
            const double target = std::pow(10.0, -3.0 * seconds / decay);
            const double hfGain = std::pow(10.0, -3.0 * seconds / (decay * ratio));
            // The loop low-pass is fitted so that its gain relative to the LF
            // reference is the HF share; the line gain then makes the decay
            // right at the LF reference, where the low-pass already takes a little.
            double lowpass = OnePoleForGain(hfGain / target, v[kSfxHFReference]);
            for (int pass = 0; pass < 4; ++pass)
                lowpass = OnePoleForGain(hfGain / target * OnePoleGain(lowpass, v[kSfxLFReference]), v[kSfxHFReference]);
            line.lowpass = lowpass;
            line.gain = std::min(0.9999, target / OnePoleGain(lowpass, v[kSfxLFReference]));
        }
        const double diffusion = v[kSfxDiffusion] / 100.0;
        m_AllpassGain = 0.6 * diffusion;
        for (int i = 0; i < kAllpasses; ++i)
        {
            m_AllpassLength[i] = static_cast<size_t>(std::lround(kAllpassMs[i] * m_Rate / 1000.0));
            if (m_AllpassLength[i] < 1)
                m_AllpassLength[i] = 1;
        }
        m_ReflectionsDelay = static_cast<size_t>(std::lround(v[kSfxReflectionsDelay] * m_Rate));
        for (int t = 0; t < kTaps; ++t)
        {
            m_TapDelay[t] = m_ReflectionsDelay + static_cast<size_t>(std::lround(kTapMs[t] * m_Rate / 1000.0));
            if (m_TapDelay[t] >= m_PredelayCapacity)
                m_TapDelay[t] = m_PredelayCapacity - 1;
        }
        m_LateDelay = static_cast<size_t>(std::lround((v[kSfxReflectionsDelay] + v[kSfxReverbDelay]) * m_Rate));
        if (m_LateDelay >= m_PredelayCapacity)
            m_LateDelay = m_PredelayCapacity - 1;
    }

    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        for (unsigned n = 0; n < frames; ++n)
        {
            double mono = 0;
            for (int ch = 0; ch < channels; ++ch)
                mono += in[n * channels + ch];
            mono /= channels;
            // The room's shelves on the wet input.
            m_HFState += m_InputHF * (mono - m_HFState);
            m_LFState += m_InputLF * (m_HFState - m_LFState);
            const double shaped = m_HFState - m_LFState + m_LFGain * m_LFState;

            m_Predelay[m_PredelayWrite] = shaped;
            double early = 0;
            for (int t = 0; t < kTaps; ++t)
                early += kTapGain[t] * Delayed(m_TapDelay[t]);
            double late = Delayed(m_LateDelay);
            for (int a = 0; a < kAllpasses; ++a)
                late = Allpass(a, late);

            double outputs[kLines];
            double sum = 0;
            for (int i = 0; i < kLines; ++i)
            {
                Line& line = m_Line[i];
                double value = m_Lines[i * m_LineCapacity + line.position];
                // The loop low-pass: a gain of one at DC, the HF ratio's share at the reference.
                line.lowpassState += line.lowpass * (value - line.lowpassState);
                outputs[i] = line.gain * line.lowpassState;
                sum += outputs[i];
            }
            const double householder = 2.0 / kLines * sum;
            double left = 0, right = 0;
            for (int i = 0; i < kLines; ++i)
            {
                Line& line = m_Line[i];
                // What enters each line is also heard now, so the late part starts with its input.
                const double entering = outputs[i] - householder + late;
                m_Lines[i * m_LineCapacity + line.position] = entering;
                if (++line.position >= line.length)
                    line.position = 0;
                if (i & 1)
                    right += entering;
                else
                    left += entering;
            }
            const double earlyOut = m_Reflections * early;
            const double wetLeft = earlyOut + m_Late * left * 2.0;
            const double wetRight = earlyOut + m_Late * right * 2.0;
            for (int ch = 0; ch < channels; ++ch)
            {
                const double wet = channels == 1 ? 0.5 * (wetLeft + wetRight) : (ch & 1 ? wetRight : wetLeft);
                out[n * channels + ch] = static_cast<float>(m_Dry * in[n * channels + ch] + wet);
            }
            if (++m_PredelayWrite >= m_PredelayCapacity)
                m_PredelayWrite = 0;
        }
    }

private:
    double Delayed(size_t delay) const
    {
        const size_t index = (m_PredelayWrite + m_PredelayCapacity - delay) % m_PredelayCapacity;
        return m_Predelay[index];
    }

    double Allpass(int index, double x)
    {
        double* line = &m_Allpass[index * m_AllpassCapacity];
        size_t& position = m_AllpassPosition[index];
        const double delayed = line[position];
        const double v = x + m_AllpassGain * delayed;
        line[position] = v;
        if (++position >= m_AllpassLength[index])
            position = 0;
        return delayed - m_AllpassGain * v;
    }

    /// The gain of y += a (x - y) at `hz`.
    double OnePoleGain(double a, double hz) const
    {
        const double c = std::cos(2.0 * M_PI * hz / m_Rate);
        const double b = 1.0 - a;
        return a / std::sqrt(1.0 - 2.0 * b * c + b * b);
    }

    /// The coefficient a of y += a (x - y) whose gain at `hz` is `gain` (0 < gain <= 1).
    double OnePoleForGain(double gain, double hz) const
    {
        if (gain >= 0.99999)
            return 1.0;
        if (gain < 0.0001)
            gain = 0.0001;
        const double c = std::cos(2.0 * M_PI * hz / m_Rate);
        // |a / (1 - (1 - a) e^-jw)|^2 = g^2, solved for a.
        const double g2 = gain * gain;
        const double qa = 1.0 - g2;
        // a^2 = g^2 (1 - 2(1-a)c + (1-a)^2), as a quadratic in a.
        const double qb = 2.0 * g2 * (1.0 - c);
        const double qc = -2.0 * g2 * (1.0 - c);
        const double disc = qb * qb - 4.0 * qa * qc;
        double a = (-qb + std::sqrt(disc > 0 ? disc : 0)) / (2.0 * qa);
        if (a > 1.0)
            a = 1.0;
        if (a < 0.0001)
            a = 0.0001;
        return a;
    }

    bool m_WetOnly;
    int m_Rate = 44100;
    double m_Dry = 1, m_Reflections = 0, m_Late = 0, m_InputHF = 1, m_InputLF = 1, m_LFGain = 1;
    double m_HFState = 0, m_LFState = 0;
    double m_AllpassGain = 0.6;
    size_t m_PredelayCapacity = 0, m_LineCapacity = 0, m_AllpassCapacity = 0;
    size_t m_PredelayWrite = 0, m_ReflectionsDelay = 0, m_LateDelay = 0;
    size_t m_TapDelay[kTaps] = {};
    size_t m_AllpassLength[kAllpasses] = {1, 1};
    size_t m_AllpassPosition[kAllpasses] = {};
    Line m_Line[kLines];
    KitArray<double> m_Predelay;
    KitArray<double> m_Lines;
    KitArray<double> m_Allpass;
};
} // namespace

std::unique_ptr<EffectProcessor> MakeSfxReverb(bool wetOnly)
{
    return std::make_unique<SfxReverb>(wetOnly);
}

void SfxReverbParametersFromProperties(const ReverbProperties& p, float* v)
{
    v[kSfxDryLevel] = -10000.0f;
    v[kSfxRoom] = static_cast<float>(p.room);
    v[kSfxRoomHF] = static_cast<float>(p.roomHF);
    v[kSfxDecayTime] = p.decayTime;
    v[kSfxDecayHFRatio] = p.decayHFRatio;
    v[kSfxReflectionsLevel] = static_cast<float>(p.reflections);
    v[kSfxReflectionsDelay] = p.reflectionsDelay;
    v[kSfxReverbLevel] = static_cast<float>(p.reverb);
    v[kSfxReverbDelay] = p.reverbDelay;
    v[kSfxDiffusion] = p.diffusion;
    v[kSfxDensity] = p.density;
    v[kSfxHFReference] = p.hfReference;
    v[kSfxRoomLF] = static_cast<float>(p.roomLF);
    v[kSfxLFReference] = p.lfReference;
}
} // namespace AudioKit
