#pragma once
// Software decoding of DXT1 (opaque: the three-colour mode's fourth colour is
// black), DXT3 and DXT5 into RGBA32 pixels.

#include "Runtime/image/formats/TextureFormat.h"

#include <cstddef>

/// Decodes width x height pixels (blocks row by row) into rows of destWidth x 4
/// bytes, clipped to destWidth x destHeight. False, with an error, for another
/// format or when sourceSize holds fewer blocks than the sizes need.
bool DecodeDXTImage(TextureFormat format, UInt8* destination, const UInt8* source, size_t sourceSize, int width,
                    int height, int destWidth, int destHeight);
