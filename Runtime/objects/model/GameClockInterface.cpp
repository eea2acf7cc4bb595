/*
 * Provides a clock with fixed values for as long as none is installed, so GetGameClock has an
 * object to return at any time.
 */
#include "Runtime/objects/model/GameClockInterface.h"

namespace
{
GameClockInterface g_DefaultClock;
GameClockInterface* g_Clock;
} // namespace

double GameClockInterface::GetCurTime() const
{
    return 0.0;
}

double GameClockInterface::GetTimeSinceLevelLoad() const
{
    // A virtual call, so a clock that overrides only GetCurTime changes this too.
    return GetCurTime();
}

int GameClockInterface::GetFrameCount() const
{
    return 0;
}

double GameClockInterface::GetFixedTime() const
{
    return 0.0;
}

float GameClockInterface::GetFixedDeltaTime() const
{
    return 0.02f;
}

void SetGameClock(GameClockInterface* clock)
{
    g_Clock = clock;
}

GameClockInterface& GetGameClock()
{
    return g_Clock ? *g_Clock : g_DefaultClock;
}
