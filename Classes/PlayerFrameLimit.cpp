#include "Classes/PlayerFrameLimit.h"

#include "Classes/PresentedFrameStats.h"
#include "Host/UIKit/Application.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/player/loop/PlayerLoop.h"

#include <cstdio>
#include <string>

bool PlayerFrameLimit::EndsWithin(uint64_t steps) const
{
    return GetPlayerLoopState().frameCount + m_PausedRefreshes + steps >= m_LoopSteps;
}

void PlayerFrameLimit::PumpEvents(uint64_t)
{
    if (m_Terminated)
        return;
    const uint64_t frameCount = GetPlayerLoopState().frameCount;
    // The launch activates the application before the first refresh, so a
    // refresh that finds it inactive is a pause, even the first one (a
    // scenario may resign at refresh 0, before any frame).
    const HostUIKit::Application::State state = HostUIKit::Application::Shared().GetState();
    if (frameCount == m_LastFrameCount && state != HostUIKit::Application::State::Active)
        ++m_PausedRefreshes;
    m_LastFrameCount = frameCount;
    if (frameCount + m_PausedRefreshes < m_LoopSteps)
        return;
    m_Terminated = true;
    if (m_PrintMemoryOverview)
    {
        // What waits only for a finalizer is not in use: collect first, so
        // runs of different lengths compare what they really hold.
        CollectManagedGarbageAndFinalize();
        std::string overview;
        GetMemoryManager().AppendMemoryOverview(overview);
        std::printf("%s\n", overview.c_str());
        std::fflush(stdout);
    }
    if (m_LogFrameStats)
    {
        if (HasPresentedFrameStats())
            LogString(DescribeLastPresentedFrameStats());
        else
            WarningString("Frame stats: no frame was presented");
    }
    HostUIKit::Application::Shared().Terminate();
}
