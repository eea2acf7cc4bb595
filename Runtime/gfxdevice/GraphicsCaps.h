#pragma once
// The graphics device's capability record: what the driver of the current
// OpenGL ES context offers, filled once when the device starts. Until then
// (and in a run without a device) it describes no device at all: no strings,
// no sizes, nothing supported. Main thread.

#include <string>

/// The render-texture colour formats the record has a support flag for.
enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    /// 10-bit colour and 2-bit alpha (OpenGL ES 3).
    kRTFormatARGB2101010 = 8,
    /// Temporary buffers take the device's HDR format for it; a render
    /// texture made with it is packed unsigned floats (11, 11, 10 bits) on
    /// OpenGL ES 3.
    kRTFormatDefaultHDR = 9,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    /// Signed 32-bit integers per channel (OpenGL ES 3).
    kRTFormatARGBInt = 17,
    kRTFormatRGInt = 18,
    kRTFormatRInt = 19,
    kRTFormatCount = 21,
};

/// How far textures of sizes that are no power of two are supported.
enum NPOTSupport
{
    kNPOTNone = 0,
    kNPOTRestricted = 1,
    kNPOTFull = 2,
};

/// What the OpenGL ES devices and their GLSL code read of the driver besides
/// the common fields.
struct GraphicsCapsGLES
{
    /// The version string as the driver gives it.
    std::string fullVersion;
    int maxVertexAttributes = 0;
    int maxVertexTextureUnits = 0;
    int maxTextureImageUnits = 0;
    /// Only asked when the device multisamples; 0 otherwise.
    int maxSamples = 0;
    /// The GL enum the sample limit is asked with (0: GL_MAX_SAMPLES).
    unsigned maxSamplesQuery = 0;

    // The GPU family from the renderer string. The PowerVR flag is then set
    // for every GPU: the workarounds it selects are needed on all of them.
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;

    /// The ES 3 device clears the default framebuffer when a frame begins.
    bool clearFrameAtStart = false;
    bool hasDebugMarkers = false;
    /// The platform alpha-test function (GL_QCOM_alpha_test) replaces the
    /// alpha test in generated programs.
    bool hasAlphaTestQCOM = false;
    bool hasDebugOutput = false;
    /// Write buffer contents through mapping instead of sub-range updates.
    bool useMapBufferForWrites = false;
    /// Keep dynamic geometry in buffer objects even where client memory is preferred.
    bool keepDynamicGeometryInBuffers = false;

    bool hasMultisample = false;
    bool hasMultisampleResolve = false;
    bool hasMultisampleRenderToTexture = false;
    /// The GL type of half floats in vertex and texture data.
    unsigned halfFloatType = 0;

    bool hasProgramBinary = false;
    /// The program-binary cache folder is in use.
    bool useProgramBinaryCache = false;
    /// Vertex programs may sample textures.
    bool hasVertexTextures = false;
    /// Fragment programs get "precision highp float" instead of mediump.
    bool useHighpFragmentPrecision = false;
    /// The driver's cube-LOD extension functions fail to compile; the program
    /// code renames them and tries once more.
    bool buggyCubeLodExtension = false;
    /// glUseProgram of the current program is sent again (through 0).
    bool rebindProgramQuirk = false;
    /// Constant buffers are uniform buffers (the ES 3 device).
    bool useUniformBuffers = false;

    // What the devices' own capability steps add.
    int maxLights = 0;
    int maxTextureUnits = 0;
    int maxCubeMapSize = 0;
    int maxRenderbufferSize = 0;
    bool hasAnisoFilter = false;
    int maxAnisoLevel = 1;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasBlendMinMax = false;
    bool hasTextureRG = false;
    bool hasPackedDepthStencil = false;
    bool hasTwoSidedStencil = false;
    bool hasDepth24 = false;
    bool hasDepthStencilTexture = false;
    bool hasNonlinearDepth = false;
    bool hasSRGB = false;
    bool hasHalfFloatVertices = false;
    bool hasHalfFloatLinearFilter = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasDiscardFramebuffer = false;
    bool hasDrawBuffers = false;
    /// The masked-blend workaround of one device generation.
    bool needsMaskedBlendWorkaround = false;
    /// Dynamic geometry is drawn from client memory, not buffer objects.
    bool useClientMemoryForDynamicGeometry = false;
    /// Indices of draws from CPU data are passed as client memory.
    bool useClientMemoryForIndices = false;
    /// glFlush after each texture level uploaded.
    bool flushAfterTextureUpload = false;
    /// Buffers are uploaded whole (glBufferData), never in part.
    bool preferBufferDataUploads = false;
    /// Surfaces freshly bound as targets are cleared.
    bool clearOnBind = true;
    /// Per engine texture format (0-59): the GPU takes it as it is.
    bool supportsTextureFormat[60] = {};
};

struct GraphicsCaps
{
    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string driverString;
    int vendorID = 0;
    int rendererID = 0;
    /// 30 stands for shader model 3.0.
    int shaderCaps = 0;
    float videoMemoryMB = 0.0f;
    int maxTextureSize = 0;
    int maxVaryingVectors = 0;
    /// Simultaneous render targets.
    int maxMRTs = 0;
    bool supportsRenderTextureFormat[kRTFormatCount] = {};
    bool has3DTexture = false;
    int npot = kNPOTNone;
    int npotRT = kNPOTNone;
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    /// Rendering into cube maps is known to misbehave on this device.
    bool buggyRenderToCubemap = false;
    /// The pre-pass lighting path can run, and its loop makes the camera's
    /// depth texture itself.
    bool hasPrePassRenderLoop = false;
    bool prePassRenderLoopMakesDepthTexture = false;
    bool hasStencil = false;
    bool hasSparseTextures = false;
    bool hasNativeDepthTexture = false;
    /// Native shadow maps: the sampler compares depth itself.
    bool hasShadowSamplers = false;
    /// Receivers can have their shadows collected into a screen-size texture
    /// first (no OpenGL ES device does it).
    bool hasShadowCollectorPass = false;
    /// Screen-space (soft) shadows may be used; the ES 2 device forbids them.
    bool allowsScreenSpaceShadows = false;
    /// A directional light's shadow map may be split into cascades; the
    /// OpenGL ES renderers draw one (RendererDrawsShadowCascades).
    bool hasShadowCascades = false;
    /// Native shadow maps must be sampled without filtering.
    bool buggyShadowMapBilinearSampling = false;
    /// Spot lights must not use native shadow maps.
    bool buggySpotNativeShadowMap = false;
    /// Set when the device has started: enough shader level, capabilities
    /// and memory for the memory-heavy effects.
    bool hasMemoryForEffects = false;
    /// Small regions (glyphs) go straight into a texture with a sub-image
    /// upload; without it they are written into the texture's own pixels
    /// and the texture is uploaded once (the ES 2 device).
    bool hasDirectTextureSubUpload = false;

    GraphicsCapsGLES gles;
};

/// The record of this process's device.
GraphicsCaps& GetGraphicsCaps();
/// False for the renderers that always draw one shadow cascade: 8, 11 and
/// 12 (the OpenGL ES 2 device is 8, the OpenGL ES 3 device 11).
bool RendererDrawsShadowCascades(int renderer);
/// Back to the record of no device (tests, and a device that went away).
void ResetGraphicsCapsToNoDevice();

/// Fills the record from the OpenGL ES context current on this thread, of
/// API level 2 or 3: the shared OpenGL ES step (its entry-point table made
/// current, the program-binary cache decided) and the common fields. False,
/// with the record left as it was, when no context answers.
bool FillGraphicsCapsFromCurrentContext(int apiLevel);

/// The device has started: derives the memory-dependent flag (shader level
/// 30, render to texture and cube maps, native depth textures, stencil, and at
/// least 450 MB of memory or an unknown amount).
void FinishGraphicsCapsSetup(GraphicsCaps& caps);

/// The video memory the OpenGL ES devices assume, which the driver does not
/// tell: a quarter of the smallest power of two at least the system memory.
float VideoMemoryMBForSystemMemory(int systemMemoryMB);

/// The render-texture switch: on at start.
void SetRenderTexturesEnabled(bool enabled);
bool GetRenderTexturesEnabled();
/// The device renders to textures and the switch is on.
bool AreRenderTexturesUsable();
