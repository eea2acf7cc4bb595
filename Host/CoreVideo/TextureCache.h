#pragma once
// The GL texture cache of the stand-in: GL textures made from pixel buffers
// on the thread whose GL context is current (the main thread), for
// textures that show camera frames without a copy of their own. A cache
// keeps one GL texture and specifies it afresh for each frame; it is
// deleted with the cache. Rows are laid bottom-up (the buffer's last row
// is the texture's row 0), so its textures are never flipped. The shell's
// wrappers print the platform's error texts to standard output.

#include "Host/CoreVideo/PixelBuffer.h"

#include <memory>

namespace HostCoreVideo
{
// The GL values the cache's callers pass: GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE.
constexpr int kGLInternalFormatRGBA = 0x1908;
constexpr unsigned kGLFormatBGRA = 0x80E1;
constexpr unsigned kGLTypeUnsignedByte = 0x1401;

class TextureCache;

/// One frame's GL texture; valid while the cache lives.
class CacheTexture
{
public:
    unsigned GetName() const { return m_Name; }
    bool IsFlipped() const { return false; }

private:
    friend class TextureCache;
    unsigned m_Name = 0;
};

class TextureCache
{
public:
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// 0, or the platform's error code (no current GL context).
    static int Create(std::unique_ptr<TextureCache>& cache);
    /// 0, or the platform's error code (a size other than the buffer's, a
    /// format other than BGRA bytes, a GL error).
    int CreateTextureFromImage(const PixelBuffer& image, unsigned target, int internalFormat, int width, int height,
                               unsigned format, unsigned type, int plane, std::unique_ptr<CacheTexture>& texture);
    /// Nothing to give back: the one texture is reused.
    void Flush() {}

private:
    TextureCache() = default;
    unsigned m_Name = 0;
    int m_Width = 0;
    int m_Height = 0;
};

/// Systems from 5.0 on have the cache ($VELTO_SYSTEM_VERSION, as the device
/// profile reads it).
bool IsTextureCacheAvailable();

// The shell's wrappers: null (or nothing) when the cache is unavailable or
// an argument is null; a failure prints its error and gives null.
std::unique_ptr<TextureCache> CreateTextureCache();
void FlushTextureCache(TextureCache* cache);
std::unique_ptr<CacheTexture> CreateTextureFromImage(TextureCache* cache, const PixelBuffer* image, int internalFormat,
                                                     int width, int height, unsigned format, unsigned type);
unsigned GetTextureCacheName(const CacheTexture* texture);
bool IsTextureFlipped(const CacheTexture* texture);
} // namespace HostCoreVideo
