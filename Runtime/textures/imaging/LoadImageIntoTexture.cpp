#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/texture2d/TextureUploadQueue.h"

#include <cstring>

namespace
{
/// What the bytes claim to be by their first bytes; a decoder that refused
/// them has said why.
const char* FailedImageDescription(const void* data, size_t size)
{
    static const unsigned char kPNGSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (bytes != nullptr && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return "Could not load the image: the JPEG data does not decode";
    if (bytes != nullptr && size >= 8 && std::memcmp(bytes, kPNGSignature, 8) == 0)
        return "Could not load the image: the PNG data does not decode";
    return "Could not load the image: the data is neither a PNG nor a JPEG file";
}
} // namespace

bool LoadImageIntoTexture(Texture2D& texture, const void* data, size_t size, int, bool markNonReadable)
{
    // These devices cannot compress loaded images, so the request is ignored.
    bool loaded = LoadJPGIntoTexture(texture, data, size) || LoadPNGIntoTexture(texture, data, size);
    if (!loaded)
    {
        // No bytes yet (a download still running) is no error.
        if (data != nullptr && size != 0)
            ErrorStringObject(FailedImageDescription(data, size), texture.GetInstanceID());
        if (texture.InitTexture(8, 8, TextureFormat::RGB24, 0, 1))
            std::memcpy(texture.GetRawImageData(), GetErrorImageRGB24(), 192);
    }
    if (markNonReadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    if (CurrentThreadIsMainThread())
        texture.ApplyAndRebuildMips();
    else
    {
        // No device call off the main thread: the preload step uploads it.
        texture.RebuildMipMap();
        QueueTextureForUpload(&texture);
    }
    return loaded;
}
