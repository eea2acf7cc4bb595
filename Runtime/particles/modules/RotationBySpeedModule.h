#pragma once
// Rotation by speed: an angular velocity read at each particle's speed mapped
// through `range`, added to its rotational speed in every step.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/CurveModules.h"
#include "Runtime/particles/modules/SpeedRange.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

class RotationBySpeedModule : public SpeedCurveModule
{
public:
    /// range.y is moved above range.x by at least 0.001.
    void CheckConsistency() { m_Range.y = std::max(m_Range.y, m_Range.x + 0.001f); }
    void Update(ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex) const;

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
};
