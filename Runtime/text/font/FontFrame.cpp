/*
 * Asks for the time manager on every call, so the count changes source once one appears or goes.
 */
#include "Runtime/text/font/FontFrame.h"

#include "Runtime/player/managers/TimeManager.h"

namespace
{
int g_FrameWithoutTimeManager = 0;
} // namespace

int GetFontFrameCount()
{
    if (const TimeManager* time = GetTimeManagerPtr())
        return time->GetFrameCount();
    return g_FrameWithoutTimeManager;
}

void SetFontFrameCountWithoutTimeManager(int frame)
{
    g_FrameWithoutTimeManager = frame;
}
