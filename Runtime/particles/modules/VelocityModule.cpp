/*
 * Applies the velocity curves in two ways: step by step, adding only to the animated velocity, or
 * in closed form, also adding the distance travelled since birth to the position. Both turn the
 * result into simulation space when the module's space differs from it. The bounds calculation
 * belongs to the closed form and uses the same curve integrals.
 */
#include "Runtime/particles/modules/VelocityModule.h"

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/modules/CurveIntegrals.h"
#include "Runtime/particles/modules/ModuleCurveEvaluation.h"
#include "Runtime/particles/modules/ModuleSpace.h"
#include "Runtime/particles/modules/VelocityModuleBounds.h"

void VelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                            ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex) const
{
    Matrix4x4f toSimulation;
    const bool turn = GetTransformationMatrix(!readOnly.moveWithTransform, m_InWorldSpace, state.localToWorld, toSimulation);
    DispatchCurveRule(ChooseCurveRule(m_X, m_Y, m_Z), [&]<CurveEvaluationRule Rule>() {
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            const float t = particles.NormalizedAge(i);
            // The scalar rule needs no random values, so the hashing is skipped for it.
            const RandomTriple r = Rule == kCurveRuleScalar ? RandomTriple{0.0f, 0.0f, 0.0f}
                                                            : Value01Triple(particles.randomSeed[i] + kRandomVelocity);
            Vector3f v(EvaluateCurveRule<Rule>(m_X, t, r.x), EvaluateCurveRule<Rule>(m_Y, t, r.y),
                       EvaluateCurveRule<Rule>(m_Z, t, r.z));
            if (turn)
                v = toSimulation.MultiplyVector3(v);
            particles.animatedVelocity[i] += v;
        }
    });
}

void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                                      ParticleSystemParticles& particles) const
{
    Matrix4x4f toSimulation;
    const bool turn = GetTransformationMatrix(!readOnly.moveWithTransform, m_InWorldSpace, state.localToWorld, toSimulation);
    // The integrals are built once per call and then evaluated for every particle.
    const IntegratedMinMaxCurve ix(m_X, false), iy(m_Y, false), iz(m_Z, false);
    const size_t count = particles.array_size();
    for (size_t i = 0; i < count; ++i)
    {
        const float t = particles.NormalizedAge(i);
        const float lifetime = particles.startLifetime[i];
        // The seed offset is the one Update uses, so both paths draw the same random triple for a
        // particle.
        const RandomTriple r = Value01Triple(particles.randomSeed[i] + kRandomVelocity);
        Vector3f v(m_X.Evaluate(t, r.x), m_Y.Evaluate(t, r.y), m_Z.Evaluate(t, r.z));
        // Integrals run over normalised age, so the lifetime turns them into distance. A constant
        // 2 at t = 0.5 with lifetime 4 integrates to 1 and gives 4 units, the same as 2 units per
        // second for 2 seconds.
        Vector3f moved(ix.Evaluate(t, r.x) * lifetime, iy.Evaluate(t, r.y) * lifetime, iz.Evaluate(t, r.z) * lifetime);
        if (turn)
        {
            v = toSimulation.MultiplyVector3(v);
            moved = toSimulation.MultiplyVector3(moved);
        }
        particles.animatedVelocity[i] += v;
        // This is the whole travel since birth, not one step's share, so running it twice on the
        // same positions would count the travel twice.
        particles.position[i] += moved;
    }
}

void VelocityModule::CalculateProceduralBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Matrix4x4f& matrix,
                                               float maxLifetime) const
{
    // Velocity is integrated once, so the reach is the lifetime itself and not its square.
    WidenByCurveRanges(boundsMin, boundsMax, m_X.FindMinMaxIntegrated(), m_Y.FindMinMaxIntegrated(),
                       m_Z.FindMinMaxIntegrated(), maxLifetime, m_InWorldSpace, matrix);
}
