/*
 * Computes a light's shader matrix, its draw shape and its colour from the arguments alone, so the
 * three functions can be called in any order.
 */
#include "Runtime/camera/prepass/PrePassLightValues.h"

#include "Runtime/camera/lights/Light.h"
#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/core/math/Vector3f.h"

Matrix4x4f PrePassLightMatrix(const PrePassLightShape& light, const Matrix4x4f& worldToLight)
{
    Matrix4x4f toCookie;
    toCookie.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
    switch (light.type)
    {
    case kLightTypeDirectional:
    {
        // Divides by cookieSize, which must not be zero. With a size of 10, a light-space x of 5
        // becomes 0.5 + 0.5 = 1, and the zero z scale drops the depth along the light.
        Matrix4x4f scale;
        scale.SetScale(Vector3f(1.0f / light.cookieSize, 1.0f / light.cookieSize, 0.0f));
        return toCookie * scale * worldToLight;
    }
    case kLightTypeSpot:
    {
        Matrix4x4f projection;
        projection.SetPerspectiveCotan(light.cotanHalfSpotAngle, 0.0f, light.range);
        Matrix4x4f flip;
        flip.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        return toCookie * projection * flip * worldToLight;
    }
    default:
        return worldToLight;
    }
}

bool PrePassLightDrawnAsQuad(int type, bool crossesNear, bool crossesFar)
{
    return type == kLightTypeDirectional || type == kLightTypeArea || (crossesNear && crossesFar);
}

ColorRGBAf PrePassLightColor(const ColorRGBAf& color, float intensity, bool linear)
{
    ColorRGBAf result = color;
    if (linear)
    {
        result.r = GammaToLinearSpace(result.r);
        result.g = GammaToLinearSpace(result.g);
        result.b = GammaToLinearSpace(result.b);
    }
    // Alpha skips the gamma conversion above but takes the same scale: an intensity of 0.5 gives 1
    // and leaves the values as they are.
    const float scale = intensity * 2.0f;
    return ColorRGBAf(result.r * scale, result.g * scale, result.b * scale, color.a * scale);
}
