// Tick conversion: the arithmetic of a general timebase (truncating,
// wrapping product) and the clock's own 1/1 timebase.

#include "Runtime/core/utilities/TicksToNanoseconds.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(TicksToNanoseconds, AGeneralTimebaseTruncatesAndWraps)
{
    SetTicksTimebaseForTests(125, 3);
    const struct
    {
        uint64_t ticks;
        uint64_t nanoseconds;
    } cases[] = {
        {0, 0},
        {3, 125},
        {1, 41},
        // The product wraps to 64 bits before the division.
        {0x8000000000000000ull, (0x8000000000000000ull * 125u) / 3u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TicksToNanoseconds(c.ticks), c.nanoseconds) << c.ticks;
    SetTicksTimebaseForTests(1, 1);
}

TEST(TicksToNanoseconds, TheMonotonicClockCountsNanoseconds)
{
    SetTicksTimebaseForTests(1, 1);
    timespec before{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    const uint64_t ticks = GetMonotonicTicks();
    const uint64_t expected = static_cast<uint64_t>(before.tv_sec) * 1000000000ull + before.tv_nsec;
    EXPECT_GE(TicksToNanoseconds(ticks), expected);
    EXPECT_LT(TicksToNanoseconds(ticks) - expected, 1000000000ull);
}
