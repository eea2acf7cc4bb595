/*
 * Keeps the engine's records of GL color and depth surfaces, and remembers which pair is the
 * current render target. A caller creates or refills a record, gives it a framebuffer name through
 * VeltoRegisterFBOGLES, then selects it with VeltoSetRenderTargetGLES, which binds that name. The
 * two active pointers are shared by all of these calls and do not own their surfaces, so
 * destroying a surface or losing a display has to clear them.
 */
#include "Runtime/platform/ios/GfxSurfaceEntryPoints.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <GLES3/gl3.h>

namespace
{
VeltoColorSurface* g_ActiveColor = nullptr;
VeltoDepthSurface* g_ActiveDepth = nullptr;

template <class Surface>
Surface* NewOrPrevious(Surface* previous)
{
    // A reused record keeps its address, so an active pointer to it stays valid. Its
    // framebufferName also stays until VeltoRegisterFBOGLES sets another.
    if (previous != nullptr)
        return previous;
    Surface* surface = VELTO_NEW(Surface, kMemGfxDevice)();
    if (surface == nullptr)
        ErrorString("Out of memory for a render surface");
    return surface;
}
} // namespace

VeltoColorSurface* VeltoCreateColorSurfaceGLES(int apiLevel, VeltoColorSurface* previous, uint32_t textureName,
                                               uint32_t renderbufferName, int width, int height, bool use32bitColor,
                                               int samples, bool externalStorage)
{
    VeltoColorSurface* surface = NewOrPrevious(previous);
    if (surface == nullptr)
        return nullptr;
    // Only names and sizes are recorded; no GL object is made here, and a reused record's old
    // names are replaced without being deleted.
    surface->apiLevel = apiLevel;
    surface->textureName = textureName;
    surface->renderbufferName = renderbufferName;
    surface->width = width;
    surface->height = height;
    surface->use32bitColor = use32bitColor;
    surface->samples = samples;
    surface->externalStorage = externalStorage;
    return surface;
}

VeltoDepthSurface* VeltoCreateDepthSurfaceGLES(int apiLevel, VeltoDepthSurface* previous, uint32_t textureName,
                                               uint32_t renderbufferName, int width, int height, bool use24bitDepth,
                                               int samples, bool externalStorage)
{
    VeltoDepthSurface* surface = NewOrPrevious(previous);
    if (surface == nullptr)
        return nullptr;
    surface->apiLevel = apiLevel;
    surface->textureName = textureName;
    surface->renderbufferName = renderbufferName;
    surface->width = width;
    surface->height = height;
    surface->use24bitDepth = use24bitDepth;
    surface->samples = samples;
    surface->externalStorage = externalStorage;
    return surface;
}

namespace
{
// Surfaces whose storage the engine owns give their GL names back.
void DeleteOwnedStorage(uint32_t textureName, uint32_t renderbufferName, bool externalStorage)
{
    if (externalStorage)
        return;
    if (textureName != 0)
        glDeleteTextures(1, &textureName);
    if (renderbufferName != 0)
        glDeleteRenderbuffers(1, &renderbufferName);
}
} // namespace

void VeltoDestroyColorSurfaceGLES(int, VeltoColorSurface* surface)
{
    if (surface == nullptr)
        return;
    // Cleared before the record is freed, or VeltoGetActiveColorSurface would return a dangling
    // pointer. The GL framebuffer binding is left as it is.
    if (g_ActiveColor == surface)
        g_ActiveColor = nullptr;
    DeleteOwnedStorage(surface->textureName, surface->renderbufferName, surface->externalStorage);
    VELTO_DELETE(surface, kMemGfxDevice);
}

void VeltoDestroyDepthSurfaceGLES(int, VeltoDepthSurface* surface)
{
    if (surface == nullptr)
        return;
    if (g_ActiveDepth == surface)
        g_ActiveDepth = nullptr;
    DeleteOwnedStorage(surface->textureName, surface->renderbufferName, surface->externalStorage);
    VELTO_DELETE(surface, kMemGfxDevice);
}

void VeltoRegisterFBOGLES(int, uint32_t framebufferName, VeltoColorSurface* color, VeltoDepthSurface* depth)
{
    // Both records get the same name, since one framebuffer carries the pair; either may be null.
    if (color != nullptr)
        color->framebufferName = framebufferName;
    if (depth != nullptr)
        depth->framebufferName = framebufferName;
}

void VeltoSetRenderTargetGLES(int, VeltoColorSurface* color, VeltoDepthSurface* depth)
{
    g_ActiveColor = color;
    g_ActiveDepth = depth;
    // The color surface's framebuffer wins, and the depth surface's counts only when there is no
    // color. With color on 3 and depth on 5, 3 is bound; with neither, 0.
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
    // Returns only when the commands already issued in this context are complete, so none of them
    // is still drawing into the display afterwards.
    glFinish();
    // Cameras that render into a display come with the render loop; until
    // then the render target is the only thing that can point at it.
    if ((color != nullptr && g_ActiveColor == color) || (depth != nullptr && g_ActiveDepth == depth))
    {
        // A match on either surface clears both, so half a pair never stays active.
        g_ActiveColor = nullptr;
        g_ActiveDepth = nullptr;
    }
}
