#pragma once
// The values of a light that culling, the per-object choice and the device
// set-up derive the same way, so each is worked out in one place.

#include "Runtime/camera/lights/Light.h"
#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/textures/base/TextureServices.h"

inline bool LightHasShadows(const Light& light) { return light.GetShadows() != kShadowNone; }
inline bool LightHasCookie(const Light& light) { return light.GetCookie() != nullptr; }
inline float LightQuadraticAttenuation(const Light& light) { return QuadraticAttenuationForRange(light.GetRange()); }
inline void LightGetLightMatrix(const Light& light, Matrix4x4f& out)
{
    light.GetLightMatrix(light.GetWorldToLocalMatrix(), out);
}

/// Its baked contribution is all it gives.
inline bool LightIsBakedOnly(const Light& light)
{
    return light.GetActuallyLightmapped() && light.GetLightmappingMode() == kLightmappingBakedOnly;
}

/// 2 for area lights; the lightmapping of an actually lightmapped light; else 0.
inline int LightLightmappingMode(const Light& light)
{
    if (light.GetType() == kLightTypeArea)
        return kLightmappingBakedOnly;
    return light.GetActuallyLightmapped() ? light.GetLightmappingMode() : kLightmappingRealtimeOnly;
}

/// Intensity times the luminance of the colour as authored (gamma).
inline float LightBrightness(const Light& light)
{
    const ColorRGBAf& c = light.GetColor();
    return light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
}

/// The colour as shaders take it: rgb linear in linear colour space, alpha as it is.
inline ColorRGBAf LightShaderColor(const Light& light)
{
    ColorRGBAf c = light.GetColor();
    if (IsLinearColorSpace())
    {
        c.r = GammaToLinearSpace(c.r);
        c.g = GammaToLinearSpace(c.g);
        c.b = GammaToLinearSpace(c.b);
    }
    return c;
}

/// The light's position and rotation as a matrix.
inline Matrix4x4f LightLocalToWorldNoScale(const Light& light)
{
    Matrix4x4f out;
    InvertAffineMatrix4x4(light.GetWorldToLocalMatrix(), out);
    return out;
}
