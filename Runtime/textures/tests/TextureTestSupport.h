#pragma once
// What the texture tests share: a recording device that keeps every texture
// upload, sampler call, surface and read-back, the capability record set to
// a device's, and textures made and destroyed per test.

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/tests/SerializeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace texturetest
{
struct Upload
{
    TextureID texture;
    int dimension;
    int width;
    int height;
    int depth;
    TextureFormat format;
    int mipCount;
    uint32_t flags;
    int baseLevel;
    int colorSpace;
    std::vector<uint8_t> data;
};

struct SamplerCall
{
    TextureID texture;
    int dimension;
    int filter;
    int wrap;
    int aniso;
    bool mipmaps;
};

struct Surface : RenderSurfaceBase
{
    int dimension = 2;
    int format = 0;
};

class TextureDevice : public GfxDeviceTests::RecordingGfxDevice
{
public:
    TextureDevice();
    ~TextureDevice() override;

    std::vector<Upload> uploads;
    std::vector<SamplerCall> samplers;
    std::vector<TextureID> deleted;
    std::vector<std::unique_ptr<Surface>> surfaces;
    Surface backColor;
    Surface backDepth;
    int destroyedSurfaces = 0;
    int viewport[4] = {0, 0, 0, 0};
    RenderSurfaceHandle activeColor = nullptr;
    RenderSurfaceHandle activeDepth = nullptr;
    /// What ReadbackImage reads: RGBA32 rows from the bottom.
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    std::vector<uint8_t> framebuffer;

    const Upload* LastUploadOf(TextureID id) const;
    const SamplerCall* LastSamplerOf(TextureID id) const;

    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int aniso, bool mipmaps) override;
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         TextureFormat format, int mipCount, uint32_t flags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, uint32_t flags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t flags) override;
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                 int dimension, int format, uint32_t flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                 int dimension, int depthFormat, uint32_t flags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int face) override;
    void SetViewport(int x, int y, int width, int height) override
    {
        viewport[0] = x;
        viewport[1] = y;
        viewport[2] = width;
        viewport[3] = height;
    }
    void GetViewport(int out[4]) const override { std::copy(viewport, viewport + 4, out); }
    RenderSurfaceHandle GetActiveRenderColorSurface(int) override { return activeColor; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return activeDepth; }
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
};

/// Caps of a full OpenGL ES 3 device (full non-power-of-two support, 4096
/// textures, render textures of every format but the float ones); restored
/// to no device afterwards. Each test starts with an empty log capture.
class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new object of the class, destroyed after the test.
    template <class T>
    T* Make()
    {
        T* object = ProduceObject<T>();
        m_Objects.push_back(object);
        return object;
    }
    /// Destroys an object Make made before the test ends.
    void Destroy(Object* object);

    std::unique_ptr<TextureDevice> m_Device;
    std::unique_ptr<serializetest::LogCapture> m_Log;
    std::vector<Object*> m_Objects;
};

/// A file of the tests' fixtures folder; empty when missing.
std::vector<uint8_t> ReadFixture(const char* name);
} // namespace texturetest
