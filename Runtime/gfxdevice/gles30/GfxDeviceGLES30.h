#pragma once
// The OpenGL ES 3 graphics device. It keeps the OpenGL ES 2 device's state
// cache, fixed-function programs (generated at GLSL ES 3.00), immediate mode,
// render targets and vertex buffers, and uses what ES 3 has in its core:
// sized texture formats with ETC2, EAC and (where listed) ASTC uploaded
// natively, 3D textures, unpack row lengths, multisampled render buffers
// resolved with glBlitFramebuffer, and glInvalidateFramebuffer for discards.
// Main thread, with the context current.

#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"

/// Runs the ES 3 capability step, then makes the device.
GfxDevice* CreateGfxDeviceGLES30();
/// The ES 3 capability step on the current context.
void InitGLES30DeviceCaps(GraphicsCaps& caps);

class GfxDeviceGLES30 : public GfxDeviceGLES20
{
public:
    GfxDeviceGLES30();

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         TextureFormat format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;
    /// Also ends the buffer pool's frame.
    void EndFrame() override;
    /// Also forgets every pooled buffer.
    void ReloadResources() override;

private:
    /// One level of a 2D or cube face target; the bytes it takes on the GPU, -1 when nothing was sent.
    int UploadLevel(GLenum target, int level, TextureFormat format, int colorSpace, int width, int height,
                    const uint8_t* pixels);
};
