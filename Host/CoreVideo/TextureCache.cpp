/*
 * Uploads BGRA frames into one GL texture that is reused from frame to frame. A cache is created
 * while a GL context is current; each frame is then checked, uploaded row by row and answered with
 * a small handle that carries the texture's name. Handles from one cache share that name, so a
 * newer frame also changes what older handles show. The free functions at the end add version and
 * null checks and turn error codes into a printed line and a null result.
 */
#include "Host/CoreVideo/TextureCache.h"

#include "Host/Foundation/DeviceProfile.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace HostCoreVideo
{
namespace
{
// The platform's codes for a bad argument and a failed GL call.
constexpr int kInvalidArgument = -6661;
constexpr int kGLError = -6683;

bool HasBGRAExtension()
{
    // glGetString can return null, which counts as not having the extension.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && (std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr ||
                                     std::strstr(extensions, "GL_APPLE_texture_format_BGRA8888") != nullptr);
}

/// The previous 2D binding of the active unit and the unpack alignment come
/// back on leaving: the engine's device keeps its own record of both.
class BindingScope
{
public:
    BindingScope()
    {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_Texture);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_Alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~BindingScope()
    {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_Texture));
        glPixelStorei(GL_UNPACK_ALIGNMENT, m_Alignment);
    }

private:
    GLint m_Texture = 0;
    GLint m_Alignment = 4;
};
} // namespace

TextureCache::~TextureCache()
{
    // Deleting a texture needs a current context; without one the call is skipped.
    if (m_Name != 0 && eglGetCurrentContext() != EGL_NO_CONTEXT)
    {
        const GLuint name = m_Name;
        glDeleteTextures(1, &name);
    }
}

int TextureCache::Create(std::unique_ptr<TextureCache>& cache)
{
    // Cleared first, so a failure leaves the caller with null and not an earlier cache.
    cache.reset();
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        return kInvalidArgument;
    cache.reset(new TextureCache());
    return 0;
}

int TextureCache::CreateTextureFromImage(const PixelBuffer& image, unsigned target, int internalFormat, int width,
                                         int height, unsigned format, unsigned type, int plane,
                                         std::unique_ptr<CacheTexture>& texture)
{
    texture.reset();
    // The arguments are checked before any GL call. The byte count includes the padding of every
    // row, the last one too: 640 x 480 at 2560 bytes per row needs 1228800 bytes.
    if (target != GL_TEXTURE_2D || plane != 0 || format != GL_BGRA_EXT || type != GL_UNSIGNED_BYTE ||
        (internalFormat != GL_RGBA && internalFormat != GL_BGRA_EXT) || width != image.width ||
        height != image.height || width <= 0 || height <= 0 || image.bytesPerRow < width * 4 ||
        image.bytes.size() < static_cast<size_t>(image.bytesPerRow) * static_cast<size_t>(height))
        return kInvalidArgument;
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
        return kInvalidArgument;

    BindingScope scope;
    if (m_Name == 0)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_Name = name;
    }
    glBindTexture(GL_TEXTURE_2D, m_Name);
    // Without the BGRA extension the bytes are swapped here: the stand-in's
    // own affair, the caller still hands BGRA over.
    const bool bgra = HasBGRAExtension();
    // OpenGL ES 2 wants the internal format to match the pixel format, so layout serves as both,
    // and internalFormat is checked but not passed on.
    const GLenum layout = bgra ? GL_BGRA_EXT : GL_RGBA;
    // Storage is allocated only when the size changes; the null data leaves it undefined until the
    // loop below has filled every row.
    if (width != m_Width || height != m_Height)
    {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout), width, height, 0, layout, GL_UNSIGNED_BYTE,
                     nullptr);
        m_Width = width;
        m_Height = height;
    }
    // Scratch space for one row, left empty when no swap is needed.
    std::vector<std::uint8_t> swapped(bgra ? 0 : static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y)
    {
        // Texture row 0 takes the buffer's last row: at height 480, y = 0 reads row 479. Going row
        // by row also steps over any padding beyond width * 4.
        const std::uint8_t* row = image.GetBaseAddress() + static_cast<size_t>(height - 1 - y) * image.bytesPerRow;
        if (!bgra)
        {
            for (int x = 0; x < width * 4; x += 4)
            {
                // Red and blue change places: the bytes 10, 20, 30, 255 become 30, 20, 10, 255.
                swapped[x] = row[x + 2];
                swapped[x + 1] = row[x + 1];
                swapped[x + 2] = row[x];
                swapped[x + 3] = row[x + 3];
            }
            row = swapped.data();
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, 1, layout, GL_UNSIGNED_BYTE, row);
    }
    // GL holds an error until it is read, so one check covers the binding, the allocation and the
    // row uploads.
    if (glGetError() != GL_NO_ERROR)
        return kGLError;
    texture.reset(new CacheTexture());
    // The handle copies the name without owning it; destroying a handle deletes no texture.
    texture->m_Name = m_Name;
    return 0;
}

bool IsTextureCacheAvailable()
{
    const std::string version = HostFoundation::GetDeviceProfile().systemVersion.value_or("8.1");
    // atoi stops at the first dot, so "8.1" gives 8 and "4.3" gives 4, which is refused. Text with
    // no leading number gives 0 and is refused too.
    return std::atoi(version.c_str()) >= 5;
}

std::unique_ptr<TextureCache> CreateTextureCache()
{
    std::unique_ptr<TextureCache> cache;
    // An unavailable cache is not an error, so null comes back with nothing printed.
    if (!IsTextureCacheAvailable())
        return cache;
    const int error = TextureCache::Create(cache);
    if (error != 0)
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d\n", error);
    return cache;
}

void FlushTextureCache(TextureCache* cache)
{
    if (cache != nullptr && IsTextureCacheAvailable())
        cache->Flush();
}

std::unique_ptr<CacheTexture> CreateTextureFromImage(TextureCache* cache, const PixelBuffer* image, int internalFormat,
                                                     int width, int height, unsigned format, unsigned type)
{
    std::unique_ptr<CacheTexture> texture;
    if (cache == nullptr || image == nullptr || !IsTextureCacheAvailable())
        return texture;
    const int error =
        cache->CreateTextureFromImage(*image, GL_TEXTURE_2D, internalFormat, width, height, format, type, 0, texture);
    if (error != 0)
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", error);
    return texture;
}

unsigned GetTextureCacheName(const CacheTexture* texture)
{
    // GL never generates the name 0, so it can stand for no texture.
    return texture != nullptr ? texture->GetName() : 0;
}

bool IsTextureFlipped(const CacheTexture* texture)
{
    return texture != nullptr && texture->IsFlipped();
}
} // namespace HostCoreVideo
