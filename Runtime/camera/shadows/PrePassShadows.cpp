/*
 * Renders one light's shadow map for the pre-pass lighting pass and binds the result to the
 * lighting material. The loop reaches RenderLightShadows through the hooks set by
 * InstallPrePassShadowHooks. Spot and point maps are bound as they are; a directional map is first
 * turned into a screen texture by CollectOnScreen, and that may be blurred. The steps communicate
 * through shader keywords and built-in parameters, so their order matters. Textures come from the
 * render buffer pool: each stage releases the one it has consumed, and the last one is returned
 * still taken.
 */
#include "Runtime/camera/shadows/PrePassShadows.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/prepass/HiddenShaderMaterial.h"
#include "Runtime/camera/prepass/PrePassShadowHooks.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/DeviceMatrixState.h"
#include "Runtime/camera/shadows/ScreenSpaceShadows.h"
#include "Runtime/camera/shadows/ShadowCascades.h"
#include "Runtime/camera/shadows/ShadowKeywords.h"
#include "Runtime/camera/shadows/ShadowMapRendering.h"
#include "Runtime/camera/shadows/ShadowReceiverParams.h"
#include "Runtime/camera/visiblelights/VisibleLight.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/DepthBufferFormat.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/render/RenderTexture.h"

namespace
{
HiddenShaderMaterial s_CollectMaterial("Hidden/Internal-PrePassCollectShadows");

// Looks the parameter's index up by name and keeps it for later calls. If the name is not found,
// nothing is written. CollectOnScreen passes 1 - strength in x, so a strength of 0.8 gives 0.2,
// and zeros elsewhere.
void SetLightShadowData(const Vector4f& value)
{
    static int index = -1;
    if (index < 0 && !BuiltinShaderParamNames::FindVector("_LightShadowData", &index))
        return;
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}

/// The directional light's shadow term per screen pixel, from the camera's
/// depth texture and the map; the map goes back to the pool. Null (and the
/// map released) when the collector cannot draw.
RenderTexture* CollectOnScreen(Camera& camera, RenderTexture* map, const Light& light)
{
    RenderBufferManager& pool = GetRenderBufferManager();
    // The pool is asked for a texture only when the material exists, so on failure the map is the
    // only texture left to release.
    Material* material = s_CollectMaterial.Get();
    RenderTexture* collected =
        material != nullptr ? pool.GetTempBuffer(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0) : nullptr;
    if (collected == nullptr)
    {
        // The failure would repeat for each directional light on each frame, so it is logged once
        // per run.
        static bool reported = false;
        if (!reported)
            ErrorString("The pre-pass path cannot collect a directional light's shadows (no "
                        "\"Hidden/Internal-PrePassCollectShadows\" or no texture); the light draws unshadowed");
        reported = true;
        pool.ReleaseTempBuffer(map);
        return nullptr;
    }
    // The pass's own fade comes later: the collector keeps the plain term.
    SetLightShadowData(Vector4f(1.0f - light.GetShadowStrength(), 0.0f, 0.0f, 0.0f));
    // Point sampling returns the stored texel itself; linear filtering would mix the terms of
    // neighbouring surfaces at their edges.
    collected->SetFilterMode(kTexFilterPoint);
    RenderTexture::SetActive(collected);
    GfxDevice& device = GetGfxDevice();
    {
        // The inner block limits the life of the saved matrices, so the unit projection loaded
        // below serves this quad only.
        DeviceMatrixState saved(device);
        const float clear[4] = {1.0f, 0.0f, 1.0f, 0.0f};
        device.Clear(kGfxClearColor, clear, 1.0f, 0);
        // Rays to the far plane, in the camera's own space (forward +z). Taken
        // just past the near plane and carried out: the viewport conversion
        // keeps its x and y only close to the near plane.
        const float nearDistance = 1.001f * camera.GetProjectionNear();
        // With near 0.3 and far 1000 the point is taken at 0.3003 and scaled by about 3330, which
        // puts its z at 1000, on the far plane.
        const float farScale = camera.GetProjectionFar() / nearDistance;
        // Texture coordinates, rays and vertices all use this one corner order. Changing it for
        // one of them would pair a screen corner with another corner's ray.
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Vector3f rays[4];
        for (int i = 0; i < 4; ++i)
            rays[i] = camera.GetProjection().ViewportToCameraPoint(Vector3f(corners[i][0], corners[i][1], nearDistance)) *
                      farScale;
        LoadOrthoUnit(-1.0f, 100.0f, false, device);
        material->SetTexture(Tintora::GetPropertyID("_ShadowMapTexture"), map);
        // Without a pass nothing is drawn, and the texture is returned holding only the clear
        // colour.
        if (material->SetPass(0) != nullptr)
        {
            device.ImmediateBegin(kPrimitiveQuads);
            for (int i = 0; i < 4; ++i)
            {
                device.ImmediateTexCoord(0, corners[i][0], corners[i][1], 0.0f);
                // The ray travels in the normal slot and is interpolated across the quad, giving
                // each pixel its own ray. Like the texture coordinate, it is set before the vertex
                // it belongs to.
                device.ImmediateNormal(rays[i].x, rays[i].y, rays[i].z);
                device.ImmediateVertex(corners[i][0], corners[i][1], 0.1f);
            }
            device.ImmediateEnd();
        }
    }
    // Released only after the quad that reads it; the caller must not use the map again.
    pool.ReleaseTempBuffer(map);
    return collected;
}

// Returns the texture bound for the lighting draw, or null when there is no culling data, no
// light, no map or no collected texture.
RenderTexture* RenderLightShadows(RenderLoop& loop, const VisibleLight& visible, int shadowType,
                                  const MinMaxAABB& receivers, Material& lightingMaterial)
{
    const CullingOutput* culling = loop.GetCullingOutput();
    if (culling == nullptr || culling->shadowCullData.camera == nullptr || visible.light == nullptr)
        return nullptr;
    const Light& light = *visible.light;
    Camera& camera = loop.GetCamera();
    SetShadowKeywordsForLight(visible.type, shadowType, false, true);
    // A working copy, since the culling output is const here. The cascade splits passed on below
    // are read from this copy after RenderShadowMaps has had it.
    ShadowCullData cullData = culling->shadowCullData;
    Matrix4x4f matrices[kMaxShadowCascades];
    RenderTexture* map = RenderShadowMaps(cullData, visible, receivers, matrices);
    if (map == nullptr)
        return nullptr;
    // The world-to-map matrix, the light's place for a cube, and the fade.
    SetupShadowReceiverParams(camera, light, map, matrices[0], false);
    RenderTexture* shadows = map;
    if (visible.type == kLightTypeDirectional)
    {
        SetCascadeReceiverParams(matrices, cullData.splitDistances, cullData.splitSphereCenters,
                                 cullData.splitSphereRadiiSqr);
        // The keywords change with the stage: one set while the map is rendered, another for the
        // collector, and a third for the lighting draw. Each must be set before its own draw.
        SetShadowKeywordsForLight(kLightTypeDirectional, shadowType, false, false);
        shadows = CollectOnScreen(camera, map, light);
        if (shadows == nullptr)
            return nullptr;
        SetShadowKeywordsForLight(kLightTypeDirectional, shadowType, true, true);
        // The blur may return its input or a new texture after releasing the input, so only its
        // result is kept.
        if (shadowType == kShadowSoft && UseScreenSpaceShadows())
            shadows = BlurScreenSpaceShadows(shadows, camera.GetProjectionFar(), light.GetShadowSoftness(),
                                             light.GetShadowSoftnessFade());
    }
    // Taken from the final texture, after any collecting and blurring, because that is the one the
    // lighting draw samples.
    SetShadowMapOffsets(*shadows);
    lightingMaterial.SetTexture(Tintora::GetPropertyID("_ShadowMapTexture"), shadows);
    return shadows;
}
} // namespace

void InstallPrePassShadowHooks()
{
    PrePassShadowHooks hooks;
    hooks.shadowFadeParams = [](Camera& camera, Vector4f& fade, Vector4f& centreAndType) {
        // The fade of the camera's shadows at full strength; each light puts its own strength in.
        CalculateShadowFadeParams(camera, 1.0f, fade, centreAndType);
    };
    hooks.renderLightShadows = &RenderLightShadows;
    hooks.setNoShadowKeywords = &SetNoShadowKeywords;
    SetPrePassShadowHooks(&hooks);
}

void RemovePrePassShadowHooks()
{
    SetPrePassShadowHooks(nullptr);
}

// Kept apart from RemovePrePassShadowHooks, which leaves the material alive.
void CleanupPrePassShadows()
{
    s_CollectMaterial.Destroy();
}
