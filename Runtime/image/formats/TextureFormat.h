#pragma once
// The pixel-format enumeration of every texture, image view, decoder and the
// graphics device, with the sizes of images and mip chains.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>

/// Stored as a 32-bit integer; values from files may be any number, so test
/// TextureFormatIsValid before trusting one. Valid: 1-14, 30-36, 38-59.
enum class TextureFormat : int
{
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    ARGBFloat = 6,
    RGB565 = 7,
    BGR24 = 8,
    AlphaLum16 = 9,
    DXT1 = 10,
    DXT3 = 11,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ATC_RGB4 = 35,
    ATC_RGBA8 = 36,
    CompressedReserved38 = 38,
    CompressedReserved39 = 39,
    CompressedReserved40 = 40,
    EAC_R = 41,
    EAC_R_SIGNED = 42,
    EAC_RG = 43,
    EAC_RG_SIGNED = 44,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ASTC_RGB_4x4 = 48,
    ASTC_RGB_5x5 = 49,
    ASTC_RGB_6x6 = 50,
    ASTC_RGB_8x8 = 51,
    ASTC_RGB_10x10 = 52,
    ASTC_RGB_12x12 = 53,
    ASTC_RGBA_4x4 = 54,
    ASTC_RGBA_5x5 = 55,
    ASTC_RGBA_6x6 = 56,
    ASTC_RGBA_8x8 = 57,
    ASTC_RGBA_10x10 = 58,
    ASTC_RGBA_12x12 = 59,
};

bool TextureFormatIsValid(TextureFormat format);
bool TextureFormatIsCompressed(TextureFormat format);
/// Whether an image view over the format carries pixels (the blitter reads and writes it).
bool TextureFormatHasImageView(TextureFormat format);
/// 0 for block formats and invalid values.
int TextureFormatBytesPerPixel(TextureFormat format);
/// "DXT", "PVRTC", "ETC1", "ATC", "EAC", "ETC2", or "UNKNOWN" for any other format.
const char* TextureFormatFamilyName(TextureFormat format);
/// 4 for the 4x4 block formats (DXT, ETC, ATC, EAC); 1 otherwise, PVRTC and ASTC included.
int TextureFormatBlockSize(TextureFormat format);
/// The smallest image side the format stores: 16 or 8 for PVRTC, 4 for the 4x4 block formats, else 1.
int TextureFormatMinimumSize(TextureFormat format);

/// width x bytes per pixel; 0 for block formats.
int GetRowSize(int width, TextureFormat format);
/// Bytes of one image of the format. Block formats count whole blocks, so an
/// image whose sides are not multiples of 4 holds every block a decoder reads.
int GetImageSize(int width, int height, TextureFormat format);
/// GetImageSize without overflow, for sizes read from files: 0 for a side below 0.
UInt64 GetImageSize64(SInt64 width, SInt64 height, TextureFormat format);

/// 1 + the index of the highest set bit of the largest side (1x1 has 1 level).
int MipLevelCountForSize(int width, int height, int depth);
/// Bytes of the first mipCount levels in 64 bits, each level's sides halved
/// and at least 1 (a side below 1 counts as 1); 0 for mipCount < 1,
/// UINT64_MAX past 64 bits. Any count is cheap: levels past 1x1 are counted.
UInt64 MipChainByteSize64(int width, int height, TextureFormat format, int mipCount);
/// Bytes of the first mipCount levels; 0 (nothing valid) when a side is below
/// 1, mipCount is below 1 or above the full chain of the size, or the sum
/// passes INT_MAX.
int MipChainByteSize(int width, int height, TextureFormat format, int mipCount);
int FullMipChainByteSize(int width, int height, TextureFormat format);
