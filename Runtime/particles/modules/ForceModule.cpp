/*
 * Applies a force given by three curves over a particle's life, in two ways. Update adds force
 * times dt to the velocity step by step, while UpdateProcedural adds the integrals from birth to
 * the current age in one go. Both take the per-particle random mix from the seed plus
 * kRandomForce, so they agree on which force a particle gets, except when Update draws a new mix
 * per frame.
 */
#include "Runtime/particles/modules/ForceModule.h"

#include "Runtime/particles/modules/CurveIntegrals.h"
#include "Runtime/particles/modules/ModuleCurveEvaluation.h"
#include "Runtime/particles/modules/ModuleSpace.h"
#include "Runtime/particles/modules/VelocityModuleBounds.h"

void ForceModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                         ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex, float dt)
{
    Matrix4x4f toSimulation;
    // toSimulation is applied only when turn is true.
    const bool turn = GetTransformationMatrix(!readOnly.moveWithTransform, m_InWorldSpace, state.localToWorld, toSimulation);
    if (m_RandomizePerFrame)
    {
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            const float t = particles.NormalizedAge(i);
            // Named locals fix the order of the draws as x, y, z; C++ does not specify the order
            // in which function arguments are evaluated. The draws advance m_Random, which is why
            // Update is not const.
            const float rx = m_Random.GetFloat();
            const float ry = m_Random.GetFloat();
            const float rz = m_Random.GetFloat();
            Vector3f f(m_X.Evaluate(t, rx), m_Y.Evaluate(t, ry), m_Z.Evaluate(t, rz));
            if (turn)
                f = toSimulation.MultiplyVector3(f);
            particles.velocity[i] += f * dt;
        }
        return;
    }
    // The rule is chosen once for the three curves and becomes a template argument, which keeps
    // the choice out of the particle loop.
    DispatchCurveRule(ChooseCurveRule(m_X, m_Y, m_Z), [&]<CurveEvaluationRule Rule>() {
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            const float t = particles.NormalizedAge(i);
            // Scalar curves need no random mix, so the hashing of the seed is skipped.
            const RandomTriple r = Rule == kCurveRuleScalar ? RandomTriple{0.0f, 0.0f, 0.0f}
                                                            : Value01Triple(particles.randomSeed[i] + kRandomForce);
            Vector3f f(EvaluateCurveRule<Rule>(m_X, t, r.x), EvaluateCurveRule<Rule>(m_Y, t, r.y),
                       EvaluateCurveRule<Rule>(m_Z, t, r.z));
            if (turn)
                f = toSimulation.MultiplyVector3(f);
            particles.velocity[i] += f * dt;
        }
    });
}

// The integrals start at birth, so the particles must hold their starting velocity and position;
// running this again on its own result would add the force twice.
void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemState& state,
                                   ParticleSystemParticles& particles) const
{
    Matrix4x4f toSimulation;
    const bool turn = GetTransformationMatrix(!readOnly.moveWithTransform, m_InWorldSpace, state.localToWorld, toSimulation);
    const IntegratedMinMaxCurve ix(m_X, false), iy(m_Y, false), iz(m_Z, false);
    const IntegratedMinMaxCurve dx(m_X, true), dy(m_Y, true), dz(m_Z, true);
    const size_t count = particles.array_size();
    for (size_t i = 0; i < count; ++i)
    {
        const float t = particles.NormalizedAge(i);
        const float lifetime = particles.startLifetime[i];
        const float lifetimeSqr = lifetime * lifetime;
        const RandomTriple r = Value01Triple(particles.randomSeed[i] + kRandomForce);
        // The curves run over normalised age, so each integration over time brings one factor of
        // lifetime. A constant force of 2 at age 2 of 4 has t 0.5: velocity gains 1 × 4 = 4, and
        // position 0.25 × 16 = 4, which equals ½ × 2 × 2².
        Vector3f gained(ix.Evaluate(t, r.x) * lifetime, iy.Evaluate(t, r.y) * lifetime, iz.Evaluate(t, r.z) * lifetime);
        Vector3f moved(dx.Evaluate(t, r.x) * lifetimeSqr, dy.Evaluate(t, r.y) * lifetimeSqr,
                       dz.Evaluate(t, r.z) * lifetimeSqr);
        // The transform is linear and constant during the call, so turning the integrals equals
        // turning the force.
        if (turn)
        {
            gained = toSimulation.MultiplyVector3(gained);
            moved = toSimulation.MultiplyVector3(moved);
        }
        particles.velocity[i] += gained;
        particles.position[i] += moved;
    }
}

void ForceModule::CalculateProceduralBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Matrix4x4f& matrix,
                                            float maxLifetime) const
{
    // Displacement grows with lifetime squared, as in UpdateProcedural, so the longest lifetime
    // gives the widest reach.
    WidenByCurveRanges(boundsMin, boundsMax, m_X.FindMinMaxDoubleIntegrated(), m_Y.FindMinMaxDoubleIntegrated(),
                       m_Z.FindMinMaxDoubleIntegrated(), maxLifetime * maxLifetime, m_InWorldSpace, matrix);
}
