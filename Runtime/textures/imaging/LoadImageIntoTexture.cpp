#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/texture2d/TextureUploadQueue.h"

#include <cstring>

bool LoadImageIntoTexture(Texture2D& texture, const void* data, size_t size, int, bool markNonReadable)
{
    // These devices cannot compress loaded images, so the request is ignored.
    bool loaded = LoadJPGIntoTexture(texture, data, size) || LoadPNGIntoTexture(texture, data, size);
    if (!loaded)
    {
        // No bytes yet (a download still running) is no error.
        if (data != nullptr && size != 0)
            ErrorStringObject("Could not load the image: the data is neither a PNG nor a JPEG file",
                              texture.GetInstanceID());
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
