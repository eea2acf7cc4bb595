/*
 * Tints a range of particle colours by a gradient. The loop is a template over the parameter, so
 * age and speed share it without an indirect call per particle, and its body sits in the header
 * because other source files instantiate it with their own lambdas. It reads the gradient's state
 * once, builds the sample tables that state needs, then samples and multiplies particle by
 * particle.
 */
#pragma once
// Colour over lifetime: each particle's drawn colour times a gradient read at
// its normalised age, in 8-bit fixed point. Drawing only.

#include "Runtime/particles/curves/MinMaxGradient.h"
#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

/// Multiplies colors[from, to) by the gradient at each particle's parameter;
/// the random byte of each particle comes from its seed plus randomConstant.
template <class Parameter>
void MultiplyByGradient(const MinMaxGradient& gradient, const ParticleSystemParticles& particles, ColorRGBA32* colors,
                        size_t fromIndex, size_t toIndex, UInt32 randomConstant, Parameter parameter);

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}

    void CheckConsistency() {}
    void Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t fromIndex, size_t toIndex) const;
    MinMaxGradient& GetGradient() { return m_Gradient; }
    const MinMaxGradient& GetGradient() const { return m_Gradient; }

    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(m_Gradient, "gradient");
    }

private:
    MinMaxGradient m_Gradient;
};

template <class Parameter>
void MultiplyByGradient(const MinMaxGradient& gradient, const ParticleSystemParticles& particles, ColorRGBA32* colors,
                        size_t fromIndex, size_t toIndex, UInt32 randomConstant, Parameter parameter)
{
    const int state = gradient.GetState();
    GradientSampleTable maxTable, minTable;
    // Tables are built once per call, ahead of the loop. In the states that skip this they stay
    // unfilled, and the loop must not read them.
    if (state == kMinMaxGradientGradient || state == kMinMaxGradientTwoGradients)
        gradient.GetMaxGradient().BuildSampleTable(maxTable);
    if (state == kMinMaxGradientTwoGradients)
        gradient.GetMinGradient().BuildSampleTable(minTable);
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        const float t = parameter(i);
        ColorRGBA32 factor;
        if (state == kMinMaxGradientGradient)
            factor = EvaluateSampleTable(maxTable, t);
        else
        {
            // The offset gives each module its own byte from the one seed, and the same seed
            // yields the same byte at the next step, so the blend does not flicker.
            const UInt32 randomByte = RandomByte01(particles.randomSeed[i] + randomConstant);
            factor = state == kMinMaxGradientTwoGradients ? EvaluateSampleTablePair(maxTable, minTable, t, randomByte)
                                                          : gradient.Evaluate(t, randomByte);
        }
        // The product replaces the colour passed in, so successive calls on one array compound.
        colors[i] = MultiplyColors(colors[i], factor);
    }
}
