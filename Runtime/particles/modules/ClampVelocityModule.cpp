/*
 * Pulls the speed of the particles in the given index range toward a curve's limit, either by
 * length or by axis. What is limited is the sum of velocity and animatedVelocity, yet only
 * velocity is written, so both paths subtract the animated part at the end. CheckConsistency
 * clamps the dampen fraction and builds the curves that Update evaluates.
 */
#include "Runtime/particles/modules/ClampVelocityModule.h"

#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/ModuleCurveEvaluation.h"
#include "Runtime/particles/modules/ModuleSpace.h"

#include <algorithm>
#include <cmath>

namespace
{
// At or below this speed the direction is taken as zero instead of dividing by a tiny length.
constexpr float kMinSpeed = 1e-5f;

float LimitComponent(float v, float limit, float dampen)
{
    const float magnitude = std::fabs(v);
    if (!(magnitude > limit))
        return v;
    const float limited = limit * dampen + (1.0f - dampen) * magnitude;
    return v < 0.0f ? -limited : limited;
}
} // namespace

void ClampVelocityModule::CheckConsistency()
{
    // Above 1 the blend would overshoot the limit: speed 6, limit 2 and dampen 2 would give -2.
    m_Dampen = std::clamp(m_Dampen, 0.0f, 1.0f);
    m_X.BuildCurves();
    m_Y.BuildCurves();
    m_Z.BuildCurves();
    m_Magnitude.BuildCurves();
}

void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                                 ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex) const
{
    const float dampen = m_Dampen;
    if (!m_SeparateAxis)
    {
        // Lengths do not depend on the space: no turning.
        DispatchCurveRule(ChooseCurveRule(m_Magnitude), [&]<CurveEvaluationRule Rule>() {
            for (size_t i = fromIndex; i < toIndex; ++i)
            {
                const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
                float speed = Magnitude(v);
                const Vector3f direction = speed > kMinSpeed ? v / speed : Vector3f(0.0f, 0.0f, 0.0f);
                // The scalar rule takes no random number, so none is drawn from the seed for it.
                const float r = Rule == kCurveRuleScalar ? 0.0f : Value01(particles.randomSeed[i] + kRandomClampVelocity);
                const float limit = EvaluateCurveRule<Rule>(m_Magnitude, particles.NormalizedAge(i), r);
                if (speed > limit)
                    speed = speed * (1.0f - dampen) + limit * dampen;
                particles.velocity[i] = direction * speed - particles.animatedVelocity[i];
            }
        });
        return;
    }

    // The velocity is limited along the axes of the module's space: turned
    // there, limited, turned back, and the animated part taken off in the
    // simulation space.
    Matrix4x4f toSimulation, fromSimulation;
    const bool turn = GetTransformationMatrices(!readOnly.moveWithTransform, m_InWorldSpace, state.localToWorld,
                                                toSimulation, fromSimulation);
    for (size_t i = fromIndex; i < toIndex; ++i)
    {
        const float t = particles.NormalizedAge(i);
        // Three values from one seed, so each axis picks its own place between its curve's bounds.
        const RandomTriple r = Value01Triple(particles.randomSeed[i] + kRandomClampVelocity);
        Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        if (turn)
            v = fromSimulation.MultiplyVector3(v);
        v.x = LimitComponent(v.x, m_X.Evaluate(t, r.x), dampen);
        v.y = LimitComponent(v.y, m_Y.Evaluate(t, r.y), dampen);
        v.z = LimitComponent(v.z, m_Z.Evaluate(t, r.z), dampen);
        if (turn)
            v = toSimulation.MultiplyVector3(v);
        particles.velocity[i] = v - particles.animatedVelocity[i];
    }
}
