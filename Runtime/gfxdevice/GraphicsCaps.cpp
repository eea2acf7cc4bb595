/*
 * Holds the process's one capability record and fills it from the current OpenGL ES context.
 * Filling builds a fresh local record, lets the shared step for the API level run first, sets the
 * common fields over it and then replaces the global record in one assignment. The
 * memory-dependent flag is derived separately, from a record already filled. The render-texture
 * switch lives outside the record, so resetting or refilling the record does not change it.
 */
#include "Runtime/gfxdevice/GraphicsCaps.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/gles/GLESCaps.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <algorithm>
#include <cstdint>

namespace
{
GraphicsCaps g_Caps;
bool g_RenderTexturesEnabled = true;

// ES 2's draw-buffers extensions share the limit's enum with ES 3.
constexpr GLenum kMaxDrawBuffers = 0x8824;

bool HasExtension(const char* name)
{
    return GLES::QueryExtension(name);
}

int RenderTargetCount(int apiLevel)
{
    // Both paths hold the answer to 1 to 4, so a driver reporting 8 gives 4. On ES 2 the limit is
    // asked only when an extension defines its enum.
    if (apiLevel >= 3)
        return std::clamp(DriverInteger(GL_MAX_COLOR_ATTACHMENTS), 1, 4);
    if (HasExtension("GL_EXT_draw_buffers") || HasExtension("GL_NV_draw_buffers"))
        return std::clamp(DriverInteger(kMaxDrawBuffers), 1, 4);
    return 1;
}

// Reads the depth-texture and shadow-sampler flags from the record, so the caller must set them
// first.
void FillRenderTextureFormats(GraphicsCaps& caps, int apiLevel)
{
    bool* formats = caps.supportsRenderTextureFormat;
    // Slots with no format code, such as 10 and 20, stay false.
    std::fill(formats, formats + kRTFormatCount, false);
    const bool es3 = apiLevel >= 3;
    const bool halfTargets =
        HasExtension("GL_EXT_color_buffer_half_float") || (es3 && HasExtension("GL_EXT_color_buffer_float"));
    const bool floatTargets = es3 && HasExtension("GL_EXT_color_buffer_float");
    const bool redGreen = es3 || HasExtension("GL_EXT_texture_rg");

    formats[kRTFormatARGB32] = true;
    formats[kRTFormatDefault] = true;
    // The 16-bit colour formats are colour-renderable in ES 2 itself.
    formats[kRTFormatRGB565] = formats[kRTFormatARGB4444] = formats[kRTFormatARGB1555] = true;
    formats[kRTFormatDepth] = caps.hasNativeDepthTexture;
    formats[kRTFormatShadowMap] = caps.hasNativeDepthTexture && (es3 || caps.hasShadowSamplers);
    formats[kRTFormatARGBHalf] = halfTargets;
    formats[kRTFormatRGHalf] = formats[kRTFormatRHalf] = halfTargets && redGreen;
    formats[kRTFormatARGBFloat] = formats[kRTFormatRGFloat] = formats[kRTFormatRFloat] = floatTargets;
    formats[kRTFormatR8] = redGreen;
    // ES 3 renders into 10-bit colour and signed integers itself, into
    // packed floats with float targets.
    formats[kRTFormatARGB2101010] = es3;
    formats[kRTFormatDefaultHDR] = floatTargets;
    formats[kRTFormatARGBInt] = formats[kRTFormatRGInt] = formats[kRTFormatRInt] = es3;
}
} // namespace

// The reference stays valid across a reset or refill, since both assign into the same object.
GraphicsCaps& GetGraphicsCaps()
{
    return g_Caps;
}

void ResetGraphicsCapsToNoDevice()
{
    g_Caps = GraphicsCaps();
}

bool FillGraphicsCapsFromCurrentContext(int apiLevel)
{
    // A null version string means no context is current; leaving here keeps the old record
    // untouched.
    if (glGetString(GL_VERSION) == nullptr)
        return false;
    const bool es3 = apiLevel >= 3;
    GraphicsCaps caps;
    if (es3)
        InitGLES30SharedCaps(caps);
    else
        InitGLES20ExtensionCaps(caps);
    caps.vendorID = 0;
    caps.rendererID = 0;
    caps.shaderCaps = 30;
    caps.maxTextureSize = DriverInteger(GL_MAX_TEXTURE_SIZE);
    caps.gles.maxTextureImageUnits = DriverInteger(GL_MAX_TEXTURE_IMAGE_UNITS);
    // The unit count comes from the shared step above, so this must follow it.
    caps.gles.hasVertexTextures = caps.gles.maxVertexTextureUnits > 0;
    caps.maxMRTs = RenderTargetCount(apiLevel);
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.has3DTexture = es3;
    // ES 2 by itself takes such sizes only without mipmaps and with clamped coordinates, hence
    // restricted.
    caps.npot = (es3 || HasExtension("GL_OES_texture_npot") || HasExtension("GL_ARB_texture_non_power_of_two"))
                    ? kNPOTFull
                    : kNPOTRestricted;
    caps.npotRT = caps.npot;
    caps.hasStencil = es3 || HasExtension("GL_OES_packed_depth_stencil");
    caps.hasNativeDepthTexture = es3 || HasExtension("GL_OES_depth_texture") || HasExtension("GL_GOOGLE_depth_texture");
    caps.hasShadowSamplers = es3 || HasExtension("GL_EXT_shadow_samplers");
    // Both codes passed here are ones the function refuses, so the flag ends up false at either
    // API level.
    caps.hasShadowCascades = RendererDrawsShadowCascades(es3 ? kGfxRendererOpenGLES30 : kGfxRendererOpenGLES20);
    FillRenderTextureFormats(caps, apiLevel);
    g_Caps = caps;
    return true;
}

bool RendererDrawsShadowCascades(int renderer)
{
    return renderer != 8 && renderer != 11 && renderer != 12;
}

void FinishGraphicsCapsSetup(GraphicsCaps& caps)
{
    const int memoryMB = GetPhysicalMemoryMB();
    const bool enoughMemory = memoryMB <= 0 || memoryMB >= 450;
    // A record filled above already has shader level 30 and both render-to flags, so depth
    // textures, stencil and memory decide.
    caps.hasMemoryForEffects = caps.shaderCaps >= 30 && caps.hasRenderToTexture && caps.hasRenderToCubemap &&
                               caps.hasNativeDepthTexture && caps.hasStencil && enoughMemory;
}

float VideoMemoryMBForSystemMemory(int systemMemoryMB)
{
    // 1000 MB rounds up to 1024 and gives 256; zero or a negative size leaves the power at 1 and
    // gives 0.25.
    uint64_t power = 1;
    while (power < static_cast<uint64_t>(std::max(systemMemoryMB, 0)))
        power <<= 1;
    return static_cast<float>(power) * 0.25f;
}

void SetRenderTexturesEnabled(bool enabled)
{
    g_RenderTexturesEnabled = enabled;
}

bool GetRenderTexturesEnabled()
{
    return g_RenderTexturesEnabled;
}

bool AreRenderTexturesUsable()
{
    return g_Caps.hasRenderToTexture && g_RenderTexturesEnabled;
}
