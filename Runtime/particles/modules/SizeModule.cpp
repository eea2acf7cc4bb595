/*
 * Multiplies a caller's size array by a curve over particle age. The array must be filled
 * beforehand, since the old values are read.
 */
#include "Runtime/particles/modules/SizeModule.h"

#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/ModuleCurveEvaluation.h"

#include <algorithm>

void SizeModule::Update(const ParticleSystemParticles& particles, float* sizes, size_t fromIndex, size_t toIndex) const
{
    DispatchCurveRule(ChooseCurveRule(m_Curve), [&]<CurveEvaluationRule Rule>() {
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            // The random pick depends on the particle's seed alone, not on its index.
            const float r = Rule == kCurveRuleScalar ? 0.0f : Value01(particles.randomSeed[i] + kRandomSize);
            const float v = EvaluateCurveRule<Rule>(m_Curve, particles.NormalizedAge(i), r);
            sizes[i] *= std::max(0.0f, v);
        }
    });
}
