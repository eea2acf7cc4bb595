#pragma once
// The screen's own GL objects as surfaces of an OpenGL ES 3 context's
// device: the platform made the texture or render buffers and the
// framebuffer that holds them; these fill the device's records for them (a
// TextureID of their own for a texture, the formats ES 3 gives them), enter
// the framebuffer into the device's cache and make it the default one. The
// records are the platform's, refilled when the screen's objects are made
// again, so that the pointers the shell keeps stay valid. Main thread, with
// the screen's GL context current.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles20/RenderSurfaceGLES20.h"

class RenderTargetsGLES20;

/// A colour surface over the platform's texture (when not 0) or render
/// buffer: RGBA8 with the 32-bit flag, else RGB565. The surface keeps the
/// TextureID it has; without one it takes a new one once a device exists,
/// mapped to the texture.
void CreateExternalColorSurfaceGLES30(RenderSurfaceGLES20& surface, GLuint textureName, GLuint renderbufferName,
                                      int width, int height, bool use32bitColor, int samples, bool backBuffer);
/// A depth surface over the platform's render buffer: 24 bits with a
/// stencil beside with the 24-bit flag, else the 16 bits of depth alone the
/// platform makes then.
void CreateExternalDepthSurfaceGLES30(RenderSurfaceGLES20& surface, GLuint textureName, GLuint renderbufferName,
                                      int width, int height, bool use24bitDepth, int samples, bool backBuffer);
/// The platform's framebuffer of the pair (either may be null) enters the
/// device's framebuffer cache.
void RegisterExternalFramebufferGLES30(RenderTargetsGLES20& targets, RenderSurfaceGLES20* color,
                                       RenderSurfaceGLES20* depth, GLuint framebuffer);
/// The pair becomes the device's back buffer and its framebuffer the default
/// one, bound at once with its first colour attachment drawn into.
void SetDefaultFramebufferGLES30(RenderTargetsGLES20& targets, const RenderSurfaceGLES20& color,
                                 const RenderSurfaceGLES20& depth);
