#pragma once
// Marsaglia's xorshift generator with 128 bits of state, and the engine's one
// conversion of a drawn word to a float in 0..1: its low 23 bits times the
// float with bits 0x34000001 (one step above 2^-23), so the largest such
// value scales to exactly 1. The particle system, the scripts' Random and
// the cloths' random acceleration all draw from it.

#include "Runtime/core/utilities/BaseTypes.h"

/// The float with bits 0x34000001.
constexpr float kXorShiftUnitScale = 1.19209304e-7f;

struct XorShift128
{
    UInt32 x, y, z, w;

    /// One step; the new w.
    UInt32 Next()
    {
        const UInt32 t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    /// A word's low 23 bits scaled to 0..1, both ends included.
    static float ToUnit(UInt32 word) { return static_cast<float>(word & 0x7FFFFFu) * kXorShiftUnitScale; }
};
