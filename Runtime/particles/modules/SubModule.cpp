/*
 * Resolves sub-emitter references into compact arrays and runs the birth emission. The references
 * lie in one flat array grouped by kind, so kind 1 starts at slot 2. The birth pass does not read
 * them: it works on the settings copied into the state and on the particles' accumulators.
 */
#include "Runtime/particles/modules/SubModule.h"

#include "Runtime/particles/system/ParticleSystem.h"

#include <algorithm>

int SubModule::GetSubEmitterPtrs(ParticleSystem* out[kMaxSubEmitters]) const
{
    // Entries past the returned count stay null; the per-kind overload leaves them unwritten.
    std::fill(out, out + kMaxSubEmitters, nullptr);
    int count = 0;
    for (const PPtr<ParticleSystem>& reference : m_SubEmitters)
    {
        if (ParticleSystem* system = reference.Resolve())
            out[count++] = system;
    }
    return count;
}

int SubModule::GetSubEmitterPtrs(int kind, ParticleSystem* out[kPerKind]) const
{
    if (kind < 0 || kind > kSubEmitterDeath)
        return 0;
    int count = 0;
    for (int i = 0; i < kPerKind; ++i)
    {
        // Results are packed: if the first reference fails to resolve, the second lands in out[0],
        // so a position in out is not a slot number.
        if (ParticleSystem* system = m_SubEmitters[kind * kPerKind + i].Resolve())
            out[count++] = system;
    }
    return count;
}

int SubModule::GetSubEmitterTypeCount(int kind) const
{
    ParticleSystem* systems[kPerKind];
    return GetSubEmitterPtrs(kind, systems);
}

void SubModule::UpdateBirth(ParticleSystem& system, const ParticleSystemState& state,
                            ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex, float dt) const
{
    const SubEmitterList& births = state.birthSubEmitters;
    // Each list needs its own accumulator array, as j indexes both below.
    const int lists = std::min(births.count, particles.numEmitAccumulators);
    for (int j = 0; j < lists; ++j)
    {
        const SubEmitterData& data = births.data[j];
        for (size_t i = fromIndex; i < toIndex; ++i)
        {
            // The sub-system plays as if started at the parent's birth.
            const float age = particles.startLifetime[i] - particles.lifetime[i] - dt;
            const float t = std::max(0.0f, age) - data.startDelay;
            // Written as a negation so that a NaN time is skipped too.
            if (!(t >= 0.0f && t < data.lengthInSec))
                continue;
            ParticleSystemEmissionState emission;
            emission.toEmitAccumulator = particles.emitAccumulator[j][i];
            system.EmitSubEmitter(emission, data, kSubEmitterBirth, j, particles, i, t, dt, data.lengthInSec);
            particles.emitAccumulator[j][i] = emission.toEmitAccumulator;
        }
    }
}
