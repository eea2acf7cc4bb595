#pragma once
// Pixels as unsigned little-endian integers of 1 to 4 bytes, and the shifts the
// converters use. Private to the blitter.

#include "Runtime/image/blitter/BlitterConverter.h"

#include <cstring>

namespace BlitterPixels
{
template <int Bytes>
inline UInt32 Load(const UInt8* p)
{
    if constexpr (Bytes == 1)
        return p[0];
    else if constexpr (Bytes == 2)
    {
        UInt16 v;
        std::memcpy(&v, p, 2);
        return v;
    }
    else if constexpr (Bytes == 3)
        return static_cast<UInt32>(p[0]) | static_cast<UInt32>(p[1]) << 8 | static_cast<UInt32>(p[2]) << 16;
    else
    {
        UInt32 v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template <int Bytes>
inline void Store(UInt8* p, UInt32 v)
{
    if constexpr (Bytes == 1)
        p[0] = static_cast<UInt8>(v);
    else if constexpr (Bytes == 2)
    {
        const UInt16 w = static_cast<UInt16>(v);
        std::memcpy(p, &w, 2);
    }
    else if constexpr (Bytes == 3)
    {
        p[0] = static_cast<UInt8>(v);
        p[1] = static_cast<UInt8>(v >> 8);
        p[2] = static_cast<UInt8>(v >> 16);
    }
    else
        std::memcpy(p, &v, 4);
}

// Through 64 bits, so that a shift by 32 gives 0 without a branch.
constexpr UInt32 Shl(UInt32 v, UInt32 s)
{
    return static_cast<UInt32>(static_cast<UInt64>(v) << s);
}
constexpr UInt32 Shr(UInt32 v, UInt32 s)
{
    return static_cast<UInt32>(static_cast<UInt64>(v) >> s);
}

/// Bit positions up to and including the highest set bit; 0 for an empty mask.
constexpr UInt32 MaskLength(UInt32 mask)
{
    return mask == 0 ? 0 : 32 - static_cast<UInt32>(__builtin_clz(mask));
}

/// Left and right shifts for a difference d of channel lengths.
constexpr BlitterChannelShift ShiftFor(int d)
{
    BlitterChannelShift shift;
    shift.left = d >= 1 ? static_cast<UInt32>(d) : 0;
    shift.right = d <= 0 ? static_cast<UInt32>(-d) : 0;
    return shift;
}

constexpr UInt32 Apply(const BlitterChannelShift& shift, UInt32 pixel)
{
    return shift.mask & Shl(Shr(pixel, shift.right), shift.left);
}

/// A source channel s aligned at its top bit onto a destination channel t.
constexpr BlitterChannelShift ConversionShift(UInt32 s, UInt32 t)
{
    if (s == 0 || t == 0)
        return BlitterChannelShift();
    BlitterChannelShift shift = ShiftFor(static_cast<int>(MaskLength(t)) - static_cast<int>(MaskLength(s)));
    shift.mask = t & Shl(Shr(s, shift.right), shift.left);
    return shift;
}
} // namespace BlitterPixels
