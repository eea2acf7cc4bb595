/*
 * Chooses the row function for a pair of layouts and a blit kind, and prepares the shifts and
 * masks that it needs. For unscaled conversions whole-byte moves are tried first; then come
 * routines dedicated to known layouts, then generic ones picked by pixel size. The channel shifts
 * are worked out just for the whole-byte and generic routines.
 */
#include "Runtime/image/blitter/BlitterConverter.h"

#include "Runtime/image/blitter/BlitterPixelAccess.h"
#include "Runtime/image/blitter/BlitterRows.h"

using namespace BlitterPixels;

namespace
{
// A missing channel passes because there is nothing to move; 0xF800 fails because it fills only
// part of a byte.
bool IsWholeByteOrNone(UInt32 mask)
{
    return mask == 0 || mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u || mask == 0xFF000000u;
}

bool HasWholeByteChannels(const BlitterPixelLayout& layout)
{
    return layout.Has(kBlitterInteger) && !layout.Has(kBlitterFloat) && !layout.Has(kBlitterHalfFloat) &&
           IsWholeByteOrNone(layout.rMask) && IsWholeByteOrNone(layout.gMask) && IsWholeByteOrNone(layout.bMask) &&
           IsWholeByteOrNone(layout.aMask);
}

/// A 32-bit source and a destination of 1, 3 or 4 bytes, every channel a
/// whole byte. A luminance destination qualifies only without an intensity
/// (Alpha8): its pixels are then the alpha alone.
bool MovesWholeBytes(const BlitterPixelLayout& dst, const BlitterPixelLayout& src)
{
    const int dstBytes = dst.BytesPerPixel();
    return src.BytesPerPixel() == 4 && !src.Has(kBlitterLuminance) && HasWholeByteChannels(src) &&
           (dstBytes == 1 || dstBytes == 3 || dstBytes == 4) && HasWholeByteChannels(dst) &&
           (!dst.Has(kBlitterLuminance) || dst.bMask == 0);
}
} // namespace

void BlitterConverter::Setup(const BlitterPixelLayout& dst, const BlitterPixelLayout& src, int blitKind)
{
    *this = BlitterConverter();
    // The reset above has cleared rowFunc, so each early return leaves it null; callers must test
    // it before running a row.
    if ((dst.flags & 0xFFF8) > 32 || (src.flags & 0xFFF8) > 32)
        return;
    kind = blitKind;
    dstLayout = dst;
    srcLayout = src;
    const int srcBytes = src.BytesPerPixel();
    const int dstBytes = dst.BytesPerPixel();
    if (srcBytes < 1 || dstBytes < 1)
        return;

    const BlitterKnownLayouts& known = GetBlitterKnownLayouts();
    const int knownSrc = known.Find(src);
    const int knownDst = known.Find(dst);
    switch (kind)
    {
    case kBlitterScale:
        // Scaling alone means equal layouts, so pixels are copied whole by their size and no
        // channel is looked at.
        rowFunc = kBlitterPointCopyRows[srcBytes - 1];
        break;
    case kBlitterConvert:
    case kBlitterConvert | kBlitterScale:
    {
        const int sampled = (kind & kBlitterScale) != 0 ? 1 : 0;
        // Whole bytes go through the vector rows, which give the generic
        // result; a luminance destination there has no intensity to weigh.
        if (sampled == 0 && MovesWholeBytes(dst, src))
        {
            SetupGenericConversion();
            // This destination stores alpha only. The colour shifts just set up are cleared before
            // the grouping below reads them, or they would count as moves.
            if (dst.Has(kBlitterLuminance))
                r = g = b = BlitterChannelShift();
            rowFunc = kBlitterWholeByteRows[dstBytes - 1];
            byteMoves = GroupBlitterByteMoves(*this);
            break;
        }
        if (knownSrc != kBlitterNotKnown && knownDst != kBlitterNotKnown)
            rowFunc = kBlitterDedicatedRows[sampled][knownSrc][knownDst];
        // Also reached when both layouts are known but the table holds no routine for the pair.
        if (rowFunc == nullptr)
        {
            SetupGenericConversion();
            rowFunc = dst.Has(kBlitterLuminance) ? kBlitterGenericLuminanceRows[sampled][srcBytes - 1][dstBytes - 1]
                                                 : kBlitterGenericRows[sampled][srcBytes - 1][dstBytes - 1];
        }
        break;
    }
    case kBlitterScale | kBlitterFilter:
        if (knownSrc != kBlitterNotKnown)
            rowFunc = kBlitterDedicatedBilinearRows[knownSrc];
        if (rowFunc == nullptr)
        {
            SetupGenericBilinear();
            rowFunc = kBlitterGenericBilinearRows[srcBytes - 1];
        }
        break;
    // Kinds without a case, such as 0 or all three bits together, keep a null rowFunc.
    default:
        break;
    }
}

void BlitterConverter::SetupGenericConversion()
{
    const bool luminanceSource = srcLayout.Has(kBlitterLuminance);
    // A grey source feeds its one intensity, held in bMask, to red, green and blue alike.
    const UInt32 sR = luminanceSource ? srcLayout.bMask : srcLayout.rMask;
    const UInt32 sG = luminanceSource ? srcLayout.bMask : srcLayout.gMask;
    const UInt32 sB = srcLayout.bMask;
    a = ConversionShift(srcLayout.aMask, dstLayout.aMask);
    if (dstLayout.Has(kBlitterLuminance))
    {
        // R, G and B at 8 bits for the luminance, which lands at the top of bMask.
        auto toEightBits = [](UInt32 s) {
            if (s == 0)
                return BlitterChannelShift();
            BlitterChannelShift shift = ShiftFor(8 - static_cast<int>(MaskLength(s)));
            // For a mask of 0x1F the shift is 3 to the left and the mask 0xF8: five bits fill the
            // top of the byte and the low three stay 0.
            shift.mask = Shl(Shr(s, shift.right), shift.left) & 0xFF;
            return shift;
        };
        r = toEightBits(sR);
        g = toEightBits(sG);
        b = toEightBits(sB);
        const UInt32 m = dstLayout.bMask;
        // A luminance layout without an intensity keeps the default shift.
        if (m != 0)
        {
            // Four bits of intensity, 0x0F, give a right shift of 4, so the upper half of the
            // 8-bit luminance is kept.
            luminance = ShiftFor(static_cast<int>(MaskLength(m)) - 8);
            luminance.mask = m & Shl(Shr(0xFF, luminance.right), luminance.left);
        }
    }
    else
    {
        r = ConversionShift(sR, dstLayout.rMask);
        g = ConversionShift(sG, dstLayout.gMask);
        b = ConversionShift(sB, dstLayout.bMask);
    }
    // A source without alpha counts as opaque: all alpha bits of the destination are set. If the
    // destination has none either, this is 0.
    alphaFill = srcLayout.aMask == 0 ? dstLayout.aMask : 0;
}

void BlitterConverter::SetupGenericBilinear()
{
    auto channel = [](UInt32 m) {
        BlitterChannelShift shift;
        if (m == 0)
        {
            shift.right = 32; // reads as 0
            return shift;
        }
        shift = ShiftFor(8 - static_cast<int>(MaskLength(m)));
        // This mask selects bits of the source pixel before the shift, unlike the one for the
        // luminance conversion, which applies after it. 0x1F gives a left shift of 3 and stays
        // 0x1F; a 10-bit 0x3FF gives a right shift of 2 and 0x3FC, its top eight bits.
        shift.mask = m & Shl(Shr(0xFF, shift.left), shift.right);
        return shift;
    };
    const bool luminanceLayout = srcLayout.Has(kBlitterLuminance);
    // With a luminance layout only blue, as the intensity, and alpha carry values through the
    // filter.
    r = channel(luminanceLayout ? 0 : srcLayout.rMask);
    g = channel(luminanceLayout ? 0 : srcLayout.gMask);
    b = channel(srcLayout.bMask);
    a = channel(srcLayout.aMask);
}
