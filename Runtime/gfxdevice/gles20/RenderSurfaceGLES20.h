#pragma once
// A colour or depth surface of the OpenGL ES devices: a GL texture (through
// its TextureID) or a render buffer, with what the render-target binder
// tracks of it. The shell's own surfaces (its GL view's colour and depth)
// are records of this kind too; the shell fills the GL names it made and
// marks them as its storage, so the device never deletes them.

#include "Runtime/gfxdevice/DepthBufferFormat.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <cstdint>

/// Create flags of render surfaces.
enum RenderSurfaceFlags
{
    kSurfaceCreateMipmap = 2,
    kSurfaceCreateSRGB = 4,
    kSurfaceCreateShadowmap = 8,
    kSurfaceCreateAutoGenMips = 0x80,
};

struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    /// 0 when the surface is a texture.
    uint32_t renderbufferName = 0;
    /// Colour: the render-texture format; depth: DepthBufferFormat.
    int32_t format = 0;
    /// Colour: kTextureDimension2D or kTextureDimensionCube.
    int32_t dimension = kTextureDimension2D;
    /// ES 3: the sized GL format of its storage; 0 when it has none.
    uint32_t internalFormat = 0;
    /// Depth: depth and stencil in one buffer.
    bool packed = false;
    bool discardPending = false;
    bool clearOnBind = false;

    // What the shell records of its own surfaces.
    int apiLevel = 0;
    /// The shell's GL texture behind the surface (its TextureID maps to it).
    uint32_t textureName = 0;
    /// The framebuffer registered for the surface's pair; 0 until then.
    uint32_t framebufferName = 0;
    /// The GL names belong to the shell; the engine never deletes them.
    bool externalStorage = false;
};
