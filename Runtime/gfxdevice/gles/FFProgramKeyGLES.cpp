/*
 * Reduces the fixed-function state and fog to a block of bytes that can be compared and ordered
 * with memcmp. BuildFFProgramKey starts from Reset and writes only what applies to the draw,
 * leaving the rest at its reset value, so leftovers such as light types with lighting off do not
 * split one program into several keys. Values out of range are clamped or turned off on the way.
 */
#include "Runtime/gfxdevice/gles/FFProgramKeyGLES.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"

#include <algorithm>
#include <cstring>

void FFProgramKeyGLES::Reset()
{
    // Padding included: keys are compared as bytes, and an assignment need not copy padding.
    std::memset(static_cast<void*>(this), 0xFF, sizeof(*this));
    for (int32_t& mode : texGen)
        mode = kTexGenDisabled;
    texCoordFlags = 0;
    cubeUnits = 0;
}

bool FFProgramKeyGLES::operator==(const FFProgramKeyGLES& other) const
{
    return std::memcmp(this, &other, sizeof(*this)) == 0;
}

bool FFProgramKeyGLES::operator<(const FFProgramKeyGLES& other) const
{
    // The order is that of the bytes in memory, not of the numbers in the fields; it is
    // consistent, which is what a sorted container needs.
    return std::memcmp(this, &other, sizeof(*this)) < 0;
}

void BuildFFProgramKey(const FixedFunctionStateGLES& state, const GfxFogParams& fog, FFProgramKeyGLES& key)
{
    key.Reset();
    uint8_t flags = 0;
    if (state.lighting)
    {
        flags |= kFFLighting;
        const int lights = std::clamp(state.lightCount, 0, static_cast<int>(kFFMaxLights));
        key.lightCount = static_cast<uint8_t>(lights);
        bool allDirectional = true;
        for (int light = 0; light < lights; ++light)
        {
            const uint32_t type = static_cast<uint32_t>(state.lightTypes[light]) & 0xF;
            // Reset left this light's four bits at 0xF, so they are cleared before the type is put
            // in. Light 2 occupies bits 8 to 11.
            key.lightTypes &= ~(0xFu << (4 * light));
            key.lightTypes |= type << (4 * light);
            allDirectional = allDirectional && type == kLightDirectional;
        }
        // True for zero lights as well, since no light spoke against it.
        if (allDirectional)
            flags |= kFFAllLightsDirectional;
        if (state.specular)
            flags |= kFFSpecular;
        if (state.colorMaterial == kFFColorMaterialModeEmission)
            flags |= kFFColorMaterialEmission;
        else if (state.colorMaterial == kFFColorMaterialModeAmbientDiffuse)
            flags |= kFFColorMaterialAmbientDiffuse;
        else if (state.colorMaterial != kFFColorMaterialOff)
            ErrorString("Unsupported color material mode");
    }
    else
    {
        key.lightCount = 0;
    }
    if (!state.hasVertexColor)
        flags |= kFFNoVertexColor;

    const int units = std::clamp(state.textureUnitCount, 0, static_cast<int>(kFFMaxTextureUnits));
    key.unitCount = static_cast<uint8_t>(units);
    for (int unit = 0; unit < units; ++unit)
    {
        const FixedFunctionStateGLES::TextureUnit& source = state.units[unit];
        key.colorCombiners[unit] = source.colorCombiner;
        key.alphaCombiners[unit] = source.alphaCombiner;
        key.texGen[unit] = source.texGen;
        if (source.dimension == kTextureDimensionCube)
            key.cubeUnits |= static_cast<uint8_t>(1u << unit);
        // Generated coordinates count as using the matrix even when it is identity, because the
        // vertex shader text for object coordinates names the matrix and needs it declared. Unit 1
        // with a matrix and projection sets bits 2 and 3, 0xC.
        if (!source.identityMatrix || source.texGen != kTexGenDisabled)
            key.texCoordFlags |= 1u << (2 * unit);
        if (source.projected)
            key.texCoordFlags |= 1u << (2 * unit + 1);
    }

    key.fogMode = static_cast<int8_t>(fog.mode > kFogDisabled && fog.mode < kFogModeCount ? fog.mode : kFogDisabled);

    const int alpha = state.alphaTest;
    const bool noTest = alpha == kCompareDisabled || alpha == kCompareAlways || alpha == 255;
    // Zero leaves the test out of the fragment shader: either nothing can fail it, or the alpha
    // test extension is there to do it outside the shader.
    key.alphaTest = static_cast<uint8_t>(GetGraphicsCaps().gles.hasAlphaTestQCOM || noTest ? 0 : alpha);

    if (state.primitiveType == kPrimitivePoints)
        flags |= kFFPoints;
    key.flags = flags;
}
