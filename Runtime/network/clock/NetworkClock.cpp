/*
 * Reads the time through one atomic function pointer that starts at the steady clock, so a clock
 * swapped on another thread is seen whole.
 */
#include "Runtime/network/clock/NetworkClock.h"

#include <atomic>
#include <chrono>

namespace
{
double MonotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::atomic<double (*)()> g_Clock{&MonotonicSeconds};
} // namespace

double GetNetworkClockSeconds()
{
    return g_Clock.load()();
}

void SetNetworkClockForTesting(double (*clock)())
{
    g_Clock.store(clock != nullptr ? clock : &MonotonicSeconds);
}
