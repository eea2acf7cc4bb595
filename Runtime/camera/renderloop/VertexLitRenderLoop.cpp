#include "Runtime/camera/renderloop/VertexLitRenderLoop.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/objectlights/ForwardLights.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopBatch.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/renderloop/RenderQueueSort.h"
#include "Runtime/camera/renderloop/RenderableRanges.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
/// A light list is a count and a few pointers; reserving this keeps appends from allocating.
constexpr size_t kLightListBytesPerEntry = 16;

struct VertexLitDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShaderIndex = -1;
    int passIndex = -1;
    const VertexLitLightList* lights = nullptr;
    int lightmapIndex = -1;
    Vector4f lightmapTilingOffset = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    UInt32 propertyBlockHash = 0;
};

bool SameLights(const VertexLitLightList* a, const VertexLitLightList* b)
{
    if (a == nullptr || b == nullptr || a->lightCount != b->lightCount)
        return false;
    return std::memcmp(a->GetLights(), b->GetLights(), sizeof(const VisibleLight*) * a->lightCount) == 0;
}

bool SameDrawState(const VertexLitDrawState& a, const VertexLitDrawState& b)
{
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && SameLights(a.lights, b.lights) && a.subShaderIndex == b.subShaderIndex &&
           a.passIndex == b.passIndex && std::fabs(a.invScale - b.invScale) < 1e-6f &&
           std::fabs(a.lodFade - b.lodFade) < 0.0625f && a.lightmapIndex == b.lightmapIndex &&
           std::memcmp(&a.lightmapTilingOffset, &b.lightmapTilingOffset, sizeof(Vector4f)) == 0 &&
           a.propertyBlockHash == b.propertyBlockHash;
}

class VertexLitLoop
{
public:
    VertexLitLoop(RenderLoop& loop, RenderQueue& entries, const RenderRangeSettings& settings,
                  const CullingOutput& culling)
        : m_Loop(loop), m_Entries(entries), m_Settings(settings), m_Culling(culling)
    {
    }

    void Prepare();
    void Render();

private:
    RenderLoop& m_Loop;
    RenderQueue& m_Entries;
    const RenderRangeSettings& m_Settings;
    const CullingOutput& m_Culling;
    std::vector<ForwardObjectData> m_Objects;
    ForwardLightsBuffer m_LightBuffer;
    std::vector<RenderPassItem> m_Items;
    RenderLoopBatch m_Batch;
};

void VertexLitLoop::Prepare()
{
    const unsigned options = AvailablePassOptions();
    // Neither device takes RGBM-encoded lightmaps.
    const bool rgbmLightmaps = false;
    m_Objects.assign(m_Entries.size(), ForwardObjectData());
    m_LightBuffer.clear();
    m_LightBuffer.reserve(m_Entries.size() * kLightListBytesPerEntry);
    m_Items.clear();
    m_Items.reserve(m_Entries.size() * 2);

    for (size_t position = 0; position < m_Entries.size(); ++position)
    {
        const RenderQueueEntry& entry = m_Entries[position];
        if (entry.visibleRenderer == nullptr || entry.shader == nullptr || entry.material == nullptr)
            continue;
        const Tintora::RuntimeShader* runtime = entry.shader->GetRuntimeShader();
        if (runtime == nullptr)
            continue;
        const bool lightmapped = HasVertexLitLightmap(entry.lightmapIndex);
        int subShader = entry.subShaderIndex;
        if (subShader < 0)
            subShader = runtime->pathSubShader[lightmapped ? Tintora::kPathLightmapped : Tintora::kPathVertexLit];
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;
        Tintora::RuntimeSubShader& sub = runtime->GetSubShader(subShader);

        ForwardObjectData& data = m_Objects[position];
        data.subShaderIndex = subShader;
        data.invScale = entry.visibleRenderer->transformInfo.invScale;
        // Culling leaves no cross-fade between levels of detail on its records.
        data.lodFade = 0.0f;
        const int* lightIndices = nullptr;
        int lightCount = 0;
        GetObjectLights(m_Culling, *entry.visibleRenderer, lightIndices, lightCount);
        data.lightRecordOffset = static_cast<int>(ComputeVertexLitLights(
            m_LightBuffer, lightIndices, lightCount, m_Culling.visibleLights, *entry.visibleRenderer, -1));

        auto usable = [&](int passIndex) {
            Tintora::RuntimePass* pass = sub.passes[passIndex];
            const int lightMode = pass->GetLightMode();
            return IsForwardPassUsable(lightMode, pass->GetLightModeBits() & 0xFFFFu, options, lightmapped,
                                       rgbmLightmaps, true, false);
        };
        const int passCount = std::min<int>(sub.passCount, static_cast<int>(sub.passes.size()));
        int usableCount = 0;
        for (int p = 0; p < passCount && usableCount < 2; ++p)
            usableCount += usable(p) ? 1 : 0;
        bool first = true;
        for (int p = 0; p < passCount; ++p)
        {
            if (!usable(p))
                continue;
            UInt32 key = static_cast<UInt32>(p & 0xFF);
            if (first)
                key |= kVertexLitFirstPassBit;
            if (usableCount >= 2)
                key |= kVertexLitSeveralPassesBit;
            first = false;
            m_Items.push_back(RenderPassItem{static_cast<UInt32>(position), key});
        }
    }
    SortRenderPassItems(m_Items.data(), m_Items.size(), m_Entries.data(),
                        m_Settings.opaque ? kSortVertexLitOpaque : kSortVertexLitTransparent, kVertexLitFirstPassBit);
}

void VertexLitLoop::Render()
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(m_Loop.GetWorldToCameraMatrix());
    device.SetSRGBWrite(RenderLoopWritesSRGB(m_Loop, m_Settings.linear));
    if (m_Settings.clearCamera)
        m_Loop.GetCamera().ClearForRenderLoop(false);

    RenderableRangeDrawer renderables(GetRenderManager().GetRenderables(), m_Culling, m_Settings.rangeFirst,
                                      m_Settings.rangeEnd, [this] { m_Batch.Flush(); });
    const RenderSettings* renderSettings = GetRenderSettingsPtr();
    VertexLitDrawState previous;
    const ChannelAssigns* channels = nullptr;
    for (const RenderPassItem& item : m_Items)
    {
        const RenderQueueEntry& entry = m_Entries[item.entryIndex];
        renderables.BeforeEntry(entry.renderQueue);
        const ForwardObjectData& data = m_Objects[item.entryIndex];
        const VisibleRenderer& visible = *entry.visibleRenderer;
        RendererSceneClient& renderer = *visible.renderer;
        const bool staticBatched = entry.staticBatchIndex != 0;

        VertexLitDrawState state;
        state.rendererType = renderer.GetSceneRendererType();
        state.transformType = visible.transformInfo.transformType;
        state.invScale = data.invScale;
        state.lodFade = data.lodFade;
        state.material = entry.material;
        state.shader = entry.shader;
        state.subShaderIndex = data.subShaderIndex;
        state.passIndex = static_cast<int>(item.passKey & 0xFF);
        state.lights = &GetVertexLitLightList(m_LightBuffer, data.lightRecordOffset);
        state.lightmapIndex = entry.lightmapIndex;
        state.lightmapTilingOffset = RenderLoopLightmapTilingOffset(renderer);
        state.propertyBlockHash = renderer.GetRenderPropertyBlockHash();

        const bool setup = (!staticBatched && (item.passKey & kVertexLitSeveralPassesBit) != 0) ||
                           !SameDrawState(state, previous);
        if (setup)
        {
            m_Batch.Flush();
            previous = state;
        }

        device.SetWorldMatrix(Matrix4x4f::identity);
        if (renderSettings != nullptr)
            renderSettings->ApplyAmbient();
        SetObjectScaleAndLODFade(data.invScale, data.lodFade);
        renderer.ApplyRenderCustomProperties(*entry.material, entry.shader, data.subShaderIndex);
        if (setup)
        {
            SetupLoopRendererLightmap(entry.lightmapIndex, state.lightmapTilingOffset, true);
            SetupVertexLightList(state.lights->lightCount, state.lights->GetLights());
            channels = entry.material->SetPassWithShader(state.passIndex, entry.shader, data.subShaderIndex);
        }
        if (channels != nullptr)
            m_Batch.Add(renderer, entry.subsetIndex, *channels, visible.transformInfo.worldMatrix,
                        visible.transformInfo.transformType);
    }
    m_Batch.Flush();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(m_Loop.GetWorldToCameraMatrix());
    renderables.Finish();
}
} // namespace

bool HasVertexLitLightmap(int lightmapIndex)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (settings == nullptr || lightmapIndex < 0)
        return false;
    const std::vector<LightmapData>& lightmaps = settings->GetLightmaps();
    if (static_cast<size_t>(lightmapIndex) >= lightmaps.size())
        return false;
    return static_cast<Texture2D*>(lightmaps[lightmapIndex].m_Lightmap) != nullptr;
}

void RunVertexLitLoop(RenderLoop& loop, RenderQueue& entries, const RenderRangeSettings& settings)
{
    const CullingOutput* culling = loop.GetCullingOutput();
    if (culling == nullptr)
        return;
    VertexLitLoop vertexLit(loop, entries, settings, *culling);
    vertexLit.Prepare();
    vertexLit.Render();
}
