#pragma once
// Software decoding of PVRTC (version 1; 2 and 4 bits per pixel) into RGBA32 pixels.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>

/// The index of block (x, y) among Morton-ordered blocks: the bits both block
/// counts have interleave, y in the even and x in the odd positions; the
/// remaining high bits of the longer side follow above them.
UInt32 PVRTCTwiddleIndex(UInt32 blocksX, UInt32 blocksY, UInt32 x, UInt32 y);

/// Decodes width x height pixels into rows of destWidth x 4 bytes, clipped to
/// destWidth x destHeight. False, with an error, when the source is shorter
/// than its blocks or its block counts are not powers of two.
bool DecodePVRTCImage(UInt8* destination, const UInt8* source, size_t sourceSize, int width, int height,
                      int destWidth, int destHeight, bool twoBitsPerPixel);
