#pragma once
// The OpenGL ES 2 device's render targets: the surfaces the engine asked for
// (pending) and those bound in GL (applied), bound lazily through cached
// framebuffer objects; freshly bound surfaces marked for it are cleared and
// contents no longer needed are discarded. Also the shell's back-buffer
// surfaces and the default framebuffer. The OpenGL ES 3 device's targets
// (gles30/RenderTargetsGLES30.h) bind the same way over their own formats,
// discards and resolves. Main thread.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles20/RenderSurfaceGLES20.h"

#include <cstring>
#include <map>
#include <vector>

class GfxDeviceGLES20;

/// The surfaces of one framebuffer; compared as raw bytes.
struct RenderTargetKeyGLES20
{
    RenderSurfaceGLES20* colors[4];
    RenderSurfaceGLES20* depth;
    int32_t colorCount;
    int32_t mipLevel;
    int32_t face;

    RenderTargetKeyGLES20() { std::memset(this, 0, sizeof(*this)); face = -1; }
    bool operator==(const RenderTargetKeyGLES20& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
    bool operator<(const RenderTargetKeyGLES20& other) const { return std::memcmp(this, &other, sizeof(*this)) < 0; }
    bool Uses(const RenderSurfaceGLES20* surface) const;
};

class RenderTargetsGLES20
{
public:
    explicit RenderTargetsGLES20(GfxDeviceGLES20& device);
    virtual ~RenderTargetsGLES20() = default;
    RenderTargetsGLES20(const RenderTargetsGLES20&) = delete;
    RenderTargetsGLES20& operator=(const RenderTargetsGLES20&) = delete;

    /// Reads the bound framebuffer as the default one (once).
    void EnsureDefaultFramebufferKnown();
    /// Binds the pending targets when they are not bound yet.
    void ApplyPendingRenderTargets();
    /// The same, but the clear the freshly bound surfaces are marked for
    /// (kGfxClear* flags, to kClearOnBindColor, depth 1 and stencil 0) is
    /// returned for the caller's own clear to take in, not made.
    uint32_t ApplyPendingRenderTargetsTakingClear();
    static constexpr float kClearOnBindColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    /// Whether the rectangle covers the bound targets whole (false when their size is not known).
    bool CoversAppliedTargets(const int rect[4]) const;
    /// False when the targets equal the pending ones (nothing changes).
    bool SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel, int face);

    bool ActiveColorSurfaceHasColor() const;
    bool ActiveColorSurfaceIsMultisampled() const;
    RenderSurfaceGLES20* GetPendingColor() const { return m_Pending.colors[0]; }
    RenderSurfaceGLES20* GetPendingDepth() const { return m_Pending.depth; }
    RenderSurfaceGLES20* GetBackBufferColor() { return &m_BackBufferColor; }
    RenderSurfaceGLES20* GetBackBufferDepth() { return &m_BackBufferDepth; }

    void StoreViewportRect(const int rect[4]);
    void StoreScissorRect(const int rect[4]);

    /// Every framebuffer bind the device makes: a bind of GL_FRAMEBUFFER to
    /// the one bound there is not sent again; a read or draw target alone
    /// leaves the binding unknown.
    void BindFramebuffer(GLenum target, GLuint framebuffer);
    /// What GL holds of the framebuffer, viewport and scissor is unknown
    /// until the device sends them again: at the frame's boundaries (code
    /// outside the device binds and sets its own at present), after a
    /// framebuffer was deleted, and when the device's state is invalidated.
    void ForgetSentTargetState();
    /// Moves whenever the bound target's contents may have changed other than
    /// by the device's draws and clears: another framebuffer bound, contents
    /// discarded, the sent state forgotten.
    uint32_t GetContentGeneration() const { return m_ContentGeneration; }

    /// BeginFrame: the back buffer becomes pending and is cleared on bind.
    void MarkBackBufferForFrame();
    /// EndFrame: depth and stencil of the back buffer are not kept.
    void DiscardBackBufferDepth();
    virtual void DiscardContents(RenderSurfaceGLES20* surface);
    /// The GL names are forgotten, not deleted (their context is gone).
    virtual void ClearFramebufferCache();

    virtual RenderSurfaceGLES20* CreateColorSurface(TextureID texture, int width, int height, int samples,
                                                    int dimension, int format, uint32_t flags);
    virtual RenderSurfaceGLES20* CreateDepthSurface(TextureID texture, int width, int height, int samples,
                                                    int depthFormat, uint32_t flags);
    /// Detaches the surface from every framebuffer and deletes its GL objects;
    /// the active surface falls back to the back buffer, with a warning.
    void DestroySurface(RenderSurfaceGLES20* surface);

    // The shell's surfaces.
    void RegisterFramebuffer(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth, GLuint framebuffer);
    void SetBackBufferSurfaces(const RenderSurfaceGLES20& color, const RenderSurfaceGLES20& depth);
    /// The shell is about to free one of its records: it stops being a target.
    void ForgetExternalSurface(RenderSurfaceGLES20* surface);

    virtual void ResolveColorSurface(RenderSurfaceGLES20* source, RenderSurfaceGLES20* destination);
    /// RGBA bytes of the bound target, rows from the bottom; false (reported) when it cannot be read.
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32);
    bool ReadbackImage(class ImageReference& image, int left, int bottom, int width, int height, int destX, int destY);
    virtual void GrabIntoRenderTexture(RenderSurfaceGLES20* color, int x, int y, int width, int height);

    int GetBackBufferFormat() const { return m_BackBufferFormat; }
    int GetBackBufferDepthBits() const { return m_BackBufferDepthFormat; }
    GLuint GetDefaultFramebuffer() const { return m_DefaultFramebuffer; }
    /// Framebuffers in the cache (tests).
    size_t GetFramebufferCount() const { return m_Framebuffers.size(); }
    /// Framebuffers made but refused by the driver since start.
    int GetIncompleteFramebufferCount() const { return m_IncompleteFramebuffers; }

protected:
    GLuint GetFramebuffer(const RenderTargetKeyGLES20& key);
    void ContentsChanged() { ++m_ContentGeneration; }
    /// Throws away the bound framebuffer's colour, or depth and stencil.
    virtual void Discard(const RenderSurfaceGLES20* color, bool colorToo, bool depthToo);
    /// The draw buffers of a framebuffer being made (bound).
    virtual void SetDrawBuffers(int count, const GLenum* buffers);
    /// Right after the applied targets were bound, before their clear.
    virtual void AfterTargetsBound() {}
    /// Prepares the bound target for glReadPixels (false, reported, when it
    /// cannot be read); EndRead binds the target again.
    virtual bool BeginRead(int left, int bottom, int width, int height);
    virtual void EndRead();
    /// Whether a read can skip the rest of a row (GL_PACK_ROW_LENGTH).
    virtual bool HasPackRowLength() const { return false; }
    /// "Framebuffer is not complete" with the status's name.
    void ReportIncompleteFramebuffer(GLenum status);

    /// A surface record of the request, its samples within the capabilities.
    static RenderSurfaceGLES20* NewSurface(TextureID texture, int width, int height, int samples, uint32_t flags,
                                           bool colorSurface, int format);
    /// The storage of a colour surface's texture (2D or the six cube faces), with its mipmaps when asked.
    void DefineColorTexture(const RenderSurfaceGLES20& surface, GLint internalFormat, GLenum format, GLenum type);
    /// The same of a depth surface's 2D texture; a shadow map's compares.
    void DefineDepthTexture(const RenderSurfaceGLES20& surface, GLint internalFormat, GLenum format, GLenum type);
    static GLuint GetTextureName(const RenderSurfaceGLES20* surface);
    /// The framebuffer bound to GL_FRAMEBUFFER: the one last sent while the
    /// filter knows it, else asked of GL.
    GLuint CurrentFramebuffer() const;
    /// The bound 2D texture clamps at its edges and samples with the filter.
    static void SetClampedFilter(GLint filter);

    GfxDeviceGLES20& m_Device;
    RenderTargetKeyGLES20 m_Applied;
    bool m_IsApplied = false;
    RenderSurfaceGLES20 m_EmptyColor;
    RenderSurfaceGLES20 m_EmptyDepth;
    /// The framebuffer bound when a read began.
    GLuint m_ReadSaved = 0;

private:
    void CarryOutPendingDiscards();
    void BindDefaultFramebuffer();
    /// The pending colour resolved into a temporary surface, bound; null when
    /// it is not multisampled.
    RenderSurfaceGLES20* ResolveIntoTemporary();
    /// Resolves the bound framebuffer into destination (the back buffer when null).
    void ResolveInto(RenderSurfaceGLES20* destination);
    bool CanResolve() const;
    void DestroyTemporary(RenderSurfaceGLES20* temporary);
    /// The multisampled target read through a resolved copy (ES 2).
    RenderSurfaceGLES20* m_ReadTemporary = nullptr;
    /// Reads RGBA rows and converts them into the image at destX, destY.
    void ReadbackConverted(class ImageReference& image, int left, int bottom, int width, int height, int destX,
                           int destY);

    RenderTargetKeyGLES20 m_Pending;
    RenderTargetKeyGLES20 m_DefaultKey;
    bool m_DefaultKnown = false;
    GLuint m_DefaultFramebuffer = 0;
    int m_BackBufferFormat = 0;
    int m_BackBufferDepthFormat = 0;
    RenderSurfaceGLES20 m_BackBufferColor;
    RenderSurfaceGLES20 m_BackBufferDepth;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_Scissor[4] = {0, 0, 0, 0};
    void SendViewport();
    void SendScissor();
    static void SendRectIfChanged(void (*send)(GLint, GLint, GLsizei, GLsizei), const int rect[4], int sent[4],
                                  bool& known);
    // What the device last sent, so an equal viewport, scissor or bind is
    // skipped; the Known flags drop when GL may hold something else.
    GLuint m_SentFramebuffer = 0;
    int m_SentViewport[4] = {0, 0, 0, 0};
    int m_SentScissor[4] = {0, 0, 0, 0};
    bool m_SentFramebufferKnown = false;
    bool m_SentViewportKnown = false;
    bool m_SentScissorKnown = false;
    std::map<RenderTargetKeyGLES20, GLuint> m_Framebuffers;
    int m_IncompleteFramebuffers = 0;
    uint32_t m_ContentGeneration = 0;
    std::vector<uint8_t> m_ReadbackStaging;
};
