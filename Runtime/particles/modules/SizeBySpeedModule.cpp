/*
 * Scales a caller's size array in place by a curve read at each particle's speed. The curve's
 * evaluation rule is chosen once, outside the loop, and the loop runs as a separate instantiation
 * for that rule.
 */
#include "Runtime/particles/modules/SizeBySpeedModule.h"

#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/ModuleCurveEvaluation.h"

void SizeBySpeedModule::Update(const ParticleSystemParticles& particles, float* sizes, size_t fromIndex,
                               size_t toIndex) const
{
    const RangeToUnit mapping(m_Range);
    DispatchCurveRule(ChooseCurveRule(m_Curve), [&]<CurveEvaluationRule Rule>() {
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            const float r = Rule == kCurveRuleScalar ? 0.0f : Value01(particles.randomSeed[i] + kRandomSizeBySpeed);
            const float v = EvaluateCurveRule<Rule>(m_Curve, mapping.SpeedParameter(particles, i), r);
            // Negative curve values count as zero, so a size never changes sign here.
            sizes[i] *= std::max(0.0f, v);
        }
    });
}
