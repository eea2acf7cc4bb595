#pragma once
// The small records and codes the graphics device's operations take: texture
// handles, fog and light records, the render-state descriptors, topology and
// texture codes. Plain data only; included by everything that talks to the
// device.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector4f.h"

#include <cstdint>

/// A texture's handle on the device. IDs come only from
/// GfxDevice::AllocTextureID (11 upward, never reused); 0 is no texture.
struct TextureID
{
    int32_t m_ID = 0;

    constexpr TextureID() = default;
    constexpr explicit TextureID(int32_t id) : m_ID(id) {}
    constexpr bool IsValid() const { return m_ID != 0; }
    constexpr bool operator==(const TextureID& other) const { return m_ID == other.m_ID; }
    constexpr bool operator!=(const TextureID& other) const { return m_ID != other.m_ID; }
};

/// Texture dimension codes of the texture records and bindings.
enum TextureDimension
{
    kTextureDimensionNone = 0,
    kTextureDimension2D = 2,
    kTextureDimension3D = 3,
    kTextureDimensionCube = 4,
    /// What an empty texture environment carries.
    kTextureDimensionAny = 5,
};

/// Texture-coordinate generation modes of a texture unit.
enum TexGenMode
{
    kTexGenDisabled = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5,
};

/// Primitive topology codes of draws, batches and vertex buffers.
enum GfxPrimitiveType
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

/// Compare functions of depth, stencil and alpha tests; 0 means no test.
enum CompareFunction
{
    kCompareDisabled = 0,
    kCompareNever = 1,
    kCompareLess = 2,
    kCompareEqual = 3,
    kCompareLessEqual = 4,
    kCompareGreater = 5,
    kCompareNotEqual = 6,
    kCompareGreaterEqual = 7,
    kCompareAlways = 8,
};

/// Fog modes; the devices also use them as the index of a program's fog variant.
enum FogMode
{
    kFogDisabled = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
    kFogModeCount = 4,
};

/// Renderer codes: which device this is.
enum GfxRendererCode
{
    kGfxRendererOpenGLES20 = 8,
    kGfxRendererOpenGLES30 = 11,
};

/// Bits of GfxDevice::Clear.
enum GfxClearFlags
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

/// Program stages of the built-in parameter indices and of SetShaders: stage 0
/// has no program.
enum ShaderStage
{
    kShaderStageNone = 0,
    kShaderStageVertex = 1,
    kShaderStageFragment = 2,
    kShaderStageCount = 6,
};

struct GfxFogParams
{
    /// FogMode; 0 = no fog (-1 counts as 0 where a program variant is chosen).
    int32_t mode = kFogDisabled;
    ColorRGBAf color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

/// Light types of the vertex-light record and the fixed-function key.
enum GfxLightType
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
};

/// One per-vertex light as the device's SetLight takes it; positions and
/// directions in world space (w ignored).
struct GfxVertexLight
{
    Vector4f position = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    Vector4f spotDirection = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    ColorRGBAf color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    float range = 0.0f;
    float quadAtten = 0.0f;
    /// Degrees; not above 0 for a light that is no spot.
    float spotAngle = 0.0f;
    int32_t type = kLightPoint;
};

// Render-state descriptors. Each kind becomes one shared state object per
// distinct descriptor, the descriptors compared as raw bytes: every field is a
// whole 32-bit word so no padding byte takes part in the comparison.

struct GfxBlendStateDesc
{
    uint32_t srcColor = 1;   // one
    uint32_t dstColor = 0;   // zero
    uint32_t srcAlpha = 1;
    uint32_t dstAlpha = 0;
    uint32_t colorOp = 0;
    uint32_t alphaOp = 0;
    /// Bits: 8 red, 4 green, 2 blue, 1 alpha.
    uint32_t colorWriteMask = 15;
    uint32_t alphaTest = kCompareDisabled;
    uint32_t alphaToMask = 0;
};

struct GfxDepthStateDesc
{
    /// A byte in a whole word, so that the descriptor compares bytewise.
    uint32_t depthWrite = 1;
    uint32_t depthFunc = kCompareLessEqual;
};

struct GfxStencilStateDesc
{
    uint8_t enabled = 0;
    uint8_t readMask = 0xFF;
    uint8_t writeMask = 0xFF;
    uint8_t padding = 0;
    uint32_t frontFunc = kCompareAlways;
    uint32_t frontPass = 0;
    uint32_t frontFail = 0;
    uint32_t frontDepthFail = 0;
    uint32_t backFunc = kCompareAlways;
    uint32_t backPass = 0;
    uint32_t backFail = 0;
    uint32_t backDepthFail = 0;
};

struct GfxRasterStateDesc
{
    /// 0 off, 1 front, 2 back, 3 leave as it is.
    int32_t cullMode = 2;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
};

/// The shared state objects the devices make from descriptors; a device
/// derives its own with the API values it caches.
struct DeviceBlendState
{
    GfxBlendStateDesc sourceState;
};
struct DeviceDepthState
{
    GfxDepthStateDesc sourceState;
};
struct DeviceStencilState
{
    GfxStencilStateDesc sourceState;
};
struct DeviceRasterState
{
    GfxRasterStateDesc sourceState;
};

/// A render surface (colour or depth) of a render texture or of the screen;
/// the devices derive theirs.
struct RenderSurfaceBase
{
    TextureID textureID;
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    uint32_t flags = 0;
    bool colorSurface = true;
    /// The screen's own surface, which no render texture owns.
    bool backBuffer = false;
};
using RenderSurfaceHandle = RenderSurfaceBase*;

/// One entry of a property block: a name, a shape and where its values lie.
/// The shaders module's blocks and the renderers' keep arrays of these; the
/// device looks a draw's entries up by name in the bound program.
struct MaterialPropertyRecord
{
    int32_t nameID = -1;
    /// A float is 1 x 1, a vector or colour 1 x 4, a matrix 4 x 4, a texture 1 x 1.
    uint8_t rows = 0;
    uint8_t cols = 0;
    /// The texture dimension of a texture entry (its one value is the TextureID), 0 for all others.
    uint8_t texDim = 0;
    int32_t arraySize = 0;
    /// Index of the first value in the block's float buffer.
    int32_t offset = 0;
};
static_assert(sizeof(MaterialPropertyRecord) == 16, "a property record is 16 bytes");

/// A property block as SetMaterialProperties takes it: the entries and the
/// float buffer they point into, both borrowed for the call.
struct MaterialPropertyBlockData
{
    const MaterialPropertyRecord* properties = nullptr;
    int propertyCount = 0;
    const float* values = nullptr;
    int valueCount = 0;

    /// A view of two arrays (anything with data() and size()), borrowed.
    template <class Records, class Values>
    static MaterialPropertyBlockData Borrow(const Records& records, const Values& values)
    {
        return {records.data(), static_cast<int>(records.size()), values.data(), static_cast<int>(values.size())};
    }
};
