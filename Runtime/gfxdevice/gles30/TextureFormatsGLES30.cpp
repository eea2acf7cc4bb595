/*
 * Sorts the engine's texture formats by how they reach the GPU. A table with a row for each format
 * number from 0 to 59 is built on the first lookup and only read after that; a row is native,
 * converted, compressed or empty. ChooseUploadPathGLES30 takes the row and sets it against the
 * capabilities of the GPU to pick the path of an upload. The capabilities must be filled in before
 * these answers can be relied on.
 */
#include "Runtime/gfxdevice/gles30/TextureFormatsGLES30.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"

namespace
{
TextureFormatGLES30 Native(GLenum internal, GLenum srgb, GLenum format, GLenum type)
{
    // RGBA32 is only a filler in the last field: convertTo has a meaning in the rows made by
    // Convert alone.
    return {kFormatKindNative, internal, srgb, format, type, TextureFormat::RGBA32};
}

TextureFormatGLES30 Convert(TextureFormat to)
{
    return {kFormatKindConvert, 0, 0, 0, 0, to};
}

// Without a second argument the sRGB field stays 0, and only the DXT rows pass one. The external
// format and type stay 0 because glCompressedTexImage2D takes neither.
TextureFormatGLES30 Compressed(GLenum internal, GLenum srgb = 0)
{
    return {kFormatKindCompressed, internal, srgb, 0, 0, TextureFormat::RGBA32};
}

TextureFormatGLES30 MakeEntry(int format)
{
    switch (format)
    {
    // ES 3 has no sized alpha or luminance formats in its core, so this row and that of
    // luminance-alpha repeat the unsized external format as the internal one.
    case 1: return Native(GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE);
    // Engine ARGB4444 keeps alpha in the top bits, GL's 4444 in the bottom ones.
    case 2: return Convert(TextureFormat::RGBA4444);
    case 3: return Native(GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE);
    case 4: return Native(GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE);
    case 5: return Convert(TextureFormat::RGBA32);
    case 6: return Native(GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT);
    case 7: return Native(GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    case 8: return Convert(TextureFormat::RGB24);
    case 9: return Native(GL_LUMINANCE_ALPHA, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE);
    case 10: return Compressed(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT);
    case 11: return Compressed(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT);
    case 12: return Compressed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT);
    case 13: return Native(GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    // ES 3 has no BGRA form in its core: swapped on the CPU rather than lost.
    case 14: return Convert(TextureFormat::RGBA32);
    case 30: return Compressed(GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG);
    case 31: return Compressed(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG);
    case 32: return Compressed(GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG);
    case 33: return Compressed(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG);
    // ETC1 data is valid ETC2 data.
    case 34: return Compressed(GL_COMPRESSED_RGB8_ETC2);
    case 35: return Compressed(GL_ATC_RGB_AMD);
    case 36: return Compressed(GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD);
    case 37: return Convert(TextureFormat::RGBA32);
    case 41: return Compressed(GL_COMPRESSED_R11_EAC);
    case 42: return Compressed(GL_COMPRESSED_SIGNED_R11_EAC);
    case 43: return Compressed(GL_COMPRESSED_RG11_EAC);
    case 44: return Compressed(GL_COMPRESSED_SIGNED_RG11_EAC);
    case 45: return Compressed(GL_COMPRESSED_RGB8_ETC2);
    case 46: return Compressed(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2);
    case 47: return Compressed(GL_COMPRESSED_RGBA8_ETC2_EAC);
    default: break;
    }
    if (format >= 48 && format <= 59)
    {
        static const GLenum kASTC[] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR,   GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                                       GL_COMPRESSED_RGBA_ASTC_6x6_KHR,   GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                                       GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
        // Two runs of six numbers share the same six block sizes: 49 and 55 both give index 1, the
        // 5x5 block.
        return Compressed(kASTC[(format - 48) % 6]);
    }
    // Number 0 and the gaps in the numbering, such as 15 or 40, end here with kind none.
    return {kFormatKindNone, 0, 0, 0, 0, TextureFormat::RGBA32};
}

struct FormatTable
{
    TextureFormatGLES30 entries[60];
    FormatTable()
    {
        for (int format = 0; format < 60; ++format)
            entries[format] = MakeEntry(format);
    }
};

const char* FamilyName(int format)
{
    if (format >= 30 && format <= 33)
        return "PVRTC";
    if (format >= 10 && format <= 12)
        return "DXT";
    if (format == 34)
        return "ETC1";
    if (format == 35 || format == 36)
        return "ATC";
    if (format >= 45 && format <= 47)
        return "ETC2";
    if (format >= 41 && format <= 44)
        return "EAC";
    return "UNKNOWN";
}
} // namespace

const TextureFormatGLES30& GetTextureFormatGLES30(TextureFormat format)
{
    static const FormatTable table;
    const int value = static_cast<int>(format);
    // With the BGRA extension the bytes go as they are (camera frames come so each frame).
    static const TextureFormatGLES30 kNativeBGRA = Native(GL_BGRA_EXT, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE);
    // The capability is asked at each call and not baked into the table, so the table's rows do
    // not depend on when it was first built.
    if (format == TextureFormat::BGRA32 && GetGraphicsCaps().gles.supportsTextureFormat[value])
        return kNativeBGRA;
    // A number outside the table, such as -1 or 60, falls back to row 0, which is of kind none and
    // leads to kUploadNone.
    return table.entries[value >= 0 && value < 60 ? value : 0];
}

// The warnings are printed at each call, not once per format, so a caller that only wants to know
// the kind is better served by GetTextureFormatGLES30.
UploadPathGLES30 ChooseUploadPathGLES30(TextureFormat format)
{
    const TextureFormatGLES30& entry = GetTextureFormatGLES30(format);
    const int value = static_cast<int>(format);
    switch (entry.kind)
    {
    case kFormatKindCompressed:
        if (GetGraphicsCaps().gles.supportsTextureFormat[value])
            return kUploadCompressed;
        PrintConsole("WARNING: %s compressed texture format not supported, decompressing!\n", FamilyName(value));
        return kUploadDecoded;
    case kFormatKindConvert:
        PrintConsole("WARNING: no native support for texture format %d, converting to %d!\n", value,
                     static_cast<int>(entry.convertTo));
        return kUploadConverted;
    case kFormatKindNative:
        return kUploadNative;
    default:
        return kUploadNone;
    }
}
