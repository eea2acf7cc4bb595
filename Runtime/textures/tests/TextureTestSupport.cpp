/*
 * Implements the recording device and the fixture that the texture tests run on. Uploads, sampler
 * calls and surfaces are appended to vectors in call order, and the lookups search them from the
 * newest entry back. SetUp installs the log capture, the device and the capability record, and
 * TearDown takes them away after the test's objects are gone. Pixel data is copied at each upload,
 * so a test can inspect it after the texture has changed or been destroyed.
 */
#include "Runtime/textures/tests/TextureTestSupport.h"

#include "Runtime/image/formats/ImageReference.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace texturetest
{
TextureDevice::TextureDevice()
{
    // The back buffers are members of the device, not entries in surfaces, and start as the active
    // targets. A test that sets no render target therefore sees them as active.
    backColor.backBuffer = backDepth.backBuffer = true;
    backDepth.colorSurface = false;
    SetBackBufferColorSurface(&backColor);
    SetBackBufferDepthSurface(&backDepth);
    activeColor = &backColor;
    activeDepth = &backDepth;
}

TextureDevice::~TextureDevice() = default;

// Returns null when the texture was never uploaded. The pointer leads into the uploads vector, so
// a later upload may invalidate it.
const Upload* TextureDevice::LastUploadOf(TextureID id) const
{
    for (auto it = uploads.rbegin(); it != uploads.rend(); ++it)
        if (it->texture == id)
            return &*it;
    return nullptr;
}

const SamplerCall* TextureDevice::LastSamplerOf(TextureID id) const
{
    for (auto it = samplers.rbegin(); it != samplers.rend(); ++it)
        if (it->texture == id)
            return &*it;
    return nullptr;
}

void TextureDevice::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int aniso, bool mipmaps)
{
    samplers.push_back({texture, dimension, filter, wrap, aniso, mipmaps});
}

void TextureDevice::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width,
                                    int height, TextureFormat format, int mipCount, uint32_t flags,
                                    int skipMipLevels, int, int colorSpace)
{
    // The 1 is the depth of a flat image. The unnamed usage mode is not recorded.
    uploads.push_back({texture, dimension, width, height, 1, format, mipCount, flags, skipMipLevels, colorSpace,
                       std::vector<uint8_t>(data, data + dataSize)});
}

void TextureDevice::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int, int size,
                                      TextureFormat format, int mipCount, uint32_t flags, int colorSpace)
{
    // The six faces are recorded as depth 6, with base level 0 because this call carries no
    // skipped levels.
    uploads.push_back({texture, kTextureDimensionCube, size, size, 6, format, mipCount, flags, 0, colorSpace,
                       std::vector<uint8_t>(data, data + dataSize)});
}

void TextureDevice::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                    int depth, TextureFormat format, int mipCount, uint32_t flags)
{
    uploads.push_back({texture, kTextureDimension3D, width, height, depth, format, mipCount, flags, 0, 0,
                       std::vector<uint8_t>(data, data + dataSize)});
}

// The device owns the surface through a unique_ptr, so the returned handle stays valid while the
// vector grows.
RenderSurfaceHandle TextureDevice::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                            int dimension, int format, uint32_t flags)
{
    auto surface = std::make_unique<Surface>();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->dimension = dimension;
    surface->format = format;
    surface->flags = flags;
    surfaces.push_back(std::move(surface));
    return surfaces.back().get();
}

RenderSurfaceHandle TextureDevice::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                            int dimension, int depthFormat, uint32_t flags)
{
    // Shares the colour path, so the depth format ends up in the format field and only
    // colorSurface tells the two kinds apart.
    RenderSurfaceHandle surface =
        CreateRenderColorSurface(texture, width, height, samples, dimension, depthFormat, flags);
    surface->colorSurface = false;
    return surface;
}

// Counts the destruction and clears the caller's handle, but the Surface stays in surfaces, where
// its fields can still be read. A null handle is not counted.
void TextureDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (surface != nullptr)
        ++destroyedSurfaces;
    surface = nullptr;
}

void TextureDevice::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int, int)
{
    // With a count of zero the colours array is not read. Only the first colour target is
    // remembered.
    activeColor = count > 0 ? colors[0] : nullptr;
    activeDepth = depth;
    calls.emplace_back("SetRenderTargets");
}

bool TextureDevice::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                  int destY)
{
    // An area reaching past the right or top edge of the framebuffer is refused before anything is
    // copied.
    if (left + width > framebufferWidth || bottom + height > framebufferHeight)
        return false;
    // The framebuffer vector must hold framebufferWidth * framebufferHeight * 4 bytes, because the
    // image is laid over it with that row size.
    ImageReference source(framebufferWidth, framebufferHeight, framebufferWidth * 4, TextureFormat::RGBA32,
                          framebuffer.data());
    ImageReference area = ImageReference::ClipImage(source, left, bottom, width, height);
    ImageReference target = ImageReference::ClipImage(image, destX, destY, width, height);
    target.BlitImage(area, kBlitNoScale);
    return true;
}

void TextureTest::SetUp()
{
    // The log capture comes first and goes last, so messages from creating and destroying the
    // device fall inside it.
    m_Log = std::make_unique<serializetest::LogCapture>();
    m_Device = std::make_unique<TextureDevice>();
    // The record is reached by reference and outlives the test, which is why TearDown resets it.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.npot = kNPOTFull;
    caps.npotRT = kNPOTFull;
    caps.maxTextureSize = 4096;
    caps.has3DTexture = true;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.hasStencil = true;
    caps.hasNativeDepthTexture = true;
    for (int format : {kRTFormatARGB32, kRTFormatDepth, kRTFormatRGB565, kRTFormatARGB4444, kRTFormatARGB1555,
                       kRTFormatARGBHalf, kRTFormatR8})
        caps.supportsRenderTextureFormat[format] = true;
}

void TextureTest::TearDown()
{
    // Objects are destroyed while the device still exists, since a texture's release can call into
    // it.
    for (Object* object : m_Objects)
        DestroyObjectAndFree(object);
    m_Objects.clear();
    m_Device.reset();
    ResetGraphicsCapsToNoDevice();
    m_Log.reset();
}

void TextureTest::Destroy(Object* object)
{
    // Taking the object off the list first keeps TearDown from destroying it a second time.
    m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), object), m_Objects.end());
    DestroyObjectAndFree(object);
}

std::vector<uint8_t> ReadFixture(const char* name)
{
    // A file that cannot be opened yields no characters, hence the empty result. Binary mode keeps
    // line-ending bytes unchanged.
    std::ifstream file(std::string(VELTO_TEXTURE_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace texturetest
