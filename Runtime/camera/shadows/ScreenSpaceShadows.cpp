/*
 * Draws the shadow receivers into a screen-sized texture that holds a directional light's shadow
 * term, and softens that texture when asked. CollectScreenSpaceShadows sorts the receivers with
 * BuildShadowCollectorSortItems, draws them with their collector passes and may hand the result to
 * BlurScreenSpaceShadows, which the pre-pass path also calls directly. Textures change hands at
 * each step: the shadow map is released by the collector and the collected texture by a successful
 * blur, so callers go on with the returned pointer only. The blur materials are found once and
 * shared by later calls.
 */
#include "Runtime/camera/shadows/ScreenSpaceShadows.h"

#include "Runtime/camera/batching/BatchRenderer.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderQueueEntry.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/DeviceMatrixState.h"
#include "Runtime/camera/shadows/ShadowCasterDrawing.h"
#include "Runtime/camera/shadows/ShadowReceiverParams.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>
#include <vector>

namespace
{
// The low 14 bits of the sort key, masked off when deciding whether two parts can share a batch.
// Keys 0x1C005 and 0x1C3FF both become 0x1C000 and may be joined; 0x20005 may not. The mask has to
// match the layout ShadowSortKey produces.
constexpr uint32_t kDepthBits = 0x3FFFu;

// Sample offsets in texels before scaling. Each component lies between -1 and 1, so at scale 1 a
// sample stays within one texel of the centre on each axis.
const float kBlurDisc[8][2] = {
    {-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},  {0.59923f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f}, {0.9541f, -0.130284f}, {-0.455428f, 0.317178f},
};

// Made on the first blur and kept for the run; a missing shader is looked
// for once.
struct BlurMaterials
{
    bool lookedUp = false;
    PPtr<Material> plain;
    PPtr<Material> rotated;
};

BlurMaterials& GetBlurMaterials()
{
    static BlurMaterials materials;
    if (!materials.lookedUp)
    {
        // Set before the search, so a failed search is not repeated on later blurs.
        materials.lookedUp = true;
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* plain = mapper != nullptr ? mapper->FindShader("Hidden/Shadow-ScreenBlur") : nullptr;
        Shader* rotated = mapper != nullptr ? mapper->FindShader("Hidden/Shadow-ScreenBlurRotated") : nullptr;
        if (plain != nullptr)
            materials.plain = Material::CreateMaterial(plain, kHideAndDontSave);
        if (rotated != nullptr)
            materials.rotated = Material::CreateMaterial(rotated, kHideAndDontSave);
        // Either shader is enough for blurring, so the warning appears only when both are missing.
        if (plain == nullptr && rotated == nullptr)
            WarningString("No shadow blur shader (Hidden/Shadow-ScreenBlur) is in the build; soft shadows stay hard.");
    }
    return materials;
}

// The entry's own shader and subshader take precedence over the material's. A negative index falls
// back to the shader's default, or stays -1 without a shader. Sorting and drawing both resolve
// parts here, so they agree on the pass.
Shader* PartShader(const RenderQueueEntry& entry, int& subShader)
{
    Shader* shader = entry.shader != nullptr ? entry.shader : entry.material->GetShader();
    subShader = entry.subShaderIndex >= 0 ? entry.subShaderIndex
                                          : (shader != nullptr ? shader->GetDefaultSubShaderIndex() : -1);
    return shader;
}

// Places the material in the high 32 bits, so parts are grouped by material first and by key
// within it. Material 2 with key 5 gives 0x0000000200000005.
uint64_t SortValue(const ShadowCollectorSortItem& item)
{
    return (static_cast<uint64_t>(item.materialKey) << 32) | item.key;
}
} // namespace

// Fills items with the receivers that have a shadow collector pass and sorts them for batching.
// The array must have room for receivers.count entries; the return value says how many are used,
// which may be fewer.
size_t BuildShadowCollectorSortItems(Camera& camera, const ShadowReceivers& receivers, ShadowCollectorSortItem* items)
{
    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    size_t count = 0;
    for (size_t i = 0; i < receivers.count; ++i)
    {
        const int position = receivers.positions[i];
        const RenderQueueEntry& entry = receivers.entries[position];
        if (entry.material == nullptr || entry.visibleRenderer == nullptr)
            continue;
        int subShader = -1;
        Shader* shader = PartShader(entry, subShader);
        if (shader == nullptr || subShader < 0 || shader->GetShadowCollectorPassToUse(subShader) == nullptr)
            continue;
        // The collector hash is read further down, so missing or outdated properties are built
        // first; otherwise parts could be grouped by old values.
        if (entry.material->GetProperties() == nullptr || entry.material->ArePropertiesDirty())
            entry.material->BuildProperties();
        const RendererTransformInfo& info = entry.visibleRenderer->transformInfo;
        // The counter advances only for accepted parts, so skipped receivers leave no gaps in the
        // array.
        ShadowCollectorSortItem& item = items[count++];
        item.key = ShadowSortKey(entry.visibleRenderer->renderer->GetRenderMeshID(), info.transformType, worldToClip,
                                 info.worldAABB.GetCenter());
        item.materialKey = entry.material->GetShadowCollectorHash();
        // This is the position in receivers.entries, not the loop index, because the drawing loop
        // uses it to find the entry again after sorting.
        item.queueIndex = position;
    }
    std::sort(items, items + count, [](const ShadowCollectorSortItem& a, const ShadowCollectorSortItem& b) {
        return SortValue(a) < SortValue(b);
    });
    return count;
}

// Takes over the shadow map and releases it on success and failure alike. Returns null when the
// pool has no texture to give. With no receivers the result is an all-white texture.
RenderTexture* CollectScreenSpaceShadows(Camera& camera, const ShadowReceivers& receivers, RenderTexture* shadowMap,
                                         const Light& light, const Matrix4x4f shadowMatrices[4],
                                         const float splitDistances[5], const Vector3f splitCenters[4],
                                         const float splitRadiiSqr[4], bool useScreenSpace, bool dualLightmaps,
                                         bool clearDepth)
{
    std::vector<ShadowCollectorSortItem> items(receivers.count);
    const size_t count = BuildShadowCollectorSortItems(camera, receivers, items.data());

    RenderTexture* target = camera.GetCurrentTargetTexture();
    // The target's depth can be borrowed only if it has one and is not multisampled, since the
    // collector's single-sample colour could not be attached beside it. Otherwise the collector
    // gets a depth buffer of its own.
    const bool shareDepth = target != nullptr && target->GetDepthFormat() != 0 && target->GetAntiAliasing() <= 1;
    if (shareDepth && !target->IsCreated())
        target->Create();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* collector = pool.GetTempBuffer(-1, -1, shareDepth ? 0 : 2, kRTFormatARGB32, 0,
                                                  kTempBufferReadWriteLinear, 1);
    if (collector == nullptr)
    {
        pool.ReleaseTempBuffer(shadowMap);
        return nullptr;
    }
    GfxDevice& device = GetGfxDevice();
    if (shareDepth)
    {
        // The surface handles are read just below, so the pooled texture has to be created by
        // then.
        if (!collector->IsCreated())
            collector->Create();
        RenderSurfaceHandle color = collector->GetColorSurface();
        RenderTexture::SetActiveBuffers(1, &color, target->GetDepthSurface(), collector, 0, -1, 0);
    }
    else
    {
        RenderTexture::SetActive(collector);
    }
    // White: not shadowed.
    const float white[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    // Borrowed depth is kept unless the caller asks for a clear, because it belongs to the
    // camera's target. The collector's own depth is cleared each time, as a pooled texture may
    // hold an earlier user's values.
    device.Clear(shareDepth && !clearDepth ? kGfxClearColor : kGfxClearAll, white, 1.0f, 0);

    // The flags leave out kCameraSetupTarget, because the collector has just been made the active
    // target.
    camera.SetupRender(0);
    SetupShadowReceiverParams(camera, light, shadowMap, shadowMatrices[0], dualLightmaps);
    SetCascadeReceiverParams(shadowMatrices, splitDistances, splitCenters, splitRadiiSqr);
    light.SetLightColorAndTexture(1.0f);
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    device.SetInverseScale(1.0f);
    device.GetBuiltinParamValues().SetInstanceVectorParam(Vector4f(0.0f, 0.0f, 0.0f, 1.0f));

    BatchRenderer batch;
    const ShadowCollectorSortItem* previous = nullptr;
    UInt32 previousBlock = 0;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const ShadowCollectorSortItem& item = items[i];
        const RenderQueueEntry& entry = receivers.entries[item.queueIndex];
        RendererSceneClient& renderer = *entry.visibleRenderer->renderer;
        const RendererTransformInfo& info = renderer.GetSceneTransformInfo();
        int subShader = -1;
        Shader* shader = PartShader(entry, subShader);
        renderer.ApplyRenderCustomProperties(*entry.material, shader, subShader);
        const UInt32 block = renderer.GetRenderPropertyBlockHash();
        // With borrowed depth each part sets its own pass and is drawn alone, so nothing is
        // queued. Otherwise a new pass is needed for the first part and whenever the renderer's
        // property block changes.
        if (shareDepth || previous == nullptr || block != previousBlock)
        {
            // Queued parts must be drawn before the next pass replaces the state they were queued
            // under.
            batch.Flush();
            channels = entry.material->SetShadowCollectorPassWithShader(shader, subShader);
            if (shareDepth)
            {
                if (channels != nullptr)
                {
                    device.SetWorldMatrixAndType(info.worldMatrix, info.transformType);
                    renderer.RenderSubset(entry.subsetIndex, *channels);
                }
                previous = &item;
                previousBlock = block;
                continue;
            }
        }
        else if ((previous->key & ~kDepthBits) != (item.key & ~kDepthBits) || previous->materialKey != item.materialKey)
        {
            batch.Flush();
            channels = entry.material->SetShadowCollectorPassWithShader(shader, subShader);
        }
        // Null channels mean the pass could not be set. The parts that would share it are then
        // skipped until a later part sets a pass again.
        if (channels != nullptr)
            batch.Add(renderer, entry.subsetIndex, channels, info.worldMatrix, info.transformType);
        previous = &item;
        previousBlock = block;
    }
    // Draws the last batch while the shadow map is still held; only then may the map go back to
    // the pool.
    batch.Flush();
    pool.ReleaseTempBuffer(shadowMap);

    if (light.GetShadows() == kShadowSoft && useScreenSpace)
        return BlurScreenSpaceShadows(collector, camera.GetFar(), light.GetShadowSoftness(),
                                      light.GetShadowSoftnessFade());
    return collector;
}

// Widens the blur with the window's area relative to 640 by 480, held between 1 and 2. A window of
// 800 by 600 gives 1.25 * 1.25 = 1.5625, 320 by 240 is raised from 0.25 to 1, and 1280 by 960 is
// cut from 4 to 2.
float ShadowBlurAreaFactor(float screenWidth, float screenHeight)
{
    const float f = (screenWidth / 640.0f) * (screenHeight / 480.0f);
    return f < 1.0f ? 1.0f : std::min(2.0f, f);
}

// Returns a new blurred texture and releases the collected one. If there is no material or no free
// texture, the collected one comes back untouched and is still the caller's. farClip is used as a
// divisor and must not be zero.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* collected, float farClip, float softness, float softnessFade)
{
    BlurMaterials& materials = GetBlurMaterials();
    // The rotated variant is preferred where its shader is supported, and then works with a radius
    // reduced to 0.8 of the softness.
    Material* material = materials.rotated;
    if (material != nullptr && material->GetShader() != nullptr && material->GetShader()->IsSupported())
        softness *= 0.8f;
    else
        material = materials.plain;
    // Without a blur material the shadows stay as collected.
    if (material == nullptr || collected == nullptr)
        return collected;

    // Both parameters shrink as the far distance grows. With farClip 1000 and softnessFade 1 they
    // are 0.0002 and 0.004.
    if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
        global->SetVector(Tintora::GetPropertyID("velto_ShadowBlurParams"),
                          Vector4f(0.2f / farClip, 4.0f * softnessFade / farClip, 0.0f, 0.0f));
    collected->SetFilterMode(kTexFilterPoint);
    collected->ApplySettings();

    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* blurred = pool.GetTempBuffer(-1, -1, 0, kRTFormatARGB32, 0, kTempBufferReadWriteLinear, 1);
    if (blurred == nullptr)
        return collected;
    RenderTexture::SetActive(blurred);

    const Rectf& window = GetRenderManager().GetWindowRect();
    // Scaled by the window's size, not the texture's. A 1280 by 960 window with softness 1 and the
    // rotated material gives 2 * 0.8 = 1.6 texels.
    const float s = ShadowBlurAreaFactor(window.width, window.height) * softness;
    GfxDevice& device = GetGfxDevice();
    {
        DeviceMatrixState saved(device);
        const float clear[4] = {1.0f, 0.0f, 1.0f, 0.0f};
        device.Clear(kGfxClearAll, clear, 1.0f, 0);
        LoadOrthoUnit(-1.0f, 100.0f, false, device);
        // The size of a texel in texture coordinates, which turns the disc's texel offsets into
        // the units the shader samples with. An empty texture gives 0 and avoids a division by
        // zero.
        const float tx = collected->GetDataWidth() > 0 ? 1.0f / static_cast<float>(collected->GetDataWidth()) : 0.0f;
        const float ty = collected->GetDataHeight() > 0 ? 1.0f / static_cast<float>(collected->GetDataHeight()) : 0.0f;
        // Room for the 12-character prefix, one digit and the terminator, 14 bytes in all.
        char name[16];
        for (int i = 0; i < 8; ++i)
        {
            std::snprintf(name, sizeof(name), "_BlurOffsets%d", i);
            // For i = 0 with s = 1.6 and a texture 1280 wide, x is -0.957152 * 1.6 / 1280, about
            // -0.0012, or 1.53 texels to the left.
            material->SetColor(Tintora::GetPropertyID(name),
                               ColorRGBAf(kBlurDisc[i][0] * s * tx, kBlurDisc[i][1] * s * ty, 0.0f, 0.0f));
        }
        material->SetTexture(Tintora::GetPropertyID("_MainTex"), collected);
        material->SetPass(0);
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& corner : corners)
        {
            device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.1f);
        }
        device.ImmediateEnd();
    }
    // The quad above reads the collected texture, so it is released only after that draw has been
    // issued.
    pool.ReleaseTempBuffer(collected);
    return blurred;
}
