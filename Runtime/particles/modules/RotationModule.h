#pragma once
// Rotation over lifetime: an angular velocity (radians per second) read at
// each particle's normalised age and added to its rotational speed, which the
// initial module clears at the start of every step. Nothing happens while
// the particles carry no rotational speed.

#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/CurveModules.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

class RotationModule : public CurveModule
{
public:
    void CheckConsistency() {}
    void Update(ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex) const;
    /// The closed form: the rotation gained since birth, for every particle.
    void UpdateProcedural(ParticleSystemParticles& particles) const;

    static const char* GetTypeString() { return "RotationModule"; }
};
