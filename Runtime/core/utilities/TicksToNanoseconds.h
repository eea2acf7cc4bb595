#pragma once
// Conversion of the monotonic clock's ticks into nanoseconds for the timing
// reports. Here the ticks are CLOCK_MONOTONIC nanoseconds, so the timebase is
// 1/1; the arithmetic stays that of a general timebase. Any thread.

#include <cstdint>

/// The current reading of the monotonic clock, in ticks.
uint64_t GetMonotonicTicks();
/// (ticks x numerator) / denominator: the product wraps to 64 bits and the
/// division truncates.
uint64_t TicksToNanoseconds(uint64_t ticks);
/// Fetches the timebase once; later calls do nothing.
void InitTicksTimebase();
/// Replaces the fetched timebase (tests); a zero denominator is refused.
void SetTicksTimebaseForTests(uint32_t numerator, uint32_t denominator);
