// Static and dynamic batching of the base device. The scratch state is one
// per process (only the main thread batches), as is the static batch's index
// buffer, made at the first batch and freed with the device.

#include "Runtime/gfxdevice/GfxDevice.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDeviceBatching.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/buffers/ChunkVertexTransform.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/buffers/IndexAppending.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"

#include <algorithm>
#include <limits>

namespace
{
// State of the open static batch. Only indices are gathered here; the vertices stay in the vertex
// buffer that EndStaticBatching draws from. BeginStaticBatching resets everything but the index
// buffer, which is kept from one batch to the next.
struct StaticBatch
{
    bool active = false;
    uint64_t startTicks = 0;
    ChannelAssigns channels;
    uint32_t indexCount = 0;
    // Sum of the vertex counts of the meshes, not the width of the range below. Meshes at 100 (50
    // vertices) and 20 (30 vertices) give 80 here, but a range from 20 to 150.
    uint32_t vertexCount = 0;
    int drawCount = 0;
    int topology = kPrimitiveTriangles;
    // Starts at the largest value so that the first mesh's std::min always takes that mesh's
    // firstVertex.
    uint32_t lowestVertex = std::numeric_limits<uint32_t>::max();
    // One past the highest vertex used, so the range is half-open.
    uint32_t vertexRangeEnd = 0;
    uint16_t* indices = nullptr;
};

// State of the open dynamic batch. Vertices and indices are both copied into a chunk of the
// DynamicVBO, and the write pointers must move in step with the written counts, which give the
// room left and the base of the next mesh's indices.
struct DynamicBatch
{
    bool active = false;
    uint64_t startTicks = 0;
    ChannelAssigns channels;
    uint32_t channelMask = 0;
    uint32_t vertexCapacity = 0;
    // In indices as written to the chunk, so for quads it is counted after their conversion to
    // triangles.
    uint32_t indexCapacity = 0;
    uint32_t verticesWritten = 0;
    uint32_t indicesWritten = 0;
    int drawCount = 0;
    int topology = kPrimitiveTriangles;
    uint32_t stride = 0;
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
};

StaticBatch g_Static;
DynamicBatch g_Dynamic;

constexpr size_t kStaticIndexBytes = GfxDevice::kStaticBatchIndexCapacity * sizeof(uint16_t);

// The chunk kind for a topology: quads are written as indexed triangles.
int ChunkKindForTopology(int topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return kDrawIndexedTriangles;
    case kPrimitiveTriangleStrip: return kDrawIndexedTriangleStrip;
    case kPrimitiveQuads: return 6;
    case kPrimitiveLines: return kDrawIndexedLines;
    case kPrimitivePoints: return kDrawIndexedPoints;
    default: return kDrawIndexedTriangles;
    }
}

/// Indices one more mesh adds to a batch: its own, plus the joins of a strip.
uint32_t IndicesAdded(uint32_t indexCount, int topology, bool first)
{
    if (topology != kPrimitiveTriangleStrip)
        return indexCount;
    return indexCount + (first ? 0 : 2) + (indexCount & 1);
}
} // namespace

void ReleaseStaticBatchingMemory()
{
    VELTO_FREE(kMemGfxDevice, g_Static.indices);
    // With the pointer null, the next BeginStaticBatching allocates a new buffer.
    g_Static.indices = nullptr;
    g_Static.active = false;
}

// Calling this while a batch is open starts over: the meshes gathered so far are dropped without
// being drawn.
bool GfxDevice::BeginStaticBatching(const ChannelAssigns& channels, int topology)
{
    if (g_Static.indices == nullptr)
        g_Static.indices = static_cast<uint16_t*>(VELTO_MALLOC_ALIGNED(kMemGfxDevice, kStaticIndexBytes, 32));
    g_Static.startTicks = GetPlatformTicks();
    g_Static.channels = channels;
    g_Static.indexCount = 0;
    g_Static.vertexCount = 0;
    g_Static.drawCount = 0;
    g_Static.topology = topology;
    g_Static.lowestVertex = std::numeric_limits<uint32_t>::max();
    g_Static.vertexRangeEnd = 0;
    g_Static.active = true;
    return true;
}

// Returns the number of meshes in the batch so far, or -1 if the mesh was not taken. A refusal
// comes before any counter changes, so what was gathered earlier can still be drawn.
int GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData,
                               uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!g_Static.active || g_Static.indices == nullptr)
        return -1;
    // The buffer is fixed; a mesh that would run past it is refused whole.
    const uint32_t added = IndicesAdded(indexCount, g_Static.topology, g_Static.indexCount == 0);
    // Compares with the room left rather than adding to the used count, so a large request cannot
    // wrap the sum and pass.
    if (added > kStaticBatchIndexCapacity - g_Static.indexCount)
    {
        ErrorString(FormatString("Static batch is full: %u more indices do not fit its %u (%u used)", added,
                                 kStaticBatchIndexCapacity, g_Static.indexCount));
        return -1;
    }
    g_Static.vertexCount += vertexCount;
    g_Static.lowestVertex = std::min(g_Static.lowestVertex, firstVertex);
    g_Static.vertexRangeEnd = std::max(g_Static.vertexRangeEnd, firstVertex + vertexCount);
    // The offset is in bytes, so it is added to a byte pointer: 12 skips six 16-bit indices.
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indexData) + firstIndexByte);
    // No base vertex is passed, so the indices of all meshes in a batch must refer to the one
    // vertex buffer given to EndStaticBatching.
    AppendIndices(g_Static.indices, g_Static.indexCount, source, indexCount, g_Static.topology);
    return ++g_Static.drawCount;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType)
{
    if (!g_Static.active)
        return;
    // One matrix serves the whole batch, so the meshes' vertices must already share a common
    // space.
    SetWorldMatrixAndType(matrix, transformType);
    vbo.DrawCustomIndexed(g_Static.channels, g_Static.indices, g_Static.indexCount, g_Static.topology,
                          g_Static.lowestVertex, g_Static.vertexRangeEnd, g_Static.vertexCount);
    m_Stats.AddBatch(static_cast<int>(GetPrimitiveCount(g_Static.indexCount, g_Static.topology)),
                     static_cast<int>(g_Static.vertexCount), g_Static.drawCount,
                     GetPlatformTicks() - g_Static.startTicks);
    g_Static.active = false;
}

bool GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask, uint32_t maxVertices,
                                     uint32_t maxIndices, int topology)
{
    g_Dynamic.startTicks = GetPlatformTicks();
    g_Dynamic.channels = channels;
    g_Dynamic.channelMask = channelMask;
    g_Dynamic.vertexCapacity = maxVertices;
    // Each quad's 4 indices become 6, so 400 give 600. Dividing first drops an incomplete quad: 10
    // give 12.
    g_Dynamic.indexCapacity = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    g_Dynamic.verticesWritten = 0;
    g_Dynamic.indicesWritten = 0;
    g_Dynamic.drawCount = 0;
    g_Dynamic.topology = topology;
    g_Dynamic.stride = static_cast<uint32_t>(DynamicVBO::GetChunkStride(channelMask));
    void* vertices = nullptr;
    void* indices = nullptr;
    // If no chunk is obtained the batch stays inactive: mesh and sprite calls then return -1, and
    // EndDynamicBatching neither releases nor draws.
    g_Dynamic.active = GetDynamicVBO().GetChunk(channelMask, maxVertices, g_Dynamic.indexCapacity,
                                                ChunkKindForTopology(topology), &vertices, &indices);
    g_Dynamic.vertexWrite = static_cast<uint8_t*>(vertices);
    g_Dynamic.indexWrite = static_cast<uint16_t*>(indices);
    return g_Dynamic.active;
}

namespace
{
/// False (reported) when a mesh would write past the chunk.
bool FitsDynamicChunk(uint32_t vertexCount, uint32_t indexCount)
{
    if (vertexCount <= g_Dynamic.vertexCapacity - g_Dynamic.verticesWritten &&
        indexCount <= g_Dynamic.indexCapacity - g_Dynamic.indicesWritten)
        return true;
    ErrorString(FormatString("Dynamic batch is full: %u vertices and %u indices do not fit", vertexCount, indexCount));
    return false;
}
} // namespace

int GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                                uint32_t vertexCount, const uint16_t* indexData, uint32_t firstIndexByte,
                                uint32_t indexCount)
{
    if (!g_Dynamic.active)
        return -1;
    const bool quads = g_Dynamic.topology == kPrimitiveQuads;
    // Must match the conversion in BeginDynamicBatching, since both sides of the capacity check
    // count triangle indices.
    const uint32_t written = quads ? indexCount / 4 * 6 : indexCount;
    if (!FitsDynamicChunk(vertexCount, IndicesAdded(written, g_Dynamic.topology, g_Dynamic.verticesWritten == 0)))
        return -1;

    const void* source = indexData;
    uint32_t sourceByte = firstIndexByte;
    uint16_t* triangles = nullptr;
    if (quads)
    {
        const size_t bytes = written * sizeof(uint16_t);
        triangles = static_cast<uint16_t*>(VELTO_MALLOC(kMemTempAlloc, bytes > 0 ? bytes : 1));
        const uint16_t* quadIndices =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indexData) + firstIndexByte);
        QuadsToTriangles(triangles, bytes, quadIndices, indexCount / 4);
        source = triangles;
        // The byte offset was already applied when reading the quads; the converted list starts at
        // its own beginning.
        sourceByte = 0;
    }
    // Indices are moved from the mesh's place in its source buffer to its place in the chunk: with
    // firstVertex 100 and 40 vertices written, index 105 has to become 45. This needs
    // verticesWritten as it was before this mesh, so the counters advance only afterwards.
    const uint32_t appended =
        AppendIndicesWithBaseVertex(g_Dynamic.indexWrite, source, sourceByte, written, firstVertex,
                                    g_Dynamic.verticesWritten, g_Dynamic.topology == kPrimitiveTriangleStrip);
    // Freed only after the append, because for quads the source points into this memory.
    VELTO_FREE(kMemTempAlloc, triangles);
    const uint32_t transformed =
        TransformVerticesToChunk(vertices, g_Dynamic.vertexWrite, matrix, firstVertex, vertexCount, g_Dynamic.channelMask);

    g_Dynamic.indexWrite += appended;
    g_Dynamic.indicesWritten += appended;
    // vertexWrite is a byte pointer and moves by the stride, while indexWrite moves by whole
    // indices. 24 vertices of 32 bytes advance it by 768.
    g_Dynamic.vertexWrite += static_cast<size_t>(transformed) * g_Dynamic.stride;
    g_Dynamic.verticesWritten += transformed;
    return ++g_Dynamic.drawCount;
}

// Sprite indices are counted and written as they come, without the quad conversion or strip joins
// of DynamicBatchMesh. Both share the same counters, so either may follow the other in a batch.
int GfxDevice::DynamicBatchSprite(const Matrix4x4f& matrix, const SpriteVertex* vertices, uint32_t vertexCount,
                                  const uint16_t* indices, uint32_t indexCount, ColorRGBA32 color)
{
    if (!g_Dynamic.active || !FitsDynamicChunk(vertexCount, indexCount))
        return -1;
    TransformVerticesAndOffsetIndices(vertices, g_Dynamic.vertexWrite, g_Dynamic.channelMask, matrix, vertexCount,
                                      color, indices, indexCount, g_Dynamic.verticesWritten, g_Dynamic.indexWrite);
    g_Dynamic.indexWrite += indexCount;
    g_Dynamic.indicesWritten += indexCount;
    g_Dynamic.vertexWrite += static_cast<size_t>(vertexCount) * g_Dynamic.stride;
    g_Dynamic.verticesWritten += vertexCount;
    return ++g_Dynamic.drawCount;
}

void GfxDevice::EndDynamicBatching(int transformType)
{
    if (!g_Dynamic.active)
        return;
    DynamicVBO& chunk = GetDynamicVBO();
    // The chunk was requested at full capacity; this passes on how much was really filled, before
    // the draw uses it.
    chunk.ReleaseChunk(g_Dynamic.verticesWritten, g_Dynamic.indicesWritten);
    // Each mesh's own matrix was applied as its vertices were copied, so another transform here
    // would move them twice.
    SetWorldMatrixAndType(Matrix4x4f::identity, transformType);
    chunk.DrawChunk(g_Dynamic.channels);
    // Quads are in the chunk as triangles by now, so 12 indices count as 4 triangles, not 3 quads.
    const int topology = g_Dynamic.topology == kPrimitiveQuads ? kPrimitiveTriangles : g_Dynamic.topology;
    m_Stats.AddBatch(static_cast<int>(GetPrimitiveCount(g_Dynamic.indicesWritten, topology)),
                     static_cast<int>(g_Dynamic.verticesWritten), g_Dynamic.drawCount,
                     GetPlatformTicks() - g_Dynamic.startTicks);
    g_Dynamic.active = false;
}
