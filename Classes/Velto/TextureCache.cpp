/*
 * Makes and frees the cache, texture and pixel buffer objects behind the displays' texture cache.
 * Creating a texture checks the buffer against the requested size and format, converts its pixels
 * to RGBA and uploads them to a new GL texture. Textures and buffers keep no pointer to the cache,
 * so the three can be released in any order. The GL calls act on whichever context is current, so
 * the right one has to be current both when a texture is made and when it is released.
 */
#include "Classes/Velto/TextureCache.h"

#include "Classes/ShellVersionFlags.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/Velto/GlesContext.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <GLES3/gl3.h>
// The extension header needs the core one first.
#include <GLES2/gl2ext.h>

#include <utility>

namespace
{
// The platform's answers for a bad argument and for a buffer GL cannot use.
constexpr int kStatusInvalidArgument = -6661;
constexpr int kStatusNotOpenGLCompatible = -6683;

/// Rows of BGRA (or RGBA) pixels as the RGBA a GL ES texture takes.
std::vector<uint8_t> AsRGBA(const VeltoPixelBuffer& buffer, uint32_t format)
{
    // Works on a copy, so the caller's buffer keeps its byte order.
    std::vector<uint8_t> rgba(buffer.pixels);
    // Swaps the first and third byte of each pixel: (10, 20, 30, 255) becomes (30, 20, 10, 255).
    // Testing i + 3 leaves an incomplete last pixel alone and, unlike size() - 3, cannot wrap
    // around on an empty vector.
    if (format == GL_BGRA_EXT)
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            std::swap(rgba[i], rgba[i + 2]);
    return rgba;
}
} // namespace

bool CanUseTextureCache()
{
    return iOS50OrNewer;
}

VeltoTextureCache* CreateTextureCache()
{
    if (!CanUseTextureCache())
        return nullptr;
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    // Borrowed from the display's surface, which keeps ownership; releasing the cache leaves the
    // context alone.
    HostOpenGLES::GLContext* context = main != nullptr ? main->surface.context.get() : nullptr;
    if (context == nullptr)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreate: %d", kStatusInvalidArgument);
        return nullptr;
    }
    VeltoTextureCache* cache = VELTO_NEW(VeltoTextureCache, kMemTextureCache)();
    if (cache != nullptr)
        cache->context = context;
    return cache;
}

void FlushTextureCache(VeltoTextureCache* cache)
{
    // Textures here own their storage, so nothing waits to be recycled.
    (void)cache;
}

VeltoCacheTexture* CreateTextureFromCache(VeltoTextureCache* cache, VeltoPixelBuffer* image, int width, int height,
                                          uint32_t format, uint32_t internalFormat, uint32_t type)
{
    if (!CanUseTextureCache() || cache == nullptr || image == nullptr)
        return nullptr;
    // Compatibility is tested first, so an incompatible buffer of the wrong size reports -6683,
    // not -6661. The sign tests come before the casts, because -1 as unsigned would be 4294967295.
    int status = 0;
    if (!image->openGLESCompatible)
        status = kStatusNotOpenGLCompatible;
    else if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) != image->width ||
             static_cast<uint32_t>(height) != image->height || type != GL_UNSIGNED_BYTE ||
             (format != GL_BGRA_EXT && format != GL_RGBA) || internalFormat != GL_RGBA)
        status = kStatusInvalidArgument;
    if (status != 0)
    {
        PrintConsole("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", status);
        return nullptr;
    }
    VeltoCacheTexture* texture = VELTO_NEW(VeltoCacheTexture, kMemTextureCache)();
    if (texture == nullptr)
        return nullptr;
    texture->width = image->width;
    texture->height = image->height;
    // glTexImage2D copies the data before it returns, so this local vector may end with the
    // function.
    const std::vector<uint8_t> rgba = AsRGBA(*image, format);
    GLES_CHK(glGenTextures(1, &texture->name));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture->name));
    GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    // Leaves the 2D target of the active unit unbound; a binding the caller had there is not
    // restored.
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    return texture;
}

// Zero stands for no texture, as it does in GL.
uint32_t GetCacheTextureName(const VeltoCacheTexture* texture)
{
    return CanUseTextureCache() && texture != nullptr ? texture->name : 0;
}

VeltoPixelBuffer* CreatePixelBufferForCache(int width, int height)
{
    if (!CanUseTextureCache() || width <= 0 || height <= 0)
        return nullptr;
    VeltoPixelBuffer* buffer = VELTO_NEW(VeltoPixelBuffer, kMemTextureCache)();
    if (buffer == nullptr)
        return nullptr;
    buffer->width = static_cast<uint32_t>(width);
    buffer->height = static_cast<uint32_t>(height);
    buffer->pixelFormat = kPixelFormat32BGRA;
    buffer->openGLESCompatible = true;
    // Widened before multiplying: 32768 x 16384 x 4 is 2^31, one more than an int holds. The zero
    // fill starts the buffer as transparent black.
    buffer->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return buffer;
}

VeltoCacheTexture* CreateCacheTextureForRendering(VeltoTextureCache* cache, int width, int height,
                                                  VeltoPixelBuffer** pixelBufferOut)
{
    if (!CanUseTextureCache())
        return nullptr;
    // A size of 0 or less gives a null buffer, which CreateTextureFromCache then answers with
    // null. If only the texture fails, for instance on a null cache, the caller still receives the
    // buffer and has to release it.
    VeltoPixelBuffer* buffer = CreatePixelBufferForCache(width, height);
    if (pixelBufferOut != nullptr)
        *pixelBufferOut = buffer;
    VeltoCacheTexture* texture = CreateTextureFromCache(cache, buffer, width, height, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
    // Without a place to hand the buffer to, it would be lost.
    if (pixelBufferOut == nullptr)
        ReleasePixelBuffer(buffer);
    return texture;
}

void ReleaseTextureCache(VeltoTextureCache* cache)
{
    VELTO_DELETE(cache, kMemTextureCache);
}

void ReleaseCacheTexture(VeltoCacheTexture* texture)
{
    if (texture == nullptr)
        return;
    // Name 0 means no GL texture was made, so no GL call is needed and only the object is freed.
    if (texture->name != 0)
        GLES_CHK(glDeleteTextures(1, &texture->name));
    VELTO_DELETE(texture, kMemTextureCache);
}

void ReleasePixelBuffer(VeltoPixelBuffer* buffer)
{
    VELTO_DELETE(buffer, kMemTextureCache);
}
