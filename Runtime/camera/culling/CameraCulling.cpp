/*
 * Runs one camera's cull from the pre-cull message to the list of visible renderers and lights.
 * CullCameraInternal is the path the other entry points lead to: it gathers terrain nodes,
 * refreshes the scene, fills the parameters, culls the node lists and then culls lights with
 * optional shadow data. The parameters hold raw pointers into the scene, the camera's queue and
 * the output's own vectors, so those arrays must not be reallocated between PrepareOutput and the
 * end of the list walk in CullScene. The output is marked valid only when the whole sequence has
 * run.
 */
#include "Runtime/camera/culling/CameraCulling.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CullingNodeTests.h"
#include "Runtime/camera/culling/TerrainCullHook.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lod/LODGroupManager.h"
#include "Runtime/camera/occlusion/OcclusionCullingKit.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/camera/shadows/ShadowKeywords.h"
#include "Runtime/camera/visiblelights/LightCulling.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

#include <cmath>

namespace
{
// Borrows the arrays without copying them; nodes and bounds are parallel, so entry i of one
// belongs to entry i of the other.
void SetList(CullingNodeListInput& list, const RendererSceneNode* nodes, const AABB* bounds, int count)
{
    list.nodes = nodes;
    list.bounds = bounds;
    list.count = count;
}

// Needs the terrain vectors filled and the scene's dirty nodes updated beforehand, because it
// stores their pointers and counts as they are now.
void PrepareOutput(Camera& camera, int flags, CullingOutput& output)
{
    RendererScene& scene = GetRendererScene();
    SceneCullingParameters& parameters = output.parameters;
    SetList(parameters.lists[kStaticRenderers], scene.GetStaticNodes(), scene.GetStaticBounds(), scene.GetStaticCount());
    SetList(parameters.lists[kDynamicRenderers], scene.GetDynamicNodes(), scene.GetDynamicBounds(),
            scene.GetDynamicCount());
    IntermediateRenderers& sceneQueued = scene.GetIntermediateRenderers();
    SetList(parameters.lists[kSceneIntermediateRenderers], sceneQueued.GetNodes(), sceneQueued.GetBounds(),
            sceneQueued.GetCount());
    IntermediateRenderers& cameraQueued = camera.GetIntermediateRenderers();
    SetList(parameters.lists[kCameraIntermediateRenderers], cameraQueued.GetNodes(), cameraQueued.GetBounds(),
            cameraQueued.GetCount());
    SetList(parameters.lists[kTerrainRenderers], output.terrainNodes.data(), output.terrainBounds.data(),
            static_cast<int>(output.terrainNodes.size()));
    // Sized once to each list, so the node loops never grow them.
    for (int i = 0; i < kCullingNodeListCount; ++i)
    {
        VisibleIndices& visible = output.visible.lists[i];
        visible.indices.resize(static_cast<size_t>(parameters.lists[i].count));
        visible.count = 0;
        visible.nodeCount = parameters.lists[i].count;
    }
    CalculateCullingParameters(camera, parameters);
    // The kit only answers for static renderers, so a scene without any goes straight to the
    // frustum pass.
    output.useOcclusion = (flags & kCullWithOcclusion) != 0 && scene.GetStaticCount() > 0;
    parameters.useOcclusionCulling = output.useOcclusion;
    parameters.useShadowOcclusion = output.useOcclusion;
    output.cullLights = (flags & kCullLights) != 0;

    LODGroupManager& lods = GetLODGroupManager();
    const int groups = lods.GetEntryCount();
    // Cleared to zero first, so a group the LOD manager leaves unwritten has no active level.
    output.lodMasks.assign(static_cast<size_t>(groups), 0);
    output.lodFades.assign(static_cast<size_t>(groups), 0.0f);
    if (groups > 0)
    {
        LODCameraParameters lodCamera;
        lodCamera.position = camera.GetPosition();
        lodCamera.orthographic = camera.GetOrthographic();
        lodCamera.fieldOfView = camera.GetFieldOfView();
        lodCamera.orthographicSize = camera.GetOrthographicSize();
        lods.CalculateLODMasks(lodCamera, output.lodMasks.data(), output.lodFades.data());
        // Entry 0 stands for no group. Its mask stays empty, and nodes outside any group pass
        // through their own zero lodMask instead.
        output.lodMasks[0] = 0;
    }
    parameters.lodMasks = output.lodMasks.data();
    parameters.lodMaskCount = output.lodMasks.size();
}
} // namespace

// Planes 0 to 3 come from the clip matrix. With an implicit view matrix, planes 4 and 5 are then
// rebuilt from the camera's transform, so the extraction has to come first.
void CalculateCullingParameters(Camera& camera, SceneCullingParameters& parameters)
{
    parameters.worldToClip = camera.GetWorldToClipMatrix();
    parameters.eyePosition = camera.GetPosition();
    parameters.layerCullingMask = camera.GetCullingMask();
    ExtractProjectionPlanes(parameters.worldToClip, parameters.cullingPlanes);
    parameters.cullingPlaneCount = 6;
    float base;
    if (camera.IsImplicitWorldToCameraMatrix())
    {
        const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
        // The camera looks down its negative z axis, so the negated third column is the view
        // direction. It is normalised because the matrix may carry scale; a near-zero column
        // becomes a zero vector rather than a division by almost nothing.
        Vector3f direction(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
        const float length = Magnitude(direction);
        direction = length > 1e-5f ? direction / length : Vector3f(0, 0, 0);
        const Vector3f position(cameraToWorld.Get(0, 3), cameraToWorld.Get(1, 3), cameraToWorld.Get(2, 3));
        const float along = Dot(direction, position);
        // Along is the eye's offset on the view direction. With along 10, near 1 and far 100,
        // plane 4 gets distance -11 and plane 5 gets 110, so points with offsets from 11 to 110
        // are inside.
        parameters.cullingPlanes[4] = Plane(direction, -along - camera.GetNear());
        parameters.cullingPlanes[5] = Plane(-direction, along + camera.GetFar());
        base = along;
    }
    else
    {
        // Plane 5 holds along + far in the other branch, so taking far away from the extracted
        // plane gives the matching base here.
        base = parameters.cullingPlanes[5].distance - camera.GetFar();
    }
    const float* distances = camera.GetLayerCullDistances();
    if (camera.GetLayerCullSpherical())
    {
        // Copied unchanged: a 0 must stay 0, as the spherical node test reads it as no limit.
        for (int i = 0; i < kCullingLayerCount; ++i)
            parameters.layerCullDistances[i] = distances[i];
        parameters.layerCullMode = kLayerCullSpherical;
    }
    else
    {
        // A layer without its own distance falls back to far. With base 10 and far 100, a layer
        // distance of 50 gives 60 and a distance of 0 gives 110, the same as the far plane.
        for (int i = 0; i < kCullingLayerCount; ++i)
            parameters.layerCullDistances[i] = base + (distances[i] != 0.0f ? distances[i] : camera.GetFar());
        parameters.layerCullMode = kLayerCullPlanar;
    }
}

// Expects parameters already prepared. Visible indices become renderer entries first, then the
// scene is told what is visible, then the will-render callbacks run, and transforms are copied
// last.
void CullScene(CullingOutput& output)
{
    if (output.useOcclusion)
        CullNodeListsWithOcclusion(output.parameters, output.visible, GetOcclusionCullingKit());
    else
        CullNodeListsByFrustum(output.parameters, output.visible);
    // The occlusion pass clears the parameter flag when the kit fails and the frustum pass stood
    // in, so the output has to be told what was really used.
    output.useOcclusion = output.parameters.useOcclusionCulling;

    std::vector<RendererSceneClient*> willRender;
    output.visibleRenderers.clear();
    for (int list = 0; list < kCullingNodeListCount; ++list)
    {
        const VisibleIndices& visible = output.visible.lists[list];
        const CullingNodeListInput& input = output.parameters.lists[list];
        // Bounded by count, not by the vector's size, as the slots past count hold leftovers.
        for (int i = 0; i < visible.count; ++i)
        {
            const RendererSceneNode& node = input.nodes[visible.indices[static_cast<size_t>(i)]];
            VisibleRenderer entry;
            entry.renderer = node.renderer;
            // Index 0 is no group: such a renderer keeps the no-fade value.
            if (node.lodGroupIndex != 0 && node.lodGroupIndex < output.lodFades.size())
                entry.lodFade = output.lodFades[node.lodGroupIndex];
            output.visibleRenderers.push_back(entry);
            if (node.willRender)
                willRender.push_back(node.renderer);
        }
    }

    RendererScene& scene = GetRendererScene();
    scene.MarkVisible(output.visible);
    // The callbacks run outside code, so the scene is locked around them; a node removed meanwhile
    // is only marked disabled and its slot stays in place.
    scene.SetLocked(true);
    for (RendererSceneClient* renderer : willRender)
        renderer->SendWillRenderObject();
    scene.SetLocked(false);

    // Copied after the callbacks, so the entries hold the transforms as those callbacks left them.
    for (VisibleRenderer& entry : output.visibleRenderers)
        entry.transformInfo = entry.renderer->GetSceneTransformInfo();
}

// The vectors are moved aside, the whole struct is reset, and the emptied vectors are moved back,
// which saves allocations from one cull to the next. A vector added to CullingOutput has to be
// carried through here too, or it loses its capacity at each reset.
void ResetCullingOutput(CullingOutput& output)
{
    CullingResults visible = std::move(output.visible);
    std::vector<VisibleRenderer> renderers = std::move(output.visibleRenderers);
    std::vector<UInt8> lodMasks = std::move(output.lodMasks);
    std::vector<float> lodFades = std::move(output.lodFades);
    std::vector<VisibleLight> lights = std::move(output.visibleLights.lights);
    std::vector<int> lightIndices = std::move(output.objectLightIndices);
    std::vector<int> lightOffsets = std::move(output.objectLightOffsets);
    std::vector<int> shadowLights = std::move(output.shadowLightIndices);
    std::vector<RendererSceneNode> terrainNodes = std::move(output.terrainNodes);
    std::vector<AABB> terrainBounds = std::move(output.terrainBounds);
    // Also drops the borrowed pointers in the parameters and sets valid back to false.
    output = CullingOutput();
    for (int i = 0; i < kCullingNodeListCount; ++i)
    {
        output.visible.lists[i].indices = std::move(visible.lists[i].indices);
        output.visible.lists[i].indices.clear();
    }
    const auto reuse = [](auto& to, auto& from) {
        to = std::move(from);
        // Moving brings the old elements along with the storage, so they still have to be cleared.
        to.clear();
    };
    reuse(output.visibleRenderers, renderers);
    reuse(output.lodMasks, lodMasks);
    reuse(output.lodFades, lodFades);
    reuse(output.visibleLights.lights, lights);
    reuse(output.objectLightIndices, lightIndices);
    reuse(output.objectLightOffsets, lightOffsets);
    reuse(output.shadowLightIndices, shadowLights);
    reuse(output.terrainNodes, terrainNodes);
    reuse(output.terrainBounds, terrainBounds);
}

void CullCamera(Camera& camera, CullingOutput& output)
{
    CullCameraInternal(camera, kCullLights | (camera.GetUseOcclusionCulling() ? kCullWithOcclusion : 0), output);
}

namespace
{
// A tag counts only together with a shader; otherwise the flag is false and the tag is 0, so
// readers should check the flag first.
void SetReplacement(CullingOutput& output, Shader* shader, const std::string& tag)
{
    output.replacementShader = shader;
    output.hasReplacementTag = shader != nullptr && !tag.empty();
    output.replacementTag = output.hasReplacementTag ? Tintora::GetShaderTagID(tag) : 0;
}
} // namespace

void CullCameraCustom(Camera& camera, Shader* replacement, const std::string& replacementTag, CullingOutput& output)
{
    const int flags = kCullEvenWhenDisabled | kCullLights | (camera.GetUseOcclusionCulling() ? kCullWithOcclusion : 0);
    CullCameraInternal(camera, flags, output);
    // Comes after the cull because CullCameraInternal writes the camera's own replacement into the
    // same fields.
    if (replacement != nullptr)
        SetReplacement(output, replacement, replacementTag);
}

// The early returns leave valid untouched, so callers should pass a fresh or reset output and
// check valid before using the results.
void CullCameraInternal(Camera& camera, int flags, CullingOutput& output)
{
    // Catches a cull of this camera started from within its own, for instance by a will-render
    // callback, which would overwrite the state in use.
    if (camera.IsCulling())
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", camera.GetInstanceID());
        return;
    }
    if (!camera.IsValidToRender())
        return;
    MessageData data;
    camera.SendEngineMessage(kOnPreCull, data);
    // Tested after the message, since a pre-cull handler can disable the camera or its object.
    if ((!camera.IsActive() || !camera.GetEnabled()) && (flags & kCullEvenWhenDisabled) == 0)
        return;
    camera.SetIsCulling(true);
    // The terrain's patch renderers join the camera's list before the cull reads it.
    CullTerrainsForCamera(camera, output.terrainNodes, output.terrainBounds);
    // Bounds marked dirty must be refreshed before the lists are read, or moved renderers would be
    // tested at their old place.
    GetRendererScene().UpdateDirtyNodes();
    PrepareOutput(camera, flags, output);
    output.renderingPath = camera.GetRenderingPath();
    SetReplacement(output, camera.GetReplacementShader(), camera.GetReplacementTag());
    CullScene(output);
    // Reset even when lights are skipped, so shadow data of an earlier cull cannot pass for this
    // one's.
    output.shadowCullData = ShadowCullData();
    if (output.cullLights)
    {
        const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
        const bool dualLightmaps =
            output.renderingPath == kRenderPathForward && lightmaps != nullptr && lightmaps->UseDualLightmapsInForward();
        // The vertex-lit path draws no shadows.
        const bool shadows = output.renderingPath != kRenderPathVertexLit && QualityShadows() != 0 &&
                             QualityShadowDistance() > 0.0f && SupportsShadows();
        // A shadow distance of 0 goes in when the path, quality settings or device rule shadows
        // out.
        LightCullingView view = MakeLightCullingView(camera, shadows ? QualityShadowDistance() : 0.0f);
        if (shadows)
        {
            ShadowCullData& data = output.shadowCullData;
            SetupShadowCullData(camera, camera.GetPosition(), output.replacementShader, output.replacementTag,
                                output.hasReplacementTag, &output.parameters, data);
            // True only in forward rendering without dual lightmaps; the other paths keep
            // lightmapped casters.
            data.excludeLightmappedCasters = output.renderingPath == kRenderPathForward && !dualLightmaps;
            view.useShadowFadeSphere = data.useSphereFade;
            view.shadowFadeSphereCenter = data.shadowFadeCenter;
            view.shadowFadeSphereRadius = data.shadowFadeRadius;
            // The lambda captures nothing and gets its data through the context pointer, which
            // refers to the output's own shadow data and so stays good during the light cull.
            view.isInShadowRange = [](const void* context, const AABB& bounds) {
                return IsInShadowRange(*static_cast<const ShadowCullData*>(context), bounds);
            };
            view.shadowRangeContext = &data;
        }
        CullLightsForOutput(view, true, dualLightmaps, shadows, output);
    }
    output.valid = true;
    camera.SetIsCulling(false);
}
