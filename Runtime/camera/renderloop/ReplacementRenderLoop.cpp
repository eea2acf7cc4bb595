/*
 * Draws visible renderers or queue entries with a replacement shader, and uses that to fill the
 * camera's depth and depth-normals textures. Both sources go the same way: a slot is resolved to a
 * material, ChooseReplacementSubShader picks a subshader or rejects the slot, and the remaining
 * slots become items that are sorted and then drawn pass by pass. The items hold plain pointers to
 * visible renderers and materials, so those must stay in place until drawing ends. Without a
 * current camera nothing is drawn, because the view matrix comes from it.
 */
#include "Runtime/camera/renderloop/ReplacementRenderLoop.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/imagefilters/Blit.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>
#include <cstring>

namespace
{
using ReplacementItems = dynamic_array<ReplacementDrawItem>;

// The signed cast brings negative layers back: a low half of 0xFFFF reads as -1 and so sorts ahead
// of layer 0.
SInt16 SortingLayerOf(UInt32 key)
{
    return static_cast<SInt16>(key & 0xFFFFu);
}

// Key 0x0002FFFF gives order 2 here and layer -1 above.
SInt16 SortingOrderOf(UInt32 key)
{
    return static_cast<SInt16>(key >> 16);
}

// A strict order, as std::sort requires: each key decides only when those before it are equal, and
// two items equal in all four compare false both ways. Layer and order outrank the subshader, so
// items of one subshader are grouped only within one layer and order.
bool DrawsBefore(const ReplacementDrawItem& a, const ReplacementDrawItem& b)
{
    const SInt16 layerA = SortingLayerOf(a.sortingKey), layerB = SortingLayerOf(b.sortingKey);
    if (layerA != layerB)
        return layerA < layerB;
    const SInt16 orderA = SortingOrderOf(a.sortingKey), orderB = SortingOrderOf(b.sortingKey);
    if (orderA != orderB)
        return orderA < orderB;
    if (a.subShaderIndex != b.subShaderIndex)
        return a.subShaderIndex < b.subShaderIndex;
    // With view-space z of -3 and -10, the item at -3 is the nearer one and is drawn first.
    return a.distance > b.distance;
}

/// What every source has in common: the tag asked for, resolved once.
struct ReplacementRequest
{
    Shader* shader;
    int tagID;
    bool hasTag;
};

// A null tag and an empty one both mean no tag. The ID is then a filler 0 that
// ChooseReplacementSubShader does not read, as it returns before using it.
ReplacementRequest MakeRequest(Shader* shader, const char* tag)
{
    const bool hasTag = tag != nullptr && tag[0] != '\0';
    return {shader, hasTag ? Tintora::GetShaderTagID(tag) : 0, hasTag};
}

/// Appends an item for every slot of the renderer that the replacement can draw.
void AppendSlots(const ReplacementRequest& request, const VisibleRenderer& visible, float distance,
                 Material*& defaultMaterial, ReplacementItems& items)
{
    if (visible.renderer == nullptr)
        return;
    const RendererSceneClient& renderer = *visible.renderer;
    const int count = renderer.GetMaterialCount();
    for (int slot = 0; slot < count; ++slot)
    {
        // defaultMaterial is the caller's variable, passed by reference so that one value is
        // shared by all renderers of a run.
        Material* material = ResolveSlotMaterial(renderer, slot, defaultMaterial);
        if (material == nullptr)
            continue;
        const int subShader =
            ChooseReplacementSubShader(request.shader, request.tagID, request.hasTag, material->GetShader());
        // Both negative results, -1 and -2, leave the slot out.
        if (subShader < 0)
            continue;
        // The reference must be filled before the next push_back, which may move the array when it
        // grows.
        ReplacementDrawItem& item = items.push_back();
        item.distance = distance;
        item.subShaderIndex = subShader;
        item.material = material;
        // The address outlives this call, so callers must pass the culling output's own element
        // and not a local copy of it.
        item.visibleRenderer = &visible;
        item.shader = request.shader;
        item.materialSlot = slot;
        item.sortingKey = renderer.GetRenderSortingKey();
    }
}

// Sorts here, so callers may append in any order. The view is set once for the list, the world
// matrix again for each pass that is drawn.
void DrawReplacementItems(ReplacementItems& items, const Matrix4x4f& view)
{
    SortReplacementItems(items.data(), items.size());
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view);
    for (const ReplacementDrawItem& item : items)
    {
        const VisibleRenderer& visible = *item.visibleRenderer;
        const Tintora::RuntimeShader* runtime = item.shader->GetRuntimeShader();
        // Without a tag the index is 0 and nothing has yet checked that the shader has a subshader
        // at all; this test keeps GetSubShader in range.
        if (runtime == nullptr || item.subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        // The renderer's own values reach the device with its draw (RenderSubset).
        device.SetInverseScale(1.0f);
        const int passCount = runtime->GetSubShader(item.subShaderIndex).passCount;
        // RenderSubset takes a subset and not a material slot, so the slot is translated once for
        // all passes.
        const int subset = visible.renderer->GetSubsetIndex(item.materialSlot);
        for (int pass = 0; pass < passCount; ++pass)
        {
            const ChannelAssigns* channels = item.material->SetPassWithShader(pass, item.shader, item.subShaderIndex);
            // Without channels only this pass is skipped; the later ones are still tried.
            if (channels == nullptr)
                continue;
            device.SetWorldMatrixAndType(visible.transformInfo.worldMatrix, visible.transformInfo.transformType);
            visible.renderer->RenderSubset(subset, *channels);
        }
    }
}

/// The current camera's view, false without one.
bool GetCurrentView(Matrix4x4f& view)
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    // view is left as it was, so callers must test the result before using it.
    if (camera == nullptr)
        return false;
    view = camera->GetWorldToCameraMatrix();
    return true;
}

} // namespace

// Takes the material shader's value for the tag and asks the replacement for the subshader with
// the same value. If that value is 7 and the replacement's subshader 2 carries 7, the result is 2.
int ChooseReplacementSubShader(Shader* replacement, int tagID, bool hasTag, Shader* materialShader)
{
    if (replacement == nullptr)
        return -1;
    // Tested before materialShader is looked at, so an untagged request gives 0 even for a
    // material without a shader.
    if (!hasTag)
        return 0;
    const Tintora::RuntimeShader* runtime = materialShader != nullptr ? materialShader->GetRuntimeShader() : nullptr;
    // A missing shader or runtime shader counts as a missing tag.
    const int value = runtime != nullptr ? runtime->GetTag(tagID, true) : -1;
    if (value == -1)
        return -2;
    const int index = replacement->GetSubShaderWithTagValue(tagID, value);
    return index >= 0 ? index : -2;
}

void SortReplacementItems(ReplacementDrawItem* items, size_t count)
{
    std::sort(items, items + count, DrawsBefore);
}

void RenderNodesWithReplacement(const CullingOutput& culling, Shader* shader, const char* tag)
{
    Matrix4x4f view;
    if (shader == nullptr || !GetCurrentView(view))
        return;
    const ReplacementRequest request = MakeRequest(shader, tag);
    ReplacementItems items(kMemTempAlloc);
    // A quarter of the renderers is only a first guess; push_back grows the array past it.
    items.reserve(culling.visibleRenderers.size() / 4);
    Material* defaultMaterial = nullptr;
    for (const VisibleRenderer& visible : culling.visibleRenderers)
    {
        // Measured once per renderer, so its slots share distance and sorting key and are ordered
        // among themselves by subshader alone.
        const Vector3f center = visible.transformInfo.worldAABB.GetCenter();
        AppendSlots(request, visible, ViewSpaceZ(view, center), defaultMaterial, items);
    }
    DrawReplacementItems(items, view);
}

// Distance, layer and order come from the entry and not from the renderer, so the view serves only
// as the device's view matrix here.
void RenderEntriesWithReplacement(const RenderQueue& entries, Shader* shader, const char* tag)
{
    Matrix4x4f view;
    if (shader == nullptr || !GetCurrentView(view))
        return;
    const ReplacementRequest request = MakeRequest(shader, tag);
    ReplacementItems items(kMemTempAlloc);
    items.reserve(entries.size() / 4);
    Material* defaultMaterial = nullptr;
    for (const RenderQueueEntry& entry : entries)
    {
        // Guards the slot fallback below and also the drawing, which does not test the renderer
        // again.
        if (entry.visibleRenderer == nullptr || entry.visibleRenderer->renderer == nullptr)
            continue;
        // One item per entry: the entry is already one slot of its renderer.
        // The queues resolved the slot already; an entry made elsewhere may not have.
        Material* material = entry.material != nullptr
                                 ? entry.material
                                 : ResolveSlotMaterial(*entry.visibleRenderer->renderer, entry.materialSlot,
                                                       defaultMaterial);
        if (material == nullptr)
            continue;
        const int subShader = ChooseReplacementSubShader(request.shader, request.tagID, request.hasTag,
                                                         material->GetShader());
        if (subShader < 0)
            continue;
        ReplacementDrawItem& item = items.push_back();
        item.distance = entry.sortDistance;
        item.subShaderIndex = subShader;
        item.material = material;
        item.visibleRenderer = entry.visibleRenderer;
        item.shader = shader;
        item.materialSlot = entry.materialSlot;
        // Going through UInt16 stops a negative layer from sign-extending over the order's bits:
        // order 2 with layer -1 packs to 0x0002FFFF, where a plain widening would give 0xFFFFFFFF.
        item.sortingKey = static_cast<UInt32>(static_cast<UInt16>(entry.sortingOrder)) << 16 |
                          static_cast<UInt16>(entry.sortingLayerValue);
    }
    DrawReplacementItems(items, view);
}

// depthTexture is required even when only the depth-normals texture is to be filled. Each step
// redirects the active target, draws, and then calls SetupRender, because the camera's own target
// is no longer bound.
void RenderDepthTexturesForEntries(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                                   const RenderQueue& entries, bool separateDepth, bool afterOpaque,
                                   bool restoreSetup)
{
    if (depthTexture == nullptr || entries.empty())
        return;
    const int setupFlags = restoreSetup ? kRenderFlagSetTarget : kRenderFlagSetTarget | kRenderFlagSecondFilterBuffer;
    const int mode = camera.GetDepthTextureMode();
    RenderSurfaceHandle targetColor = nullptr, targetDepth = nullptr;
    // Only targetDepth is used below, as the depth buffer beside the textures' own colour
    // surfaces.
    GetFilterTargetSurfaces(camera.GetCurrentTargetTexture(), targetColor, targetDepth);

    if (GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth] && !afterOpaque &&
        (mode & kDepthTexDepthBit) != 0)
    {
        if (Shader* shader = FindSupportedShader("Hidden/Camera-DepthTexture"))
        {
            // A separate depth texture is made active as a whole; otherwise its colour surface is
            // written alongside the camera target's depth.
            if (separateDepth)
                RenderTexture::SetActive(depthTexture);
            else
            {
                RenderSurfaceHandle color = depthTexture->GetColorSurface();
                RenderTexture::SetActiveBuffers(1, &color, targetDepth, depthTexture, 0, -1, 0);
            }
            RenderEntriesWithReplacement(entries, shader, "RenderType");
            camera.SetupRender(setupFlags);
        }
    }
    if (depthNormalsTexture != nullptr && (mode & kDepthTexDepthNormalsBit) != 0)
    {
        if (Shader* shader = FindSupportedShader("Hidden/Camera-DepthNormalTexture"))
        {
            RenderSurfaceHandle color = depthNormalsTexture->GetColorSurface();
            RenderTexture::SetActiveBuffers(1, &color, targetDepth, depthNormalsTexture, 0, -1, 0);
            RenderEntriesWithReplacement(entries, shader, "RenderType");
            camera.SetupRender(setupFlags);
        }
    }
}

// restoreSetup is true here, so the camera is set up again without kRenderFlagSecondFilterBuffer.
void RenderDepthTexturesForEntriesStage(RenderLoop& loop, RenderQueue& entries, bool afterOpaque,
                                        const PrePassOutput& prePass)
{
    RenderDepthTexturesForEntries(loop.GetCamera(), prePass.depthTexture, prePass.depthNormalsTexture, entries,
                                  prePass.depthIsSeparateTexture, afterOpaque, true);
}
