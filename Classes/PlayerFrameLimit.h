#pragma once
// Ends the run after a number of player-loop steps, through the
// application's normal termination, at the start of the next refresh. A
// refresh of an application that is not active runs no step but counts as
// one, so a run paused for good (resigned, in the background, from its
// first refresh on) still ends. On request it prints the memory overview of every allocator
// first, while the engine still holds everything the run made, and logs the
// device's counters of the last presented frame.

#include "Host/UIKit/RunLoop.h"

#include <cstdint>

class PlayerFrameLimit : public HostUIKit::EventSource
{
public:
    explicit PlayerFrameLimit(uint64_t loopSteps, bool printMemoryOverview = false, bool logFrameStats = false)
        : m_LoopSteps(loopSteps), m_PrintMemoryOverview(printMemoryOverview), m_LogFrameStats(logFrameStats)
    {
    }

    void PumpEvents(uint64_t refresh) override;
    bool HasTerminated() const { return m_Terminated; }
    /// Whether the run ends within `steps` loop steps (a paused refresh counting as one).
    bool EndsWithin(uint64_t steps) const;

private:
    uint64_t m_LoopSteps;
    bool m_PrintMemoryOverview;
    bool m_LogFrameStats;
    bool m_Terminated = false;
    uint64_t m_PausedRefreshes = 0;
    uint64_t m_LastFrameCount = 0;
};
