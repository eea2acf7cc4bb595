#pragma once
// The graphics device's render surfaces as the shell's GL code reaches them:
// the shell's colour and depth surfaces are the device's own surface records
// around the GL names the shell made, the framebuffer that holds a pair is
// registered with the device, and the pair the engine renders into is the
// device's back buffer. Before a device exists the records only keep the
// names and binding a pair binds its framebuffer. Every entry takes the
// OpenGL ES level of the caller's context first. Main thread only, with the
// GL context of the surfaces current.

#include "Runtime/gfxdevice/gles20/RenderSurfaceGLES20.h"

#include <cstdint>

/// An engine colour surface: a texture or a renderbuffer of the shell's.
struct VeltoColorSurface : RenderSurfaceGLES20
{
    bool use32bitColor = false;
};

/// An engine depth surface: a renderbuffer of the shell's, or none (the
/// depth of a framebuffer the engine never draws depth into).
struct VeltoDepthSurface : RenderSurfaceGLES20
{
    bool use24bitDepth = false;
};

/// A new colour surface, or `previous` updated in place when given. Null only
/// when memory runs out (reported).
VeltoColorSurface* VeltoCreateColorSurfaceGLES(int apiLevel, VeltoColorSurface* previous, uint32_t textureName,
                                               uint32_t renderbufferName, int width, int height, bool use32bitColor,
                                               int samples, bool externalStorage);
VeltoDepthSurface* VeltoCreateDepthSurfaceGLES(int apiLevel, VeltoDepthSurface* previous, uint32_t textureName,
                                               uint32_t renderbufferName, int width, int height, bool use24bitDepth,
                                               int samples, bool externalStorage);
/// Null is accepted. A destroyed surface stops being the render target.
void VeltoDestroyColorSurfaceGLES(int apiLevel, VeltoColorSurface* surface);
void VeltoDestroyDepthSurfaceGLES(int apiLevel, VeltoDepthSurface* surface);

/// Records the framebuffer that holds the pair (either may be null).
void VeltoRegisterFBOGLES(int apiLevel, uint32_t framebufferName, VeltoColorSurface* color, VeltoDepthSurface* depth);
/// Makes the pair the render target and binds its framebuffer (0, the
/// context's default, when the colour surface has none).
void VeltoSetRenderTargetGLES(int apiLevel, VeltoColorSurface* color, VeltoDepthSurface* depth);
/// The current render target; null before the first.
VeltoColorSurface* VeltoGetActiveColorSurface();
VeltoDepthSurface* VeltoGetActiveDepthSurface();

/// A display went away: pending GL work is finished, and nothing renders
/// into its surfaces any more (the render target is dropped when it is one
/// of them).
void VeltoDisplayDisconnected(VeltoColorSurface* color, VeltoDepthSurface* depth);
