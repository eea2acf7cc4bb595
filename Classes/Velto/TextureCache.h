#pragma once
// The texture cache of the displays: textures that render into, or show,
// pixel buffers shared with the processor (a video frame, a camera image, a
// rendering target). Created on the main display's context; every function
// answers null or 0 below system 5.0, where there is no cache. The caller
// owns what a Create function returns and gives it back with its Release.
// Main thread only.

#include <cstdint>
#include <vector>

namespace HostOpenGLES
{
class GLContext;
}

struct VeltoTextureCache
{
    HostOpenGLES::GLContext* context = nullptr;
};

/// 32-bit pixels, four bytes each in the order the format names.
struct VeltoPixelBuffer
{
    uint32_t width = 0;
    uint32_t height = 0;
    /// A four-character code: 'BGRA'.
    uint32_t pixelFormat = 0;
    bool openGLESCompatible = false;
    std::vector<uint8_t> pixels;
};

struct VeltoCacheTexture
{
    uint32_t name = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

inline constexpr uint32_t kPixelFormat32BGRA = ('B' << 24) | ('G' << 16) | ('R' << 8) | 'A';

bool CanUseTextureCache();
/// On the main display's context; null (printed) when there is none.
VeltoTextureCache* CreateTextureCache();
void FlushTextureCache(VeltoTextureCache* cache);
/// A 2D texture showing plane 0 of the image; null when the cache or the
/// image is missing or the image is not of that size (printed).
VeltoCacheTexture* CreateTextureFromCache(VeltoTextureCache* cache, VeltoPixelBuffer* image, int width, int height,
                                          uint32_t format, uint32_t internalFormat, uint32_t type);
uint32_t GetCacheTextureName(const VeltoCacheTexture* texture);
VeltoPixelBuffer* CreatePixelBufferForCache(int width, int height);
/// A new pixel buffer (into pixelBufferOut) and a texture that renders into it.
VeltoCacheTexture* CreateCacheTextureForRendering(VeltoTextureCache* cache, int width, int height,
                                                  VeltoPixelBuffer** pixelBufferOut);

/// Null is accepted. A texture is deleted with the current context.
void ReleaseTextureCache(VeltoTextureCache* cache);
void ReleaseCacheTexture(VeltoCacheTexture* texture);
void ReleasePixelBuffer(VeltoPixelBuffer* buffer);
