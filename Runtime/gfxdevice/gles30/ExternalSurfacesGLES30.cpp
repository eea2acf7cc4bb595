#include "Runtime/gfxdevice/gles30/ExternalSurfacesGLES30.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/gles20/RenderTargetsGLES20.h"

namespace
{
void FillExternalSurface(RenderSurfaceGLES20& surface, GLuint textureName, GLuint renderbufferName, int width,
                         int height, int samples, bool backBuffer)
{
    surface.textureName = textureName;
    surface.renderbufferName = renderbufferName;
    surface.width = width;
    surface.height = height;
    surface.samples = textureName != 0 ? 1 : samples;
    surface.backBuffer = backBuffer;
    surface.flags = 0;
    surface.dimension = kTextureDimension2D;
    // The device reaches the platform's texture through an ID of its own; a
    // record made before the device gets one when it is filled again.
    if (textureName != 0 && IsGfxDeviceCreated())
    {
        if (!surface.textureID.IsValid())
            surface.textureID = GetGfxDevice().AllocTextureID();
        GetTextureNameTable().Set(surface.textureID, textureName);
    }
}
} // namespace

void CreateExternalColorSurfaceGLES30(RenderSurfaceGLES20& surface, GLuint textureName, GLuint renderbufferName,
                                      int width, int height, bool use32bitColor, int samples, bool backBuffer)
{
    FillExternalSurface(surface, textureName, renderbufferName, width, height, samples, backBuffer);
    surface.colorSurface = true;
    surface.format = use32bitColor ? kRTFormatARGB32 : kRTFormatRGB565;
    surface.internalFormat = use32bitColor ? GL_RGBA8 : GL_RGB565;
}

void CreateExternalDepthSurfaceGLES30(RenderSurfaceGLES20& surface, GLuint textureName, GLuint renderbufferName,
                                      int width, int height, bool use24bitDepth, int samples, bool backBuffer)
{
    FillExternalSurface(surface, textureName, renderbufferName, width, height, samples, backBuffer);
    surface.colorSurface = false;
    // Every ES 3 context packs 24-bit depth with a stencil; a 16-bit buffer
    // holds no stencil the device could attach.
    surface.format = use24bitDepth ? kDepthFormat24 : kDepthFormat16;
    surface.packed = use24bitDepth;
    surface.internalFormat = use24bitDepth ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16;
}

void RegisterExternalFramebufferGLES30(RenderTargetsGLES20& targets, RenderSurfaceGLES20* color,
                                       RenderSurfaceGLES20* depth, GLuint framebuffer)
{
    targets.RegisterFramebuffer(color, depth, framebuffer);
}

void SetDefaultFramebufferGLES30(RenderTargetsGLES20& targets, const RenderSurfaceGLES20& color,
                                 const RenderSurfaceGLES20& depth)
{
    targets.SetBackBufferSurfaces(color, depth);
    // Bound now for the platform's own drawing; the device still applies the
    // pair (and its clear) at its next draw.
    targets.BindFramebuffer(GL_FRAMEBUFFER, targets.GetDefaultFramebuffer());
    const GLenum drawBuffer = targets.GetDefaultFramebuffer() != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK;
    glDrawBuffers(1, &drawBuffer);
}
