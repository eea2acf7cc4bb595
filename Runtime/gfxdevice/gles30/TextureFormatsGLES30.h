#pragma once
// The engine's texture formats as the OpenGL ES 3 device uploads them: each
// is native (a sized internal format), converted on the CPU to another
// engine format first, or block-compressed (decoded to RGBA8 when the GPU
// lacks it).

#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/image/formats/TextureFormat.h"

enum TextureFormatKindGLES30
{
    kFormatKindNone = 0,
    kFormatKindNative = 1,
    kFormatKindConvert = 2,
    kFormatKindCompressed = 3,
};

struct TextureFormatGLES30
{
    int kind;
    GLenum internalFormat;
    /// 0: no sRGB form.
    GLenum srgbInternalFormat;
    GLenum format;
    GLenum type;
    /// The format a kind-2 row converts to.
    TextureFormat convertTo;
};

const TextureFormatGLES30& GetTextureFormatGLES30(TextureFormat format);

/// The path of an upload of the format on this GPU.
enum UploadPathGLES30
{
    kUploadNone,
    kUploadNative,
    kUploadConverted,
    kUploadCompressed,
    kUploadDecoded,
};
/// Prints the console warnings of the converted and decoded paths.
UploadPathGLES30 ChooseUploadPathGLES30(TextureFormat format);
