#pragma once
// The check every decoder makes before it reads: sizes from a file must not
// make it read past the bytes it was given.

#include "Runtime/image/formats/TextureFormat.h"

#include <cstddef>

/// False, with an error naming the format and sizes, when width or height is
/// negative or the source holds fewer than `needed` bytes.
bool CheckCompressedSource(TextureFormat format, int width, int height, size_t sourceSize, UInt64 needed);

/// Blocks of 4x4 pixels covering width x height (each side at least one block when positive).
inline UInt64 Count4x4Blocks(int width, int height)
{
    return width <= 0 || height <= 0 ? 0
                                     : static_cast<UInt64>((width + 3LL) / 4) * static_cast<UInt64>((height + 3LL) / 4);
}

/// A compressed half-block read as a big-endian 64-bit value.
inline UInt64 ReadBigEndian64(const UInt8* bytes)
{
    UInt64 value = 0;
    for (int i = 0; i < 8; ++i)
        value = value << 8 | bytes[i];
    return value;
}
