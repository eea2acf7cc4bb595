#pragma once
// The set-up of one blit: the shifts and masks that move each channel from the
// source layout to the destination layout, and the row function chosen for the
// pair of layouts and the kind of blit. It lives on the blitting caller's stack;
// the row function only reads it.

#include "Runtime/image/blitter/BlitterPixelLayout.h"

/// Kinds of blit, combined: 1 point-sampled scaling, 2 conversion, 4 bilinear.
enum BlitterKind
{
    kBlitterScale = 1,
    kBlitterConvert = 2,
    kBlitterFilter = 4,
};

/// One row of a blit. x positions are 16.16 fixed point in source pixels.
struct BlitterRowJob
{
    void* dst = nullptr;
    const void* src = nullptr;
    /// The source row below src (bilinear kinds only).
    const void* srcNext = nullptr;
    /// Destination pixels to write.
    int count = 0;
    UInt32 xStart = 0;
    UInt32 xStep = 0;
    /// Position between src and srcNext in 1/65536 (bilinear kinds only).
    UInt32 yFraction = 0;
};

struct BlitterConverter;
using BlitterRowFunc = void (*)(const BlitterConverter&, const BlitterRowJob&);

/// Moves one channel: mask & ((pixel >> right) << left); shifts of 32 or more give 0.
struct BlitterChannelShift
{
    UInt32 left = 0;
    UInt32 right = 0;
    UInt32 mask = 0;
};

/// The channels of a whole-byte conversion grouped by their shift, each
/// group one shift and one mask; set up with the row function that uses them.
struct BlitterByteMoves
{
    BlitterChannelShift moves[4];
    int count = 0;
    UInt32 fill = 0;
    /// The left rotation in bits when the moves rotate every byte and need no mask (RGBA and ARGB), else 0.
    UInt32 rotation = 0;
};

struct BlitterConverter
{
    BlitterChannelShift r, g, b, a;
    BlitterChannelShift luminance;
    /// ORed into every converted pixel: the destination's alpha when the source has none.
    UInt32 alphaFill = 0;
    BlitterPixelLayout dstLayout;
    BlitterPixelLayout srcLayout;
    int kind = 0;
    /// Null when no converter fits the layouts (more than 32 bits per pixel, or none at all).
    BlitterRowFunc rowFunc = nullptr;
    BlitterByteMoves byteMoves;

    /// Chooses the row function for kinds 1, 2, 3 and 5; any other kind gets none.
    void Setup(const BlitterPixelLayout& dst, const BlitterPixelLayout& src, int kind);

private:
    void SetupGenericConversion();
    void SetupGenericBilinear();
};
