#pragma once
// Lower mips of uncompressed images, and edge padding of partly valid images.

#include "Runtime/image/formats/ImageReference.h"

/// Fills every lower level of a chain whose first level (depth slices of
/// width x height unpadded pixels) starts at data; the levels follow each other.
void BuildMipChain(UInt8* data, int width, int height, int depth, TextureFormat format);

/// For a view whose pixels are valid only in its top-left validWidth x
/// validHeight: repeats the last valid column to the right and the last valid
/// row (with its last pixel) downwards.
void PadImageEdges(ImageReference& image, int validWidth, int validHeight);
