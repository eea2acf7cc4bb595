/*
 * Takes geometry through three calls in a fixed order: GetChunk sizes the CPU memory and hands out
 * pointers, ReleaseChunk takes the counts really written and, for larger chunks, uploads them, and
 * DrawChunk issues the draw and clears the state. The choice between ring and CPU memory is made
 * once in GetChunk, and the later steps follow it. One chunk is in progress at a time, because the
 * counts, the place and the memory are shared members. A vertex count of zero is the common signal
 * for nothing to draw, also after a failed ring request.
 */
#include "Runtime/gfxdevice/gles30/DynamicVBOGLES30.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/VertexAttribsGLES20.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"
#include "Runtime/gfxdevice/gles30/VertexLayoutGLES30.h"

#include <algorithm>
#include <cstring>

namespace
{
// The sum is done in 64 bits, so a count times a stride does not wrap before it is rounded; 0
// stays 0, 1 gives 64 and 65 gives 128.
uint32_t RoundUp64(uint64_t bytes)
{
    return static_cast<uint32_t>((bytes + 63) / 64 * 64);
}

// Keeps the indices that follow the vertices on a 4-byte boundary: 90 bytes of vertices put them
// at 92.
uint32_t RoundUp4(uint64_t bytes)
{
    return static_cast<uint32_t>((bytes + 3) / 4 * 4);
}

// Attributes outside the mask are not compared, so layouts that differ only there share one vertex
// array.
bool SameLayout(const VertexLayoutGLES30& a, const VertexLayoutGLES30& b)
{
    if (a.mask != b.mask)
        return false;
    for (int attribute = 0; attribute < VertexLayoutGLES30::kAttributeCount; ++attribute)
    {
        if (!(a.mask & (1u << attribute)))
            continue;
        const VertexLayoutGLES30::Attribute& x = a.attributes[attribute];
        const VertexLayoutGLES30::Attribute& y = b.attributes[attribute];
        if (x.buffer != y.buffer || x.offset != y.offset || x.format != y.format || x.dimension != y.dimension ||
            x.stride != y.stride)
            return false;
    }
    return true;
}

} // namespace

DynamicGLES3VBO::DynamicGLES3VBO(GfxDeviceGLES20& device) : m_Device(device)
{
}

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    DeleteChunkVertexArrays();
    if (m_ChunkBuffer != nullptr)
        m_ChunkBuffer->Release();
}

// Kind, mask, stride and index offset stay, since GetChunk sets them anew; m_Memory keeps its size
// for the next chunk.
void DynamicGLES3VBO::ResetChunk()
{
    m_Pooled = false;
    m_VertexCount = m_IndexCount = 0;
    m_Place = {0, 0};
}

ChunkRing::Place DynamicGLES3VBO::TakeRingRoom(uint32_t vertexCount, uint32_t bytes)
{
    const bool indexed = m_Kind != kDrawTriangleStrip;
    if (m_ChunkBuffer == nullptr)
    {
        const int bytes = static_cast<int>(m_Ring.GetSize());
        m_ChunkBuffer = DataBufferPoolGLES30::Get().AcquireBuffer(bytes, kDataBufferDynamicVertex);
        m_ChunkBuffer->Allocate(bytes, nullptr);
    }
    // The ring must know the current frame before it is asked for room, as that decides which
    // bytes a draw may still read.
    m_Ring.SetFrame(DataBufferPoolGLES30::Get().GetFrame());
    ChunkRing::Place place{0, 0};
    if (m_Ring.Take(m_Stride, 1, vertexCount, bytes, indexed, place))
        return place;
    // New storage under the same name: the arrays pointing into it stay, and
    // the draws recorded before read the storage they were given. Indexed
    // chunks count from the ring's start, so room past what 16-bit indices
    // reach is of no use to them: a ring of frames larger than half the
    // reach takes new storage each time it wraps however large it grows, and
    // the driver clears all of it (10 % of a 10,000-particle frame at 8 MB).
    uint64_t size = m_Ring.GrownSize(bytes + m_Stride);
    // The cap is never below the ring's present size nor the chunk plus one stride, so limiting
    // the growth cannot make the storage too small for this chunk.
    if (indexed)
        size = std::min(size, std::max<uint64_t>({uint64_t(ChunkRing::kIndexedVertexReach) * m_Stride,
                                                  uint64_t(bytes) + m_Stride, m_Ring.GetSize()}));
    m_Ring.Reset(static_cast<uint32_t>(size));
    m_ChunkBuffer->Allocate(static_cast<int>(m_Ring.GetSize()), nullptr);
    if (!m_Ring.Take(m_Stride, 1, vertexCount, bytes, indexed, place))
    {
        ErrorString(FormatString("A dynamic chunk of %u vertices is more than 16-bit indices reach", vertexCount));
        // ReleaseChunk sees the zero and skips the upload, and DrawChunk then draws nothing, so
        // the place returned here is not used.
        m_VertexCount = 0;
    }
    return place;
}

GLuint DynamicGLES3VBO::FindOrRecordChunkVertexArray(const VertexLayoutGLES30& layout, GLuint indexBuffer)
{
    for (const ChunkVertexArray& kept : m_ChunkVertexArrays)
    {
        if (kept.vertexArray != 0 && kept.indexBuffer == indexBuffer && SameLayout(kept.layout, layout))
            return kept.vertexArray;
    }
    // Slots are replaced in turn, whatever their last use: with four of them, a fifth layout takes
    // the place of the first.
    ChunkVertexArray& entry = m_ChunkVertexArrays[m_NextChunkVertexArray];
    m_NextChunkVertexArray = (m_NextChunkVertexArray + 1) % kChunkVertexArrays;
    if (entry.vertexArray != 0)
        GLESBufferBindings::DeleteVertexArrays(1, &entry.vertexArray);
    glGenVertexArrays(1, &entry.vertexArray);
    GLESBufferBindings::BindVertexArray(entry.vertexArray);
    RecordVertexAttributesGLES30(layout);
    // The index buffer binding is part of the vertex array's state in GL, so it has to be made
    // while the new array is bound.
    GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    entry.layout = layout;
    entry.indexBuffer = indexBuffer;
    return entry.vertexArray;
}

void DynamicGLES3VBO::DeleteChunkVertexArrays()
{
    for (ChunkVertexArray& kept : m_ChunkVertexArrays)
    {
        if (kept.vertexArray != 0)
        {
            GLESBufferBindings::DeleteVertexArrays(1, &kept.vertexArray);
            kept.vertexArray = 0;
        }
    }
}

bool DynamicGLES3VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind,
                               void** outVertices, void** outIndices)
{
    ResetChunk();
    m_ChannelMask = channelMask;
    m_Stride = static_cast<uint32_t>(GetChunkStride(channelMask));
    m_Kind = kind;
    const uint32_t vertexBytes = RoundUp64(uint64_t(maxVertices) * m_Stride);
    // The test uses the rounded room asked for, not the vertices written later: 31 vertices of 32
    // bytes are 992, rounded to 1024, and go to the ring.
    m_Pooled = vertexBytes >= kPooledChunkBytes;
    // Quads are given their indices at the release, 6 for each 4 vertices.
    const uint32_t indexBytes = kind == kDrawQuads          ? RoundUp64(uint64_t(maxVertices / 4) * 12)
                                : IsIndexedChunkKind(kind) ? RoundUp64(uint64_t(maxIndices) * 2)
                                                           : 0;
    m_IndexOffset = vertexBytes;
    // Growing may move the memory, so pointers from an earlier chunk do not outlive this call.
    if (m_Memory.size() < vertexBytes + indexBytes)
        m_Memory.resize(vertexBytes + indexBytes);
    if (outVertices != nullptr && vertexBytes > 0)
        *outVertices = m_Memory.data();
    if (outIndices != nullptr)
        *outIndices = indexBytes > 0 && kind != kDrawQuads ? CpuIndices() : nullptr;
    return true;
}

void DynamicGLES3VBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    m_VertexCount = vertexCount;
    // Quads carry their own indices rather than read a shared list: in the
    // ring such a list would have to reach its far end, and grow with it.
    const bool quads = m_Kind == kDrawQuads;
    // An incomplete last quad is dropped: 10 vertices make 2 quads and 12 indices.
    m_IndexCount = quads ? vertexCount / 4 * 6 : IsIndexedChunkKind(m_Kind) ? indexCount : 0;
    if (vertexCount == 0)
        return;
    if (!m_Pooled)
    {
        if (quads)
            WriteQuadIndices(0);
        return;
    }
    // The indices move down to just after the vertices written, and both go in one write.
    const uint32_t vertexBytes = RoundUp4(uint64_t(vertexCount) * m_Stride);
    // This must run before m_IndexOffset changes, because CpuIndices still has to find the old
    // place. The two ranges can overlap when few vertices were left out, hence memmove.
    if (m_IndexCount > 0 && !quads && vertexBytes < m_IndexOffset)
        std::memmove(m_Memory.data() + vertexBytes, CpuIndices(), m_IndexCount * 2u);
    m_IndexOffset = vertexBytes;
    const uint32_t bytes = vertexBytes + m_IndexCount * 2u;
    m_Place = TakeRingRoom(vertexCount, bytes);
    if (m_VertexCount == 0)
        return;
    // The vertex array reads from the ring's start: the indices count from there.
    if (quads)
        WriteQuadIndices(m_Place.firstVertex);
    else if (m_Place.firstVertex != 0)
    {
        uint16_t* indices = CpuIndices();
        for (uint32_t i = 0; i < m_IndexCount; ++i)
            indices[i] = static_cast<uint16_t>(indices[i] + m_Place.firstVertex);
    }
    m_ChunkBuffer->Upload(static_cast<int>(m_Place.offset), static_cast<int>(bytes), m_Memory.data());
}

// Each quad becomes two triangles that share its first and third vertex. With firstVertex 8 and 12
// indices, k takes 8 and 12, and the first quad gives 9, 10, 8 and 10, 11, 8.
void DynamicGLES3VBO::WriteQuadIndices(uint32_t firstVertex)
{
    uint16_t* indices = CpuIndices();
    for (uint32_t k = firstVertex; k < firstVertex + m_IndexCount / 6 * 4; k += 4, indices += 6)
    {
        const uint16_t quad[6] = {uint16_t(k + 1), uint16_t(k + 2), uint16_t(k),
                                  uint16_t(k + 2), uint16_t(k + 3), uint16_t(k)};
        std::memcpy(indices, quad, sizeof(quad));
    }
}

void DynamicGLES3VBO::DrawChunk(const ChannelAssigns& channels)
{
    const bool indexed = m_Kind != kDrawTriangleStrip;
    if (m_VertexCount == 0 || (indexed && m_IndexCount == 0))
    {
        ResetChunk();
        return;
    }
    VertexChannelSourcesGLES30 sources;
    const GLuint vertexBuffer = m_Pooled ? m_ChunkBuffer->GetName() : 0;
    // With no buffer bound GL reads the offset as a CPU address. For the ring it starts at 0 for
    // every chunk, which lets chunks of one layout share a vertex array.
    uintptr_t offset = m_Pooled ? 0 : reinterpret_cast<uintptr_t>(m_Memory.data());
    for (int channel = 0; channel < 6; ++channel)
    {
        if (!(m_ChannelMask & (1u << channel)))
            continue;
        sources.buffers[channel] = vertexBuffer;
        sources.offsets[channel] = offset;
        sources.strides[channel] = static_cast<uint16_t>(m_Stride);
        sources.formats[channel] = static_cast<uint8_t>(GetChunkChannelFormat(channel));
        sources.dimensions[channel] = static_cast<uint8_t>(GetChunkChannelDimension(channel));
        // Channels lie interleaved in bit order, so a channel starts after the sizes of the
        // present channels below it.
        offset += static_cast<uintptr_t>(GetChunkChannelSize(channel));
    }
    VertexLayoutGLES30 layout;
    BuildVertexLayoutGLES30(m_Device, channels, sources, layout);
    TellVertexColorGLES30(m_Device, channels, sources);
    // A chunk in the ring reads its indices from the ring; one in CPU memory from CPU memory.
    const GLuint indexBuffer = vertexBuffer;
    if (m_Pooled)
        GLESBufferBindings::BindVertexArray(FindOrRecordChunkVertexArray(layout, indexBuffer));
    else
        BindVertexAttributesGLES30(m_Device, layout);
    const int topology = GetChunkTopology(m_Kind);
    if (m_Kind == kDrawTriangleStrip)
    {
        m_Device.GetFFState().SetFFPrimitiveType(topology);
        m_Device.PrepareDraw(false);
        const uint64_t start = GetPlatformTicks();
        // The strip has no indices to shift, so its place in the ring goes in as the first vertex;
        // it is 0 for a chunk in CPU memory.
        glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(m_Place.firstVertex), static_cast<GLsizei>(m_VertexCount));
        GfxDeviceStats& stats = m_Device.GetFrameStats();
        stats.drawTicks += GetPlatformTicks() - start;
        // A strip of 5 vertices counts as 3 triangles; the test keeps the unsigned subtraction
        // from wrapping for a single vertex.
        stats.AddDrawCall(static_cast<int>(m_VertexCount >= 2 ? m_VertexCount - 2 : 0),
                          static_cast<int>(m_VertexCount));
    }
    else
    {
        GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        // In the ring this is a byte offset: a chunk at 4096 with 960 bytes of vertices has its
        // indices at 5056.
        const void* indices =
            m_Pooled ? reinterpret_cast<const void*>(uintptr_t(m_Place.offset) + m_IndexOffset) : CpuIndices();
        DrawElementsGLES20(m_Device, topology, m_IndexCount, indices, m_VertexCount);
    }
    if (m_Pooled)
        m_ChunkBuffer->MarkRendered();
    // The counts are now zero, so a second DrawChunk without a new chunk draws nothing.
    ResetChunk();
}

void DynamicGLES3VBO::RecreateBuffers()
{
    // The pool dropped its buffers with the context; these go the same way.
    if (m_ChunkBuffer != nullptr)
    {
        // The name is cleared before the delete because a new context may give the same number to
        // another object.
        m_ChunkBuffer->ForgetName();
        delete m_ChunkBuffer;
    }
    m_ChunkBuffer = nullptr;
    ResetChunk();
    // The ring starts over at its first size, and the next chunk that goes there makes the buffer
    // again in TakeRingRoom.
    m_Ring.Reset(kFirstRingBytes);
    // The arrays went with the context too.
    for (ChunkVertexArray& kept : m_ChunkVertexArrays)
        kept.vertexArray = 0;
}
