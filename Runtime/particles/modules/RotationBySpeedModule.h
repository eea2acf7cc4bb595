#pragma once
// Rotation by speed: an angular velocity read at each particle's speed mapped
// through `range`, added to its rotational speed in every step.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/modules/SpeedRange.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f) {}

    /// range.y is moved above range.x by at least 0.001.
    void CheckConsistency() { m_Range.y = std::max(m_Range.y, m_Range.x + 0.001f); }
    void Update(ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex) const;
    MinMaxCurve& GetCurve() { return m_Curve; }
    const MinMaxCurve& GetCurve() const { return m_Curve; }
    const Vector2f& GetRange() const { return m_Range; }
    void SetRange(const Vector2f& range) { m_Range = range; }

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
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
