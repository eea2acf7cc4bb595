#pragma once
// Prints once how long the player took from the start of main to its first
// loop step ("player: first loop step after N.NNN s"), with the processor
// time the process used until then, loading its libraries before main
// included ("(processor time N.NNN s)"); read by the start-up benchmark.
// Checked at the start of each refresh, so the figures include the refresh
// that ran the step.

#include "Host/UIKit/RunLoop.h"

#include <chrono>

class PlayerStartupReport : public HostUIKit::EventSource
{
public:
    PlayerStartupReport() : m_Start(std::chrono::steady_clock::now()) {}

    void PumpEvents(uint64_t refresh) override;

private:
    std::chrono::steady_clock::time_point m_Start;
    bool m_Reported = false;
};
