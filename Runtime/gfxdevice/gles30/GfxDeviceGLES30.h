#pragma once
// The OpenGL ES 3 graphics device. It keeps the OpenGL ES 2 device's state
// cache, fixed-function programs (generated at GLSL ES 3.00), immediate mode,
// render targets and vertex buffers, and uses what ES 3 has in its core:
// sized texture formats with ETC2, EAC and (where listed) ASTC uploaded
// natively, 3D textures, unpack row lengths, multisampled render buffers
// resolved with glBlitFramebuffer, and glInvalidateFramebuffer for discards;
// skinned meshes are skinned on the GPU by transform feedback. Its vertex
// buffers live in pooled buffers, with vertex array objects cached per mesh,
// the immediate mode's larger batches in a ring of buffers, and programs'
// constant buffers are uniform buffers. Main thread, with the context current.

#include "Runtime/gfxdevice/gles/ConstantBuffersGLES.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"

class DynamicGLES3VBO;
class StreamingBufferRingGLES20;

/// Runs the ES 3 capability step, then makes the device.
GfxDevice* CreateGfxDeviceGLES30();
/// The ES 3 capability step on the current context.
void InitGLES30DeviceCaps(GraphicsCaps& caps);

class GfxDeviceGLES30 : public GfxDeviceGLES20
{
public:
    GfxDeviceGLES30();
    /// Also deletes the skinning programs.
    ~GfxDeviceGLES30() override;

    VBO* CreateVBO() override;
    DynamicVBO& GetDynamicVBO() override;
    void RegisterConstantBuffer(int nameID, int size) override;
    const ConstantBuffersGLES& GetConstantBuffers() const { return m_Blocks; }

    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin, bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) override;

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         TextureFormat format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;
    /// The current target's depth into the texture's surfaces, by a blit.
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    /// Also ends the buffer pool's frame.
    void EndFrame() override;
    /// Also forgets every pooled buffer and rebuilds every mesh's buffers from its copies.
    void ReloadResources() override;

    /// Unit 0 made active and the texture bound there, through the unit cache.
    void BindUnitZeroTexture(GLuint texture);

protected:
    /// Batches under 2048 bytes stay in client memory; larger ones go into
    /// the next buffer of the immediate ring.
    bool StageImmediateVertices(const void* vertices, size_t bytes, GLuint& buffer, const uint8_t*& base) override;

private:
    /// One level of a 2D or cube face target; the bytes it takes on the GPU, -1 when nothing was sent.
    /// A texture (invalid for cube faces) lets a 2D level of the same size and
    /// formats as its last upload be replaced in place.
    int UploadLevel(GLenum target, int level, TextureFormat format, int colorSpace, int width, int height,
                    const uint8_t* pixels, TextureID texture = TextureID());
    void DefineOrReplaceLevel(TextureID texture, GLenum target, int level, const UploadedLevelsGLES::Level& wanted,
                              const uint8_t* pixels);

    ConstantBuffersGLES m_Blocks;
    std::unique_ptr<DynamicGLES3VBO> m_DynamicVBO3;
    // Not pooled buffers: within a frame the pool gives each batch a fresh
    // buffer, whose storage the driver allocates anew every time.
    std::unique_ptr<StreamingBufferRingGLES20> m_ImmediateRing;
};
