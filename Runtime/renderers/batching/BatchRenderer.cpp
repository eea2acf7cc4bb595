/*
 * Collects renderer passes into a run and draws the run with one call when its keys change. Add is
 * the way in: it appends a batchable pass to m_Entries and draws any other at once. Flush hands
 * the run to the kind's own DrawBatchRun and resets the state. m_Channels and m_RendererType are
 * the keys that all the pending entries share, and m_Channels is a borrowed pointer, so the
 * channels must outlive the run.
 */
#include "Runtime/renderers/batching/BatchRenderer.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"

namespace
{
constexpr size_t kInitialEntryReserve = 128;
// Bit 1 of the target mask: the pass reads vertex positions.
constexpr uint32_t kPositionTargetBit = 1u << kVertexCompVertex;

bool (*g_DynamicBatchingQuery)() = nullptr;

bool IsBatchableKind(int type)
{
    // Particle systems batch too once they exist; until then they draw alone.
    return type == kRendererMesh || type == kRendererSprite;
}

void DrawAlone(const BatchEntry& entry, const ChannelAssigns& channels)
{
    // Render receives only the subset and channels, so the matrix has to be on the device first.
    GetGfxDevice().SetWorldMatrixAndType(entry.matrix, entry.transformType);
    static_cast<BaseRenderer*>(entry.renderer)->Render(entry.subsetIndex, channels);
}
} // namespace

bool IsDynamicBatchingEnabled()
{
    return g_DynamicBatchingQuery == nullptr || g_DynamicBatchingQuery();
}

void SetDynamicBatchingQuery(bool (*query)())
{
    g_DynamicBatchingQuery = query;
}

BatchRenderer::BatchRenderer() : m_Entries(kMemTempAlloc)
{
    m_Entries.reserve(kInitialEntryReserve);
}

BatchRenderer::~BatchRenderer()
{
    // A loop that forgot its last flush still draws what it collected.
    Flush();
}

void BatchRenderer::Add(BaseRenderer& renderer, int subsetIndex, const ChannelAssigns* channels,
                        const Matrix4x4f& matrix, int transformType)
{
    // A pass without channels is dropped and leaves the pending run as it was.
    if (channels == nullptr)
        return;
    const int type = renderer.GetRendererType();
    // Flush reads the old keys, so it must run before they are overwritten. With shared channels,
    // adding mesh, mesh, sprite draws the two meshes as one run at the third call, then starts a
    // sprite run.
    if (channels != m_Channels || type != m_RendererType)
        Flush();
    m_Channels = channels;
    m_RendererType = type;

    GfxDevice& device = GetGfxDevice();
    const bool collectable = !device.AnyTexGenUsesPosition() && !device.AnyTexGenUsesNormal() &&
                             (channels->GetTargetMap() & kPositionTargetBit) != 0 && IsBatchableKind(type);
    if (!collectable)
    {
        device.SetWorldMatrixAndType(matrix, transformType);
        renderer.Render(subsetIndex, *channels);
        return;
    }
    // Only components batch: the entry keeps the whole renderer.
    BatchEntry& entry = m_Entries.push_back();
    entry.matrix = matrix;
    // The unchecked downcast relies on IsBatchableKind having let only mesh and sprite renderers
    // through.
    entry.renderer = static_cast<Renderer*>(&renderer);
    entry.subsetIndex = subsetIndex;
    entry.transformType = transformType;
}

void BatchRenderer::Flush()
{
    const size_t count = m_Entries.size();
    // A single entry takes the ordinary Render path; an empty run draws nothing but still resets
    // the keys.
    if (count == 1)
        DrawAlone(m_Entries[0], *m_Channels);
    else if (count > 1)
    {
        if (m_RendererType == kRendererMesh)
            MeshRenderer::DrawBatchRun(m_Entries.data(), count, *m_Channels);
        else if (m_RendererType == kRendererSprite)
            SpriteRenderer::DrawBatchRun(m_Entries.data(), count, *m_Channels);
    }
    m_Entries.clear();
    // With the key null, the next Add that has channels sees a change and flushes an empty list,
    // which is harmless.
    m_Channels = nullptr;
    m_RendererType = 0;
}
