/*
 * Derives channel widths and top bits from masks, and recognises the layouts that have dedicated
 * rows. The known table is built through the same mask constructor, so its entries carry
 * kBlitterFromMasks. Find compares flags too, so a layout lacking that flag is not recognised even
 * if its masks agree.
 */
#include "Runtime/image/blitter/BlitterPixelLayout.h"

#include "Runtime/image/blitter/BlitterRows.h"

void AnalyzeChannelMask(UInt32 mask, UInt8& width, UInt8& topBit)
{
    // The bit-scan builtins are undefined for 0, so an empty mask must leave first.
    if (mask == 0)
    {
        width = 0;
        topBit = 0xFF;
        return;
    }
    // 0x07E0 gives top 10, bottom 5 and width 6.
    const int top = 31 - __builtin_clz(mask);
    const int bottom = __builtin_ctz(mask);
    topBit = static_cast<UInt8>(top);
    width = static_cast<UInt8>(top - bottom + 1);
}

BlitterPixelLayout::BlitterPixelLayout(UInt32 bitsPerPixel, UInt32 r, UInt32 g, UInt32 b, UInt32 a,
                                       UInt32 kindFlags)
    : flags(bitsPerPixel | kindFlags | kBlitterFromMasks), rMask(r), gMask(g), bMask(b), aMask(a)
{
    // The order must match widths and topBits: B, G, R, A.
    const UInt32 masks[4] = {b, g, r, a};
    for (int i = 0; i < 4; ++i)
        AnalyzeChannelMask(masks[i], widths[i], topBits[i]);
}

int BlitterKnownLayouts::Find(const BlitterPixelLayout& layout) const
{
    for (int i = 0; i < kBlitterKnownLayoutCount; ++i)
        if (layouts[i] == layout)
            return i;
    return kBlitterNotKnown;
}

const BlitterKnownLayouts& GetBlitterKnownLayouts()
{
    // A function-local static: built once, safe against concurrent first use.
    static const BlitterKnownLayouts known = [] {
        BlitterKnownLayouts layouts;
        for (int i = 0; i < kBlitterKnownLayoutCount; ++i)
        {
            const BlitterKnownMasks& m = kBlitterKnownMasks[i];
            layouts.layouts[i] = BlitterPixelLayout(m.bytes * 8, m.r, m.g, m.b, m.a, kBlitterInteger);
        }
        return layouts;
    }();
    return known;
}
