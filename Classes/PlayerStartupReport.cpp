/*
 * Waits, refresh by refresh, until the loop's frame count leaves zero, then prints a single line
 * with the wall-clock and processor seconds spent so far.
 */
#include "Classes/PlayerStartupReport.h"

#include "Runtime/player/loop/PlayerLoop.h"

#include <time.h>

#include <cstdio>

void PlayerStartupReport::PumpEvents(uint64_t)
{
    if (m_Reported || GetPlayerLoopState().frameCount == 0)
        return;
    m_Reported = true;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_Start;
    timespec processor{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &processor);
    std::printf("player: first loop step after %.3f s (processor time %.3f s)\n", elapsed.count(),
                static_cast<double>(processor.tv_sec) + static_cast<double>(processor.tv_nsec) * 1e-9);
    // Flushed at once, so a reader on a pipe gets the line while the player still runs.
    std::fflush(stdout);
}
