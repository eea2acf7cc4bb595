/*
 * Publishes one light's shadow values to the device's built-in shader parameters, and the map
 * itself to the global property sheet. Names are resolved to indices once, in a static table that
 * the setters share, and a negative index is skipped. SetupShadowReceiverParams writes matrix 0,
 * the map, the light's position and the fade, and goes on to the offsets when there is a map.
 * SetCascadeReceiverParams writes matrices 1 to 3 and the splits, so a light with cascades needs
 * both calls.
 */
#include "Runtime/camera/shadows/ShadowReceiverParams.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/shadows/ShadowCascades.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/textures/render/RenderTexture.h"

namespace
{
struct ReceiverNames
{
    // Every index starts at -1, the value SetVector and SetMatrix take as absent.
    int world2Shadow[4] = {-1, -1, -1, -1};
    int lightPositionRange = -1;
    int lightmapFade = -1;
    int lightShadowData = -1;
    int fadeCenterAndType = -1;
    int offsets[4] = {-1, -1, -1, -1};
    int splitsNear = -1;
    int splitsFar = -1;
    int splitSpheres[4] = {-1, -1, -1, -1};
    int splitSqRadii = -1;
};

const ReceiverNames& GetReceiverNames()
{
    // The lambda runs on the first call only, so the string lookups are not repeated for each
    // light.
    static const ReceiverNames names = [] {
        ReceiverNames n;
        const char* matrices[4] = {"_World2Shadow", "_World2Shadow1", "_World2Shadow2", "_World2Shadow3"};
        const char* offsets[4] = {"_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3"};
        const char* spheres[4] = {"velto_ShadowSplitSpheres0", "velto_ShadowSplitSpheres1",
                                  "velto_ShadowSplitSpheres2", "velto_ShadowSplitSpheres3"};
        for (int i = 0; i < 4; ++i)
        {
            BuiltinShaderParamNames::FindMatrix(matrices[i], &n.world2Shadow[i]);
            BuiltinShaderParamNames::FindVector(offsets[i], &n.offsets[i]);
            BuiltinShaderParamNames::FindVector(spheres[i], &n.splitSpheres[i]);
        }
        BuiltinShaderParamNames::FindVector("_LightPositionRange", &n.lightPositionRange);
        BuiltinShaderParamNames::FindVector("velto_LightmapFade", &n.lightmapFade);
        BuiltinShaderParamNames::FindVector("_LightShadowData", &n.lightShadowData);
        BuiltinShaderParamNames::FindVector("velto_ShadowFadeCenterAndType", &n.fadeCenterAndType);
        BuiltinShaderParamNames::FindVector("_LightSplitsNear", &n.splitsNear);
        BuiltinShaderParamNames::FindVector("_LightSplitsFar", &n.splitsFar);
        BuiltinShaderParamNames::FindVector("velto_ShadowSplitSqRadii", &n.splitSqRadii);
        return n;
    }();
    return names;
}

void SetVector(int index, const Vector4f& value)
{
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetMatrix(int index, const Matrix4x4f& value)
{
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(index, value);
}
} // namespace

void SetupShadowReceiverParams(Camera& camera, const Light& light, RenderTexture* shadowMap,
                               const Matrix4x4f& worldToShadow, bool dualLightmaps)
{
    const ReceiverNames& names = GetReceiverNames();
    // Matrix 0 serves lights with and without cascades; 1 to 3 are left as they were.
    SetMatrix(names.world2Shadow[0], worldToShadow);
    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
        global->SetTexture(Tintora::GetPropertyID("_ShadowMapTexture"),
                           shadowMap != nullptr ? Tintora::TextureTexEnvLink::Of(shadowMap) : nullptr);
    if (light.GetType() == kLightTypePoint)
    {
        const Vector3f& p = light.GetWorldPosition();
        // w is the inverse range: a range of 10 stores 0.1, so distance times w reaches 1 at the
        // range's edge.
        SetVector(names.lightPositionRange, Vector4f(p.x, p.y, p.z, 1.0f / light.GetRange()));
    }
    Vector4f fade, centerAndType;
    CalculateShadowFadeParams(camera, light.GetShadowStrength(), fade, centerAndType);
    // Set before z and w may be cleared below, so this parameter keeps the real fade even with
    // dual lightmaps.
    SetVector(names.lightmapFade, fade);
    // Dual lightmaps hold the far shadows themselves: realtime ones do not fade.
    if (dualLightmaps)
        fade.z = fade.w = 0.0f;
    SetVector(names.lightShadowData, fade);
    SetVector(names.fadeCenterAndType, centerAndType);
    if (shadowMap != nullptr)
        SetShadowMapOffsets(*shadowMap);
}

void SetShadowMapOffsets(const RenderTexture& shadows)
{
    // A size of zero would divide by zero below; the offsets set earlier then stay.
    if (shadows.GetDataWidth() <= 0 || shadows.GetDataHeight() <= 0)
        return;
    const ReceiverNames& names = GetReceiverNames();
    // For a map 1024 texels wide, u is 0.5 / 1024, about 0.00049. The signs run through x first,
    // then y.
    const float u = 0.5f / static_cast<float>(shadows.GetDataWidth());
    const float v = 0.5f / static_cast<float>(shadows.GetDataHeight());
    SetVector(names.offsets[0], Vector4f(-u, -v, 0.0f, 0.0f));
    SetVector(names.offsets[1], Vector4f(u, -v, 0.0f, 0.0f));
    SetVector(names.offsets[2], Vector4f(-u, v, 0.0f, 0.0f));
    SetVector(names.offsets[3], Vector4f(u, v, 0.0f, 0.0f));
}

void SetCascadeReceiverParams(const Matrix4x4f worldToShadow[4], const float splitDistances[5],
                              const Vector3f splitCenters[4], const float splitRadiiSqr[4])
{
    const ReceiverNames& names = GetReceiverNames();
    // Starts at 1 because SetupShadowReceiverParams has already written matrix 0.
    for (int i = 1; i < 4; ++i)
        SetMatrix(names.world2Shadow[i], worldToShadow[i]);
    const float* s = splitDistances;
    // Five distances bound four cascades: cascade i runs from s[i] to s[i + 1]. With distances 1,
    // 5, 15, 30 and 50, cascade 1 has near.y = 5 and far.y = 15.
    SetVector(names.splitsNear, Vector4f(s[0], s[1], s[2], s[3]));
    SetVector(names.splitsFar, Vector4f(s[1], s[2], s[3], s[4]));
    for (int i = 0; i < 4; ++i)
        SetVector(names.splitSpheres[i],
                  Vector4f(splitCenters[i].x, splitCenters[i].y, splitCenters[i].z, splitRadiiSqr[i]));
    // The same squared radii as in each sphere's w, gathered in one vector with component i for
    // cascade i.
    SetVector(names.splitSqRadii, Vector4f(splitRadiiSqr[0], splitRadiiSqr[1], splitRadiiSqr[2], splitRadiiSqr[3]));
}
