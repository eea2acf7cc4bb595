#pragma once
// Size by speed: each particle's drawn size times a curve read at its speed
// mapped through `range`. Drawing only.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/CurveModules.h"
#include "Runtime/particles/modules/SpeedRange.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

class SizeBySpeedModule : public SpeedCurveModule
{
public:
    /// range.x is moved below range.y by at least 0.001.
    void CheckConsistency() { m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f); }
    void Update(const ParticleSystemParticles& particles, float* sizes, size_t fromIndex, size_t toIndex) const;

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
};
