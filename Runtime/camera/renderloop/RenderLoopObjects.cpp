/*
 * Builds the records and pass items of a queue range, then supplies the state comparison and
 * device setup used while drawing them. Reset comes first; for an entry that
 * GetDrawableRuntimeShader accepts, BeginDrawnObject fills the record at its position and
 * AppendUsablePassItems adds items that point back to that position. MakeLoopDrawState later reads
 * the same record. RenderLoopDrawing sets up the device when constructed, and EndWrites closes the
 * range.
 */
#include "Runtime/camera/renderloop/RenderLoopObjects.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/core/memory/ReserveWithRoom.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/RuntimeSubShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void RenderLoopObjects::Reset(size_t entryCount, size_t lightBytesPerEntry)
{
    // Without the clear, records of the last range would survive the resize with their old
    // subshader index, and an entry skipped this time could look drawn.
    objects.clear();
    ReserveWithRoom(objects, entryCount);
    objects.resize_initialized(entryCount, ForwardObjectData());
    lightBuffer.clear();
    ReserveWithRoom(lightBuffer, entryCount * lightBytesPerEntry);
    items.clear();
    ReserveWithRoom(items, entryCount * 2);
    ReserveWithRoom(sortKeys, entryCount * 2);
    // Shaders may have been rebuilt since the last range: a subshader's address says nothing.
    passModesOf = nullptr;
    passModes.clear();
    passKeysOf = -1;
    passKeys.clear();
}

// An entry that passes has the visible renderer that BeginDrawnObject and MakeLoopDrawState
// dereference without checking again.
const Tintora::RuntimeShader* GetDrawableRuntimeShader(const RenderQueueEntry& entry)
{
    if (entry.visibleRenderer == nullptr || entry.shader == nullptr || entry.material == nullptr)
        return nullptr;
    return entry.shader->GetRuntimeShader();
}

// Leaves lightRecordOffset alone; the caller can set it through the returned reference, which
// holds only until objects is resized.
ForwardObjectData& BeginDrawnObject(RenderLoopObjects& objects, size_t position, const RenderQueueEntry& entry,
                                    int subShader)
{
    ForwardObjectData& data = objects.objects[position];
    data.subShaderIndex = subShader;
    data.invScale = entry.visibleRenderer->transformInfo.invScale;
    data.lodFade = entry.visibleRenderer->lodFade;
    return data;
}

PassItemSelection MakePassItemSelection(UInt32 firstPassBit, UInt32 severalPassesBit, bool keyHasLightMode)
{
    PassItemSelection selection;
    selection.availableOptions = AvailablePassOptions();
    // Neither device takes RGBM-encoded lightmaps.
    selection.rgbmLightmaps = false;
    selection.firstPassBit = firstPassBit;
    selection.severalPassesBit = severalPassesBit;
    selection.keyHasLightMode = keyHasLightMode;
    return selection;
}

// Caches in two steps: the modes of the subshader's passes, then the finished keys of one
// selection. The cache tests only three selection flags, so the options, RGBM flag and key layout
// must stay the same until the next Reset.
void AppendUsablePassItems(RenderLoopObjects& objects, size_t position, const Tintora::RuntimeSubShader& sub,
                           const PassItemSelection& selection)
{
    const int passCount = std::min<int>(sub.passCount, static_cast<int>(sub.passes.size()));
    if (objects.passModesOf != &sub)
    {
        objects.passModes.resize_uninitialized(static_cast<size_t>(passCount));
        for (int p = 0; p < passCount; ++p)
        {
            Tintora::RuntimePass* pass = sub.passes[static_cast<size_t>(p)];
            // The mode is asked for first because finding it also works out the option bits. Mode
            // 4 with option bits 1 packs to 0x00040001.
            const UInt32 mode = static_cast<UInt32>(pass->GetLightMode());
            objects.passModes[static_cast<size_t>(p)] = mode << 16 | (pass->GetLightModeBits() & 0xFFFFu);
        }
        objects.passModesOf = &sub;
        // Keys of the previous subshader would otherwise be reused for this one whenever the flags
        // match.
        objects.passKeysOf = -1;
    }
    // Entries of one material in a row ask for the same passes: their keys are worked out once.
    const int selected = (selection.lightmapped ? 1 : 0) | (selection.vertexMode ? 2 : 0) |
                         (selection.hasAdditionalLights ? 4 : 0);
    // A lightmapped entry with additional lights and no vertex mode gives 1 + 4 = 5; on a match
    // only the position differs from the earlier items.
    if (objects.passKeysOf == selected)
    {
        for (const UInt32 key : objects.passKeys)
            objects.items.push_back(RenderPassItem{static_cast<UInt32>(position), key});
        return;
    }
    objects.passKeys.clear();
    objects.passKeysOf = selected;
    auto usable = [&](int passIndex, int& lightMode) {
        const UInt32 modes = objects.passModes[static_cast<size_t>(passIndex)];
        lightMode = static_cast<int>(modes >> 16);
        return IsForwardPassUsable(lightMode, modes & 0xFFFFu, selection.availableOptions, selection.lightmapped,
                                   selection.rgbmLightmaps, selection.vertexMode, selection.hasAdditionalLights);
    };
    int usableCount = 0;
    // Two are enough to know that severalPassesBit applies, so the count stops there.
    for (int p = 0; p < passCount && usableCount < 2; ++p)
    {
        int mode;
        if (usable(p, mode))
            ++usableCount;
    }
    bool first = true;
    for (int p = 0; p < passCount; ++p)
    {
        int mode;
        if (!usable(p, mode))
            continue;
        // Pass 2 with light mode 4 gives 0x402 when the key holds the mode; the loop's two flag
        // bits must lie outside these bits.
        UInt32 key = static_cast<UInt32>(p & 0xFF);
        if (selection.keyHasLightMode)
            key |= static_cast<UInt32>(mode) << 8;
        if (first)
            key |= selection.firstPassBit;
        if (usableCount >= 2)
            key |= selection.severalPassesBit;
        first = false;
        objects.passKeys.push_back(key);
        objects.items.push_back(RenderPassItem{static_cast<UInt32>(position), key});
    }
}

LoopDrawState MakeLoopDrawState(const RenderQueueEntry& entry, const ForwardObjectData& data, int passIndex)
{
    const VisibleRenderer& visible = *entry.visibleRenderer;
    const RendererSceneClient& renderer = *visible.renderer;
    LoopDrawState state;
    state.rendererType = renderer.GetSceneRendererType();
    state.transformType = visible.transformInfo.transformType;
    state.invScale = data.invScale;
    state.lodFade = data.lodFade;
    state.material = entry.material;
    state.shader = entry.shader;
    state.subShaderIndex = data.subShaderIndex;
    state.passIndex = passIndex;
    state.lightmapIndex = entry.lightmapIndex;
    state.lightmapTilingOffset = RenderLoopLightmapTilingOffset(renderer);
    state.propertyBlockHash = renderer.GetRenderPropertyBlockHash();
    return state;
}

bool SameLoopDrawState(const LoopDrawState& a, const LoopDrawState& b)
{
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && a.subShaderIndex == b.subShaderIndex && a.passIndex == b.passIndex &&
           std::fabs(a.invScale - b.invScale) < 1e-6f && std::fabs(a.lodFade - b.lodFade) < 0.0625f &&
           a.lightmapIndex == b.lightmapIndex &&
           std::memcmp(&a.lightmapTilingOffset, &b.lightmapTilingOffset, sizeof(Vector4f)) == 0 &&
           a.propertyBlockHash == b.propertyBlockHash;
}

// The callback captures this, so the object must stay where it was built; m_Batch is declared
// before m_Renderables and therefore exists when the callback is handed over.
RenderLoopDrawing::RenderLoopDrawing(RenderLoop& loop, const RenderRangeSettings& settings,
                                     const CullingOutput& culling)
    : m_Loop(loop),
      m_Renderables(GetRenderManager().GetRenderables(), culling, settings.rangeFirst, settings.rangeEnd,
                    [this] { m_Batch.Flush(); })
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(loop.GetWorldToCameraMatrix());
    device.SetSRGBWrite(RenderLoopWritesSRGB(loop, settings.linear));
    if (settings.clearCamera)
        loop.GetCamera().ClearForRenderLoop(false);
}

// Does not flush the batch: a draw still pending there would go out with sRGB writes off, so flush
// and draw the remaining Renderables first.
void RenderLoopDrawing::EndWrites()
{
    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(m_Loop.GetWorldToCameraMatrix());
}
