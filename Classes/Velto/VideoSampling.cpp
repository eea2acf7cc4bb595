/*
 * Copies each decoded frame into a texture by one of two paths, chosen when
 * InitializeVideoSampling runs: a record with a texture cache goes through UpdateThroughCache, one
 * without it through UpdateByUpload. Both read 4-byte pixels by the image's own row stride and
 * write them tightly packed. UpdateVideoSampling checks the sample before either path and sets the
 * texture parameters after it.
 */
#include "Classes/Velto/VideoSampling.h"

#include "Classes/Velto/GlesContext.h"
#include "Classes/Velto/TextureCache.h"
#include "Host/AVFoundation/AssetReader.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <vector>

namespace
{
// OpenGL ES 2 samples a texture whose sides are not powers of two, such as 640 x 360, only with
// clamped edges and a filter without mipmaps; the default minifying filter wants mipmaps. Leaves
// no 2D texture bound.
void SetFrameTextureParameters(uint32_t texture)
{
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
}

/// Whether the image holds at least width x height pixels, so no read runs past it.
bool ImageCovers(const HostAVFoundation::PixelBuffer& image, int width, int height)
{
    return width > 0 && height > 0 && image.GetWidth() >= width && image.GetHeight() >= height;
}

uint32_t UpdateThroughCache(CMVideoSampling* sampling, HostAVFoundation::PixelBuffer& image, int width, int height)
{
    // The old texture goes before the buffer whose pixels it shares. From here until a new texture
    // exists, CurrentVideoSamplingTexture has no frame to give.
    ReleaseCacheTexture(sampling->cvTextureCacheTexture);
    sampling->cvTextureCacheTexture = nullptr;
    ReleasePixelBuffer(sampling->cvPixelBuffer);
    sampling->cvPixelBuffer = nullptr;
    FlushTextureCache(sampling->cvTextureCache);

    // The cache shares the pixels of a buffer of its own kind with the texture.
    VeltoPixelBuffer* buffer = CreatePixelBufferForCache(width, height);
    if (buffer == nullptr)
        return 0;
    image.LockBaseAddress();
    const uint8_t* pixels = image.GetBaseAddress();
    // Rows are copied one by one because the image may pad them: at width 10 with 64 bytes per
    // row, row 2 is read at byte 128 and written at byte 80.
    for (int row = 0; row < height; ++row)
        std::memcpy(buffer->pixels.data() + static_cast<size_t>(row) * width * 4, pixels + row * image.GetBytesPerRow(),
                    static_cast<size_t>(width) * 4);
    image.UnlockBaseAddress();
    sampling->cvPixelBuffer = buffer;
    sampling->cvTextureCacheTexture = CreateTextureFromCache(sampling->cvTextureCache, buffer, width, height,
                                                             GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
    return GetCacheTextureName(sampling->cvTextureCacheTexture);
}

uint32_t UpdateByUpload(CMVideoSampling* sampling, HostAVFoundation::PixelBuffer& image, int width, int height)
{
    // The upload goes into the texture that is not the latest, so the one handed out last keeps
    // its frame.
    const uint32_t texture = sampling->glTex[1];
    // OpenGL ES takes BGRA only as its own internal format; the frame goes
    // in as RGBA, which is what sampling the texture gives either way.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    image.LockBaseAddress();
    const uint8_t* pixels = image.GetBaseAddress();
    for (int row = 0; row < height; ++row)
    {
        const uint8_t* from = pixels + row * image.GetBytesPerRow();
        uint8_t* to = rgba.data() + static_cast<size_t>(row) * width * 4;
        for (int column = 0; column < width; ++column, from += 4, to += 4)
        {
            // Swaps blue and red: the bytes 10, 20, 30, 255 become 30, 20, 10, 255.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture));
    GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    image.UnlockBaseAddress();
    // The two names trade places: with 7 and 8 in the array, the frame goes into 8 and the array
    // becomes 8, 7, so the next frame goes into 7.
    sampling->glTex[1] = sampling->glTex[0];
    sampling->glTex[0] = texture;
    sampling->glTexFilled = true;
    return texture;
}
} // namespace

void InitializeVideoSampling(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling{};
    if (CanUseTextureCache())
        sampling->cvTextureCache = CreateTextureCache();
    else
        GLES_CHK(glGenTextures(2, sampling->glTex));
}

uint32_t CurrentVideoSamplingTexture(const CMVideoSampling* sampling)
{
    if (sampling->cvTextureCacheTexture != nullptr)
        return GetCacheTextureName(sampling->cvTextureCacheTexture);
    return sampling->glTexFilled ? sampling->glTex[0] : 0;
}

uint32_t UpdateVideoSampling(CMVideoSampling* sampling, const HostAVFoundation::SampleBuffer* sample, int width,
                             int height)
{
    // A sample refused here leaves the record untouched, so the previous frame stays current.
    if (sample == nullptr || !sample->imageBuffer || !ImageCovers(*sample->imageBuffer, width, height))
        return 0;
    HostAVFoundation::PixelBuffer& image = *sample->imageBuffer;
    uint32_t texture = 0;
    if (sampling->cvTextureCache != nullptr)
        texture = UpdateThroughCache(sampling, image, width, height);
    else if (sampling->glTex[1] != 0)
        texture = UpdateByUpload(sampling, image, width, height);
    if (texture != 0)
        SetFrameTextureParameters(texture);
    return texture;
}

void UninitializeVideoSampling(CMVideoSampling* sampling)
{
    // Each field is cleared once released, so the record then reports no frame and
    // UpdateVideoSampling returns 0 until it is initialized again.
    ReleaseCacheTexture(sampling->cvTextureCacheTexture);
    sampling->cvTextureCacheTexture = nullptr;
    ReleasePixelBuffer(sampling->cvPixelBuffer);
    sampling->cvPixelBuffer = nullptr;
    ReleaseTextureCache(sampling->cvTextureCache);
    sampling->cvTextureCache = nullptr;
    if (sampling->glTex[0] != 0)
    {
        GLES_CHK(glDeleteTextures(2, sampling->glTex));
        sampling->glTex[0] = sampling->glTex[1] = 0;
    }
    sampling->glTexFilled = false;
}
