#include "Classes/PlayerStartupReport.h"

#include "Runtime/player/loop/PlayerLoop.h"

#include <cstdio>

void PlayerStartupReport::PumpEvents(uint64_t)
{
    if (m_Reported || GetPlayerLoopState().frameCount == 0)
        return;
    m_Reported = true;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_Start;
    std::printf("player: first loop step after %.3f s\n", elapsed.count());
    std::fflush(stdout);
}
