/*
 * Moves compressed images as whole 4x4 blocks without decoding them, turning pixel sizes into
 * block counts and those into the byte lengths of block rows.
 */
#include "Runtime/image/formats/CompressedBlocks.h"

#include <algorithm>
#include <cstring>

namespace
{
size_t BlockBytes(TextureFormat format)
{
    switch (static_cast<int>(format))
    {
    case 10:
    case 34:
    case 35:
    case 41:
    case 42:
    case 45:
    case 46:
        return 8;
    // Everything not listed counts as 16 bytes, uncompressed formats included, so callers must
    // pass a 4x4 block format.
    default:
        return 16;
    }
}

int Blocks(int pixels)
{
    // Rounds up, as a partly covered block is stored whole: 5 pixels take (5 + 3) / 4 = 2 blocks.
    return pixels > 0 ? (pixels + 3) / 4 : 0;
}
} // namespace

void CopyCompressedBlocks(TextureFormat format, const UInt8* source, int sourceWidth, int sourceHeight,
                          UInt8* destination, int destWidth, int destHeight, bool clearPadding)
{
    if (sourceHeight <= 0)
        return;
    const size_t blockBytes = BlockBytes(format);
    const size_t sourceRow = Blocks(sourceWidth) * blockBytes;
    const size_t destRow = Blocks(destWidth) * blockBytes;
    const size_t copied = std::min(sourceRow, destRow);
    // The rows are not limited by destHeight, so the destination needs room for every source block
    // row. DXT1 from 6 to 12 pixels wide copies 16 of 24 bytes per row and can clear the other 8.
    const int rows = Blocks(sourceHeight);
    for (int row = 0; row < rows; ++row)
    {
        UInt8* to = destination + row * destRow;
        std::memcpy(to, source + row * sourceRow, copied);
        if (clearPadding)
            std::memset(to + copied, 0, destRow - copied);
    }
    if (clearPadding)
        for (int row = rows; row < Blocks(destHeight); ++row)
            std::memset(destination + row * destRow, 0, destRow);
}

const UInt8* ExpandDXT1BlocksToDXT5(const UInt8* source, int width, int height, UInt8* destination, int destWidth)
{
    if (width < 1 || height < 1)
        return source;
    const size_t destRow = static_cast<size_t>(Blocks(destWidth)) * 16;
    for (int row = 0; row < Blocks(height); ++row)
    {
        UInt8* to = destination + row * destRow;
        for (int block = 0; block < Blocks(width); ++block, to += 16, source += 8)
        {
            // Eight 0xFF bytes are a DXT5 alpha block with both end points 255 and every index 7,
            // which decodes to 255.
            std::memset(to, 0xFF, 8);
            std::memcpy(to + 8, source, 8);
        }
    }
    return source;
}
