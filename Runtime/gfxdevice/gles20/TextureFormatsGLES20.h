#pragma once
// The engine's texture formats as the OpenGL ES 2 device uploads them: the
// GL format of each (linear and sRGB), its pixel type, the format used when
// the GPU lacks it, and the choice between uploading, converting through the
// blitter and decoding in software.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/image/formats/TextureFormat.h"

#include <cstdint>

struct TextureFormatGLES20
{
    /// Not above 0: no GL form.
    GLint linearFormat;
    GLint srgbFormat;
    /// -1 for block-compressed formats.
    GLint type;
    TextureFormat fallback;
};

/// The table entry; formats outside 0-59 get the empty entry.
const TextureFormatGLES20& GetTextureFormatGLES20(TextureFormat format);
/// The GL format for the colour space (1 and 2 are sRGB).
GLint GetGLESTextureFormat(TextureFormat format, int colorSpace);

struct UploadFormatChoice
{
    TextureFormat format;
    bool uploadCompressed;
    /// Decode the block-compressed source in software to RGBA32 first.
    bool decodeFirst;
};

/// What a texture of the format is uploaded as on this GPU; a compressed
/// format the GPU lacks is decoded, with a console warning each time.
UploadFormatChoice ChooseUploadFormat(TextureFormat format);

/// Bytes of one compressed level as GL counts them.
int GetCompressedImageSizeGLES(TextureFormat format, int width, int height);

/// The allocation-record key of a texture's memory.
uintptr_t TextureAllocationKey(TextureID texture);
