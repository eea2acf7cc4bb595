// The closed-form simulation: emission steps only record batches, and the
// particles alive at the end are made at once from their ages, with gravity
// and the optimizable modules applied as integrals. It serves Simulate with
// a restart, the prewarm and the re-simulation of a culled system.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/player/managers/TimeManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPreRollMargin = 0.0001f;
constexpr float kAccumulatorMargin = 0.0001f;
/// A system met by the walk of the sub-emitters: its longest chain once known.
struct SubEmitterVisit
{
    const ParticleSystem* system;
    float longest;
    bool done;
};

/// The greatest lifetime reachable through the sub-emitters. Each system is
/// walked once: a chain that comes back to a system still being walked (A
/// to A, A to B to A, as file data may hold) is not followed again, and a
/// system reached twice reuses its result.
float LongestSubEmitterLifetime(const ParticleSystem& system, dynamic_array<SubEmitterVisit>& visits)
{
    if (!system.GetSubModule().GetEnabled())
        return 0.0f;
    const size_t self = visits.size();
    visits.push_back(SubEmitterVisit{&system, 0.0f, false});
    ParticleSystem* systems[SubModule::kMaxSubEmitters];
    const int count = system.GetSubModule().GetSubEmitterPtrs(systems);
    float longest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const auto seen = std::find_if(visits.begin(), visits.end(),
                                       [&](const SubEmitterVisit& visit) { return visit.system == systems[i]; });
        float below = 0.0f;
        if (seen == visits.end())
            below = LongestSubEmitterLifetime(*systems[i], visits);
        else if (seen->done)
            below = seen->longest;
        else
            continue;
        const float own = systems[i]->GetInitialModule().GetLifeTimeCurve().FindMinMax().second;
        longest = std::max(longest, own + below);
    }
    visits[self].longest = longest;
    visits[self].done = true;
    return longest;
}
} // namespace

void ParticleSystem::RecordProceduralBatch(size_t amount, size_t numContinuous, float step)
{
    ParticleSystemState& state = *m_State;
    size_t total = 0;
    for (const ProceduralEmissionBatch& batch : state.proceduralBatches)
        total += static_cast<size_t>(batch.count);
    const size_t limit = m_InitialModule.GetParticleLimit();
    const size_t wanted = std::min(limit, total + amount);
    if (wanted <= total)
        return;
    ProceduralEmissionBatch batch;
    batch.t = state.t;
    batch.age = 0.0f;
    batch.accumulator = state.emissionState.toEmitAccumulator;
    batch.spacing = state.emissionState.particleSpacing * step;
    batch.count = static_cast<int>(std::min<size_t>(wanted - total, INT32_MAX));
    batch.continuousCount = static_cast<int>(std::min<size_t>(numContinuous, INT32_MAX));
    state.proceduralBatches.push_back(batch);
}

void ParticleSystem::UpdateProcedural()
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& readOnly = *m_ReadOnlyState;
    ParticleSystemParticles& particles = m_Particles;
    const Matrix4x4f& matrix = readOnly.moveWithTransform ? Matrix4x4f::identity : state.localToWorld;
    const Vector3f& gravity = state.gravity;
    const MinMaxCurve& startSpeed = m_InitialModule.GetSpeedCurve();
    dynamic_array<ProceduralEmissionBatch>& batches = state.proceduralBatches;
    // The batches are every emission since the restart: what is made from
    // them replaces what the system held, so a second closed-form step does
    // not hold each particle twice (twenty steps held twenty times the
    // maximum).
    particles.array_resize(0);
    for (size_t b = 0; b < batches.size();)
    {
        const ProceduralEmissionBatch batch = batches[b];
        const size_t fromIndex = particles.array_size();
        m_InitialModule.StartProceduralBatch(readOnly, state, particles, matrix, batch);
        if (m_ShapeModule.GetEnabled())
            m_ShapeModule.Start(state, particles, matrix, fromIndex);
        const size_t count = particles.array_size();
        if (count == fromIndex)
        {
            // Nothing of it is alive: the last batch moves into its slot.
            batches[b] = batches.back();
            batches.pop_back();
            continue;
        }
        const float normalizedT = batch.t / readOnly.lengthInSec;
        for (size_t q = fromIndex; q < count; ++q)
        {
            const size_t j = q - fromIndex;
            const float r = Value01(particles.randomSeed[q] + kRandomStartSpeed);
            particles.velocity[q] *= startSpeed.Evaluate(normalizedT, r);
            const float age = j < static_cast<size_t>(batch.continuousCount)
                                  ? batch.age + (static_cast<float>(j) + batch.accumulator) * batch.spacing
                                  : batch.age;
            particles.position[q] += particles.velocity[q] * age + gravity * (0.5f * age * age);
            particles.velocity[q] += gravity * age;
        }
        ++b;
    }
    if (m_RotationModule->GetEnabled())
        m_RotationModule->UpdateProcedural(particles);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->UpdateProcedural(readOnly, state, particles);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->UpdateProcedural(readOnly, state, particles);
}

bool ParticleSystem::ComputePrewarmStartParameters(float& simulateTime, float t)
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& readOnly = *m_ReadOnlyState;
    const TimeManager* time = GetTimeManagerPtr();
    const float fixedStep = time != nullptr ? time->GetFixedTimestep() : TimeManager::kDefaultFixedTimestep;
    const float longestLifetime = m_InitialModule.GetLifeTimeCurve().FindMinMax().second;
    if (!readOnly.looping && longestLifetime + readOnly.lengthInSec < t)
        return false;

    dynamic_array<SubEmitterVisit> visits(kMemTempAlloc);
    simulateTime = std::max(longestLifetime, LongestSubEmitterLifetime(*this, visits));
    const float frac = std::fmod(t, fixedStep);
    float startT = t - simulateTime - frac;
    simulateTime += frac;

    static const char* const kPrecisionError =
        "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.";
    float sign = 1.0f;
    float absStart;
    if (!readOnly.prewarm)
    {
        startT = std::max(0.0f, startT);
        simulateTime = std::min(simulateTime, t);
        absStart = startT;
    }
    else
    {
        sign = startT < 0.0f ? -1.0f : 1.0f;
        absStart = std::fabs(startT);
        while (startT < 0.0f)
        {
            const float wrapped = startT + readOnly.lengthInSec;
            if (wrapped == startT)
            {
                ErrorStringObject(kPrecisionError, GetInstanceID());
                return false;
            }
            startT = wrapped;
        }
    }
    const float endT = startT + absStart;
    state.t = std::fmod(startT, readOnly.lengthInSec);
    if (!(startT + fixedStep > startT) || !(endT + fixedStep > endT))
    {
        ErrorStringObject(kPrecisionError, GetInstanceID());
        return false;
    }

    // Only the emission's accumulator is kept from this walk, a fixed step at
    // a time over the longest lifetime: without emission it stays as it
    // starts. A step starts where the one before ended (the same sum), so
    // each step takes one remainder.
    ParticleSystemEmissionState scratch;
    if (m_EmissionModule.GetEnabled())
    {
        const Vector3f still(0.0f, 0.0f, 0.0f);
        float from = std::fmod(startT, readOnly.lengthInSec);
        for (float i = startT; i + kPreRollMargin < endT; i += fixedStep)
        {
            const float to = std::fmod(i + fixedStep, readOnly.lengthInSec);
            size_t numContinuous = 0;
            EmitFromModules(scratch, numContinuous, still, from, to, fixedStep);
            from = to;
        }
    }
    const float accumulator = scratch.toEmitAccumulator;
    state.emissionState.toEmitAccumulator = (sign > 0.0f ? accumulator : 1.0f - accumulator) + kAccumulatorMargin;
    return true;
}
