#pragma once
// Per-byte weights of the blitter's luminance: entry i holds trunc(i x 0.299) in
// byte 2, trunc(i x 0.587) in byte 1 and trunc(i x 0.114) in byte 0, each
// product in single precision. White gives 254, grey 128 gives 127.

#include "Runtime/core/utilities/BaseTypes.h"

struct LuminanceTable
{
    UInt32 entries[256];

    /// Luminance of an 8-bit triple.
    UInt32 Luminance(UInt32 r8, UInt32 g8, UInt32 b8) const
    {
        return ((entries[r8] >> 16) & 0xFF) + ((entries[g8] >> 8) & 0xFF) + (entries[b8] & 0xFF);
    }
};

/// Built once, at first use, from any thread.
const LuminanceTable& GetLuminanceTable();
