#pragma once
// Colour by speed: each particle's drawn colour times a gradient read at its
// speed mapped through `range`. Drawing only.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/particles/curves/MinMaxGradient.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/modules/SpeedRange.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f) {}

    /// range.x is moved below range.y by at least 0.001.
    void CheckConsistency() { m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f); }
    void Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t fromIndex, size_t toIndex) const;
    MinMaxGradient& GetGradient() { return m_Gradient; }
    const MinMaxGradient& GetGradient() const { return m_Gradient; }
    const Vector2f& GetRange() const { return m_Range; }
    void SetRange(const Vector2f& range) { m_Range = range; }

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(m_Gradient, "gradient");
        transfer.Transfer(m_Range, "range", kSpeedRangeMetaFlags);
    }

private:
    MinMaxGradient m_Gradient;
    Vector2f m_Range;
};
