#pragma once
// The row-function families the converter set-up chooses from. Private to the blitter.

#include "Runtime/image/blitter/BlitterConverter.h"

/// Kind 1, by bytes per pixel.
extern const BlitterRowFunc kBlitterPointCopyRows[4];
/// Kinds 2 and 3 ([0] and [1]), by source and destination bytes per pixel.
extern const BlitterRowFunc kBlitterGenericRows[2][4][4];
extern const BlitterRowFunc kBlitterGenericLuminanceRows[2][4][4];
/// Kind 2 from a 32-bit layout to one of 1, 3 or 4 bytes (by destination bytes per pixel; null
/// for 2), every channel a whole byte on both sides.
extern const BlitterRowFunc kBlitterWholeByteRows[4];
/// The channel shifts of the converter grouped for those rows.
BlitterByteMoves GroupBlitterByteMoves(const BlitterConverter& converter);
/// Kind 5, by bytes per pixel (luminance layouts too: their set-up leaves R and G out).
extern const BlitterRowFunc kBlitterGenericBilinearRows[4];
/// Kinds 2 and 3, by known source and destination layout; null where they are equal.
extern const BlitterRowFunc kBlitterDedicatedRows[2][kBlitterKnownLayoutCount][kBlitterKnownLayoutCount];
/// Kind 5, by known layout; null for RGB332, which filters generically.
extern const BlitterRowFunc kBlitterDedicatedBilinearRows[kBlitterKnownLayoutCount];

/// Bytes per pixel and R, G, B, A masks of the known layouts, by BlitterKnownLayoutIndex.
struct BlitterKnownMasks
{
    int bytes;
    UInt32 r, g, b, a;
};
inline constexpr BlitterKnownMasks kBlitterKnownMasks[kBlitterKnownLayoutCount] = {
    {1, 0xE0, 0x1C, 0x03, 0},
    {2, 0xF800, 0x07E0, 0x001F, 0},
    {3, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {2, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {2, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000u},
};
