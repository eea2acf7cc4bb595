#pragma once
// Force over lifetime: three curves read at each particle's normalised age,
// times the step length, added to its velocity, so the effect accumulates.
// With randomizePerFrame the choice between minimum and maximum is drawn
// afresh for every particle in every step from the module's own stream.

#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/CurveModules.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/particles/system/ParticleSystemState.h"

class ForceModule : public AxisCurvesModule
{
public:
    ForceModule() : m_RandomizePerFrame(false) {}

    void CheckConsistency() {}
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex, float dt);
    void UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                          ParticleSystemParticles& particles) const;
    void CalculateProceduralBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Matrix4x4f& matrix,
                                   float maxLifetime) const;

    bool GetRandomizePerFrame() const { return m_RandomizePerFrame; }
    void SetRandomizePerFrame(bool randomize) { m_RandomizePerFrame = randomize; }

    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferAxes(transfer);
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        transfer.Transfer(m_RandomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

private:
    bool m_RandomizePerFrame;
    ParticleRandom m_Random;
};
