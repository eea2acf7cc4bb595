#pragma once
// How long the player loop's main phases took, in the platform's clock ticks. The
// totals grow across loop steps until a frame is presented; the present
// hands them to the shell and starts them again from zero.

#include "Runtime/core/os/PlatformServices.h"

#include <cstdint>

struct PlayerFrameTiming
{
    uint64_t fixedBehaviourUpdate = 0;
    uint64_t fixedPhysicsUpdate = 0;
    /// Update and late update together.
    uint64_t behaviourUpdate = 0;
    uint64_t delayedCalls = 0;
    uint64_t skinning = 0;
    uint64_t animation = 0;
    uint64_t rendering = 0;
    /// Fixed steps granted in the last loop step.
    uint32_t fixedStepCount = 0;

    /// Zeroes the accumulators; the fixed-step count stays.
    void ResetAccumulators()
    {
        const uint32_t steps = fixedStepCount;
        *this = PlayerFrameTiming();
        fixedStepCount = steps;
    }
};

inline PlayerFrameTiming& GetPlayerFrameTiming()
{
    static PlayerFrameTiming timing;
    return timing;
}

/// Adds the ticks between its construction and its end to one accumulator.
class MeasurePhase
{
public:
    explicit MeasurePhase(uint64_t& accumulator) : m_Accumulator(accumulator), m_Start(GetPlatformTicks()) {}
    ~MeasurePhase() { m_Accumulator += GetPlatformTicks() - m_Start; }
    MeasurePhase(const MeasurePhase&) = delete;
    MeasurePhase& operator=(const MeasurePhase&) = delete;

private:
    uint64_t& m_Accumulator;
    uint64_t m_Start;
};
