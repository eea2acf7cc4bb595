/*
 * Turns a time interval into a number of new particles. ComputeEmission works out a fractional
 * amount from distance or time, TakeWholeParticles splits off the whole part and keeps the rest in
 * the state for the next call, and bursts are then added on top in time mode.
 */
#include "Runtime/particles/modules/EmissionModule.h"

#include "Runtime/core/math/FloatConversion.h"

#include <algorithm>

namespace
{
constexpr float kMinEmitted = 0.0001f;
constexpr float kLoopEndMargin = 0.0001f;

/// The whole particles of acc into amount, the fraction carried over.
void TakeWholeParticles(ParticleSystemEmissionState& state, float emitted, size_t& amount, size_t& numContinuous)
{
    // Spacing is the share of the step between two particles; the floor avoids dividing by zero.
    state.particleSpacing = emitted >= kMinEmitted ? 1.0f / emitted : 1.0f;
    const float acc = emitted + state.toEmitAccumulator;
    const int whole = std::max(0, SaturatingFloatToInt(acc));
    // With 2.5 emitted and 0.7 carried, acc is 3.2: three particles now, 0.2 kept.
    state.toEmitAccumulator = acc - static_cast<float>(whole);
    numContinuous = amount = static_cast<size_t>(whole);
}

// The stored count can exceed the array size, so loops over bursts use this clamped one.
int BurstCount(const EmissionData& data)
{
    return std::min<int>(data.burstCount, EmissionData::kMaxBursts);
}
} // namespace

void ComputeEmission(ParticleSystemEmissionState& state, size_t& amount, size_t& numContinuous,
                     const EmissionData& data, const Vector3f& emitterVelocity, float fromT, float toT, float dt,
                     float length)
{
    if (data.type == kEmissionTypeDistance)
    {
        const float speed = Magnitude(emitterVelocity);
        const float emitted = speed * std::max(0.0f, data.rate.Evaluate(toT / length, 1.0f)) * dt;
        TakeWholeParticles(state, emitted, amount, numContinuous);
        // Distance mode ends here, without bursts.
        return;
    }

    const float from = std::max(0.0f, fromT);
    const float to = std::max(0.0f, toT);
    // For length 5, from 4.9 and to 0.1, the interval splits into 4.9 to 5 and 0 to 0.1, each with
    // the rate at its own end.
    const bool wrapped = from > to;
    float partial = 0.0f;
    float end = to;
    if (wrapped)
    {
        partial = to * std::max(0.0f, data.rate.Evaluate(to / length, 1.0f));
        end = length;
    }
    const float emitted = partial + (end - from) * std::max(0.0f, data.rate.Evaluate(end / length, 1.0f));
    TakeWholeParticles(state, emitted, amount, numContinuous);

    const int bursts = BurstCount(data);
    for (int i = 0; i < bursts; ++i)
    {
        const float time = data.burstTime[i];
        // Half-open intervals keep a burst on a boundary from firing twice; the margin lets one
        // set exactly at the loop's end fire on the wrap.
        const bool fires = wrapped ? (time >= 0.0f && time < to) || (time >= from && time < length + kLoopEndMargin)
                                   : time >= from && time < to;
        if (fires)
            amount += data.burstParticleCount[i];
    }
}

void EmissionModule::CheckConsistency()
{
    m_Data.rate.SetScalar(std::max(0.0f, m_Data.rate.GetScalar()));
    const int bursts = BurstCount(m_Data);
    for (int i = 0; i < bursts; ++i)
        m_Data.burstTime[i] = std::max(0.0f, m_Data.burstTime[i]);
}
