/*
 * Wraps GL names from the shell in colour and depth surface records and tracks the pair the engine
 * draws into. FillSurface writes the fields both kinds share; the creating entry then passes the
 * record to the ES 3 code or, for ES 2, sets the format itself. Framebuffers and targets go to the
 * device's render targets when GetPlatformRenderTargets finds them; until then the records hold
 * the names and the framebuffer is bound directly. The active pair sits in two globals, which must
 * be cleared before a surface they point to is freed.
 */
#include "Runtime/platform/ios/gfx/GfxSurfaceEntryPoints.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/gles20/RenderTargetsGLES20.h"
#include "Runtime/gfxdevice/gles30/ExternalSurfacesGLES30.h"
#include "Runtime/platform/ios/gfx/PlatformGfxDevice.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"

#include <GLES3/gl3.h>

namespace
{
// Neither global owns its surface. The pair may be set before a device exists;
// RegisterShellSurfaces reads it back once there is one.
VeltoColorSurface* g_ActiveColor = nullptr;
VeltoDepthSurface* g_ActiveDepth = nullptr;

// A new surface, or `previous`, with the GL names and size both kinds record.
template <class Surface>
Surface* FillSurface(int apiLevel, Surface* previous, uint32_t textureName, uint32_t renderbufferName, int width,
                     int height, int samples, bool externalStorage)
{
    // Updating in place keeps the address, so the active globals and other holders of the pointer
    // stay valid. framebufferName and textureID are not written here and so survive the update.
    // Only the allocating branch can give null.
    Surface* surface = previous != nullptr ? previous : VELTO_NEW(Surface, kMemGfxDevice)();
    if (surface == nullptr)
    {
        ErrorString("Out of memory for a render surface");
        return nullptr;
    }
    surface->apiLevel = apiLevel;
    surface->textureName = textureName;
    surface->renderbufferName = renderbufferName;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->externalStorage = externalStorage;
    surface->backBuffer = true;
    surface->flags = 0;
    surface->dimension = kTextureDimension2D;
    return surface;
}

// A shell texture is reached by the device through a TextureID of its own.
void MapShellTexture(RenderSurfaceGLES20& surface)
{
    // Without a device there is no TextureID to allocate. A surface made that early is mapped when
    // it is passed through creation again after the device exists.
    if (surface.textureName == 0 || !IsGfxDeviceCreated())
        return;
    // An ID once given is kept: if the texture name changes from 5 to 9, the same ID is simply
    // pointed at 9, and whoever holds the ID needs no update.
    if (!surface.textureID.IsValid())
        surface.textureID = GetGfxDevice().AllocTextureID();
    GetTextureNameTable().Set(surface.textureID, surface.textureName);
}

// Stops the surface being the render target and frees it; surfaces whose
// storage the engine owns give their GL names back.
template <class Surface>
void DestroySurface(Surface* surface, Surface*& active)
{
    if (surface == nullptr)
        return;
    if (active == surface)
        active = nullptr;
    // The render targets know the surface by its address, so they must forget it before the record
    // is freed.
    if (RenderTargetsGLES20* targets = GetPlatformRenderTargets())
        targets->ForgetExternalSurface(surface);
    // The name table can be gone before the surface is, hence the second check.
    if (surface->textureID.IsValid() && HasTextureNameTable())
        GetTextureNameTable().Erase(surface->textureID);
    if (!surface->externalStorage)
    {
        if (surface->textureName != 0)
            glDeleteTextures(1, &surface->textureName);
        if (surface->renderbufferName != 0)
            glDeleteRenderbuffers(1, &surface->renderbufferName);
    }
    // Freed last, because the steps above still read the record.
    VELTO_DELETE(surface, kMemGfxDevice);
}
} // namespace

VeltoColorSurface* VeltoCreateColorSurfaceGLES(int apiLevel, VeltoColorSurface* previous, uint32_t textureName,
                                               uint32_t renderbufferName, int width, int height, bool use32bitColor,
                                               int samples, bool externalStorage)
{
    VeltoColorSurface* surface =
        FillSurface(apiLevel, previous, textureName, renderbufferName, width, height, samples, externalStorage);
    if (surface == nullptr)
        return nullptr;
    surface->use32bitColor = use32bitColor;
    // The ES 3 code takes the filled record from here, so the format and texture mapping below
    // apply to ES 2 only.
    if (apiLevel >= 3)
    {
        CreateExternalColorSurfaceGLES30(*surface, textureName, renderbufferName, width, height, use32bitColor,
                                         samples, true);
        return surface;
    }
    surface->colorSurface = true;
    surface->format = use32bitColor ? kRTFormatARGB32 : kRTFormatRGB565;
    MapShellTexture(*surface);
    return surface;
}

VeltoDepthSurface* VeltoCreateDepthSurfaceGLES(int apiLevel, VeltoDepthSurface* previous, uint32_t textureName,
                                               uint32_t renderbufferName, int width, int height, bool use24bitDepth,
                                               int samples, bool externalStorage)
{
    VeltoDepthSurface* surface =
        FillSurface(apiLevel, previous, textureName, renderbufferName, width, height, samples, externalStorage);
    if (surface == nullptr)
        return nullptr;
    surface->use24bitDepth = use24bitDepth;
    if (apiLevel >= 3)
    {
        CreateExternalDepthSurfaceGLES30(*surface, textureName, renderbufferName, width, height, use24bitDepth,
                                         samples, true);
        return surface;
    }
    surface->colorSurface = false;
    surface->format = use24bitDepth ? kDepthFormat24 : kDepthFormat16;
    // Packed needs both the 24-bit request and the capability; a 16-bit surface is never packed.
    surface->packed = use24bitDepth && GetGraphicsCaps().gles.hasPackedDepthStencil;
    return surface;
}

// The level goes unused: the record itself holds what destruction needs.
void VeltoDestroyColorSurfaceGLES(int, VeltoColorSurface* surface)
{
    DestroySurface(surface, g_ActiveColor);
}

void VeltoDestroyDepthSurfaceGLES(int, VeltoDepthSurface* surface)
{
    DestroySurface(surface, g_ActiveDepth);
}

void VeltoRegisterFBOGLES(int apiLevel, uint32_t framebufferName, VeltoColorSurface* color, VeltoDepthSurface* depth)
{
    // Stored even without a device, so that VeltoSetRenderTargetGLES can bind it directly and
    // RegisterShellSurfaces can register it later.
    if (color != nullptr)
        color->framebufferName = framebufferName;
    if (depth != nullptr)
        depth->framebufferName = framebufferName;
    RenderTargetsGLES20* targets = GetPlatformRenderTargets();
    if (targets != nullptr && apiLevel >= 3)
        RegisterExternalFramebufferGLES30(*targets, color, depth, framebufferName);
    else if (targets != nullptr)
        targets->RegisterFramebuffer(color, depth, framebufferName);
}

void VeltoSetRenderTargetGLES(int apiLevel, VeltoColorSurface* color, VeltoDepthSurface* depth)
{
    // Recorded before the device is looked up, so the getters answer the same with or without one.
    g_ActiveColor = color;
    g_ActiveDepth = depth;
    if (RenderTargetsGLES20* targets = GetPlatformRenderTargets())
    {
        // ES 2: the device binds the pair's framebuffer when it next draws.
        if (color != nullptr && depth != nullptr && apiLevel >= 3)
            SetDefaultFramebufferGLES30(*targets, *color, *depth);
        else if (color != nullptr && depth != nullptr)
            targets->SetBackBufferSurfaces(*color, *depth);
        return;
    }
    // The colour surface decides when there is one. With no colour and a depth surface in
    // framebuffer 7, 7 is bound; with neither, 0.
    const uint32_t framebuffer = color != nullptr ? color->framebufferName
                                 : depth != nullptr ? depth->framebufferName
                                                    : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

VeltoColorSurface* VeltoGetActiveColorSurface()
{
    return g_ActiveColor;
}

VeltoDepthSurface* VeltoGetActiveDepthSurface()
{
    return g_ActiveDepth;
}

void VeltoDisplayDisconnected(VeltoColorSurface* color, VeltoDepthSurface* depth)
{
    // Blocks until the GL has completed all earlier commands, including those that draw into the
    // display's surfaces.
    glFinish();
    // Cameras that render into a display come with the render loop; until
    // then the render target is the only thing that can point at it.
    if ((color != nullptr && g_ActiveColor == color) || (depth != nullptr && g_ActiveDepth == depth))
    {
        // One match drops both, so no half pair is left as the target.
        g_ActiveColor = nullptr;
        g_ActiveDepth = nullptr;
    }
}
