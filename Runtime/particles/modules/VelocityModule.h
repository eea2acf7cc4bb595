#pragma once
// Velocity over lifetime: three curves (x, y, z) read at each particle's
// normalised age, added to its animated velocity, which the initial module
// clears every step: the particle moves by it only while the curves say so.

#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/CurveModules.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/particles/system/ParticleSystemState.h"

class VelocityModule : public AxisCurvesModule
{
public:
    void CheckConsistency() {}
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex) const;
    /// The closed form for every particle: the curves' values now and their integrals into the positions.
    void UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                          ParticleSystemParticles& particles) const;
    /// The box the module can move a particle by within maxLifetime.
    void CalculateProceduralBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Matrix4x4f& matrix,
                                   float maxLifetime) const;

    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferAxes(transfer);
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        transfer.Align();
    }
};
