// The OpenGL ES 2 device's capability step: the shared record first, then
// the limits, formats and quirks this device reads, from the extension list
// and from trial framebuffers for render-texture formats.

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"

#include <algorithm>

namespace
{
bool Has(const char* name)
{
    return GLES::QueryExtension(name);
}

// glGetIntegerv writes nothing when it raises an error, so a name the context does not accept
// yields the fallback: 0 for the cube map size, 16 for the texture units.
int Integer(GLenum name, int fallback)
{
    GLint value = fallback;
    glGetIntegerv(name, &value);
    return value;
}

/// Whether an 8x8 texture of the format completes a framebuffer.
bool RendersInto(GLenum format, GLenum type)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minification filter expects mipmaps, which this single-level texture lacks.
    // Nearest filtering and clamping keep sampler state from being a reason for refusal.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // OpenGL ES 2 wants the internal format to equal the format, hence the same value twice. The
    // null pointer allocates texels without uploading any.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), 8, 8, 0, format, type, nullptr);
    // The attachment goes to whatever framebuffer is bound, so the caller must have bound a
    // scratch one first.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Detached before deletion, so the next trial on the same framebuffer starts without this
    // texture.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    return complete;
}

// Reads hasTextureRG, hasNativeDepthTexture and hasShadowSamplers, so these must be settled before
// the call. Entries not set here stay false from the fill.
void ProbeRenderTextureFormats(GraphicsCaps& caps)
{
    bool* formats = caps.supportsRenderTextureFormat;
    std::fill(formats, formats + kRTFormatCount, false);
    // Taken as given, without a trial; R8 likewise follows the extension flag alone.
    formats[kRTFormatARGB32] = true;
    formats[kRTFormatR8] = caps.gles.hasTextureRG;
    // Saved because the trials bind their own objects. The 2D texture binding is not saved: each
    // trial leaves it at 0.
    const GLuint savedFramebuffer = static_cast<GLuint>(Integer(GL_FRAMEBUFFER_BINDING, 0));
    const GLuint savedRenderbuffer = static_cast<GLuint>(Integer(GL_RENDERBUFFER_BINDING, 0));
    GLuint framebuffer = 0;
    GLuint depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // The depth buffer has the trial texture's 8x8 size, since OpenGL ES 2 requires attachments of
    // equal dimensions. It stays attached through the trials, so a format passes only if it also
    // works together with 16-bit depth.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    formats[kRTFormatRGB565] = RendersInto(GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    formats[kRTFormatARGB4444] = RendersInto(GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    formats[kRTFormatARGB1555] = RendersInto(GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    // One extension allows float textures to exist and the other allows rendering into them, so
    // both are needed before a trial is worth making. The one- and two-channel variants also need
    // the RG formats.
    if (Has("GL_OES_texture_float") && Has("GL_EXT_color_buffer_float"))
    {
        formats[kRTFormatARGBFloat] = RendersInto(GL_RGBA, GL_FLOAT);
        if (caps.gles.hasTextureRG)
        {
            formats[kRTFormatRFloat] = RendersInto(GL_RED_EXT, GL_FLOAT);
            formats[kRTFormatRGFloat] = RendersInto(GL_RG_EXT, GL_FLOAT);
        }
    }
    if (Has("GL_OES_texture_half_float") && Has("GL_EXT_color_buffer_half_float"))
    {
        formats[kRTFormatARGBHalf] = RendersInto(GL_RGBA, GL_HALF_FLOAT_OES);
        if (caps.gles.hasTextureRG)
        {
            formats[kRTFormatRHalf] = RendersInto(GL_RED_EXT, GL_HALF_FLOAT_OES);
            formats[kRTFormatRGHalf] = RendersInto(GL_RG_EXT, GL_HALF_FLOAT_OES);
        }
    }
    // Deleting a bound object resets its binding to 0, so the saved names are bound again only
    // after both deletions.
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, savedFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, savedRenderbuffer);
    formats[kRTFormatDepth] = caps.hasNativeDepthTexture;
    formats[kRTFormatShadowMap] = caps.hasShadowSamplers;
}
} // namespace

void InitGLES20DeviceCaps(GraphicsCaps& caps)
{
    // The fill call takes no record, so it runs only for the global one. Another record must
    // arrive already filled: the GPU family flags and the maxTextureSize fallback are read from it
    // below.
    if (&caps == &GetGraphicsCaps())
        FillGraphicsCapsFromCurrentContext(2);
    // Mesa's driver does not tell its memory; assume it from the system's.
    caps.videoMemoryMB = VideoMemoryMBForSystemMemory(GetPhysicalMemoryMB());
    GraphicsCapsGLES& gles = caps.gles;
    caps.shaderCaps = 30;
    gles.maxLights = 4;
    gles.hasAnisoFilter = Has("GL_EXT_texture_filter_anisotropic");
    gles.maxAnisoLevel = gles.hasAnisoFilter ? std::max(1, static_cast<int>(Integer(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1))) : 1;
    const int units = Integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 16);
    // Held between 1 and 16: a driver reporting 32 gives 16, one reporting 0 gives 1.
    gles.maxTextureUnits = std::clamp(units, 1, 16);
    gles.maxTextureImageUnits = gles.maxTextureUnits;
    caps.maxTextureSize = Integer(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    gles.maxCubeMapSize = Integer(GL_MAX_CUBE_MAP_TEXTURE_SIZE, 0);
    gles.maxRenderbufferSize = Integer(GL_MAX_RENDERBUFFER_SIZE, 0);
    gles.hasMipLevelBias = Has("GL_EXT_texture_lod_bias");
    gles.hasMipMaxLevel = Has("GL_APPLE_texture_max_level");
    gles.hasBlendMinMax = Has("GL_EXT_blend_minmax");
    caps.npot = Has("GL_OES_texture_npot") || Has("GL_ARB_texture_non_power_of_two") ? kNPOTFull : kNPOTRestricted;
    caps.npotRT = caps.npot;
    caps.has3DTexture = false;
    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;

    bool* textures = gles.supportsTextureFormat;
    // Order matters in this table: clear all 60 entries, switch on 0 to 14, take out 5, 8 and 9,
    // then let the extensions overwrite 10, 11, 12 and 14. Moving the fills lower would erase the
    // extension results.
    std::fill(textures, textures + 60, false);
    std::fill(textures, textures + 15, true);
    textures[5] = textures[8] = textures[9] = false;
    const bool s3tc = Has("GL_EXT_texture_compression_s3tc");
    textures[14] = Has("GL_APPLE_texture_format_BGRA8888") || Has("GL_EXT_texture_format_BGRA8888");
    // The s3tc extension switches on entries 10 to 12 together; the narrower extensions switch on
    // one entry each.
    textures[10] = s3tc || Has("GL_EXT_texture_compression_dxt1");
    textures[11] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt3");
    textures[12] = s3tc || Has("GL_CHROMIUM_texture_compression_dxt5");
    const bool pvrtc = Has("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format)
        textures[format] = pvrtc;
    textures[34] = Has("GL_OES_compressed_ETC1_RGB8_texture");
    textures[35] = textures[36] = Has("GL_AMD_compressed_ATC_texture") || Has("GL_ATI_texture_compression_atitc");

    gles.hasTextureRG = Has("GL_EXT_texture_rg");
    gles.hasPackedDepthStencil = Has("GL_OES_packed_depth_stencil");
    caps.hasStencil = gles.hasPackedDepthStencil;
    gles.hasTwoSidedStencil = gles.hasPackedDepthStencil;
    // Runs after the two stencil flags were copied, so they keep their value when only the packed
    // format is withdrawn. The pre-pass loop below sees the withdrawn flag, while
    // hasDepthStencilTexture asks the extension again and is not affected.
    if (gles.isAdreno && !Has("GL_OES_depth_texture_cube_map"))
        gles.hasPackedDepthStencil = false;
    caps.hasNativeDepthTexture = Has("GL_OES_depth_texture") || Has("GL_GOOGLE_depth_texture");
    gles.hasDepthStencilTexture = caps.hasNativeDepthTexture && Has("GL_OES_packed_depth_stencil");
    gles.hasDepth24 = Has("GL_OES_depth24");
    // The pre-pass loop keeps its light classes in stencil and draws a depth texture of its own.
    caps.hasPrePassRenderLoop = caps.prePassRenderLoopMakesDepthTexture =
        gles.hasPackedDepthStencil && caps.hasNativeDepthTexture;
    caps.hasShadowSamplers = Has("GL_EXT_shadow_samplers");
    gles.hasHalfFloatVertices = Has("GL_OES_vertex_half_float");
    gles.hasSRGB = Has("GL_EXT_sRGB") && Has("GL_NV_sRGB_formats");
    gles.hasNonlinearDepth = Has("GL_NV_depth_nonlinear");
    const GLESExtensionFunctions& functions = GetGLESExtensionFunctions();
    // An advertised extension is not enough: the entry point must have been loaded too, or a later
    // call would go through a null pointer.
    gles.hasMapBuffer = Has("GL_OES_mapbuffer") && functions.glMapBuffer != nullptr;
    gles.hasMapBufferRange = Has("GL_EXT_map_buffer_range") && GetGLESEntryPoints().glMapBufferRange != nullptr;
    gles.hasDrawBuffers = Has("GL_NV_draw_buffers") && Has("GL_NV_fbo_color_attachments") &&
                          functions.glDrawBuffers != nullptr;
    // Without draw buffers the count is 1. With them a driver reporting 8 gives 4.
    caps.maxMRTs = gles.hasDrawBuffers ? std::clamp(Integer(GL_MAX_DRAW_BUFFERS_NV, 1), 1, 4) : 1;
    gles.hasDiscardFramebuffer = Has("GL_EXT_discard_framebuffer") && functions.glDiscardFramebuffer != nullptr;
    gles.hasHalfFloatLinearFilter = Has("GL_OES_texture_half_float_linear");
    gles.useClientMemoryForDynamicGeometry = gles.isPowerVR || gles.isAdreno || gles.isMali;
    gles.useClientMemoryForIndices = true;
    gles.flushAfterTextureUpload = gles.isAdreno && !gles.isPowerVR;
    gles.clearOnBind = true;
    // Last, because it reads flags set above.
    ProbeRenderTextureFormats(caps);
}
