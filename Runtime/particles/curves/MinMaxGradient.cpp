/*
 * Picks a colour by state, and looks up gradient tables in integer time 0..65535, where a stored
 * reciprocal per key replaces the division.
 */
#include "Runtime/particles/curves/MinMaxGradient.h"

namespace
{
constexpr ColorRGBA32 kWhite(255, 255, 255, 255);
} // namespace

ColorRGBA32 EvaluateSampleTable(const GradientSampleTable& table, float t)
{
    // Written so that NaN also becomes 0, which keeps the later conversion to an integer defined.
    const float u = t > 0.0f ? t : 0.0f;
    const float scaled = u > 1.0f ? 65535.0f : u * 65535.0f;
    UInt32 q = static_cast<UInt32>(scaled + 0.5f);
    const int count = table.count;
    if (count < 1)
        return kWhite;
    // With q at or above the first key time, the unsigned subtraction in the loop cannot wrap.
    if (q < table.times[0])
        q = table.times[0];
    if (q > table.times[count - 1])
        q = table.times[count - 1];
    for (int k = 1; k < count; ++k)
    {
        // The first key at or after q closes the segment; for k > 1 the previous key was already
        // found to lie before q.
        if (table.times[k] >= q)
        {
            const UInt32 f = ((q - table.times[k - 1]) * table.reciprocals[k]) >> 16;
            return BlendColors(table.colors[k - 1], table.colors[k], f);
        }
    }
    return kWhite;
}

ColorRGBA32 EvaluateSampleTablePair(const GradientSampleTable& maxTable, const GradientSampleTable& minTable, float t,
                                    UInt32 randomByte)
{
    return BlendColors(EvaluateSampleTable(minTable, t), EvaluateSampleTable(maxTable, t), randomByte);
}

MinMaxGradient::MinMaxGradient() : m_MinColor(kWhite), m_MaxColor(kWhite), m_MinMaxState(kMinMaxGradientColor) {}

ColorRGBA32 MinMaxGradient::Evaluate(float t, UInt32 randomByte) const
{
    switch (m_MinMaxState)
    {
        case kMinMaxGradientGradient:
            return m_MaxGradient.Evaluate(t);
        case kMinMaxGradientTwoColors:
            // A byte of 255 weighs 255/256, so blending 0 toward 255 reaches at most 254.
            return BlendColors(m_MinColor, m_MaxColor, randomByte);
        case kMinMaxGradientTwoGradients:
            return BlendColors(m_MinGradient.Evaluate(t), m_MaxGradient.Evaluate(t), randomByte);
        default:
            return m_MaxColor;
    }
}
