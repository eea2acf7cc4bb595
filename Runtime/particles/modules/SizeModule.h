#pragma once
// Size over lifetime: each particle's drawn size times a curve read at its
// normalised age. Drawing only; the particles keep their own size.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/CurveModules.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

class SizeModule : public CurveModule
{
public:
    void CheckConsistency() {}
    void Update(const ParticleSystemParticles& particles, float* sizes, size_t fromIndex, size_t toIndex) const;

    static const char* GetTypeString() { return "SizeModule"; }
};
