#pragma once
// A colour as four bytes r, g, b, a. Read as a little-endian 32-bit word, r is
// the lowest byte; that word is the form vertex colours and files carry.

#include <cstdint>

#include "Runtime/core/utilities/BaseTypes.h"

class ColorRGBA32
{
public:
    UInt8 r, g, b, a;

    ColorRGBA32() = default;
    constexpr ColorRGBA32(UInt8 inR, UInt8 inG, UInt8 inB, UInt8 inA) : r(inR), g(inG), b(inB), a(inA) {}
    constexpr explicit ColorRGBA32(UInt32 rgba)
        : r(static_cast<UInt8>(rgba)), g(static_cast<UInt8>(rgba >> 8)), b(static_cast<UInt8>(rgba >> 16)),
          a(static_cast<UInt8>(rgba >> 24)) {}

    constexpr UInt32 AsUInt32() const
    {
        return static_cast<UInt32>(r) | static_cast<UInt32>(g) << 8 | static_cast<UInt32>(b) << 16 |
               static_cast<UInt32>(a) << 24;
    }

    constexpr bool operator==(const ColorRGBA32& c) const { return AsUInt32() == c.AsUInt32(); }
    constexpr bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }
};
