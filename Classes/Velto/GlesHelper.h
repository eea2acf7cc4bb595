#pragma once
// The GL surface of one display: the context, the framebuffer that presents
// to the display's layer, an optional off-screen target (another size than
// the screen's, or the texture cache), an optional multisampled framebuffer,
// one depth buffer for whichever framebuffer the engine draws into, and the
// engine's surfaces around them. Each group is made and destroyed on its
// own; RecreateRenderingSurface rebuilds only the groups a change of
// parameters touches. Main thread only; each operation makes the surface's
// context current and restores the previous one.

#include "Classes/Velto/GlesContext.h"
#include "Host/OpenGLES/GLContext.h"

#include <cstdint>
#include <memory>

namespace HostOpenGLES
{
class GLLayer;
}
struct VeltoColorSurface;
struct VeltoDepthSurface;
struct VeltoTextureCache;
struct VeltoCacheTexture;
struct VeltoPixelBuffer;

/// GL names are 0 for none. Zeroed until the first creation.
struct VeltoRenderingSurface
{
    /// The layer of the display's view (not owned): the system colour storage.
    HostOpenGLES::GLLayer* layer = nullptr;
    std::unique_ptr<HostOpenGLES::GLContext> context;
    /// Only with useCVTextureCache; all three owned.
    VeltoTextureCache* cvTextureCache = nullptr;
    VeltoCacheTexture* cvTextureCacheTexture = nullptr;
    VeltoPixelBuffer* cvPixelBuffer = nullptr;

    /// What the engine renders into, at target size.
    VeltoColorSurface* veltoColorBuffer = nullptr;
    VeltoDepthSurface* veltoDepthBuffer = nullptr;
    /// The system framebuffer's pair at system size; null unless a target
    /// or multisampled framebuffer exists.
    VeltoColorSurface* systemColorBuffer = nullptr;
    VeltoDepthSurface* systemDepthBuffer = nullptr;

    uint32_t systemFB = 0;
    uint32_t systemColorRB = 0;
    uint32_t targetFB = 0;
    uint32_t targetColorRT = 0;
    uint32_t msaaFB = 0;
    uint32_t msaaColorRB = 0;
    uint32_t depthRB = 0;

    uint32_t systemW = 0;
    uint32_t systemH = 0;
    uint32_t targetW = 0;
    uint32_t targetH = 0;
    /// GL_RGBA8_OES or GL_RGB565.
    uint32_t colorFormat = 0;
    /// GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24_OES or GL_DEPTH24_STENCIL8_OES.
    uint32_t depthFormat = 0;
    /// 0 when multisampling is unsupported; on only above 1.
    int32_t msaaSamples = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    /// The present may take a requested screenshot (the main display only).
    bool allowScreenshot = false;
    bool useCVTextureCache = false;
};

/// What a caller asks a surface to become.
struct RenderingSurfaceParams
{
    /// 0 or 1: none.
    int32_t msaaSampleCount = 0;
    /// Below 1: the system size.
    int32_t renderW = -1;
    int32_t renderH = -1;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool useCVTextureCache = false;
};

/// The surface's context level; 0 without a context.
int GetSurfaceAPI(const VeltoRenderingSurface& surface);

void CreateSystemRenderingSurface(VeltoRenderingSurface* surface);
void DestroySystemRenderingSurface(VeltoRenderingSurface* surface);
void CreateTargetSurface(VeltoRenderingSurface* surface);
void DestroyTargetSurface(VeltoRenderingSurface* surface);
void CreateSharedDepthbuffer(VeltoRenderingSurface* surface);
void DestroySharedDepthbuffer(VeltoRenderingSurface* surface);
/// Attaches depthRB to the framebuffer the engine draws into (and as
/// stencil with packed depth-stencil; the stencil slot is emptied otherwise).
void AttachSharedDepthbuffer(VeltoRenderingSurface* surface);
/// With whatever context is current.
void CreateVeltoRenderBuffers(VeltoRenderingSurface* surface);
void DestroyVeltoRenderBuffers(VeltoRenderingSurface* surface);

/// Applies params with the newly measured system size in pixels, rebuilding
/// only what the change touches.
void RecreateRenderingSurface(VeltoRenderingSurface* surface, const RenderingSurfaceParams& params, float newSystemW,
                              float newSystemH);
/// Every group, the engine's surfaces and the context; the record zeroed.
void DestroyRenderingSurface(VeltoRenderingSurface* surface);

/// The surface's engine pair becomes the render target.
void SetRenderTargetToSurface(VeltoRenderingSurface* surface);
/// The first half of presenting: MSAA resolve, screenshot, the render
/// delegate's onFrameResolved, the target drawn over the system framebuffer
/// (with mainContext), and the discard of what need not be kept.
void PreparePresentRenderingSurface(VeltoRenderingSurface* surface, HostOpenGLES::GLContext* mainContext);
