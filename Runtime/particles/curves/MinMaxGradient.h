#pragma once
// A module colour that may vary: one colour, one gradient, or a random blend
// between two colours or two gradients. Colours are bytes and blends are 8-bit
// fixed point, two channels per multiply.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Gradient.h"
#include "Runtime/objects/serialize/TransferBase.h"

enum MinMaxGradientState
{
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientTwoColors = 2,
    kMinMaxGradientTwoGradients = 3,
};

/// a + (b − a) × weight / 256 per channel, floored (weight 0..256).
inline ColorRGBA32 BlendColors(ColorRGBA32 a, ColorRGBA32 b, UInt32 weight)
{
    return ColorRGBA32(BlendColorLanes(a.AsUInt32(), b.AsUInt32(), weight));
}

/// Each channel of the colour times the factor's: ((factor + 1) × c) >> 8.
inline ColorRGBA32 MultiplyColors(ColorRGBA32 color, ColorRGBA32 factor)
{
    return ColorRGBA32(static_cast<UInt8>(((factor.r + 1u) * color.r) >> 8),
                       static_cast<UInt8>(((factor.g + 1u) * color.g) >> 8),
                       static_cast<UInt8>(((factor.b + 1u) * color.b) >> 8),
                       static_cast<UInt8>(((factor.a + 1u) * color.a) >> 8));
}

/// The sample table of a gradient at t (0..1): the per-particle form of
/// Gradient::Evaluate, without a division.
ColorRGBA32 EvaluateSampleTable(const GradientSampleTable& table, float t);
/// The minimum (second) table's colour at t blended toward the maximum
/// (first) table's by the byte.
ColorRGBA32 EvaluateSampleTablePair(const GradientSampleTable& maxTable, const GradientSampleTable& minTable, float t,
                                    UInt32 randomByte);

class MinMaxGradient
{
public:
    /// White colours and gradients, state 0.
    MinMaxGradient();

    /// randomByte 0..255 chooses between minimum and maximum.
    ColorRGBA32 Evaluate(float t, UInt32 randomByte) const;

    int GetState() const { return m_MinMaxState; }
    void SetState(int state) { m_MinMaxState = static_cast<SInt16>(state); }
    ColorRGBA32 GetMinColor() const { return m_MinColor; }
    ColorRGBA32 GetMaxColor() const { return m_MaxColor; }
    void SetMinColor(ColorRGBA32 color) { m_MinColor = color; }
    void SetMaxColor(ColorRGBA32 color) { m_MaxColor = color; }
    Gradient& GetMaxGradient() { return m_MaxGradient; }
    const Gradient& GetMaxGradient() const { return m_MaxGradient; }
    Gradient& GetMinGradient() { return m_MinGradient; }
    const Gradient& GetMinGradient() const { return m_MinGradient; }

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    Gradient m_MaxGradient;
    Gradient m_MinGradient;
    ColorRGBA32 m_MinColor;
    ColorRGBA32 m_MaxColor;
    SInt16 m_MinMaxState;
};

template <class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_MaxGradient, "maxGradient");
    transfer.Transfer(m_MinGradient, "minGradient");
    transfer.Transfer(m_MinColor, "minColor");
    transfer.Transfer(m_MaxColor, "maxColor");
    transfer.Transfer(m_MinMaxState, "minMaxState");
    transfer.Align();
}
