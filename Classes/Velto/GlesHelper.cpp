/*
 * Keeps a display's framebuffers in step with the wanted sizes and formats, and carries a finished
 * frame down to the system framebuffer. RecreateRenderingSurface compares the wanted state with
 * the stored one, then works in a fixed order of system, target, depth and engine surfaces,
 * because the later steps read names and sizes the earlier ones stored. The engine draws into the
 * multisampled framebuffer if there is one, else the target, else the system one;
 * PreparePresentRenderingSurface resolves and blits along the same chain. The state lives in
 * VeltoRenderingSurface, where a zero name means there is no object, which makes destroying twice
 * harmless.
 */
#include "Classes/Velto/GlesHelper.h"

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/Velto/TextureCache.h"
#include "Classes/VeltoAppController.h"
#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Host/UIKit/DisplayLink.h"
#include "Host/Reelcast/ReelcastSDK.h"
#include "Host/UIKit/Assertion.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxSurfaceEntryPoints.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
// The extension header needs the core one first.
#include <GLES2/gl2ext.h>

#include <cmath>

namespace
{
// The level-2 forms come from extensions, looked up once.
struct Level2Entries
{
    // Stays null when the lookup finds nothing; the callers test the pointer and then leave the
    // call out.
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC renderbufferStorageMultisample = nullptr;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC resolveMultisampleFramebuffer = nullptr;
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebuffer = nullptr;
};

const Level2Entries& GetLevel2Entries()
{
    // A non-null result from eglGetProcAddress does not prove that the context supports the
    // function, so the callers also go by supportsMSAA or supportsDiscardFramebuffer.
    static const Level2Entries entries = [] {
        Level2Entries found;
        found.renderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC>(
            eglGetProcAddress("glRenderbufferStorageMultisampleAPPLE"));
        found.resolveMultisampleFramebuffer = reinterpret_cast<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(
            eglGetProcAddress("glResolveMultisampleFramebufferAPPLE"));
        found.discardFramebuffer =
            reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(eglGetProcAddress("glDiscardFramebufferEXT"));
        return found;
    }();
    return entries;
}

// A sample count of 1 is plain rendering: 4 gives true, 1 and 0 give false.
bool UsesMSAA(const VeltoRenderingSurface& surface)
{
    return supportsMSAA && surface.msaaSamples > 1;
}

// Rendering at 1280x720 on a 1920x1080 screen needs a target. The texture cache needs one even at
// equal sizes, because it supplies a texture and the system framebuffer is built on a
// renderbuffer.
bool NeedsTarget(const VeltoRenderingSurface& surface)
{
    return surface.targetW != surface.systemW || surface.targetH != surface.systemH || surface.useCVTextureCache;
}

/// The framebuffer the engine draws into.
GLuint DrawFramebuffer(const VeltoRenderingSurface& surface)
{
    // The multisampled framebuffer wins even when a target exists, since the target then only
    // receives the resolved image. CreateVeltoRenderBuffers repeats this order and has to agree
    // with it.
    if (surface.msaaFB != 0)
        return surface.msaaFB;
    return surface.targetFB != 0 ? surface.targetFB : surface.systemFB;
}

// Allocates for whichever renderbuffer is bound, so the caller binds its own first. Colour and
// depth both come through here, which gives them the same size and sample count, as a complete
// framebuffer requires.
void RenderbufferStorageMultisample(const VeltoRenderingSurface& surface, GLenum format)
{
    const GLsizei width = static_cast<GLsizei>(surface.targetW);
    const GLsizei height = static_cast<GLsizei>(surface.targetH);
    if (GetSurfaceAPI(surface) >= 3)
        GLES_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface.msaaSamples, format, width, height));
    else if (GetLevel2Entries().renderbufferStorageMultisample != nullptr)
        GLES_CHK(GetLevel2Entries().renderbufferStorageMultisample(GL_RENDERBUFFER, surface.msaaSamples, format, width,
                                                                   height));
}

/// Invalidates (level 3) or discards (level 2, when supported) attachments.
void DiscardAttachments(const VeltoRenderingSurface& surface, GLenum target, const GLenum* attachments, int count)
{
    // Both forms act on the framebuffer bound to the given target. Where neither is available the
    // contents are simply kept, which costs memory traffic but does not change the picture.
    if (GetSurfaceAPI(surface) >= 3)
        GLES_CHK(glInvalidateFramebuffer(target, count, attachments));
    else if (supportsDiscardFramebuffer && GetLevel2Entries().discardFramebuffer != nullptr)
        GLES_CHK(GetLevel2Entries().discardFramebuffer(target, count, attachments));
}

// Takes the field by reference and zeroes it, so a repeated call does nothing and later tests for
// 0 see that the framebuffer is gone.
void DeleteFramebuffer(uint32_t& name)
{
    if (name == 0)
        return;
    GLES_CHK(glDeleteFramebuffers(1, &name));
    name = 0;
}

// The zero left behind matters for depthRB: RecreateRenderingSurface reads it as a sign that the
// depth buffer went with the system framebuffer and must be made again.
void DeleteRenderbuffer(uint32_t& name)
{
    if (name == 0)
        return;
    GLES_CHK(glDeleteRenderbuffers(1, &name));
    name = 0;
}

/// A measured size as a pixel count; a negative or not-a-number size is none.
uint32_t ToPixels(float size)
{
    // The test comes before the cast because converting a negative or not-a-number float to an
    // unsigned integer is undefined. The fraction is cut off: 1334.6 becomes 1334.
    return std::isfinite(size) && size > 0.0f ? static_cast<uint32_t>(size) : 0u;
}

/// Replaces the bottom-left texels of a script's texture for the
/// video-sharing SDK's stills; the engine's cached GL state is refreshed.
bool WriteTextureTexels(int textureId, int width, int height, const uint8_t* rgba)
{
    // Remembered so that the texture bound before the call can be bound again at the end.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    // Errors left by earlier calls are emptied out first; otherwise the check after the upload
    // would blame them on this write.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textureId));
    // A row of RGBA bytes is a multiple of 4 long (3 texels take 12 bytes), so this alignment
    // expects no padding between the rows of the source.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Fails for example when the texture is smaller than width by height, since GL then refuses
    // the upload and leaves the texels as they were.
    const bool written = glGetError() == GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    VeltoInvalidateGLState();
    return written;
}

// Called between the resolve and the blit to the system framebuffer, after the surface's context
// scope has closed, so the delegate runs with the caller's context current.
void SendFrameResolvedToRenderDelegate()
{
    VeltoAppController* controller = GetAppController();
    RenderPluginDelegate* delegate = controller != nullptr ? controller->renderDelegate() : nullptr;
    if (RespondsToSelector(delegate, PluginSelector::onFrameResolved))
        delegate->onFrameResolved();
}
} // namespace

int GetSurfaceAPI(const VeltoRenderingSurface& surface)
{
    return surface.context ? surface.context->GetAPI() : 0;
}

void CreateSystemRenderingSurface(VeltoRenderingSurface* surface)
{
    if (surface == nullptr || !surface->context)
        return;
    ScopedEAGLContext scope(surface->context.get());
    // Clears away what an earlier call made, so creating twice does not leak. This can delete the
    // depth buffer as well, so a caller that rebuilds the system framebuffer has to check depthRB
    // afterwards.
    DestroySystemRenderingSurface(surface);

    if (surface->layer != nullptr)
    {
        // The layer's properties are set before the storage is taken from it, because the
        // drawable's format is fixed at that moment. Without retained backing a presented image is
        // not kept, so each frame has to be drawn in full.
        surface->layer->opaque = true;
        surface->layer->retainedBacking = false;
        surface->layer->colorFormat = surface->use32bitColor ? HostOpenGLES::DrawableColorFormat::RGBA8
                                                             : HostOpenGLES::DrawableColorFormat::RGB565;
    }
    // Also the format of the multisampled colour buffer in CreateTargetSurface, so that the
    // resolve goes between equal formats.
    surface->colorFormat = surface->use32bitColor ? GL_RGBA8_OES : GL_RGB565;

    GLES_CHK(glGenRenderbuffers(1, &surface->systemColorRB));
    // Must be bound before the next step: the drawable's storage goes to the bound renderbuffer.
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
    // A view without a GL layer has no drawable: the framebuffer stays incomplete.
    if (surface->layer != nullptr)
        surface->context->RenderbufferStorageFromDrawable(surface->layer);
    else
        WarningString("The display's view has no GL layer to present into");

    GLES_CHK(glGenFramebuffers(1, &surface->systemFB));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->systemColorRB));
}

void DestroySystemRenderingSurface(VeltoRenderingSurface* surface)
{
    if (surface == nullptr || !surface->context)
        return;
    ScopedEAGLContext scope(surface->context.get());
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface->systemColorRB != 0)
    {
        // The renderbuffer is bound again and given no drawable, which parts it from the layer
        // before its name is deleted.
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRB));
        surface->context->RenderbufferStorageFromDrawable(nullptr);
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
        DeleteRenderbuffer(surface->systemColorRB);
    }
    // Without a target or multisampled framebuffer the depth belongs to this one.
    if (surface->depthRB != 0 && surface->targetFB == 0 && surface->msaaFB == 0)
        DeleteRenderbuffer(surface->depthRB);
    DeleteFramebuffer(surface->systemFB);
}

void CreateTargetSurface(VeltoRenderingSurface* surface)
{
    if (surface == nullptr || !surface->context)
        return;
    ScopedEAGLContext scope(surface->context.get());
    // When the new parameters need neither a target nor multisampling, this is the whole effect:
    // both names are 0 afterwards and drawing falls back to the system framebuffer.
    DestroyTargetSurface(surface);

    if (NeedsTarget(*surface))
    {
        if (surface->useCVTextureCache)
            surface->cvTextureCache = CreateTextureCache();
        // A cache that could not be made leaves this null, and the plain texture below is used
        // instead.
        if (surface->cvTextureCache != nullptr)
        {
            surface->cvTextureCacheTexture =
                CreateCacheTextureForRendering(surface->cvTextureCache, static_cast<int>(surface->targetW),
                                               static_cast<int>(surface->targetH), &surface->cvPixelBuffer);
            // This name belongs to the cache texture and goes away with it, so it must not be
            // passed to glDeleteTextures.
            surface->targetColorRT = GetCacheTextureName(surface->cvTextureCacheTexture);
            // A target without colour would draw nowhere: fall back to a plain texture.
            if (surface->targetColorRT == 0)
            {
                WarningString("The texture cache gave no rendering texture; using a plain texture");
                ReleaseCacheTexture(surface->cvTextureCacheTexture);
                ReleasePixelBuffer(surface->cvPixelBuffer);
                ReleaseTextureCache(surface->cvTextureCache);
                surface->cvTextureCacheTexture = nullptr;
                surface->cvPixelBuffer = nullptr;
                surface->cvTextureCache = nullptr;
            }
        }
        // Read after the fallback above, which nulls the cache, so a failed cache texture takes
        // the same path as a surface that never asked for one.
        const bool fromCache = surface->cvTextureCache != nullptr;
        if (!fromCache)
            GLES_CHK(glGenTextures(1, &surface->targetColorRT));

        GLES_CHK(glBindTexture(GL_TEXTURE_2D, surface->targetColorRT));
        // The default minifying filter wants mipmaps, and this texture has only one level, so it
        // could not be sampled without this. Linear filtering also smooths the stretch to the
        // system size.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        // Level 2 can sample a texture whose sides are not powers of two, such as 1280x720, only
        // with clamped edges.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // A texture from the cache already has its storage in the pixel buffer, so only a plain
        // one is allocated here.
        if (!fromCache)
        {
            // The 32-bit case gives 8 bits a channel and the other one 5-6-5, matching
            // colorFormat, because a multisample resolve requires the same format on both sides.
            const GLenum format = surface->use32bitColor ? GL_RGBA : GL_RGB;
            const GLenum type = surface->use32bitColor ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5;
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(surface->targetW),
                                  static_cast<GLsizei>(surface->targetH), 0, format, type, nullptr));
        }

        GLES_CHK(glGenFramebuffers(1, &surface->targetFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
        GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorRT, 0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }

    // Does not depend on a target. Without one, targetW and targetH equal the system size and the
    // samples resolve straight into the system framebuffer.
    if (UsesMSAA(*surface))
    {
        GLES_CHK(glGenRenderbuffers(1, &surface->msaaColorRB));
        GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRB));
        GLES_CHK(glGenFramebuffers(1, &surface->msaaFB));
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFB));
        RenderbufferStorageMultisample(*surface, surface->colorFormat);
        GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColorRB));
    }
}

void DestroyTargetSurface(VeltoRenderingSurface* surface)
{
    if (surface == nullptr || !surface->context)
        return;
    ScopedEAGLContext scope(surface->context.get());
    // Has to come before the releases below, since the cache pointer is what tells an own texture
    // from one that belongs to the cache.
    if (surface->targetColorRT != 0 && surface->cvTextureCache == nullptr)
        GLES_CHK(glDeleteTextures(1, &surface->targetColorRT));
    ReleaseCacheTexture(surface->cvTextureCacheTexture);
    ReleasePixelBuffer(surface->cvPixelBuffer);
    ReleaseTextureCache(surface->cvTextureCache);
    // GL does not change the variable when it deletes a name. PreparePresentRenderingSurface blits
    // whenever this is not 0, so a stale value would make it draw a texture that is gone.
    surface->targetColorRT = 0;
    surface->cvTextureCacheTexture = nullptr;
    surface->cvPixelBuffer = nullptr;
    surface->cvTextureCache = nullptr;
    DeleteFramebuffer(surface->targetFB);
    DeleteRenderbuffer(surface->msaaColorRB);
    DeleteFramebuffer(surface->msaaFB);
}

// Runs after the system and target steps: it uses the target size and sample count they settled,
// and attaches to the framebuffer that DrawFramebuffer picks from their names.
void CreateSharedDepthbuffer(VeltoRenderingSurface* surface)
{
    if (surface == nullptr || !surface->context)
        return;
    ScopedEAGLContext scope(surface->context.get());
    DestroySharedDepthbuffer(surface);

    // Stencil exists only in the packed format. A 16-bit depth buffer never has it, and a 24-bit
    // one has it only when supportsPackedDepthStencil is set.
    if (!surface->use24bitDepth)
        surface->depthFormat = GL_DEPTH_COMPONENT16;
    else
        surface->depthFormat = supportsPackedDepthStencil ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT24_OES;

    GLES_CHK(glGenRenderbuffers(1, &surface->depthRB));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRB));
    // Depth must have as many samples as the colour buffer it is attached beside, or the
    // framebuffer is incomplete.
    if (UsesMSAA(*surface))
        RenderbufferStorageMultisample(*surface, surface->depthFormat);
    else
        GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, static_cast<GLsizei>(surface->targetW),
                                       static_cast<GLsizei>(surface->targetH)));
    AttachSharedDepthbuffer(surface);
}

void AttachSharedDepthbuffer(VeltoRenderingSurface* surface)
{
    if (surface == nullptr || !surface->context)
        return;
    ScopedEAGLContext scope(surface->context.get());
    // Attachments go to the bound framebuffer, so the one the engine draws into is bound first.
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer(*surface)));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRB));
    // The stencil slot is set either way: a framebuffer kept from a packed
    // depth-stencil buffer would otherwise hold its old stencil image.
    const bool packed = supportsPackedDepthStencil && surface->use24bitDepth;
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                       packed ? surface->depthRB : 0));
}

void DestroySharedDepthbuffer(VeltoRenderingSurface* surface)
{
    if (surface == nullptr || !surface->context)
        return;
    ScopedEAGLContext scope(surface->context.get());
    DeleteRenderbuffer(surface->depthRB);
}

// Wraps the current GL names for the engine, so it runs after the target and depth steps. Calling
// it again after any rebuild is needed because the engine's surfaces would otherwise still carry
// deleted names.
void CreateVeltoRenderBuffers(VeltoRenderingSurface* surface)
{
    if (surface == nullptr)
        return;
    const int api = GetSurfaceAPI(*surface);
    uint32_t colorTexture = 0;
    uint32_t colorRenderbuffer = 0;
    uint32_t sourceFB = 0;
    // Exactly one kind of colour source is filled in: a renderbuffer for the multisampled and
    // system cases, a texture for the target. The other name stays 0.
    if (surface->msaaFB != 0)
    {
        colorRenderbuffer = surface->msaaColorRB;
        sourceFB = surface->msaaFB;
    }
    else if (surface->targetFB != 0)
    {
        colorTexture = surface->targetColorRT;
        sourceFB = surface->targetFB;
    }
    else
    {
        colorRenderbuffer = surface->systemColorRB;
        sourceFB = surface->systemFB;
    }
    const int targetW = static_cast<int>(surface->targetW);
    const int targetH = static_cast<int>(surface->targetH);
    // The old handle goes in and the returned one replaces it, so the field must be stored again
    // on every call.
    surface->veltoColorBuffer =
        VeltoCreateColorSurfaceGLES(api, surface->veltoColorBuffer, colorTexture, colorRenderbuffer, targetW, targetH,
                                    surface->use32bitColor, surface->msaaSamples, true);
    surface->veltoDepthBuffer = VeltoCreateDepthSurfaceGLES(api, surface->veltoDepthBuffer, 0, surface->depthRB, targetW,
                                                            targetH, surface->use24bitDepth, surface->msaaSamples, true);
    VeltoRegisterFBOGLES(api, sourceFB, surface->veltoColorBuffer, surface->veltoDepthBuffer);

    // The engine now draws somewhere other than the system framebuffer, so that one gets its own
    // pair for the final blit. It is single-sampled, and its depth surface has no GL name because
    // the shared depth buffer is attached to the other framebuffer.
    if (surface->msaaFB != 0 || surface->targetFB != 0)
    {
        const int systemW = static_cast<int>(surface->systemW);
        const int systemH = static_cast<int>(surface->systemH);
        surface->systemColorBuffer = VeltoCreateColorSurfaceGLES(api, surface->systemColorBuffer, 0, surface->systemColorRB,
                                                                 systemW, systemH, surface->use32bitColor, 1, true);
        surface->systemDepthBuffer = VeltoCreateDepthSurfaceGLES(api, surface->systemDepthBuffer, 0, 0, systemW, systemH,
                                                                 surface->use24bitDepth, 1, true);
        VeltoRegisterFBOGLES(api, surface->systemFB, surface->systemColorBuffer, surface->systemDepthBuffer);
    }
    else
    {
        // No target any more: the engine gives back the system pair it made.
        VeltoDestroyColorSurfaceGLES(api, surface->systemColorBuffer);
        VeltoDestroyDepthSurfaceGLES(api, surface->systemDepthBuffer);
        surface->systemColorBuffer = nullptr;
        surface->systemDepthBuffer = nullptr;
    }
}

void DestroyVeltoRenderBuffers(VeltoRenderingSurface* surface)
{
    if (surface == nullptr)
        return;
    // Taken from the context, so the engine's surfaces must be given back while the context still
    // exists; afterwards the level would read as 0.
    const int api = GetSurfaceAPI(*surface);
    VeltoDestroyColorSurfaceGLES(api, surface->veltoColorBuffer);
    VeltoDestroyColorSurfaceGLES(api, surface->systemColorBuffer);
    VeltoDestroyDepthSurfaceGLES(api, surface->veltoDepthBuffer);
    VeltoDestroyDepthSurfaceGLES(api, surface->systemDepthBuffer);
    surface->veltoColorBuffer = nullptr;
    surface->systemColorBuffer = nullptr;
    surface->veltoDepthBuffer = nullptr;
    surface->systemDepthBuffer = nullptr;
}

void RecreateRenderingSurface(VeltoRenderingSurface* surface, const RenderingSurfaceParams& params, float newSystemW,
                              float newSystemH)
{
    if (surface == nullptr)
        return;
    // All comparisons are made before the fields are overwritten below; done later they would
    // compare the new values with themselves.
    const float oldSystemW = static_cast<float>(surface->systemW);
    const float oldSystemH = static_cast<float>(surface->systemH);
    const bool systemSizeChanged = newSystemW != oldSystemW || newSystemH != oldSystemH;
    // Without support the stored count stays 0 whatever the caller asks for, and the request must
    // not count as a change.
    const bool msaaChanged = supportsMSAA && params.msaaSampleCount != surface->msaaSamples;
    // Compares with the old system size. With a 1920 wide system and a 1280 wide target, renderW
    // 1280 is no change, while renderW -1 is one because the target has to go back to 1920. A new
    // system size is caught by systemSizeChanged.
    const bool targetSizeChanged =
        (params.renderW >= 1 && static_cast<uint32_t>(params.renderW) != surface->targetW) ||
        (params.renderH >= 1 && static_cast<uint32_t>(params.renderH) != surface->targetH) ||
        (params.renderW < 1 && surface->targetW != surface->systemW) ||
        (params.renderH < 1 && surface->targetH != surface->systemH);
    const bool colorChanged = params.use32bitColor != surface->use32bitColor;
    const bool depthChanged = params.use24bitDepth != surface->use24bitDepth;
    const bool cacheChanged = params.useCVTextureCache != surface->useCVTextureCache;
    // Makes the first call build the system framebuffer even when no size or format differs from
    // the empty record.
    const bool noSystemFB = surface->systemFB == 0;

    surface->use32bitColor = params.use32bitColor;
    surface->use24bitDepth = params.use24bitDepth;
    surface->useCVTextureCache = params.useCVTextureCache;
    // Set before the target size, which falls back to it when renderW or renderH is below 1.
    surface->systemW = ToPixels(newSystemW);
    surface->systemH = ToPixels(newSystemH);
    surface->targetW = params.renderW >= 1 ? static_cast<uint32_t>(params.renderW) : surface->systemW;
    surface->targetH = params.renderH >= 1 ? static_cast<uint32_t>(params.renderH) : surface->systemH;
    surface->msaaSamples = supportsMSAA ? params.msaaSampleCount : 0;
    // Without a context there is nothing to build the engine's surfaces around.
    if (!surface->context)
        return;

    // Render size, multisampling and the texture cache do not touch the layer's own storage, so
    // they leave the system framebuffer alone. The colour depth does, since it sets the layer's
    // format.
    const bool rebuildSystem = noSystemFB || systemSizeChanged || colorChanged;
    // A new system size counts here too, because whether a target is needed at all depends on
    // comparing it with the target size.
    const bool rebuildTarget = systemSizeChanged || targetSizeChanged || msaaChanged || colorChanged || cacheChanged;
    if (rebuildSystem)
        CreateSystemRenderingSurface(surface);
    if (rebuildTarget)
        CreateTargetSurface(surface);

    // These changes alter the depth buffer's size, sample count or format, so it is made anew. It
    // comes after both rebuilds, because it attaches itself to the framebuffer they leave for
    // drawing.
    if (systemSizeChanged || targetSizeChanged || msaaChanged || depthChanged)
    {
        CreateSharedDepthbuffer(surface);
        CreateVeltoRenderBuffers(surface);
    }
    else if (rebuildSystem || rebuildTarget)
    {
        // The depth buffer keeps its size and format, but a rebuilt
        // framebuffer comes without it, and rebuilding the system
        // framebuffer deletes a depth buffer that belonged to it.
        if (surface->depthRB == 0)
            CreateSharedDepthbuffer(surface);
        else
            AttachSharedDepthbuffer(surface);
        CreateVeltoRenderBuffers(surface);
    }
}

void DestroyRenderingSurface(VeltoRenderingSurface* surface)
{
    if (surface == nullptr)
        return;
    if (surface->context)
    {
        // The inner block closes the scope while the context is still alive, before the record is
        // reset and the context released.
        ScopedEAGLContext scope(surface->context.get());
        // With a target or multisampled framebuffer this leaves the depth buffer alone and
        // DestroySharedDepthbuffer deletes it; without one it goes here and the later call finds
        // 0.
        DestroySystemRenderingSurface(surface);
        DestroyTargetSurface(surface);
        DestroySharedDepthbuffer(surface);
    }
    DestroyVeltoRenderBuffers(surface);
    // The context goes last, after every object made in it.
    *surface = VeltoRenderingSurface{};
}

void SetRenderTargetToSurface(VeltoRenderingSurface* surface)
{
    if (surface == nullptr)
        return;
    VeltoSetRenderTargetGLES(GetSurfaceAPI(*surface), surface->veltoColorBuffer, surface->veltoDepthBuffer);
}

void PreparePresentRenderingSurface(VeltoRenderingSurface* surface, HostOpenGLES::GLContext* mainContext)
{
    if (surface == nullptr || !surface->context)
        return;
    const int api = GetSurfaceAPI(*surface);
    // Where the single-sampled image ends up: the target if there is one, otherwise the system
    // framebuffer itself. Screenshot and recording read from here.
    const GLuint resolvedFB = surface->targetFB != 0 ? surface->targetFB : surface->systemFB;
    {
        ScopedEAGLContext scope(surface->context.get());
        if (UsesMSAA(*surface) && surface->msaaFB != 0)
        {
            static const GLenum kDepthAndStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            // The level-2 resolve call takes no arguments and works on these two bindings, the
            // samples from the read side and the result to the draw side.
            GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
            GLES_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFB));
            // Only colour is resolved, so depth and stencil can be dropped before the copy.
            DiscardAttachments(*surface, GL_READ_FRAMEBUFFER, kDepthAndStencil, 2);
            // A multisample blit cannot scale, so source and destination are the same rectangle.
            // Stretching to the screen is left to the later blit.
            const GLint width = static_cast<GLint>(surface->targetW);
            const GLint height = static_cast<GLint>(surface->targetH);
            if (api >= 3)
                GLES_CHK(glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
            else if (GetLevel2Entries().resolveMultisampleFramebuffer != nullptr)
                GLES_CHK(GetLevel2Entries().resolveMultisampleFramebuffer());
        }
        if (surface->allowScreenshot && VeltoIsScreenshotRequested())
        {
            // Pixels cannot be read back from a multisampled framebuffer, so the capture is
            // pointed at the resolved one.
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, resolvedFB));
            VeltoCaptureScreenshot();
        }
        // The video-sharing SDK records the resolved frame, as the screenshot sees it.
        HostReelcast::ReelcastSDK::PresentedFrame frame;
        // The size must match resolvedFB: a 1280x720 target on a 1920x1080 screen is recorded as
        // 1280x720.
        frame.width = static_cast<int>(surface->targetFB != 0 ? surface->targetW : surface->systemW);
        frame.height = static_cast<int>(surface->targetFB != 0 ? surface->targetH : surface->systemH);
        VeltoAppController* controller = GetAppController();
        const HostUIKit::DisplayLink* link = controller != nullptr ? controller->veltoDisplayLink() : nullptr;
        // Without a controller or display link the frame counts as shown for one refresh.
        frame.refreshes = link != nullptr ? link->GetFrameInterval() : 1;
        // Captures the name and size by value, so the reader holds no pointer to the surface or to
        // the frame it is stored in.
        frame.read = [resolvedFB, width = frame.width, height = frame.height](uint8_t* rgba) {
            return VeltoReadbackPixels(resolvedFB, 0, 0, width, height, rgba);
        };
        frame.writeTexture = &WriteTextureTexels;
        HostReelcast::ReelcastSDK::Shared().FramePresented(frame);
    }

    SendFrameResolvedToRenderDelegate();

    if (surface->targetColorRT != 0)
    {
        // Textures are shared across the displays' share group, so the main context can sample a
        // target made in another display's context.
        ScopedEAGLContext scope(mainContext);
        // The pair is made by CreateVeltoRenderBuffers whenever a target exists, so this fails if
        // a target was created without running that step after it.
        HOST_ASSERT(surface->systemColorBuffer != nullptr && surface->systemDepthBuffer != nullptr,
                    "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        VeltoSetRenderTargetGLES(api, surface->systemColorBuffer, surface->systemDepthBuffer);
        VeltoBlitToSystemSurface(surface->targetColorRT, static_cast<int>(surface->targetW),
                                 static_cast<int>(surface->targetH), static_cast<int>(surface->systemW),
                                 static_cast<int>(surface->systemH));
        // The two engine calls above are not wrapped in GLES_CHK, so their errors are picked up
        // here.
        CheckGLESError(__FILE__, __LINE__);
    }

    // Runs last, because the blit above still needs the target's colour.
    if (supportsDiscardFramebuffer)
    {
        ScopedEAGLContext scope(surface->context.get());
        // Colour stands first so that the system framebuffer can use the same list from its second
        // entry on.
        static const GLenum kAll[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFB != 0)
        {
            GLES_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFB));
            DiscardAttachments(*surface, GL_READ_FRAMEBUFFER, kAll, 3);
        }
        if (surface->targetFB != 0)
        {
            GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFB));
            DiscardAttachments(*surface, GL_FRAMEBUFFER, kAll, 3);
        }
        GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB));
        // Skips the colour entry and drops only depth and stencil: the system colour is the
        // picture about to be presented.
        DiscardAttachments(*surface, GL_FRAMEBUFFER, kAll + 1, 2);
    }
}
