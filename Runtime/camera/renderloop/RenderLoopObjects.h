#pragma once
// What the forward and vertex-lit loops do alike. Before drawing a queue
// range both build one record per entry, a byte buffer of light records or
// lists, and 8-byte pass items sorted in the loop's order; the storage
// belongs to the camera's render loop and keeps its size between renders, so
// a steady scene allocates nothing for it. While drawing, both compare a draw
// state between consecutive items to skip per-pass setup, draw the range's
// Renderables between entries, and hand their draws to one BatchRenderer.
// Main thread.

#include "Runtime/camera/batching/BatchRenderer.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/objectlights/ForwardLights.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/RenderQueueSort.h"
#include "Runtime/camera/renderloop/RenderableRanges.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/dynamic_array.h"

namespace Tintora
{
class RuntimeShader;
class RuntimeSubShader;
} // namespace Tintora

/// One drawn entry's data, at its entry position.
struct ForwardObjectData
{
    float invScale = 1.0f;
    float lodFade = kNoLODFade;
    /// Byte offset of the object's light record (or list) in the light buffer.
    int lightRecordOffset = 0;
    /// -1: the entry is not drawn.
    int subShaderIndex = -1;
};

/// The loops' working storage for one range; the render loop owns one.
struct RenderLoopObjects
{
    dynamic_array<ForwardObjectData> objects;
    ForwardLightsBuffer lightBuffer;
    dynamic_array<RenderPassItem> items;
    /// The items' sort's working storage.
    dynamic_array<RenderPassSortKey> sortKeys;
    /// The light mode (high half) and required options (low half) of each
    /// pass of the subshader last given to AppendUsablePassItems in this
    /// range: entries of one material ask for the same passes in a row.
    const Tintora::RuntimeSubShader* passModesOf = nullptr;
    dynamic_array<UInt32> passModes;
    /// The keys that subshader's entries of one selection (lightmapped,
    /// vertex mode, additional lights: bits 0-2 of passKeysOf) took last,
    /// without their positions; -1: none yet.
    int passKeysOf = -1;
    dynamic_array<UInt32> passKeys;

    /// Emptied for a range of entryCount entries: one undrawn record each,
    /// room for their light data and two pass items each.
    void Reset(size_t entryCount, size_t lightBytesPerEntry);
};

/// What one run of a loop over a queue range works on: the camera's render
/// loop, the range's entries and settings, the culling output and the
/// loop's storage.
class RenderLoopRun
{
public:
    RenderLoopRun(RenderLoop& loop, RenderQueue& entries, const RenderRangeSettings& settings,
                  const CullingOutput& culling)
        : m_Loop(loop), m_Entries(entries), m_Settings(settings), m_Culling(culling),
          m_Storage(loop.GetLoopObjects())
    {
    }

protected:
    RenderLoop& m_Loop;
    RenderQueue& m_Entries;
    const RenderRangeSettings& m_Settings;
    const CullingOutput& m_Culling;
    RenderLoopObjects& m_Storage;
};

/// A run of the loop Run over the range, its preparation then its draws;
/// nothing outside DoRenderLoop (no culling output).
template <class Run>
void RunLoopOverRange(RenderLoop& loop, RenderQueue& entries, const RenderRangeSettings& settings)
{
    const CullingOutput* culling = loop.GetCullingOutput();
    if (culling == nullptr)
        return;
    Run run(loop, entries, settings, *culling);
    run.Prepare();
    run.Render();
}

/// The runtime shader of an entry the loops can draw; null when the entry
/// has no visible renderer, material, shader or runtime shader.
const Tintora::RuntimeShader* GetDrawableRuntimeShader(const RenderQueueEntry& entry);

/// The entry is drawn with that subshader: its record takes the subshader
/// and its visible renderer's inverse scale and LOD fade.
ForwardObjectData& BeginDrawnObject(RenderLoopObjects& objects, size_t position, const RenderQueueEntry& entry,
                                    int subShader);

/// Which passes of an entry's subshader are drawn, and the layout of their keys.
struct PassItemSelection
{
    unsigned availableOptions = 0;
    bool lightmapped = false;
    bool rgbmLightmaps = false;
    bool vertexMode = false;
    bool hasAdditionalLights = false;
    UInt32 firstPassBit = 0;
    UInt32 severalPassesBit = 0;
    /// The pass's light mode goes into bits 8-15 of its key.
    bool keyHasLightMode = false;
};

/// The quality level's pass options, the devices' lightmaps (never
/// RGBM-encoded) and the loop's key layout; the entry's own flags are the
/// loop's to set.
PassItemSelection MakePassItemSelection(UInt32 firstPassBit, UInt32 severalPassesBit, bool keyHasLightMode);

/// One item per usable pass of the subshader, in pass order: the first one
/// carries firstPassBit, every one severalPassesBit when two or more are usable.
void AppendUsablePassItems(RenderLoopObjects& objects, size_t position, const Tintora::RuntimeSubShader& sub,
                           const PassItemSelection& selection);

/// What both loops compare between consecutive pass items; starts invalid,
/// so the first item always takes the full setup.
struct LoopDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShaderIndex = -1;
    int passIndex = -1;
    int lightmapIndex = -1;
    Vector4f lightmapTilingOffset = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    UInt32 propertyBlockHash = 0;
};

/// The state of drawing that pass of the entry.
LoopDrawState MakeLoopDrawState(const RenderQueueEntry& entry, const ForwardObjectData& data, int passIndex);
/// Equal in every field, inverse scales within 1e-6 and LOD fades within
/// 0.0625; the lightmap scale and offset compared bit for bit.
bool SameLoopDrawState(const LoopDrawState& a, const LoopDrawState& b);

/// Both loops' frame around their items. Made when the items are about to
/// be drawn: the view matrix, sRGB writes for the range and, when the range
/// asks for it, the camera clear. Between entries the range's Renderables,
/// each time after a flush of the batch the draws go to.
class RenderLoopDrawing
{
public:
    RenderLoopDrawing(RenderLoop& loop, const RenderRangeSettings& settings, const CullingOutput& culling);
    RenderLoopDrawing(const RenderLoopDrawing&) = delete;
    RenderLoopDrawing& operator=(const RenderLoopDrawing&) = delete;

    /// Before the items of an entry of that render queue.
    void BeforeEntry(int renderQueue) { m_Renderables.BeforeEntry(renderQueue); }
    /// The Renderables the range has left.
    void DrawRemainingRenderables() { m_Renderables.Finish(); }
    /// sRGB writes off and the view matrix set again.
    void EndWrites();
    BatchRenderer& GetBatch() { return m_Batch; }

private:
    RenderLoop& m_Loop;
    BatchRenderer m_Batch;
    RenderableRangeDrawer m_Renderables;
};
