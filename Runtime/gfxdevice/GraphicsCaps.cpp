#include "Runtime/gfxdevice/GraphicsCaps.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/GLESExtensionQuery.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>

namespace
{
GraphicsCaps g_Caps;
bool g_RenderTexturesEnabled = true;

// ES 2's draw-buffers extensions share the limit's enum with ES 3.
constexpr GLenum kMaxDrawBuffers = 0x8824;

std::string DriverString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string("<unknown>");
}

int DriverInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    // A query the driver refuses must not leave its error to the next GL call.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    return value;
}

bool HasExtension(const char* name)
{
    return VeltoGLESQueryExtension(name);
}

int RenderTargetCount(int apiLevel)
{
    if (apiLevel >= 3)
        return std::clamp(DriverInteger(GL_MAX_COLOR_ATTACHMENTS), 1, 4);
    if (HasExtension("GL_EXT_draw_buffers") || HasExtension("GL_NV_draw_buffers"))
        return std::clamp(DriverInteger(kMaxDrawBuffers), 1, 4);
    return 1;
}

void FillRenderTextureFormats(GraphicsCaps& caps, int apiLevel)
{
    bool* formats = caps.supportsRenderTextureFormat;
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
}
} // namespace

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
    if (glGetString(GL_VERSION) == nullptr)
        return false;
    const bool es3 = apiLevel >= 3;
    GraphicsCaps caps;
    caps.rendererString = DriverString(GL_RENDERER);
    caps.vendorString = DriverString(GL_VENDOR);
    caps.versionString = DriverString(GL_VERSION);
    caps.driverString = caps.versionString;
    caps.vendorID = 0;
    caps.rendererID = 0;
    caps.shaderCaps = 30;
    caps.videoMemoryMB = VideoMemoryMBForSystemMemory(GetPhysicalMemoryMB());
    caps.maxTextureSize = DriverInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxVaryingVectors = DriverInteger(GL_MAX_VARYING_VECTORS);
    caps.maxMRTs = RenderTargetCount(apiLevel);
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.has3DTexture = es3;
    caps.npot = (es3 || HasExtension("GL_OES_texture_npot") || HasExtension("GL_ARB_texture_non_power_of_two"))
                    ? kNPOTFull
                    : kNPOTRestricted;
    caps.npotRT = caps.npot;
    caps.hasStencil = es3 || HasExtension("GL_OES_packed_depth_stencil");
    caps.hasNativeDepthTexture = es3 || HasExtension("GL_OES_depth_texture") || HasExtension("GL_GOOGLE_depth_texture");
    caps.hasShadowSamplers = es3 || HasExtension("GL_EXT_shadow_samplers");
    FillRenderTextureFormats(caps, apiLevel);
    g_Caps = caps;
    return true;
}

float VideoMemoryMBForSystemMemory(int systemMemoryMB)
{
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
