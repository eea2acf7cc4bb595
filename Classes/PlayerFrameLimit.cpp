#include "Classes/PlayerFrameLimit.h"

#include "Host/UIKit/Application.h"
#include "Runtime/player/loop/PlayerLoop.h"

void PlayerFrameLimit::PumpEvents(uint64_t)
{
    if (m_Terminated || GetPlayerLoopState().frameCount < m_LoopSteps)
        return;
    m_Terminated = true;
    HostUIKit::Application::Shared().Terminate();
}
