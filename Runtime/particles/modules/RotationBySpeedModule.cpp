/*
 * Adds an angular velocity to the rotational speed of the particles in the given range, reading
 * the curve at the place m_Range gives each particle's speed.
 */
#include "Runtime/particles/modules/RotationBySpeedModule.h"

#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/ModuleCurveEvaluation.h"

void RotationBySpeedModule::Update(ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex) const
{
    if (!particles.usesRotationalSpeed)
        return;
    const RangeToUnit mapping(m_Range);
    DispatchCurveRule(ChooseCurveRule(m_Curve), [&]<CurveEvaluationRule Rule>() {
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            // r hangs on the particle's seed, not on a running stream, so repeated steps mix the
            // two curves alike.
            const float r = Rule == kCurveRuleScalar ? 0.0f : Value01(particles.randomSeed[i] + kRandomRotationBySpeed);
            particles.rotationalSpeed[i] += EvaluateCurveRule<Rule>(m_Curve, mapping.SpeedParameter(particles, i), r);
        }
    });
}
