/*
 * Draws one cascade's share of a light's gathered casters. RenderShadowCasters turns each caster
 * that carries the cascade's bit into one sort item per part, sorts the items by their packed keys
 * and feeds them to a BatchRenderer, flushing wherever the state shared by a batch changes. The
 * items hold indices into the caster and part arrays, so both arrays must stay unchanged during
 * the call. The caller binds the target and sets the light's matrices first; the device's view and
 * world matrices are put back at the end.
 */
#include "Runtime/camera/shadows/ShadowCasterDrawing.h"

#include "Runtime/camera/batching/BatchRenderer.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/material/Material.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr uint32_t kCasterDepthBits = 0x3FFFu;

// The material key fills the upper 32 bits and so outranks mesh, transform kind and depth:
// material 1 with key 0xFFFFFFFF still sorts before material 2 with key 0.
uint64_t SortValue(const ShadowCasterSortItem& item)
{
    return (static_cast<uint64_t>(item.materialKey) << 32) | item.key;
}

const ChannelAssigns* ApplyCasterPass(const ShadowCasterPart& part)
{
    return part.material->SetShadowCasterPassWithShader(part.shader, part.subShaderIndex);
}
} // namespace

uint32_t ShadowSortDepth(float zOverW)
{
    if (zOverW > 1.0f)
        return kCasterDepthBits;
    // Scales to 14 bits and truncates, so 0.5 gives 8191. Values below zero clamp to 0, which
    // keeps the cast to unsigned defined.
    return static_cast<uint32_t>(std::max(0.0f, zOverW) * static_cast<float>(kCasterDepthBits));
}

uint32_t ShadowSortKey(int meshID, int transformType, const Matrix4x4f& worldToClip, const Vector3f& point)
{
    const Vector4f clip = worldToClip * Vector4f(point, 1.0f);
    // A zero w cannot be divided by; such a point gets depth 0 and sorts as nearest.
    const float zOverW = clip.w != 0.0f ? clip.z / clip.w : 0.0f;
    // Mesh 5, transform kind 1 and depth 0.5 pack to 0x00055FFF. Mesh IDs that differ by a
    // multiple of 65536 share the same bits.
    return (static_cast<uint32_t>(meshID & 0xFFFF) << 16) | ((static_cast<uint32_t>(transformType) & 3u) << 14) |
           ShadowSortDepth(zOverW);
}

void SortShadowCasterItems(ShadowCasterSortItem* items, size_t count)
{
    // Stable, so equal items keep the order the casters were gathered in.
    std::stable_sort(items, items + count, [](const ShadowCasterSortItem& a, const ShadowCasterSortItem& b) {
        return SortValue(a) < SortValue(b);
    });
}

void RenderShadowCasters(int cascadeIndex, const ShadowCasters& casters, const ShadowCasterParts& parts,
                         const ShadowCullData& cullData)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetInverseScale(1.0f);
    device.GetBuiltinParamValues().SetInstanceVectorParam(Vector4f(0.0f, 0.0f, 0.0f, 1.0f));

    // Shifting a 32-bit value by 32 or more is undefined in C++, so a larger index gets an empty
    // mask and draws nothing.
    const uint32_t cascadeBit = cascadeIndex < 32 ? 1u << cascadeIndex : 0u;
    std::vector<ShadowCasterSortItem> items;
    items.reserve(parts.size());
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCaster& caster = casters[c];
        if ((caster.visibleCascades & cascadeBit) == 0)
            continue;
        RendererSceneClient& renderer = *caster.node->renderer;
        const RendererTransformInfo& info = renderer.GetSceneTransformInfo();
        // The depth is taken through the camera's culling matrix, not the light's, and from the
        // centre of the caster's box, so all parts of a caster share one key.
        const uint32_t key = ShadowSortKey(renderer.GetRenderMeshID(), info.transformType, cullData.cullingWorldToClip,
                                           caster.worldAABB->GetCenter());
        for (int p = caster.partsStart; p < caster.partsEnd; ++p)
        {
            Material& material = *parts[static_cast<size_t>(p)].material;
            // The hash read below becomes the sort key, so missing or dirty properties are rebuilt
            // first.
            if (material.GetProperties() == nullptr || material.ArePropertiesDirty())
                material.BuildProperties();
            ShadowCasterSortItem item;
            item.key = key;
            item.materialKey = material.GetShadowCasterHash();
            item.casterIndex = static_cast<int>(c);
            item.partIndex = p;
            items.push_back(item);
        }
    }
    if (!items.empty())
    {
        SortShadowCasterItems(items.data(), items.size());
        device.GetFrameStats().shadowCasters += static_cast<int32_t>(items.size());

        BatchRenderer batch;
        const ShadowCasterSortItem* previous = nullptr;
        UInt32 previousBlock = 0;
        const ChannelAssigns* channels = nullptr;
        for (const ShadowCasterSortItem& item : items)
        {
            const ShadowCaster& caster = casters[static_cast<size_t>(item.casterIndex)];
            const ShadowCasterPart& part = parts[static_cast<size_t>(item.partIndex)];
            RendererSceneClient& renderer = *caster.node->renderer;
            const RendererTransformInfo& info = renderer.GetSceneTransformInfo();
            renderer.ApplyRenderCustomProperties(*part.material, part.shader, part.subShaderIndex);
            const UInt32 block = renderer.GetRenderPropertyBlockHash();
            // Depth is masked out of the comparison, so keys 0x55FFF and 0x54000 can share a
            // batch. The property block hash is not part of the sort key; neighbours with
            // different blocks are therefore caught here and split.
            if (previous == nullptr || (previous->key & ~kCasterDepthBits) != (item.key & ~kCasterDepthBits) ||
                previous->materialKey != item.materialKey || block != previousBlock)
            {
                batch.Flush();
                channels = ApplyCasterPass(part);
            }
            // A null result from the pass skips this item and those after it that share its state,
            // until the next state change applies a pass again.
            if (channels != nullptr)
                batch.Add(renderer, part.subMeshIndex, channels, info.worldMatrix, info.transformType);
            previous = &item;
            previousBlock = block;
        }
        // The last run has no successor to trigger its flush, and it must be drawn before the
        // matrices are restored.
        batch.Flush();
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
