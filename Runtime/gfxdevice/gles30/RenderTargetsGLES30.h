#pragma once
// The OpenGL ES 3 device's render targets: the binder both devices share
// (surfaces bound lazily through cached framebuffers, cleared on bind) over
// what ES 3 has in its core. Surfaces take sized colour and depth formats; a
// colour surface without storage is a dummy that attaches nothing. Contents
// no longer needed are thrown away with glInvalidateFramebuffer, at once
// when the surface is bound, else at its next binding. Multisampled
// surfaces are resolved with glBlitFramebuffer, through single-sample
// render buffers kept per format and size for screenshots and grabs.
// Screenshots read only 8-bit (and narrower) colour; a grab never targets a
// multisampled surface. Main thread, with the context current.

#include "Runtime/gfxdevice/gles20/RenderTargetsGLES20.h"

#include <map>
#include <tuple>

class RenderTargetsGLES30 : public RenderTargetsGLES20
{
public:
    explicit RenderTargetsGLES30(GfxDeviceGLES20& device);
    ~RenderTargetsGLES30() override;

    RenderSurfaceGLES20* CreateColorSurface(TextureID texture, int width, int height, int samples, int dimension,
                                            int format, uint32_t flags) override;
    RenderSurfaceGLES20* CreateDepthSurface(TextureID texture, int width, int height, int samples, int depthFormat,
                                            uint32_t flags) override;
    void DiscardContents(RenderSurfaceGLES20* surface) override;
    void ClearFramebufferCache() override;
    void ResolveColorSurface(RenderSurfaceGLES20* source, RenderSurfaceGLES20* destination) override;
    /// The current target's depth copied into the framebuffer of color and
    /// depth (a depth texture of the same depth format).
    void ResolveDepthIntoTexture(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth);
    void GrabIntoRenderTexture(RenderSurfaceGLES20* color, int x, int y, int width, int height) override;

    /// Single-sample render buffers made for resolves (tests).
    size_t GetTemporaryCount() const { return m_Temporaries.size(); }

protected:
    void Discard(const RenderSurfaceGLES20* color, bool colorToo, bool depthToo) override;
    void SetDrawBuffers(int count, const GLenum* buffers) override;
    void AfterTargetsBound() override;
    bool BeginRead(int left, int bottom, int width, int height) override;
    void EndRead() override;
    bool HasPackRowLength() const override { return true; }

private:
    /// A single-sample framebuffer over a render buffer of the format and
    /// size, made on first use and kept until the cache is cleared.
    GLuint GetTemporaryFramebuffer(GLenum internalFormat, int width, int height);
    /// The framebuffer of the colour surface alone.
    GLuint GetColorFramebuffer(RenderSurfaceGLES20* color);
    /// The bound target's first colour surface and its slot; null for the
    /// back buffer.
    const RenderSurfaceGLES20* GetAppliedColorSource(int& slot) const;
    bool IsBackBufferMultisampled() const;
    /// The sized format of the bound back buffer's colour, 0 when it has none of the known ones.
    GLenum GetBackBufferInternalFormat() const;
    /// Names the framebuffer's colour attachment at slot for glReadBuffer.
    GLenum ReadBufferOf(GLuint framebuffer, int slot) const;
    /// Copies the source's (0, 0, width, height) at its read buffer into a
    /// temporary framebuffer of the format, which is then bound for reading.
    void ResolveIntoTemporary(GLuint source, GLenum readBuffer, GLenum internalFormat, int width, int height);

    struct Temporary
    {
        GLuint renderbuffer = 0;
        GLuint framebuffer = 0;
    };
    std::map<std::tuple<GLenum, int, int>, Temporary> m_Temporaries;
    /// The read buffer a read changed, restored by EndRead (0: none).
    GLenum m_ChangedReadBuffer = 0;
};
