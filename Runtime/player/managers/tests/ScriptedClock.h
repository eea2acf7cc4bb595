#pragma once
// A platform clock the test moves by hand: the host's tick source reads a
// nanosecond counter, and the platform clock's origin is taken afresh, so
// GetTimeSinceStartup starts at 0 with the scope.

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/os/PlatformServices.h"

#include <cmath>
#include <cstdint>

class ScriptedClock
{
public:
    ScriptedClock()
    {
        s_Nanoseconds = 1'000'000'000;
        HostFoundation::SetTickSource([] { return s_Nanoseconds; });
        ResetPlatformServicesForTests();
        GetTimeSinceStartup();
    }
    ~ScriptedClock()
    {
        HostFoundation::SetTickSource({});
        ResetPlatformServicesForTests();
    }
    ScriptedClock(const ScriptedClock&) = delete;
    ScriptedClock& operator=(const ScriptedClock&) = delete;

    /// Moves real time on by whole nanoseconds; returns the seconds actually moved.
    double Advance(double seconds)
    {
        const uint64_t ticks = static_cast<uint64_t>(std::llround(seconds * 1e9));
        s_Nanoseconds += ticks;
        return static_cast<double>(ticks) * 1e-9;
    }

private:
    static inline uint64_t s_Nanoseconds = 0;
};
