/*
 * Turns one culled camera view into sorted-out work lists and drives the installed drawing stages
 * over them. DoRenderLoop first has Prepare copy the camera's matrix, position and sort mode,
 * which BuildRenderQueues then reads while it appends entries. Those entries point into the
 * culling output, so that output must stay alive and unmoved until the last stage has run. The
 * stage table is shared by all loops, while queues and temporary textures belong to one loop.
 * Handing the textures back is a separate call, ReleaseTempTextures, which must come before the
 * next Prepare because Prepare zeroes their count.
 */
#include "Runtime/camera/renderloop/RenderLoop.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoopObjects.h"
#include "Runtime/camera/renderloop/ReplacementRenderLoop.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/passes/GrabPass.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/textures/base/TextureServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
RenderLoopStages s_Stages;

/// A zero scale leaves an infinite or NaN inverse scale: nothing to draw.
bool IsFinite(float value)
{
    UInt32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    // Infinity and NaN are the floats whose eight exponent bits are all set. For example 1.0f is
    // 0x3F800000 and passes, while infinity is 0x7F800000 and fails.
    return (bits & 0x7F800000u) != 0x7F800000u;
}

int ChooseRenderQueue(const CullingOutput& culling, const Material& material, Shader* materialShader,
                      int subShaderIndex)
{
    // The material's own queue wins even under a replacement shader; a negative value means it has
    // none.
    if (material.GetCustomRenderQueue() >= 0)
        return material.GetCustomRenderQueue();
    // The subshader index counts within the replacement shader here, so it is used only for that
    // shader's queue. Without one the material's shader decides, and 2000, an opaque queue, stands
    // in when there is no runtime shader.
    if (culling.replacementShader != nullptr && culling.replacementShader->GetRuntimeShader() != nullptr)
        return culling.replacementShader->GetRuntimeShader()->GetSubShaderQueue(subShaderIndex);
    const Tintora::RuntimeShader* runtime = materialShader != nullptr ? materialShader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->queue : 2000;
}

/// True when a registered Renderable's key lies in the opaque range.
bool HasOpaqueRenderables()
{
    const std::multimap<int, Renderable*>& renderables = GetRenderManager().GetRenderables();
    // The map is sorted by key, so the first key at or above the range start is the smallest
    // candidate. If that one lies past the end, all later ones do too.
    const auto first = renderables.lower_bound(kOpaqueRangeFirst);
    return first != renderables.end() && first->first < kOpaqueRangeEnd;
}
} // namespace

float ViewSpaceZ(const Matrix4x4f& worldToCamera, const Vector3f& point)
{
    // The point counts as having w = 1, so the row's fourth element, the translation, is added
    // unscaled.
    return worldToCamera.Get(2, 0) * point.x + worldToCamera.Get(2, 1) * point.y +
           worldToCamera.Get(2, 2) * point.z + worldToCamera.Get(2, 3);
}

Material* ResolveSlotMaterial(const RendererSceneClient& renderer, int slot, Material*& defaultMaterial)
{
    if (Material* material = renderer.GetRenderMaterial(slot))
        return material;
    // The caller's pointer serves as the cache: it must start null, and the lookup is repeated
    // only while no default has been found.
    if (defaultMaterial == nullptr)
        defaultMaterial = Material::GetDefault();
    return defaultMaterial;
}

RenderLoopStages SetRenderLoopStages(const RenderLoopStages& stages)
{
    const RenderLoopStages before = s_Stages;
    s_Stages = stages;
    return before;
}

const RenderLoopStages& GetRenderLoopStages()
{
    // The reference is to the live table, so a later SetRenderLoopStages shows through it; copy it
    // to keep a fixed set.
    return s_Stages;
}

RenderLoop::RenderLoop(Camera& camera) : m_Camera(camera), m_LoopObjects(std::make_unique<RenderLoopObjects>())
{
}

// Defined here because the unique_ptr needs the complete RenderLoopObjects type to delete it, and
// the header only declares that type.
RenderLoop::~RenderLoop() = default;

// The caller owns the result and gives it to DeleteRenderLoop. The loop keeps a reference to the
// camera, which must therefore outlive it.
RenderLoop* CreateRenderLoop(Camera& camera)
{
    return new RenderLoop(camera);
}

void DeleteRenderLoop(RenderLoop* loop)
{
    delete loop;
}

void RenderLoop::Prepare(bool hasReplacementShader)
{
    m_WorldToCamera = m_Camera.GetWorldToCameraMatrix();
    m_CameraPosition = m_Camera.GetPosition();
    m_RenderRect = m_Camera.GetScreenViewportRect(false);
    switch (m_Camera.GetTransparencySortMode())
    {
    case kTransparencySortOrthographic:
        m_SortByViewDepth = true;
        break;
    case kTransparencySortPerspective:
        m_SortByViewDepth = false;
        break;
    // Any other mode follows the projection: an orthographic camera sorts by view depth, a
    // perspective one by distance.
    default:
        m_SortByViewDepth = m_Camera.GetOrthographic();
        break;
    }
    m_HasReplacementShader = hasReplacementShader;
    // BuildRenderQueues only appends, so entries of the previous render, with their pointers into
    // an old culling output, must go first.
    m_RenderQueues[0].clear();
    m_RenderQueues[1].clear();
    m_TempTextureCount = 0;
}

void RenderLoop::AddTempTexture(RenderTexture* texture)
{
    if (m_TempTextureCount == kMaxTempTextures)
    {
        // The loops record at most five; a sixth of one render is a fault, not a leak to hide.
        ErrorString("Too many temporary render textures in one camera render");
        GetRenderBufferManager().ReleaseTempBuffer(texture);
        return;
    }
    // Once recorded, the texture is released by ReleaseTempTextures; a caller that also released
    // it would hand it back twice.
    m_TempTextures[m_TempTextureCount++] = texture;
}

void RenderLoop::ReleaseTempTextures()
{
    RenderBufferManager& pool = GetRenderBufferManager();
    for (int i = 0; i < m_TempTextureCount; ++i)
    {
        pool.ReleaseTempBuffer(m_TempTextures[i]);
        m_TempTextures[i] = nullptr;
    }
    // With the count at zero, a second call releases no recorded texture again.
    m_TempTextureCount = 0;
    Tintora::ReleaseGrabTextures();
    m_Camera.GetImageFilters().ReleaseChainTextures();
}

void RenderLoop::RenderImageFilters(RenderTexture* target, bool opaqueOnly)
{
    ImageFilters& filters = m_Camera.GetImageFilters();
    const bool intermediate = m_Camera.NeedsIntermediateTarget();
    const bool listEmpty = opaqueOnly ? filters.GetOpaqueFilters().empty() : filters.GetFilters().empty();
    // Drawing straight to the back buffer leaves no texture for the filters to read, so the pixels
    // are copied into one first. An empty filter list needs no copy.
    const bool grabbed = !listEmpty && m_Camera.RendersDirectlyToBackBuffer(intermediate);
    if (grabbed)
    {
        RenderTexture* texture =
            opaqueOnly ? filters.GetOpaqueTexture() : filters.GetCameraTargetTexture(intermediate, 1);
        if (texture != nullptr)
        {
            const RectInt rect = RoundRectToRectInt(m_Camera.GetScreenViewportRect(false));
            // The copy is clipped to the texture's real size: a 1920 wide viewport with a 1024
            // wide texture copies 1024 columns.
            texture->GrabPixels(rect.x, rect.y, std::min(rect.width, texture->GetDataWidth()),
                                std::min(rect.height, texture->GetDataHeight()));
            texture->ApplyTexelSizeFlip(false);
        }
    }
    filters.RenderImageFilters(target, intermediate, opaqueOnly ? 1 : 0, grabbed, m_Camera.GetUsesHDR());
    // After the opaque filters the transparent range is still to be drawn, so the camera's current
    // target is set to the chain's texture for it. This also happens with an empty filter list,
    // but not after a grab.
    if (opaqueOnly && !grabbed)
        m_Camera.SetCurrentTargetTexture(filters.GetCameraTargetTexture(intermediate, 0));
}

namespace
{
/// What a material slot queues with; the same for every renderer naming the material.
struct SlotChoice
{
    int materialID = 0;
    Material* material = nullptr;
    Shader* shader = nullptr;
    // -2 means the slot has no subshader to draw with and is left out of the queues. It is the
    // starting value, so a slot without a material is left out as well.
    int subShader = -2;
    int queue = 0;
};

SlotChoice ChooseForSlot(const CullingOutput& culling, const RendererSceneClient& renderer, int slot, int materialID,
                         Material*& defaultMaterial)
{
    SlotChoice choice;
    choice.materialID = materialID;
    choice.material = ResolveSlotMaterial(renderer, slot, defaultMaterial);
    if (choice.material == nullptr)
        return choice;
    choice.shader = choice.material->GetShader();
    // The result depends on the material's shader and on replacement settings that stay the same
    // for the whole build, which is why BuildRenderQueues can reuse it by material ID alone.
    choice.subShader = ChooseReplacementSubShader(culling.replacementShader, culling.replacementTag,
                                                  culling.hasReplacementTag, choice.shader);
    if (choice.subShader != -2)
        choice.queue = ChooseRenderQueue(culling, *choice.material, choice.shader, choice.subShader);
    return choice;
}
} // namespace

void RenderLoop::BuildRenderQueues(const CullingOutput& culling)
{
    Material* defaultMaterial = nullptr;
    // Renderers in a row mostly share a material: no object is destroyed while
    // the queues are built, so the last slot's choice holds for the same ID.
    SlotChoice last;
    for (const VisibleRenderer& visible : culling.visibleRenderers)
    {
        if (!IsFinite(visible.transformInfo.invScale) || visible.renderer == nullptr)
            continue;
        const RendererSceneClient& renderer = *visible.renderer;
        const Vector3f center = visible.transformInfo.worldAABB.GetCenter();
        const float viewZ = ViewSpaceZ(m_WorldToCamera, center);
        const Vector3f offset = center - m_CameraPosition;
        // Both keys fall as objects get farther away. A centre 3 units ahead and 4 to the side has
        // view z -3, or -25 as negated squared distance; no square root is needed for ordering.
        const float distanceKey = m_SortByViewDepth ? viewZ : -Dot(offset, offset);
        const float fudge = renderer.GetSortingFudge();
        const int staticBatchIndex = renderer.GetStaticBatchIndex();
        const UInt32 sortingKey = renderer.GetRenderSortingKey();
        const int count = renderer.GetMaterialCount();
        for (int slot = 0; slot < count; ++slot)
        {
            const int materialID = renderer.GetRenderMaterialID(slot);
            // ID 0 is never reused. The blank initial choice also carries 0, and matching it would
            // skip the slot instead of trying the default material.
            if (materialID == 0 || materialID != last.materialID)
                last = ChooseForSlot(culling, renderer, slot, materialID, defaultMaterial);
            Material* material = last.material;
            if (material == nullptr || last.subShader == -2)
                continue;
            Shader* shader = last.shader;
            const int subShader = last.subShader;
            const int queue = last.queue;

            RenderQueueEntry entry;
            entry.material = material;
            entry.renderQueue = static_cast<SInt16>(queue);
            entry.subsetIndex = static_cast<SInt16>(renderer.GetSubsetIndex(slot));
            entry.subShaderIndex = static_cast<SInt16>(subShader);
            entry.materialSlot = static_cast<UInt16>(slot);
            entry.lightmapIndex = renderer.GetRenderLightmapIndex();
            entry.staticBatchIndex = staticBatchIndex;
            // A positive fudge lowers the key, so the object sorts as if farther away: -25 with a
            // fudge of 2 becomes -27. The view depth below is left unaffected by it.
            entry.sortDistance = distanceKey - fudge;
            entry.viewDepth = -viewZ;
            entry.visibleRenderer = &visible;
            // The entry keeps the slot's own material for its properties, while the subshader
            // index above belongs to the shader stored here.
            entry.shader = culling.replacementShader != nullptr ? culling.replacementShader : shader;
            // The key packs two signed 16-bit values, the layer in the low half and the order in
            // the high half. 0xFFFF0002 gives layer 2 and order -1.
            entry.sortingLayerValue = static_cast<SInt16>(sortingKey & 0xFFFFu);
            entry.sortingOrder = static_cast<SInt16>(sortingKey >> 16);
            // Queue 2500 still goes to the opaque list and 2501 to the transparent one.
            m_RenderQueues[queue > kLastOpaqueRenderQueue ? 1 : 0].push_back(entry);
        }
    }
}

void DoRenderLoop(RenderLoop& loop, int renderingPath, CullingOutput& culling)
{
    // Stages reach the culling output through the loop, so it is set before any of them runs and
    // cleared at the end.
    loop.m_CullingOutput = &culling;
    loop.Prepare(culling.replacementShader != nullptr);
    loop.BuildRenderQueues(culling);

    // Working from a copy keeps the set of stages the same for this whole render, even if a stage
    // installs others.
    const RenderLoopStages stages = s_Stages;
    const bool linear = IsLinearColorSpace();

    RenderRangeSettings opaque;
    opaque.rangeFirst = kOpaqueRangeFirst;
    opaque.rangeEnd = kOpaqueRangeEnd;
    opaque.opaque = true;
    opaque.linear = linear;
    loop.SetQueueRange(opaque.rangeFirst, opaque.rangeEnd);

    PrePassOutput prePass;
    bool prePassRan = false;
    if (renderingPath == kRenderPathPrePass)
    {
        if (stages.prePass != nullptr)
        {
            stages.prePass(loop, loop.GetRenderQueue(0), linear, prePass);
            prePassRan = true;
        }
        if (!prePass.leftovers.empty())
        {
            // The copy is taken with clearCamera still false, so the forward loop draws the
            // leftovers over what the pre-pass made instead of clearing it.
            RenderRangeSettings leftovers = opaque;
            leftovers.restrictBatching = true;
            leftovers.screenShadowTexture = prePass.screenShadowTexture;
            if (stages.forward != nullptr)
                stages.forward(loop, prePass.leftovers, leftovers);
            if (stages.depthTexturesForEntries != nullptr)
                stages.depthTexturesForEntries(loop, prePass.leftovers, true, prePass);
        }
        else if (!loop.m_ReportedUndrawnRenderables && HasOpaqueRenderables())
        {
            // Only the forward loop over the leftovers draws the opaque
            // range's Renderables on this path; with none they are lost.
            loop.m_ReportedUndrawnRenderables = true;
            WarningStringObject("Renderables of render queues below 2501 are not drawn by this camera: its pre-pass "
                                "render left no objects to the forward loop, which draws them",
                                loop.GetCamera().GetInstanceID());
        }
    }
    else
    {
        opaque.clearCamera = true;
        auto pathLoop = renderingPath == kRenderPathForward ? stages.forward : stages.vertexLit;
        if (pathLoop != nullptr)
            pathLoop(loop, loop.GetRenderQueue(0), opaque);
    }

    GfxDevice& device = GetGfxDevice();
    // In linear space sRGB writes are on for the skybox alone and off again before the image
    // filters run.
    device.SetSRGBWrite(linear);
    if (stages.skybox != nullptr)
        stages.skybox(loop.GetCamera());
    device.SetSRGBWrite(false);

    loop.RenderImageFilters(loop.GetCamera().GetTargetTexture(), true);

    // clearCamera keeps its default of false, so this range is drawn over the opaque result.
    RenderRangeSettings transparent;
    transparent.rangeFirst = kTransparentRangeFirst;
    transparent.rangeEnd = kTransparentRangeEnd;
    transparent.opaque = false;
    transparent.linear = linear;
    loop.SetQueueRange(transparent.rangeFirst, transparent.rangeEnd);
    auto transparentLoop = renderingPath == kRenderPathForward || renderingPath == kRenderPathPrePass
                               ? stages.forward
                               : stages.vertexLit;
    if (transparentLoop != nullptr)
        transparentLoop(loop, loop.GetRenderQueue(1), transparent);

    // Only a pre-pass that ran and produced a depth texture has anything to complete with the
    // transparent entries.
    if (prePassRan && prePass.depthTexture != nullptr && stages.depthTexturesForEntries != nullptr)
        stages.depthTexturesForEntries(loop, loop.GetRenderQueue(1), false, prePass);

    loop.m_CullingOutput = nullptr;
}
