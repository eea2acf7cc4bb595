#include "Classes/PlayerFrameLimit.h"

#include "Host/UIKit/Application.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/player/loop/PlayerLoop.h"

#include <cstdio>
#include <string>

void PlayerFrameLimit::PumpEvents(uint64_t)
{
    if (m_Terminated || GetPlayerLoopState().frameCount < m_LoopSteps)
        return;
    m_Terminated = true;
    if (m_PrintMemoryOverview)
    {
        std::string overview;
        GetMemoryManager().AppendMemoryOverview(overview);
        std::printf("%s\n", overview.c_str());
        std::fflush(stdout);
    }
    HostUIKit::Application::Shared().Terminate();
}
