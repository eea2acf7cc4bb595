/*
 * A table built on first use maps each engine format to its GL formats, pixel type and fallback.
 * ChooseUploadFormat combines that entry with the GPU's caps to decide whether a texture goes up
 * as it is, in the fallback format, or decoded in software. GetGLESTextureFormat then gives the GL
 * format for a colour space, and GetCompressedImageSizeGLES the byte count of a compressed level.
 */
#include "Runtime/gfxdevice/gles20/TextureFormatsGLES20.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"

#include <algorithm>

namespace
{
constexpr TextureFormat kRGBA32 = TextureFormat::RGBA32;

// The values of an entry are the linear format, the sRGB format, the pixel type and the fallback.
// An entry whose linear format is -1 is never uploaded directly, so its fallback decides what the
// texture becomes.
TextureFormatGLES20 MakeEntry(int format)
{
    const GLint none = -1;
    switch (format)
    {
    case 1: return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, kRGBA32};
    // Engine ARGB4444 keeps alpha in the top bits; GL's 4444 puts it in the
    // bottom ones, so it is converted to RGBA4444 first (ChooseUploadFormat).
    case 2: return {none, none, none, TextureFormat::RGBA4444};
    case 3: return {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, kRGBA32};
    case 4: return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, kRGBA32};
    case 6: return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, kRGBA32};
    // The same format stands in both columns, so the colour space makes no difference here.
    case 7: return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, kRGBA32};
    case 8: return {none, none, none, TextureFormat::RGB24};
    case 9: return {none, none, none, TextureFormat::Alpha8};
    case 10: return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_NV, -1, kRGBA32};
    case 11: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_NV, -1, kRGBA32};
    case 12: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_NV, -1, kRGBA32};
    case 13: return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, kRGBA32};
    case 14: return {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, kRGBA32};
    // The formats from here to 36 have a linear form only; colour spaces 1 and 2 give -1 for them.
    case 30: return {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, none, -1, kRGBA32};
    case 31: return {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, none, -1, kRGBA32};
    case 32: return {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, none, -1, kRGBA32};
    case 33: return {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, none, -1, kRGBA32};
    case 34: return {GL_ETC1_RGB8_OES, none, -1, kRGBA32};
    case 35: return {GL_ATC_RGB_AMD, none, -1, kRGBA32};
    case 36: return {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, none, -1, kRGBA32};
    default: return {none, none, none, kRGBA32};
    }
}

struct FormatTable
{
    TextureFormatGLES20 entries[60];
    FormatTable()
    {
        for (int format = 0; format < 60; ++format)
            entries[format] = MakeEntry(format);
    }
};

const char* DecodeWarning(TextureFormat format)
{
    const int value = static_cast<int>(format);
    if (value >= 30 && value <= 33)
        return "WARNING: PVRTC texture format is not supported, decompressing texture\n";
    if (value >= 10 && value <= 12)
        return "WARNING: DXT texture format is not supported, decompressing texture\n";
    // Values 41 to 47 have no case in MakeEntry, so they take the fallback on every GPU.
    if (value == 34 || (value >= 41 && value <= 47))
        return "WARNING: ETC texture format is not supported, decompressing texture\n";
    if (value == 35 || value == 36)
        return "WARNING: ATC texture format is not supported, decompressing texture\n";
    return nullptr;
}
} // namespace

const TextureFormatGLES20& GetTextureFormatGLES20(TextureFormat format)
{
    static const FormatTable table;
    const int value = static_cast<int>(format);
    // Entry 0 comes from MakeEntry's default case, so an unknown format reads as one without a GL
    // form and with RGBA32 as its fallback.
    return table.entries[value >= 0 && value < 60 ? value : 0];
}

GLint GetGLESTextureFormat(TextureFormat format, int colorSpace)
{
    const TextureFormatGLES20& entry = GetTextureFormatGLES20(format);
    return colorSpace == 1 || colorSpace == 2 ? entry.srgbFormat : entry.linearFormat;
}

UploadFormatChoice ChooseUploadFormat(TextureFormat format)
{
    const bool compressed = TextureFormatIsCompressed(format);
    UploadFormatChoice choice{format, compressed, false};
    const int value = static_cast<int>(format);
    const TextureFormatGLES20& entry = GetTextureFormatGLES20(format);
    // The caps array is indexed with the raw value, not the clamped one, so the range must be
    // tested before it is read.
    if (entry.linearFormat > 0 && value >= 0 && value < 60 && GetGraphicsCaps().gles.supportsTextureFormat[value])
        return choice;
    // An uncompressed format ends up with only its format changed, for example ARGB4444 to
    // RGBA4444, and both flags false. A compressed one also sets decodeFirst, and its fallback in
    // the table is RGBA32, which is what the decoder produces.
    choice.format = entry.fallback;
    if (compressed)
    {
        choice.uploadCompressed = false;
        choice.decodeFirst = true;
        if (const char* warning = DecodeWarning(format))
            PrintConsole("%s", warning);
    }
    return choice;
}

int GetCompressedImageSizeGLES(TextureFormat format, int width, int height)
{
    // Partly covered 4x4 blocks count in full: a 5x5 level has 2 * 2 = 4 blocks, so 32 bytes at 8
    // per block and 64 at 16, and a 1x1 level still takes one block.
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (format)
    {
    case TextureFormat::DXT1:
    case TextureFormat::ETC_RGB4:
    case TextureFormat::ATC_RGB4:
        return 8 * blocks;
    case TextureFormat::DXT3:
    case TextureFormat::DXT5:
    case TextureFormat::ATC_RGBA8:
        return 16 * blocks;
    case TextureFormat::PVRTC_RGB2:
    case TextureFormat::PVRTC_RGBA2:
        // PVRTC has a smallest stored size, 16x8 pixels at 2 bits and 8x8 at 4 bits. A 4x4 level
        // therefore takes 2 * 16 * 8 / 8 = 32 bytes here, and 4 * 8 * 8 / 8 = 32 below.
        return (2 * std::max(width, 16) * std::max(height, 8) + 7) / 8;
    case TextureFormat::PVRTC_RGB4:
    case TextureFormat::PVRTC_RGBA4:
        return (4 * std::max(width, 8) * std::max(height, 8) + 7) / 8;
    default:
        return GetImageSize(width, height, format);
    }
}

uintptr_t TextureAllocationKey(TextureID texture)
{
    // Tagged apart from the buffer records, which use the top two bits.
    return static_cast<uintptr_t>(static_cast<uint32_t>(texture.m_ID)) | (uintptr_t(1) << 40);
}
