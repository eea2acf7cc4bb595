#pragma once
// Whole-image operations on pixel memory: copy with layout conversion and
// optional scaling, copy at a position, clear and vertical flip. None
// allocates; converters and row jobs live on the caller's stack, so blits on
// different threads do not interfere.

#include "Runtime/image/blitter/BlitterImage.h"

/// Writes src into dst. Conversion or scaling with a layout that is not an
/// integer layout is refused with an error; scaled blits take sources of at
/// most 32767 pixels a side (the 16.16 stepping), larger ones are refused.
void BlitterBlit(BlitterImage& dst, const BlitterImage& src, int blitMode);
/// src with its top-left pixel at (x, y) of dst, clipped to dst, converted, not scaled.
void BlitterBlitAt(BlitterImage& dst, int x, int y, const BlitterImage& src);
/// Sets the selected channels (bit 0 colour, bit 1 alpha) of every pixel to the
/// colour 0xAARRGGBB converted to the image's layout.
void BlitterClear(BlitterImage& image, UInt32 color, int channelMask);
/// Reverses the order of the rows in place.
void BlitterFlipY(BlitterImage& image);

/// Each of count pixels becomes value | (pixel & keepMask).
void FillPixelRun8(void* row, int count, UInt32 value, UInt32 keepMask);
void FillPixelRun16(void* row, int count, UInt32 value, UInt32 keepMask);
void FillPixelRun24(void* row, int count, UInt32 value, UInt32 keepMask);
void FillPixelRun32(void* row, int count, UInt32 value, UInt32 keepMask);
/// Exchange count units of 1, 2, 3 or 4 bytes between two rows.
void SwapPixelRun8(void* rowA, void* rowB, int count);
void SwapPixelRun16(void* rowA, void* rowB, int count);
void SwapPixelRun24(void* rowA, void* rowB, int count);
void SwapPixelRun32(void* rowA, void* rowB, int count);
