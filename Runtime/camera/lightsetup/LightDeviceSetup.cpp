/*
 * Writes lights into the state a draw call reads: built-in shader vectors, the light matrix,
 * shader keywords, fixed-function light slots and the scissor rectangle. The forward base path
 * turns one record into harmonics, up to four vertex lights packed by component, and the main
 * light, while the single-light path overwrites the same main-light values for each pass. All of
 * it lands on the current device or the global keyword set, so a value that a path does not write
 * keeps what the previous call left there.
 */
#include "Runtime/camera/lightsetup/LightDeviceSetup.h"

#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/visiblelights/LightAccess.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/core/math/ColorSpaceConversion.h"

#include <algorithm>
#include <cmath>

namespace
{
// Basis factors folded into the coefficients once, on the CPU. With s = sqrt(pi), about 1.7725,
// they come to roughly a = 0.3257, c0 = 0.2821, c6 = 0.0788 and q = 0.2731.
struct SHConstants
{
    float a;  // sqrt(3) / (3 s)
    float c0; // 1 / (2 s)
    float c6; // sqrt(5) / (16 s)
    float q;  // sqrt(15) / (8 s)

    SHConstants()
    {
        const float s = std::sqrt(3.14159265358979323846f);
        a = std::sqrt(3.0f) / (3.0f * s);
        c0 = 1.0f / (2.0f * s);
        c6 = std::sqrt(5.0f) / (16.0f * s);
        q = std::sqrt(15.0f) / (8.0f * s);
    }
};

const SHConstants& GetSHConstants()
{
    static const SHConstants constants;
    return constants;
}

Vector4f ToVector(const ColorRGBAf& c)
{
    return Vector4f(c.r, c.g, c.b, c.a);
}

} // namespace

int GetVertexLightKeyword()
{
    static const int keyword = ShaderKeywords::GetOrCreate("VERTEXLIGHT_ON");
    return keyword;
}

// Each channel c gets its own A and B vector, so the SHAr and SHBr indices must each be followed
// by those of the other two channels. The A vector holds the linear terms and the constant, the B
// vector four of the quadratic terms, and SHC the last quadratic term of all three channels
// together.
void SetSHShaderConstants(const float* sh, BuiltinShaderParamValues& params)
{
    const SHConstants& k = GetSHConstants();
    for (int c = 0; c < 3; ++c)
    {
        const float* L = sh + c;
        auto at = [L](int band) { return L[3 * band]; };
        // Band 6 is c6 * (3z^2 - 1) times its coefficient: the -1 part is constant and is folded
        // into w here, while the 3z^2 part goes into the B vector's z below.
        params.SetVectorParam(kBuiltinSHAr + c,
                              Vector4f(-k.a * at(3), -k.a * at(1), k.a * at(2), k.c0 * at(0) - k.c6 * at(6)));
        params.SetVectorParam(kBuiltinSHBr + c, Vector4f(k.q * at(4), -k.q * at(5), 3.0f * k.c6 * at(6), -k.q * at(7)));
    }
    const float h = k.q * 0.5f;
    params.SetVectorParam(kBuiltinSHC, Vector4f(h * sh[3 * 8 + 0], h * sh[3 * 8 + 1], h * sh[3 * 8 + 2], 1.0f));
}

void SetupForwardBaseLights(const ForwardLightsRecord& record)
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& params = device.GetBuiltinParamValues();
    SetSHShaderConstants(record.sh, params);

    const int vertexCount = std::min(record.vertexLightCount, static_cast<int>(kMaxForwardVertexLights));
    // One array per component, since the shader takes four x values in one vector, then four y and
    // four z. Unused slots have black colour and attenuation 1, so they add nothing to the sum.
    float x[4] = {0, 0, 0, 0};
    float y[4] = {0, 0, 0, 0};
    float z[4] = {0, 0, 0, 0};
    float atten[4] = {1, 1, 1, 1};
    ColorRGBAf colors[4] = {ColorRGBAf(0, 0, 0, 0), ColorRGBAf(0, 0, 0, 0), ColorRGBAf(0, 0, 0, 0),
                            ColorRGBAf(0, 0, 0, 0)};
    const VisibleLight* const* vertexLights = record.GetVertexLights();
    for (int i = 0; i < vertexCount; ++i)
    {
        const Light& light = *vertexLights[i]->light;
        // For example, intensity 0.8 gives k = 1.6; as the first vertex light after a pixel light
        // faded to 0.25 it becomes 1.6 * 0.75 = 1.2, so the two shares of that light complement
        // each other.
        float k = 2.0f * light.GetIntensity();
        // The first vertex light repeats the fading last pixel light; the fade
        // of the last vertex light does not apply to it.
        if (i == 0 && record.lastPixelLightFade != 1.0f)
            k *= 1.0f - record.lastPixelLightFade;
        else if (i == vertexCount - 1)
            k *= record.lastVertexLightFade;
        const ColorRGBAf color = LightShaderColor(light);
        colors[i] = ColorRGBAf(color.r * k, color.g * k, color.b * k, color.a * k);
        const Vector3f position = light.GetWorldPosition();
        x[i] = position.x;
        y[i] = position.y;
        z[i] = position.z;
        atten[i] = LightQuadraticAttenuation(light);
    }

    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // Without vertex lights the four-light vectors keep their old contents; disabling the keyword
    // is what marks them as not in use.
    if (vertexCount > 0)
    {
        params.SetVectorParam(kBuiltin4LightPosX0, Vector4f(x[0], x[1], x[2], x[3]));
        params.SetVectorParam(kBuiltin4LightPosY0, Vector4f(y[0], y[1], y[2], y[3]));
        params.SetVectorParam(kBuiltin4LightPosZ0, Vector4f(z[0], z[1], z[2], z[3]));
        params.SetVectorParam(kBuiltin4LightAtten0, Vector4f(atten[0], atten[1], atten[2], atten[3]));
        for (int i = 0; i < 4; ++i)
            params.SetVectorParam(kBuiltinLightColor0 + i, ToVector(colors[i]));
        keywords.Enable(GetVertexLightKeyword());
    }
    else
    {
        keywords.Disable(GetVertexLightKeyword());
    }

    if (record.mainLight != nullptr)
    {
        const Light& light = *record.mainLight->light;
        // w = 0 marks a direction, pointing from the surface back to the light, hence the negated
        // forward vector.
        params.SetVectorParam(kBuiltinWorldSpaceLightPos0, Vector4f(-light.GetForwardDirection(), 0.0f));
        LightGetLightMatrix(light, params.GetWritableMatrixParam(kBuiltinMatrixLight0));
        light.SetLightKeyword();
        light.SetLightColorAndTexture(1.0f);
    }
    else
    {
        // A black colour is enough to cancel the main light; its position, matrix and keyword stay
        // as they were.
        params.SetVectorParam(kBuiltinLightColorMain, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

// Shaders tell the two kinds of light apart by w: 0 for a direction, 1 for a world position. Every
// type other than directional takes the position branch.
void SetupLightForPass(const Light& light, float multiplier)
{
    BuiltinShaderParamValues& params = GetGfxDevice().GetBuiltinParamValues();
    if (light.GetType() == kLightDirectional)
        params.SetVectorParam(kBuiltinWorldSpaceLightPos0, Vector4f(-light.GetForwardDirection(), 0.0f));
    else
        params.SetVectorParam(kBuiltinWorldSpaceLightPos0, Vector4f(light.GetWorldPosition(), 1.0f));
    LightGetLightMatrix(light, params.GetWritableMatrixParam(kBuiltinMatrixLight0));
    light.SetLightKeyword();
    light.SetLightColorAndTexture(multiplier);
}

void SetupVertexLightList(int count, const VisibleLight* const* lights)
{
    GfxDevice& device = GetGfxDevice();
    const int slots = std::min(GetGraphicsCaps().gles.maxLights, static_cast<int>(kMaxSupportedVertexLights));
    // Clamped at both ends, so a negative count sets no light and just disables all slots from 0
    // on.
    const int n = std::max(0, std::min(count, slots));
    for (int i = 0; i < n; ++i)
        lights[i]->light->SetupVertexLight(i, lights[i]->fade);
    device.DisableLights(n);
}

namespace Graphics
{
void SetupVertexLights(Light* const* lights, int count)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    SetupVertexLights(lights, count, settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0, 0, 0, 0));
}

// The ambient colour is converted to linear space first and halved afterwards; the conversion is
// not linear, so swapping the two steps would change the result. Alpha is neither converted nor
// halved.
void SetupVertexLights(Light* const* lights, int count, const ColorRGBAf& ambient)
{
    GfxDevice& device = GetGfxDevice();
    ColorRGBAf color = ambient;
    if (IsLinearColorSpace())
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    device.SetAmbient(Vector4f(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a));
    // Scripts may hand over more lights than the device has slots for; the
    // slots past them belong to other built-in values.
    const int slots = std::min(GetGraphicsCaps().gles.maxLights, static_cast<int>(kMaxSupportedVertexLights));
    // Counts the lights actually set, not the array positions, so nulls leave no gap and the slots
    // to disable start right after the last one set.
    int set = 0;
    for (int i = 0; i < count && set < slots; ++i)
    {
        if (lights[i] != nullptr)
            lights[i]->SetupVertexLight(set++, 1.0f);
    }
    device.DisableLights(set);
}
} // namespace Graphics

// For a viewport of 800 x 600 at (100, 50), a light rectangle of (0.25, 0.5, 0.5, 0.25) gives 400
// x 150 pixels at (200, 300), or at (300, 350) with the offset.
void SetLightScissorRect(const Rectf& lightRect, const Rectf& viewport, bool withoutOffset, GfxDevice& device)
{
    float x = viewport.width * lightRect.x;
    float y = viewport.height * lightRect.y;
    const float width = viewport.width * lightRect.width;
    const float height = viewport.height * lightRect.height;
    if (!withoutOffset)
    {
        x += viewport.x;
        y += viewport.y;
    }
    // Rounded to whole pixels before the flip, which adjusts the integer rectangle in place for
    // the device.
    RectInt rect = RoundRectToRectInt(Rectf(x, y, width, height));
    FlipRectForDevice(device, rect);
    device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
}

// The rectangle goes to the device unchanged, with no flip or offset, so the caller must have
// applied both.
void SetOrDisableLightScissor(bool enable, const RectInt& rect, GfxDevice& device)
{
    if (enable)
        device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    else
        device.DisableScissor();
}
