#pragma once
// Limit velocity over lifetime: the total velocity (velocity plus animated
// velocity) held to a limit read at each particle's normalised age, by
// length or per axis; the excess shrinks by the fraction `dampen` in every
// step, independent of the step length.

#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/CurveModules.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/particles/system/ParticleSystemState.h"

class ClampVelocityModule : public AxisCurvesModule
{
public:
    ClampVelocityModule() : m_SeparateAxis(false), m_Dampen(1.0f) {}

    void CheckConsistency();
    void Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex) const;

    MinMaxCurve& GetMagnitude() { return m_Magnitude; }
    bool GetSeparateAxis() const { return m_SeparateAxis; }
    void SetSeparateAxis(bool separate) { m_SeparateAxis = separate; }
    float GetDampen() const { return m_Dampen; }
    void SetDampen(float dampen) { m_Dampen = dampen; }

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferAxes(transfer);
        transfer.Transfer(m_Magnitude, "magnitude");
        transfer.Transfer(m_SeparateAxis, "separateAxis");
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(m_Dampen, "dampen");
    }

private:
    MinMaxCurve m_Magnitude;
    bool m_SeparateAxis;
    float m_Dampen;
};
