/*
 * Joins the monotonic clock's seconds and nanoseconds into one 64-bit nanosecond count.
 */
#include "Runtime/gfxdevice/GfxHostClock.h"

#include <time.h>

uint64_t GetGfxHostTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}
