/*
 * Reads the monotonic clock and scales tick counts by a fraction held in atomics.
 * TicksToNanoseconds sets up the fraction itself, so callers need no earlier InitTicksTimebase.
 */
#include "Runtime/core/utilities/TicksToNanoseconds.h"

#include <atomic>
#include <ctime>

namespace
{
// Two threads that both find the flag clear store the same values: harmless.
std::atomic<uint64_t> g_Numerator{0};
std::atomic<uint64_t> g_Denominator{0};
// Stored with release after the two values and loaded with acquire, so a thread that sees true
// also sees both values.
std::atomic<bool> g_Fetched{false};
} // namespace

uint64_t GetMonotonicTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

void InitTicksTimebase()
{
    if (g_Fetched.load(std::memory_order_acquire))
        return;
    // The clock counts nanoseconds: one tick is one nanosecond.
    g_Numerator.store(1, std::memory_order_relaxed);
    g_Denominator.store(1, std::memory_order_relaxed);
    g_Fetched.store(true, std::memory_order_release);
}

uint64_t TicksToNanoseconds(uint64_t ticks)
{
    InitTicksTimebase();
    // Multiplying first keeps the precision: at 3/2, 5 ticks give 15 / 2 = 7, whereas dividing
    // first would give 6.
    return (ticks * g_Numerator.load(std::memory_order_relaxed)) / g_Denominator.load(std::memory_order_relaxed);
}

void SetTicksTimebaseForTests(uint32_t numerator, uint32_t denominator)
{
    if (denominator == 0)
        return;
    g_Numerator.store(numerator, std::memory_order_relaxed);
    g_Denominator.store(denominator, std::memory_order_relaxed);
    // Without this the next conversion would put 1/1 back.
    g_Fetched.store(true, std::memory_order_release);
}
