// Births and deaths: the emission count of a step, the start of new
// particles (each placed at its own moment inside the step), the kill that
// moves the last particle into the dead one's slot, and the staging buffer
// that collects particles made while the job may run.

#include "Runtime/particles/system/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace
{
// About 60 bytes a particle over the arrays: a system of a thousand takes 60 KB at its first emission.
constexpr size_t kParticlesRoomAtOnce = 1024;
} // namespace

void ParticleSystem::ReserveParticleRoom()
{
    TakeParticleNeeds();
    m_Particles.array_reserve(std::min(m_InitialModule.GetParticleLimit(), kParticlesRoomAtOnce));
}

size_t ParticleSystem::EmitFromModules(ParticleSystemEmissionState& emissionState, size_t& numContinuous,
                                       const Vector3f& emitterVelocity, float fromT, float toT, float dt) const
{
    numContinuous = 0;
    if (!m_EmissionModule.GetEnabled())
        return 0;
    size_t amount = 0;
    ComputeEmission(emissionState, amount, numContinuous, m_EmissionModule.GetData(), emitterVelocity, fromT, toT, dt,
                    m_ReadOnlyState->lengthInSec);
    return amount;
}

void ParticleSystem::DropParticlesDeadByUpdateEnd(const ParticleSystemEmissionState& emissionState,
                                                  size_t& numContinuous, size_t& amount, float step,
                                                  bool lastStep) const
{
    // A dropped particle's birth and death sub-emitters would still fire.
    if (amount == 0 || m_SubModule->GetEnabled() || m_State->deathSubEmitters.count > 0)
        return;
    // Twice the longest start lifetime leaves room for the curves'
    // polynomial forms, which StartModules evaluates instead of the keys.
    const float longest = 2.0f * std::max(0.0f, m_InitialModule.GetLifeTimeCurve().FindMinMax().second);
    if (!(longest < step))
        return;
    // Whatever starts now dies in the next step.
    if (!lastStep)
    {
        amount = numContinuous = 0;
        return;
    }
    // Continuous particle k is (k + accumulator) * spacing * step old at the
    // step's end (StartModules) and dies within it when older than it can live.
    const double ageBetween = static_cast<double>(emissionState.particleSpacing) * step;
    if (!(ageBetween > 0.0))
        return;
    const double lastAlive = longest / ageBetween - emissionState.toEmitAccumulator;
    const size_t alive =
        lastAlive < 0.0 ? 0
                        : static_cast<size_t>(std::min(static_cast<double>(numContinuous), std::floor(lastAlive) + 1.0));
    amount -= numContinuous - alive;
    numContinuous = alive;
}

void ParticleSystem::StartParticles(ParticleSystemParticles& particles, float t, float dt, size_t numContinuous,
                                    size_t amount, float frameOffset)
{
    if (amount == 0)
        return;
    const size_t fromIndex = particles.array_size();
    // size_t sums cannot wrap for any int a script passes; a maximum lowered
    // below the count adds nothing and keeps the particles there are.
    const size_t target = std::min(m_InitialModule.GetParticleLimit(), fromIndex + amount);
    if (target <= fromIndex)
        return;
    // The staging set, and a system whose limit grew, take their room at the first growth.
    particles.array_reserve(std::min(m_InitialModule.GetParticleLimit(), kParticlesRoomAtOnce));
    particles.array_resize(target);
    const Matrix4x4f& matrix = m_ReadOnlyState->moveWithTransform ? Matrix4x4f::identity : m_State->localToWorld;
    StartModules(m_State->emissionState, m_State->emitterVelocity, matrix, particles, fromIndex, dt, t, numContinuous,
                 frameOffset);
}

void ParticleSystem::StartModules(ParticleSystemEmissionState& emissionState, const Vector3f& emitterVelocity,
                                  const Matrix4x4f& matrix, ParticleSystemParticles& particles, size_t fromIndex,
                                  float dt, float t, size_t numContinuous, float frameOffset)
{
    const ParticleSystemReadOnlyState& readOnly = *m_ReadOnlyState;
    m_InitialModule.Start(readOnly, *m_State, particles, matrix, fromIndex, t);
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.Start(*m_State, particles, matrix, fromIndex);

    size_t count = particles.array_size();
    const float normalizedT = t / readOnly.lengthInSec;
    const MinMaxCurve& startSpeed = m_InitialModule.GetSpeedCurve();
    const Vector3f inherited = emitterVelocity * m_InitialModule.GetInheritVelocity();
    for (size_t q = fromIndex; q < count; ++q)
    {
        const float r = Value01(particles.randomSeed[q] + kRandomStartSpeed);
        particles.velocity[q] *= startSpeed.Evaluate(normalizedT, r);
        particles.velocity[q] += inherited;
    }

    const bool births = m_SubModule->GetEnabled();
    for (size_t q = fromIndex; q < count;)
    {
        const size_t k = q - fromIndex;
        // Continuous particles are spread over the step; bursts start at its end.
        const float subFrameOffset =
            k < numContinuous
                ? std::clamp((static_cast<float>(k) + emissionState.toEmitAccumulator) * emissionState.particleSpacing,
                             0.0f, 1.0f)
                : 0.0f;
        const float partDt = subFrameOffset * dt;
        UpdatePreSimulationModules(particles, q, q + 1, partDt);
        particles.position[q] -= emitterVelocity * (subFrameOffset + frameOffset) * dt;
        particles.lifetime[q] -= partDt;
        if (particles.lifetime[q] < 0.0f)
        {
            KillParticle(particles, q, count);
            continue;
        }
        particles.position[q] += (particles.velocity[q] + particles.animatedVelocity[q]) * partDt;
        if (particles.usesRotationalSpeed)
            particles.rotation[q] += particles.rotationalSpeed[q] * partDt;
        if (births)
            m_SubModule->UpdateBirth(*this, *m_State, particles, q, q + 1, partDt);
        ++q;
    }
    particles.array_resize(count);
}

void ParticleSystem::KillParticle(ParticleSystemParticles& particles, size_t index, size_t& count)
{
    const SubEmitterList& deaths = m_State->deathSubEmitters;
    for (int i = 0; i < deaths.count; ++i)
    {
        ParticleSystemEmissionState emission;
        EmitSubEmitter(emission, deaths.data[i], kSubEmitterDeath, i, particles, index, 0.0f, 0.0001f, 1.0f);
    }
    particles.element_assign(index, count - 1);
    --count;
}

void ParticleSystem::AddStagingBuffer()
{
    const size_t staged = m_ParticlesStaging.array_size();
    if (staged == 0)
        return;
    const size_t at = m_Particles.array_size();
    m_Particles.array_resize(at + staged);
    m_Particles.CopyFromArrayAt(m_ParticlesStaging, at, m_Particles.usesAxisOfRotation,
                                m_Particles.numEmitAccumulators > 0);
    m_ParticlesStaging.array_clear();
}
