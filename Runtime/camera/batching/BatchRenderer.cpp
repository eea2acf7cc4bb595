#include "Runtime/camera/batching/BatchRenderer.h"

#include "Runtime/camera/scene/RendererSceneClient.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"

namespace
{
constexpr size_t kInitialEntryReserve = 128;
// Bit 1 of the target mask: the pass reads vertex positions.
constexpr uint32_t kPositionTargetBit = 1u << kVertexCompVertex;

bool IsBatchableKind(const RendererSceneClient& renderer, int type)
{
    // Queued meshes are drawn at once unless theirs is a kind that batches (the terrain's near trees).
    if (type == kSceneRendererMeshIntermediate)
        return renderer.GetBatchRunDraw() != nullptr;
    return type == kSceneRendererMesh || type == kSceneRendererSprite || type == kSceneRendererParticleSystem;
}

void DrawAlone(const BatchEntry& entry, const ChannelAssigns& channels)
{
    GetGfxDevice().SetWorldMatrixAndType(entry.matrix, entry.transformType);
    entry.renderer->RenderSubset(entry.subsetIndex, channels);
}
} // namespace

BatchRenderer::BatchRenderer() : m_Entries(kMemTempAlloc)
{
    m_Entries.reserve(kInitialEntryReserve);
}

BatchRenderer::~BatchRenderer()
{
    // A loop that forgot its last flush still draws what it collected.
    Flush();
}

void BatchRenderer::Add(RendererSceneClient& renderer, int subsetIndex, const ChannelAssigns* channels,
                        const Matrix4x4f& matrix, int transformType)
{
    if (channels == nullptr)
        return;
    const int type = renderer.GetSceneRendererType();
    if (channels != m_Channels || type != m_RendererType)
    {
        Flush();
        m_Channels = channels;
        m_RendererType = type;
        // The bindings are the pass's, set with its texture generation: one answer for the run.
        GfxDevice& device = GetGfxDevice();
        m_Collectable = !device.AnyTexGenUsesPosition() && !device.AnyTexGenUsesNormal() &&
                        (channels->GetTargetMap() & kPositionTargetBit) != 0 && IsBatchableKind(renderer, type);
    }
    if (!m_Collectable)
    {
        GfxDevice& device = GetGfxDevice();
        device.SetWorldMatrixAndType(matrix, transformType);
        renderer.RenderSubset(subsetIndex, *channels);
        return;
    }
    BatchEntry& entry = m_Entries.push_back();
    entry.matrix = matrix;
    entry.renderer = &renderer;
    entry.subsetIndex = subsetIndex;
    entry.transformType = transformType;
}

void BatchRenderer::Flush()
{
    const size_t count = m_Entries.size();
    if (count == 1)
        DrawAlone(m_Entries[0], *m_Channels);
    else if (count > 1)
    {
        // Every entry is of one kind, so the first one names the run's draw.
        if (BatchRunDrawFunction draw = m_Entries[0].renderer->GetBatchRunDraw())
            draw(m_Entries.data(), count, *m_Channels);
        else
            for (const BatchEntry& entry : m_Entries)
                DrawAlone(entry, *m_Channels);
    }
    m_Entries.clear();
    m_Channels = nullptr;
    m_RendererType = 0;
}
