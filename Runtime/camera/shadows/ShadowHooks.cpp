/*
 * Connects the forward loop to the shadow map code through a table of function pointers. For each
 * light the loop can ask for a map, which RenderLightShadowMap draws and, for a directional light
 * on a device with a collector pass, resolves into a screen-space texture. The result then goes
 * back through the receiver and keyword hooks, and the map is finally handed to the release hook.
 * The pre-pass hooks are installed and removed together with these.
 */
#include "Runtime/camera/shadows/ShadowHooks.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/renderloop/ForwardShadows.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/shadows/PrePassShadows.h"
#include "Runtime/camera/shadows/ScreenSpaceShadows.h"
#include "Runtime/camera/shadows/ShadowKeywords.h"
#include "Runtime/camera/shadows/ShadowMapRendering.h"
#include "Runtime/camera/shadows/ShadowReceiverParams.h"
#include "Runtime/camera/visiblelights/VisibleLight.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"

namespace
{
bool InShadowRange(const CullingOutput& culling, const AABB& bounds)
{
    // A null camera marks culling output whose shadow data was not set up; nothing is in range
    // then.
    return culling.shadowCullData.camera != nullptr && IsInShadowRange(culling.shadowCullData, bounds);
}

void RenderLightShadowMap(RenderLoop& loop, const ShadowMapRequest& request, ShadowMapResult& result)
{
    const CullingOutput* culling = loop.GetCullingOutput();
    // These early exits leave the result as the caller passed it in.
    if (culling == nullptr || culling->shadowCullData.camera == nullptr || request.light == nullptr ||
        request.light->light == nullptr)
        return;
    // The cascades of each light are written into a copy of its own.
    ShadowCullData cullData = culling->shadowCullData;
    // RenderShadowMaps writes split distances, spheres and the cascade count into cullData, so
    // working on the shared culling output would carry one light's cascades into the next.
    const Light& light = *request.light->light;
    const bool useScreenSpace = UseScreenSpaceShadows();
    SetShadowKeywordsForLight(light.GetType(), light.GetShadows(), false, useScreenSpace);
    GetGfxDevice().SetViewMatrix(loop.GetWorldToCameraMatrix());
    Matrix4x4f matrices[kMaxShadowCascades];
    // May be null, for example when no caster was found, so the map is tested before it is
    // collected.
    result.shadowMap = RenderShadowMaps(cullData, *request.light, request.receiverBounds, matrices);
    // One matrix is enough for receivers that read the map directly; the collector below gets the
    // whole array.
    result.shadowMatrix = matrices[0];
    result.screenSpace = false;
    if (GetGraphicsCaps().hasShadowCollectorPass && result.shadowMap != nullptr &&
        light.GetType() == kLightTypeDirectional)
    {
        // The collector samples the shadow map itself, so screen is passed as false here as well.
        SetShadowKeywordsForLight(kLightTypeDirectional, light.GetShadows(), false, useScreenSpace);
        ShadowReceivers receivers;
        receivers.entries = request.entries;
        receivers.positions = request.receivers;
        receivers.count = request.receiverCount;
        // The camera has not cleared yet: the collector clears its depth too.
        result.shadowMap = CollectScreenSpaceShadows(loop.GetCamera(), receivers, result.shadowMap, light, matrices,
                                                     cullData.splitDistances, cullData.splitSphereCenters,
                                                     cullData.splitSphereRadiiSqr, useScreenSpace,
                                                     request.dualLightmaps, true);
        // The collector's return value has replaced the map, so this flag tells receivers which
        // kind of texture they are given. A null return means they get neither.
        result.screenSpace = result.shadowMap != nullptr;
    }
    else
    {
        // Without a collector pass the light's keywords must not linger once its map is drawn; the
        // keyword hook switches them on again for the receivers.
        SetNoShadowKeywords();
    }
}

void SetupReceiver(RenderLoop& loop, const VisibleLight& light, const ShadowMapResult& map, bool dualLightmaps)
{
    if (light.light != nullptr)
        SetupShadowReceiverParams(loop.GetCamera(), *light.light, map.shadowMap, map.shadowMatrix, dualLightmaps);
}

void SetKeywords(const VisibleLight& light, bool screenSpace)
{
    // Here screen comes from the loop, which knows from the result whether the map was collected.
    if (light.light != nullptr)
        SetShadowKeywordsForLight(light.type, light.light->GetShadows(), screenSpace, UseScreenSpaceShadows());
}

void ReleaseMap(RenderTexture* map)
{
    // At shutdown the pool may already be gone, in which case there is nothing to return the map
    // to.
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(map);
}
} // namespace

void InstallShadowHooks()
{
    // Keyword indices are taken before the loops can reach any hook that switches them.
    InitializeShadowKeywords();
    ForwardShadowHooks hooks;
    hooks.supportsShadows = &SupportsShadows;
    hooks.isInShadowRange = &InShadowRange;
    hooks.renderLightShadowMap = &RenderLightShadowMap;
    hooks.setupShadowReceiverParams = &SetupReceiver;
    hooks.setShadowKeywordsForLight = &SetKeywords;
    hooks.setNoShadowKeywords = &SetNoShadowKeywords;
    hooks.releaseShadowMap = &ReleaseMap;
    SetForwardShadowHooks(&hooks);
    InstallPrePassShadowHooks();
}

void RemoveShadowHooks()
{
    // Both loops are detached before the pre-pass data is cleaned up, so neither can call into it
    // afterwards.
    SetForwardShadowHooks(nullptr);
    RemovePrePassShadowHooks();
    CleanupPrePassShadows();
}
