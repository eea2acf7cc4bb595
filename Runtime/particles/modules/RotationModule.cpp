/*
 * Update adds the curve's angular velocity to the rotational speed step by step, while
 * UpdateProcedural adds the integrated angle straight to the rotation; both derive r from the same
 * seed offset.
 */
#include "Runtime/particles/modules/RotationModule.h"

#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/CurveIntegrals.h"
#include "Runtime/particles/modules/ModuleCurveEvaluation.h"

void RotationModule::Update(ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex) const
{
    if (!particles.usesRotationalSpeed)
        return;
    DispatchCurveRule(ChooseCurveRule(m_Curve), [&]<CurveEvaluationRule Rule>() {
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            const float r = Rule == kCurveRuleScalar ? 0.0f : Value01(particles.randomSeed[i] + kRandomRotation);
            particles.rotationalSpeed[i] += EvaluateCurveRule<Rule>(m_Curve, particles.NormalizedAge(i), r);
        }
    });
}

void RotationModule::UpdateProcedural(ParticleSystemParticles& particles) const
{
    const IntegratedMinMaxCurve integral(m_Curve, false);
    const size_t count = particles.array_size();
    for (size_t i = 0; i < count; ++i)
    {
        const float r = Value01(particles.randomSeed[i] + kRandomRotation);
        // The integral runs over normalised age, so the lifetime scales it to radians: 2 rad/s
        // over half of a 4 s life gives 4 · 1 = 4.
        particles.rotation[i] += particles.startLifetime[i] * integral.Evaluate(particles.NormalizedAge(i), r);
    }
}
