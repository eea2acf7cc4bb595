/*
 * Answers questions about a format from its number alone: its kind, the bytes of a pixel, and the
 * storage of an image or mip chain. Image sizes are worked out in 64 bits, by whole blocks for
 * compressed formats and by pixels for the others. The chain sizes add up these image sizes level
 * by level, and the int version narrows the sum only after checking its range. There is no shared
 * state apart from constant tables.
 */
#include "Runtime/image/formats/TextureFormat.h"

#include <algorithm>
#include <climits>

namespace
{
int Value(TextureFormat format)
{
    return static_cast<int>(format);
}

bool IsASTC(int f)
{
    return f >= 48 && f <= 59;
}

int ASTCBlockSide(int f)
{
    static const int kSides[6] = {4, 5, 6, 8, 10, 12};
    // The RGB and RGBA formats list the same six sides in the same order, so 49 and 55 both give
    // index 1, side 5.
    return kSides[(f - 48) % 6];
}
} // namespace

bool TextureFormatIsValid(TextureFormat format)
{
    const int f = Value(format);
    return (f >= 1 && f <= 14) || (f >= 30 && f <= 36) || (f >= 38 && f <= 59);
}

bool TextureFormatIsCompressed(TextureFormat format)
{
    const int f = Value(format);
    return (f >= 10 && f <= 12) || (f >= 30 && f <= 36) || (f >= 38 && f <= 59);
}

bool TextureFormatHasImageView(TextureFormat format)
{
    const int f = Value(format);
    // Format 9 is left out although it has a pixel size, so a nonzero pixel size does not imply a
    // view.
    return (f >= 1 && f <= 8) || f == 13 || f == 14;
}

int TextureFormatBytesPerPixel(TextureFormat format)
{
    // Entries after the listed ones are zero, which covers the block formats. Format 14 lies past
    // the list and is handled below.
    static const int kBytes[60] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0, 2};
    const int f = Value(format);
    if (f == 14)
        return 4;
    return f >= 0 && f < 60 ? kBytes[f] : 0;
}

const char* TextureFormatFamilyName(TextureFormat format)
{
    const int f = Value(format);
    if (f >= 10 && f <= 12)
        return "DXT";
    if (f >= 30 && f <= 33)
        return "PVRTC";
    if (f == 34)
        return "ETC1";
    if (f == 35 || f == 36)
        return "ATC";
    if (f >= 41 && f <= 44)
        return "EAC";
    if (f >= 45 && f <= 47)
        return "ETC2";
    return "UNKNOWN";
}

int TextureFormatBlockSize(TextureFormat format)
{
    const int f = Value(format);
    return (f >= 10 && f <= 12) || (f >= 34 && f <= 36) || (f >= 41 && f <= 47) ? 4 : 1;
}

int TextureFormatMinimumSize(TextureFormat format)
{
    const int f = Value(format);
    if (f == 30 || f == 31)
        return 16;
    if (f == 32 || f == 33)
        return 8;
    return TextureFormatBlockSize(format);
}

int GetRowSize(int width, TextureFormat format)
{
    return width * TextureFormatBytesPerPixel(format);
}

UInt64 GetImageSize64(SInt64 width, SInt64 height, TextureFormat format)
{
    if (width < 0 || height < 0)
        return 0;
    const UInt64 w = static_cast<UInt64>(width), h = static_cast<UInt64>(height);
    // A 5x5 image has 2 * 2 blocks, 32 bytes in DXT1. A side of 0 gives no blocks here but one in
    // paddedBlocks.
    const UInt64 blocks = ((w + 3) / 4) * ((h + 3) / 4);
    // The 4x4 block formats of 8 and 16 bytes that store at least one block per side.
    const UInt64 paddedBlocks = ((std::max<UInt64>(w, 4) + 3) / 4) * ((std::max<UInt64>(h, 4) + 3) / 4);
    const int f = Value(format);
    switch (f)
    {
    case 10:
    case 35:
        return blocks * 8;
    case 11:
    case 12:
    case 36:
        return blocks * 16;
    case 32:
    case 33:
        // Small sides are raised to the least the format stores, so a 4x4 image counts as 8x8: 8 *
        // 4 * 8 bits, or 32 bytes.
        return (std::max<UInt64>(w, 8) * 4 * std::max<UInt64>(h, 8) + 7) / 8;
    case 30:
    case 31:
        return (std::max<UInt64>(w, 16) * 2 * std::max<UInt64>(h, 8) + 7) / 8;
    case 34:
    case 41:
    case 42:
    case 45:
    case 46:
        return paddedBlocks * 8;
    case 43:
    case 44:
    case 47:
        return paddedBlocks * 16;
    case 38:
    case 39:
    case 40:
        // The reserved formats are valid and count as compressed, yet have no known size.
        return 0;
    default:
        break;
    }
    if (IsASTC(f))
    {
        const UInt64 side = static_cast<UInt64>(ASTCBlockSide(f));
        // ASTC blocks take 16 bytes whatever their side: 10x10 pixels in 6x6 blocks need 2 * 2 *
        // 16 = 64 bytes.
        return ((w + side - 1) / side) * ((h + side - 1) / side) * 16;
    }
    // Sides of int range cannot wrap the block sizes above; w * h * 16 can.
    UInt64 bytes = 0;
    if (__builtin_mul_overflow(h, w, &bytes) ||
        __builtin_mul_overflow(bytes, static_cast<UInt64>(TextureFormatBytesPerPixel(format)), &bytes))
        return UINT64_MAX;
    return bytes;
}

int GetImageSize(int width, int height, TextureFormat format)
{
    return static_cast<int>(GetImageSize64(width, height, format));
}

int MipLevelCountForSize(int width, int height, int depth)
{
    // The 1 in the list keeps the value above zero, for which __builtin_clz is undefined. A side
    // of 256 has 23 leading zeros, hence 9 levels.
    const unsigned largest = static_cast<unsigned>(std::max({width, height, depth, 1}));
    return 32 - __builtin_clz(largest);
}

UInt64 MipChainByteSize64(int width, int height, TextureFormat format, int mipCount)
{
    UInt64 total = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        // Shifting an int by 32 or more is undefined. By 31 every positive side has already become
        // 0, which is raised to 1.
        const int shift = std::min(level, 31);
        const int w = std::max(1, width >> shift), h = std::max(1, height >> shift);
        const UInt64 bytes = GetImageSize64(w, h, format);
        // Past 1x1 every level is the same: counted, not walked, so a claimed
        // count of millions costs nothing.
        const UInt64 repeats = w == 1 && h == 1 ? static_cast<UInt64>(mipCount - level) : 1;
        UInt64 levels = 0;
        // Five levels of 4x4 DXT1 add 8 for 4x4, 8 for 2x2 and 3 * 8 for the repeated 1x1 levels,
        // 40 bytes in all.
        if (__builtin_mul_overflow(bytes, repeats, &levels) || __builtin_add_overflow(total, levels, &total))
            return UINT64_MAX;
        if (repeats != 1)
            break;
    }
    return total;
}

int MipChainByteSize(int width, int height, TextureFormat format, int mipCount)
{
    // More levels than the size halves into, or more bytes than an int
    // counts, is a size no texture holds: a damaged file claims it.
    if (width <= 0 || height <= 0 || mipCount < 1 || mipCount > MipLevelCountForSize(width, height, 1))
        return 0;
    const UInt64 total = MipChainByteSize64(width, height, format, mipCount);
    return total > static_cast<UInt64>(INT_MAX) ? 0 : static_cast<int>(total);
}

int FullMipChainByteSize(int width, int height, TextureFormat format)
{
    return MipChainByteSize(width, height, format, MipLevelCountForSize(width, height, 1));
}
