#pragma once
// The one software decoder of compressed texture images, for pixel reads of
// compressed textures and for devices that lack a compressed format.

#include "Runtime/image/formats/TextureFormat.h"

#include <cstddef>

/// Decodes one mip of `format` (sourceSize bytes, laid out as GetImageSize
/// counts them) into RGBA32 pixels (bytes R, G, B, A): rows of destWidth x 4
/// bytes, at least destHeight rows; the width x height pixels land in the top
/// left. Callers pass the destination sides rounded up (to multiples of 4, or
/// to the format's minimum size). Decodes DXT1, DXT3, DXT5, the four PVRTC
/// formats and ETC2 RGB, RGBA1 and RGBA8. Returns false with nothing written
/// for every other format (ATC with an error: it cannot be decoded here), and
/// with an error when the source is shorter than the sizes need.
bool DecompressTextureImage(TextureFormat format, int width, int height, const UInt8* source, size_t sourceSize,
                            int destWidth, int destHeight, UInt8* destination);
