#pragma once
// The fixed-function state of a draw condensed into a key: the devices look
// programs up by it and generate one program per distinct key. Every byte of
// a key is 0xFF before its fields are written, so equal states give
// byte-equal keys.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <cstdint>

enum
{
    kFFMaxTextureUnits = 8,
    kFFMaxLights = 8,
};

/// Flags of the key.
enum FFProgramKeyFlags
{
    kFFLighting = 0x01,
    kFFSpecular = 0x02,
    kFFAllLightsDirectional = 0x04,
    kFFPoints = 0x08,
    kFFNoVertexColor = 0x10,
    kFFColorMaterialAmbientDiffuse = 0x20,
    kFFColorMaterialEmission = 0x40,
};

/// Colour-material modes of the fixed-function state.
enum FFColorMaterial
{
    kFFColorMaterialOff = 0,
    kFFColorMaterialModeEmission = 1,
    kFFColorMaterialModeAmbientDiffuse = 2,
};

struct FFProgramKeyGLES
{
    uint32_t colorCombiners[kFFMaxTextureUnits];
    uint32_t alphaCombiners[kFFMaxTextureUnits];
    /// TexGenMode per unit.
    int32_t texGen[kFFMaxTextureUnits];
    /// 4 bits per light (GfxLightType), 0xF for lights not there.
    uint32_t lightTypes;
    /// Bit 2i: unit i uses its texture matrix; bit 2i + 1: its coordinates are projected.
    uint32_t texCoordFlags;
    /// Bit i: unit i samples a cube map.
    uint8_t cubeUnits;
    uint8_t unitCount;
    uint8_t lightCount;
    int8_t fogMode;
    /// CompareFunction of the alpha test; 0 none.
    uint8_t alphaTest;
    uint8_t flags;

    FFProgramKeyGLES() { Reset(); }
    /// Every byte 0xFF (padding too), then the fields that start otherwise.
    void Reset();

    int GetLightType(int light) const { return static_cast<int>((lightTypes >> (4 * light)) & 0xF); }
    bool UsesTextureMatrix(int unit) const { return (texCoordFlags >> (2 * unit)) & 1; }
    bool IsProjected(int unit) const { return (texCoordFlags >> (2 * unit + 1)) & 1; }
    bool IsCubeUnit(int unit) const { return (cubeUnits >> unit) & 1; }
    bool HasFlag(uint8_t flag) const { return (flags & flag) != 0; }
    /// Byte comparison.
    bool operator==(const FFProgramKeyGLES& other) const;
    bool operator!=(const FFProgramKeyGLES& other) const { return !(*this == other); }
    bool operator<(const FFProgramKeyGLES& other) const;
};

/// What the device keeps of the fixed-function state for the next draw.
struct FixedFunctionStateGLES
{
    struct TextureUnit
    {
        uint32_t colorCombiner = 0;
        uint32_t alphaCombiner = 0;
        int texGen = kTexGenDisabled;
        int dimension = kTextureDimension2D;
        bool identityMatrix = true;
        bool projected = false;
    };

    bool lighting = false;
    bool specular = false;
    int colorMaterial = kFFColorMaterialOff;
    int lightCount = 0;
    int lightTypes[kFFMaxLights] = {};
    int textureUnitCount = 0;
    TextureUnit units[kFFMaxTextureUnits];
    /// CompareFunction; 0, 8 (always) and 255 mean no test.
    int alphaTest = kCompareDisabled;

    /// The mesh about to be drawn has a colour channel.
    void SetFFHasVertexColor(bool has) { hasVertexColor = has; }
    /// The primitive type (GfxPrimitiveType) the next key uses.
    void SetFFPrimitiveType(int type) { primitiveType = type; }

    bool hasVertexColor = true;
    int primitiveType = kPrimitiveTriangles;
};

/// The key of the state with the device's fog; an unsupported colour-material
/// mode is reported and ignored.
void BuildFFProgramKey(const FixedFunctionStateGLES& state, const GfxFogParams& fog, FFProgramKeyGLES& key);
