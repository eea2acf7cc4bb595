#pragma once
// Lights into device state: the built-in shader values a forward base pass
// reads (spherical harmonics, four vertex lights, the main directional
// light), one light for an additional or deferred pass, fixed-function
// lights for the vertex-lit passes and scripts, and the scissor rectangle
// that keeps a light's pass inside its screen area. Main thread only.

#include "Runtime/camera/objectlights/ForwardLights.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Rectf.h"

class BuiltinShaderParamValues;
struct RectInt;
class GfxDevice;
class Light;

/// Built-in vector indices written here, in the device's table.
enum LightBuiltinVector
{
    kBuiltinWorldSpaceLightPos0 = 33,
    kBuiltinLightColorMain = 34,
    kBuiltinSHAr = 56,
    kBuiltinSHBr = 59,
    kBuiltinSHC = 62,
    kBuiltin4LightPosX0 = 68,
    kBuiltin4LightPosY0 = 69,
    kBuiltin4LightPosZ0 = 70,
    kBuiltin4LightAtten0 = 71,
};
enum
{
    kBuiltinMatrixLight0 = 14,
};

/// The keyword the base pass sets while it has vertex lights.
int GetVertexLightKeyword();

/// 27 coefficients (coefficient k of channel c at 3k + c) to the seven SH vectors.
void SetSHShaderConstants(const float* sh, BuiltinShaderParamValues& params);
/// Everything a forward base pass needs of the record, on the current device.
void SetupForwardBaseLights(const ForwardLightsRecord& record);
/// One light for an additional forward pass or a light pass; multiplier scales its colour.
void SetupLightForPass(const Light& light, float multiplier);
/// The first count lights as fixed-function lights (as many as the device has), each at its fade.
void SetupVertexLightList(int count, const VisibleLight* const* lights);

namespace Graphics
{
/// Scripts' vertex lights: the render settings' ambient colour, then each
/// non-null light in order.
void SetupVertexLights(Light* const* lights, int count);
/// The same with the ambient colour given (gamma, as the render settings hold it).
void SetupVertexLights(Light* const* lights, int count, const ColorRGBAf& ambient);
} // namespace Graphics

/// Restricts drawing to the light's rectangle (viewport units) inside the
/// viewport (pixels); withoutOffset leaves out the viewport's origin.
void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewport, bool withoutOffset, GfxDevice& device);
/// rect in device pixels.
void SetOrDisableLightScissor(bool enable, const RectInt& rect, GfxDevice& device);
