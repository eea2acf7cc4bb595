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
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatCount = 21,
};

/// How far textures of sizes that are no power of two are supported.
enum NPOTSupport
{
    kNPOTNone = 0,
    kNPOTRestricted = 1,
    kNPOTFull = 2,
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
    bool hasStencil = false;
    bool hasSparseTextures = false;
    bool hasNativeDepthTexture = false;
    bool hasShadowSamplers = false;
};

/// The record of this process's device.
GraphicsCaps& GetGraphicsCaps();
/// Back to the record of no device (tests, and a device that went away).
void ResetGraphicsCapsToNoDevice();

/// Fills the record from the OpenGL ES context current on this thread, of
/// API level 2 or 3. False, with the record left as it was, when no context
/// answers.
bool FillGraphicsCapsFromCurrentContext(int apiLevel);

/// The video memory the OpenGL ES devices assume, which the driver does not
/// tell: a quarter of the smallest power of two at least the system memory.
float VideoMemoryMBForSystemMemory(int systemMemoryMB);

/// The render-texture switch: on at start.
void SetRenderTexturesEnabled(bool enabled);
bool GetRenderTexturesEnabled();
/// The device renders to textures and the switch is on.
bool AreRenderTexturesUsable();
