#pragma once
// Size by speed: each particle's drawn size times a curve read at its speed
// mapped through `range`. Drawing only.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/modules/SpeedRange.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f) {}

    /// range.x is moved below range.y by at least 0.001.
    void CheckConsistency() { m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f); }
    void Update(const ParticleSystemParticles& particles, float* sizes, size_t fromIndex, size_t toIndex) const;
    MinMaxCurve& GetCurve() { return m_Curve; }
    const MinMaxCurve& GetCurve() const { return m_Curve; }
    const Vector2f& GetRange() const { return m_Range; }
    void SetRange(const Vector2f& range) { m_Range = range; }

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(m_Curve, "curve");
        transfer.Transfer(m_Range, "range", kSpeedRangeMetaFlags);
    }

private:
    MinMaxCurve m_Curve;
    Vector2f m_Range;
};
