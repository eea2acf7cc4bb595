// The OpenGL ES 3 device's capability step: the shared record, then what ES 3
// has in its core and the compressed formats the extension list adds.

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
bool Has(const char* name)
{
    return GLES::QueryExtension(name);
}

// GL leaves the output untouched when a query fails, so the fallback stored beforehand is what
// comes back.
int Integer(GLenum name, int fallback)
{
    GLint value = fallback;
    glGetIntegerv(name, &value);
    return value;
}
} // namespace

void InitGLES30DeviceCaps(GraphicsCaps& caps)
{
    // Only the shared record is filled from the context; another record keeps what its caller set,
    // except where a line below overwrites it. This has to come first, because the assignments
    // that follow replace shared values with the ES 3 ones.
    if (&caps == &GetGraphicsCaps())
        FillGraphicsCapsFromCurrentContext(3);
    caps.videoMemoryMB = VideoMemoryMBForSystemMemory(GetPhysicalMemoryMB());
    GraphicsCapsGLES& gles = caps.gles;
    caps.shaderCaps = 30;
    gles.maxLights = 4;
    gles.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    // The limit is an extension enum, so asking for it without the extension would raise a GL
    // error. A level of 1 means no anisotropy.
    gles.maxAnisoLevel = gles.hasAnisoFilter ? std::max(1, Integer(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1)) : 1;
    // A context that reports 32 combined units is recorded with 16.
    gles.maxTextureUnits = std::clamp(Integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 16), 1, 16);
    gles.maxTextureImageUnits = gles.maxTextureUnits;
    caps.maxTextureSize = Integer(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    gles.maxCubeMapSize = Integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE, 0);
    gles.maxRenderbufferSize = Integer(GL_MAX_RENDERBUFFER_SIZE, 0);
    gles.hasMipMaxLevel = false;
    gles.hasBlendMinMax = true;
    gles.hasTextureRG = true;
    gles.hasPackedDepthStencil = true;
    gles.hasTwoSidedStencil = true;
    gles.hasDepth24 = true;
    gles.hasDepthStencilTexture = true;
    gles.hasSRGB = true;
    gles.hasHalfFloatVertices = true;
    gles.hasMapBufferRange = true;
    gles.hasDiscardFramebuffer = true;
    gles.hasDrawBuffers = true;
    // Four is the ceiling because the discard code in RenderTargetsGLES30 keeps arrays with room
    // for four colours beside depth and stencil; a higher limit needs larger arrays there.
    caps.maxMRTs = std::clamp(Integer(GL_MAX_DRAW_BUFFERS, 1), 1, 4);
    gles.useClientMemoryForDynamicGeometry = gles.isPowerVR || gles.isAdreno || gles.isMali;
    gles.useClientMemoryForIndices = true;
    gles.useUniformBuffers = true;
    gles.clearOnBind = true;
    caps.has3DTexture = true;
    caps.npot = caps.npotRT = kNPOTFull;
    caps.hasStencil = caps.hasNativeDepthTexture = caps.hasShadowSamplers = true;
    caps.allowsScreenSpaceShadows = true;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    // The pre-pass loop copies the depth buffer into its depth texture.
    caps.hasPrePassRenderLoop = caps.prePassRenderLoopMakesDepthTexture = true;
    caps.hasDirectTextureSubUpload = true;

    bool* textures = gles.supportsTextureFormat;
    // Clears entries 0 to 59, so a format that no line below names reads as unsupported. The last
    // loop ends exactly at 59.
    std::fill(textures, textures + 60, false);
    for (int format : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13})
        textures[format] = true;
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    // The full S3TC extension turns on 10, 11 and 12 together; the narrower ones turn on one entry
    // each.
    textures[10] = s3tc || Has("GL_EXT_texture_compression_dxt1");
    textures[11] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3") || Has("GL_ANGLE_texture_compression_dxt3");
    textures[12] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5") || Has("GL_ANGLE_texture_compression_dxt5");
    const bool pvrtc = Has("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format)
        textures[format] = pvrtc;
    textures[35] = textures[36] = Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");
    // ETC1, ETC2 and EAC are core; the test option hides ETC2 like an extension.
    const std::vector<std::string>& hidden = GLES::GetHiddenExtensions();
    // The hidden list is searched directly because core formats need no listed extension. Hiding
    // this one name turns off eight entries: 34 and 41 to 47.
    const bool etc = std::find(hidden.begin(), hidden.end(), "GL_OES_compressed_ETC2_RGB8_texture") == hidden.end();
    textures[34] = etc;
    for (int format = 41; format <= 47; ++format)
        textures[format] = etc;
    const bool astc = Has("GL_KHR_texture_compression_astc_ldr");
    for (int format = 48; format <= 59; ++format)
        textures[format] = astc;
}
