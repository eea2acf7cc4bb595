#pragma once
// Block copies of 4x4-block compressed images.

#include "Runtime/image/formats/TextureFormat.h"

/// Copies the block rows of a sourceWidth x sourceHeight image into a wider or
/// taller one; with clearPadding the rest of each destination block row and the
/// block rows below the copied ones (up to destHeight) become zero bytes.
void CopyCompressedBlocks(TextureFormat format, const UInt8* source, int sourceWidth, int sourceHeight,
                          UInt8* destination, int destWidth, int destHeight, bool clearPadding);

/// Writes each DXT1 block as a DXT5 block (an opaque alpha block, then the colour
/// block), destination block rows destWidth wide. Returns the source position
/// after the last block read.
const UInt8* ExpandDXT1BlocksToDXT5(const UInt8* source, int width, int height, UInt8* destination, int destWidth);
