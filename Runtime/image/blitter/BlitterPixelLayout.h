#pragma once
// How the blitter sees one pixel: its size and which bits of the pixel, read as
// a little-endian integer of 1 to 4 bytes, hold each channel.

#include "Runtime/core/utilities/BaseTypes.h"

/// Kind flags in bits 27-31 of BlitterPixelLayout::flags (bits 0-15 hold the bits per pixel).
enum BlitterKindFlags : UInt32
{
    /// The blue-slot channel is an intensity: R, G and B alike as a source, the
    /// luminance of the source as a destination.
    kBlitterLuminance = 0x08000000u,
    /// Set by the mask constructor; takes part in equality only.
    kBlitterFromMasks = 0x10000000u,
    kBlitterFloat = 0x20000000u,
    kBlitterHalfFloat = 0x40000000u,
    /// Packed integer channels; converting, scaling and clearing need it.
    kBlitterInteger = 0x80000000u,
};

/// Width and top bit of a channel mask; an empty mask gives width 0 and top bit 0xFF.
void AnalyzeChannelMask(UInt32 mask, UInt8& width, UInt8& topBit);

struct BlitterPixelLayout
{
    UInt32 flags = 0;
    UInt32 rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    /// Channel widths and top bits in the order B, G, R, A.
    UInt8 widths[4] = {};
    UInt8 topBits[4] = {};

    BlitterPixelLayout() = default;
    /// flags = bitsPerPixel | kindFlags | kBlitterFromMasks; widths and top bits from the masks.
    BlitterPixelLayout(UInt32 bitsPerPixel, UInt32 r, UInt32 g, UInt32 b, UInt32 a, UInt32 kindFlags);

    int BytesPerPixel() const { return static_cast<int>((flags >> 3) & 0x1FFF); }
    bool Has(UInt32 kindFlag) const { return (flags & kindFlag) != 0; }

    /// Flags and masks only: widths and top bits are derived from them.
    bool operator==(const BlitterPixelLayout& other) const
    {
        return flags == other.flags && rMask == other.rMask && gMask == other.gMask && bMask == other.bMask &&
               aMask == other.aMask;
    }
    bool operator!=(const BlitterPixelLayout& other) const { return !(*this == other); }
};

/// The layouts with dedicated converters, in the order of their converter tables.
enum BlitterKnownLayoutIndex
{
    kBlitterRGB332,
    kBlitterRGB565,
    kBlitterBGR24,
    kBlitterARGB1555,
    kBlitterARGB4444,
    kBlitterBGRA32,
    kBlitterKnownLayoutCount,
    kBlitterNotKnown = -1,
};

struct BlitterKnownLayouts
{
    BlitterPixelLayout layouts[kBlitterKnownLayoutCount];

    const BlitterPixelLayout& operator[](int index) const { return layouts[index]; }
    /// The first known layout equal to `layout`, or kBlitterNotKnown.
    int Find(const BlitterPixelLayout& layout) const;
};

/// Built once, at first use, from any thread.
const BlitterKnownLayouts& GetBlitterKnownLayouts();
