#pragma once
// The host's monotonic tick counter, for draw and batch timing: integer
// nanoseconds, cheaper and finer than the floating-point clock.

#include <cstdint>

uint64_t GetGfxHostTicks();
