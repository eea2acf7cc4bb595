// The box around a system's particles. A system that allows the closed-form
// simulation gets a box from its settings alone (where any particle could
// be over its whole life), so it stays valid while the system is culled and
// empty; any other system encloses its particles as they are. Both widen by
// the largest size a particle can be drawn at.

#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleGravity.h"
#include "Runtime/particles/system/ParticleSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr float kMinStretchSpeedSqr = 0.00001f;
/// Half the diagonal of a unit quad, rounded up: how far a size reaches from the centre.
constexpr float kSizeReach = 0.71f;

// Inlined, so the box stays in registers over a loop of every particle:
// called out of line, each step stored it and read it straight back.
[[gnu::always_inline]] inline void Enclose(Vector3f& minimum, Vector3f& maximum, const Vector3f& point)
{
    minimum = Min(minimum, point);
    maximum = Max(maximum, point);
}
} // namespace

void ParticleSystem::UpdateBounds(const ParticleSystemParticles& particles)
{
    ParticleSystemState& state = *m_State;
    const size_t count = particles.array_size();
    if (count == 0)
    {
        state.minBounds = state.maxBounds = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    Vector3f minimum(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3f maximum(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    if (!state.procedural)
    {
        for (size_t i = 0; i < count; ++i)
            Enclose(minimum, maximum, particles.position[i]);
        if (state.rendererMode == kParticleRenderStretched)
        {
            // The tail of each stretched quad.
            for (size_t i = 0; i < count; ++i)
            {
                const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
                const float speedSqr = SqrMagnitude(v);
                if (!(speedSqr > kMinStretchSpeedSqr))
                    continue;
                const float length = state.rendererVelocityScale +
                                     state.rendererLengthScale * particles.size[i] / std::sqrt(speedSqr);
                Enclose(minimum, maximum, particles.position[i] - v * length);
            }
        }
    }
    else
    {
        const float lifetime = m_InitialModule.GetLifeTimeCurve().FindMinMax().second;
        const std::pair<float, float> speed = m_InitialModule.GetSpeedCurve().FindMinMax();
        const float travelMin = lifetime * speed.first;
        const float travelMax = lifetime * speed.second;
        minimum = maximum = Vector3f(0.0f, 0.0f, 0.0f);
        Enclose(minimum, maximum, Vector3f(0.0f, 0.0f, travelMin));
        Enclose(minimum, maximum, Vector3f(0.0f, 0.0f, travelMax));
        if (m_ShapeModule.GetEnabled())
            m_ShapeModule.CalculateProceduralBounds(minimum, maximum, state.emitterScale, travelMin, travelMax);
        const Vector3f fall = state.gravity * (0.5f * lifetime * lifetime);
        for (int axis = 0; axis < 3; ++axis)
        {
            if (fall[axis] > 0.0f)
                maximum[axis] += fall[axis];
            else
                minimum[axis] += fall[axis];
        }
        if (m_VelocityModule->GetEnabled())
            m_VelocityModule->CalculateProceduralBounds(minimum, maximum, state.localToWorld, lifetime);
        if (m_ForceModule->GetEnabled())
            m_ForceModule->CalculateProceduralBounds(minimum, maximum, state.localToWorld, lifetime);
    }

    float reach = kSizeReach * m_InitialModule.GetSizeCurve().FindMinMax().second;
    if (m_SizeModule->GetEnabled())
        reach *= m_SizeModule->GetCurve().FindMinMax().second;
    if (m_SizeBySpeedModule->GetEnabled())
        reach *= m_SizeBySpeedModule->GetCurve().FindMinMax().second;
    reach = std::max(reach, state.maxSize);
    const Vector3f widen(reach, reach, reach);
    state.minBounds = minimum - widen;
    state.maxBounds = maximum + widen;
}

void ParticleSystem::UpdateBoundsOnMainThread()
{
    TakeJobSnapshot(QueryPhysicsGravity());
    UpdateBounds(m_Particles);
}
