#pragma once
// Software decoding of the ETC2 formats (RGB, RGB with punch-through alpha,
// RGBA with an EAC alpha block) into RGBA32 pixels, block by block after the
// ETC2 and EAC definitions of OpenGL ES 3.0.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>

/// One colour block (a big-endian 64-bit value): 16 RGB triplets and, when alpha
/// is not null, 16 alpha bytes, both in raster order (row x 4 + column). With
/// punchThrough the differential bit means "opaque" and, in a block that is not
/// opaque, the transparent index gives (0, 0, 0) with alpha 0.
void DecodeETCColorBlock(UInt64 colorHalf, UInt8 rgb[48], UInt8* alpha, bool punchThrough);
/// One EAC alpha block: 16 alpha bytes in raster order.
void DecodeEACAlphaBlock(UInt64 alphaHalf, UInt8 alpha[16]);

/// Each decodes width x height pixels of `source` (blocks row by row) into
/// `destination`, rows of destWidth x 4 bytes, clipped to destWidth x
/// destHeight. False, with an error, when sourceSize holds fewer blocks than
/// the sizes need; nothing is written then.
bool DecodeETC2RGBImage(UInt8* destination, const UInt8* source, size_t sourceSize, int width, int height,
                        int destWidth, int destHeight);
bool DecodeETC2RGBA1Image(UInt8* destination, const UInt8* source, size_t sourceSize, int width, int height,
                          int destWidth, int destHeight);
bool DecodeETC2RGBA8Image(UInt8* destination, const UInt8* source, size_t sourceSize, int width, int height,
                          int destWidth, int destHeight);
