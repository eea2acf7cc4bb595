/*
 * Runs the vertex-lit loop over a queue range in two steps. Prepare picks a subshader for each
 * drawable entry, computes its light list and turns its usable passes into sorted pass items.
 * Render walks those items, sets lightmap, lights and pass only when needed, and hands the objects
 * to a batch renderer. The steps share m_Storage, where objects are found by entry position and
 * light lists by offset, so Prepare must run first and entries must keep their positions until
 * Render is done.
 */
#include "Runtime/camera/renderloop/VertexLitRenderLoop.h"

#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/camera/objectlights/ForwardLights.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopObjects.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/renderloop/RenderQueueSort.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstring>

namespace
{
/// A light list is a count and a few pointers; reserving this keeps appends from allocating.
constexpr size_t kLightListBytesPerEntry = 16;

// What must match between neighbouring items to avoid a new setup. lights points into
// m_Storage.lightBuffer, so it is good only while nothing is appended there.
struct VertexLitDrawState
{
    LoopDrawState common;
    const VertexLitLightList* lights = nullptr;
};

// Compares pointers in order, so {A, B} and {B, A} count as different. Two empty lists are equal,
// but a null list matches nothing, not even another null.
bool SameLights(const VertexLitLightList* a, const VertexLitLightList* b)
{
    if (a == nullptr || b == nullptr || a->lightCount != b->lightCount)
        return false;
    return std::memcmp(a->GetLights(), b->GetLights(), sizeof(const VisibleLight*) * a->lightCount) == 0;
}

bool SameDrawState(const VertexLitDrawState& a, const VertexLitDrawState& b)
{
    return SameLoopDrawState(a.common, b.common) && SameLights(a.lights, b.lights);
}

class VertexLitLoop : public RenderLoopRun
{
public:
    using RenderLoopRun::RenderLoopRun;

    void Prepare();
    void Render();
};

void VertexLitLoop::Prepare()
{
    m_Storage.Reset(m_Entries.size(), kLightListBytesPerEntry);
    PassItemSelection selection = MakePassItemSelection(kVertexLitFirstPassBit, kVertexLitSeveralPassesBit, false);
    selection.vertexMode = true;

    for (size_t position = 0; position < m_Entries.size(); ++position)
    {
        const RenderQueueEntry& entry = m_Entries[position];
        const Tintora::RuntimeShader* runtime = GetDrawableRuntimeShader(entry);
        // An entry skipped here or below gets no pass items, so Render, which goes by items, does
        // not reach it.
        if (runtime == nullptr)
            continue;
        const bool lightmapped = HasVertexLitLightmap(entry.lightmapIndex);
        int subShader = entry.subShaderIndex;
        // A subshader fixed by the entry wins. The path's own index may be negative too, hence the
        // range test that follows.
        if (subShader < 0)
            subShader = runtime->pathSubShader[lightmapped ? Tintora::kPathLightmapped : Tintora::kPathVertexLit];
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;

        ForwardObjectData& data = BeginDrawnObject(m_Storage, position, entry, subShader);
        const int* lightIndices = nullptr;
        int lightCount = 0;
        GetObjectLights(m_Culling, *entry.visibleRenderer, lightIndices, lightCount);
        // An offset stays valid if later entries make the buffer grow and move; a pointer would
        // not.
        data.lightRecordOffset = static_cast<int>(ComputeVertexLitLights(
            m_Storage.lightBuffer, lightIndices, lightCount, m_Culling.visibleLights, *entry.visibleRenderer, -1));

        // selection is reused for all entries, so this flag must be set anew before each append.
        selection.lightmapped = lightmapped;
        AppendUsablePassItems(m_Storage, position, runtime->GetSubShader(subShader), selection);
    }
    SortRenderPassItems(m_Storage.items.data(), m_Storage.items.size(), m_Entries.data(),
                        m_Settings.opaque ? kSortVertexLitOpaque : kSortVertexLitTransparent, kVertexLitFirstPassBit,
                        m_Storage.sortKeys);
}

void VertexLitLoop::Render()
{
    GfxDevice& device = GetGfxDevice();
    RenderLoopDrawing drawing(m_Loop, m_Settings, m_Culling);
    BatchRenderer& batch = drawing.GetBatch();
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    // The default state has null lights, which match nothing, so the first item is always set up
    // and channels is assigned before it is used.
    VertexLitDrawState previous;
    const ChannelAssigns* channels = nullptr;
    for (const RenderPassItem& item : m_Storage.items)
    {
        const RenderQueueEntry& entry = m_Entries[item.entryIndex];
        drawing.BeforeEntry(entry.renderQueue);
        const ForwardObjectData& data = m_Storage.objects[item.entryIndex];
        const VisibleRenderer& visible = *entry.visibleRenderer;
        RendererSceneClient& renderer = *visible.renderer;
        const bool staticBatched = entry.staticBatchIndex != 0;

        VertexLitDrawState state;
        state.common = MakeLoopDrawState(entry, data, static_cast<int>(item.passKey & 0xFF));
        state.lights = &GetVertexLitLightList(m_Storage.lightBuffer, data.lightRecordOffset);

        // An object with several passes is set up for each of its items unless it is static
        // batched. Pass key 0x20001, pass 1 with the several-passes bit, is set up even when its
        // state equals the previous one, if staticBatchIndex is 0.
        const bool setup = (!staticBatched && (item.passKey & kVertexLitSeveralPassesBit) != 0) ||
                           !SameDrawState(state, previous);
        if (setup)
        {
            // The batch holds objects added under the old state, so it must be drawn before the
            // new state is set.
            batch.Flush();
            previous = state;
        }

        // The object's own matrix travels with batch.Add, so the device's world matrix is identity
        // here.
        device.SetWorldMatrix(Matrix4x4f::identity);
        if (renderSettings != nullptr)
            renderSettings->ApplyAmbient();
        SetObjectScaleAndLODFade(data.invScale, data.lodFade);
        renderer.ApplyRenderCustomProperties(*entry.material, entry.shader, data.subShaderIndex);
        if (setup)
        {
            SetupLoopRendererLightmap(entry.lightmapIndex, state.common.lightmapTilingOffset, true);
            SetupVertexLightList(state.lights->lightCount, state.lights->GetLights());
            // Kept across items: those without a setup reuse these channels, and if the result is
            // null they are left out as well.
            channels =
                entry.material->SetPassWithShader(state.common.passIndex, entry.shader, data.subShaderIndex);
        }
        if (channels != nullptr)
            batch.Add(renderer, entry.subsetIndex, channels, visible.transformInfo.worldMatrix,
                      visible.transformInfo.transformType);
    }
    // The last batch must be drawn before the remaining Renderables, which follow the range's last
    // entry.
    batch.Flush();
    drawing.EndWrites();
    drawing.DrawRemainingRenderables();
}
} // namespace

bool HasVertexLitLightmap(int lightmapIndex)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (settings == nullptr || lightmapIndex < 0)
        return false;
    // With two lightmaps, indices 0 and 1 pass the size test and 2 fails; negative ones were
    // turned away before the unsigned cast.
    const std::vector<LightmapData>& lightmaps = settings->GetLightmaps();
    if (static_cast<size_t>(lightmapIndex) >= lightmaps.size())
        return false;
    return static_cast<Texture2D*>(lightmaps[lightmapIndex].m_Lightmap) != nullptr;
}

void RunVertexLitLoop(RenderLoop& loop, RenderQueue& entries, const RenderRangeSettings& settings)
{
    RunLoopOverRange<VertexLitLoop>(loop, entries, settings);
}
