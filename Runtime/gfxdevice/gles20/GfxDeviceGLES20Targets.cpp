// The OpenGL ES 2 device's render-surface operations, forwarded to its
// render-target binder.

#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"

// The binder does the GL work and makes the handle; the device stores nothing about the surface
// here. The handle goes back through DestroyRenderSurface.
RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int dimension, int format, uint32_t flags)
{
    return m_Targets->CreateColorSurface(texture, width, height, samples, dimension, format, flags);
}

// The unnamed fifth argument, which is the dimension in the colour version, is dropped.
RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              int, int depthFormat, uint32_t flags)
{
    return m_Targets->CreateDepthSurface(texture, width, height, samples, depthFormat, flags);
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    // Back-buffer surfaces are not destroyed here, and the caller's handle to one stays as it was.
    if (surface == nullptr || surface->backBuffer)
        return;
    // The cast is unchecked, here and below, so a handle must come from this device.
    m_Targets->DestroySurface(static_cast<RenderSurfaceGLES20*>(surface));
    // The handle is taken by reference so that the caller is not left with a dangling pointer.
    surface = nullptr;
    // This runs after the destruction, and only when a surface was really destroyed.
    InvalidateState();
}

void GfxDeviceGLES20::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int mipLevel, int face)
{
    // The colour mask depends on whether the new target has colour.
    if (m_Targets->SetRenderTargets(count, colors, depth, mipLevel, face))
        m_CurrentBlend = nullptr;
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    m_Targets->ResolveColorSurface(static_cast<RenderSurfaceGLES20*>(source),
                                  static_cast<RenderSurfaceGLES20*>(destination));
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle& surface)
{
    m_Targets->DiscardContents(static_cast<RenderSurfaceGLES20*>(surface));
}

// ES 2 has a single colour attachment, so an index other than 0 gives null.
RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int index)
{
    return index == 0 ? m_Targets->GetPendingColor() : nullptr;
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface()
{
    return m_Targets->GetPendingDepth();
}

bool GfxDeviceGLES20::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    return m_Targets->CaptureScreenshot(left, bottom, width, height, rgba32);
}

bool GfxDeviceGLES20::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                                    int destY)
{
    return m_Targets->ReadbackImage(image, left, bottom, width, height, destX, destY);
}

// Only the colour surface is filled; the second handle is ignored.
void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x, int y, int width,
                                            int height)
{
    m_Targets->GrabIntoRenderTexture(static_cast<RenderSurfaceGLES20*>(color), x, y, width, height);
}
