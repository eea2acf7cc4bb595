#include "Runtime/gfxdevice/gles30/DynamicVBOGLES30.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/VertexAttribsGLES20.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"
#include "Runtime/gfxdevice/gles30/VertexLayoutGLES30.h"

#include <algorithm>

namespace
{
uint32_t RoundUp64(uint64_t bytes)
{
    return static_cast<uint32_t>((bytes + 63) / 64 * 64);
}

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

void* MapChunk(DataBufferGLES30* buffer, uint32_t bytes)
{
    return buffer->Map(0, static_cast<int>(bytes),
                       GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT);
}
} // namespace

DynamicGLES3VBO::DynamicGLES3VBO(GfxDeviceGLES20& device) : m_Device(device)
{
}

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    ResetChunk();
    DeleteChunkVertexArrays();
    for (DataBufferGLES30* buffer : {m_VertexBuffer, m_IndexBuffer, m_QuadIndexBuffer})
    {
        if (buffer != nullptr)
            buffer->Release();
    }
}

void DynamicGLES3VBO::ResetChunk()
{
    if (m_VerticesMapped)
        m_VertexBuffer->Unmap();
    if (m_IndicesMapped)
        m_IndexBuffer->Unmap();
    m_VerticesMapped = m_IndicesMapped = false;
    m_VerticesPooled = m_IndicesPooled = false;
    m_VertexCount = m_IndexCount = 0;
}

GLuint DynamicGLES3VBO::FindOrRecordChunkVertexArray(const VertexLayoutGLES30& layout)
{
    for (const ChunkVertexArray& kept : m_ChunkVertexArrays)
    {
        if (kept.vertexArray != 0 && SameLayout(kept.layout, layout))
            return kept.vertexArray;
    }
    ChunkVertexArray& entry = m_ChunkVertexArrays[m_NextChunkVertexArray];
    m_NextChunkVertexArray = (m_NextChunkVertexArray + 1) % kChunkVertexArrays;
    if (entry.vertexArray != 0)
        GLESBufferBindings::DeleteVertexArrays(1, &entry.vertexArray);
    glGenVertexArrays(1, &entry.vertexArray);
    GLESBufferBindings::BindVertexArray(entry.vertexArray);
    RecordVertexAttributesGLES30(layout);
    entry.layout = layout;
    return entry.vertexArray;
}

void DynamicGLES3VBO::ForgetChunkVertexArraysBeforeGrowing(uint32_t bytes)
{
    if (m_VertexBuffer == nullptr || m_VertexBuffer->GetSize() < static_cast<int>(bytes))
        DeleteChunkVertexArrays();
}

void DynamicGLES3VBO::DeleteChunkVertexArrays()
{
    for (ChunkVertexArray& kept : m_ChunkVertexArrays)
    {
        if (kept.vertexArray != 0)
            GLESBufferBindings::DeleteVertexArrays(1, &kept.vertexArray);
        kept.vertexArray = 0;
    }
}

DataBufferGLES30* DynamicGLES3VBO::KeptBuffer(DataBufferGLES30*& buffer, uint32_t bytes, int usage)
{
    if (buffer != nullptr && buffer->GetSize() >= static_cast<int>(bytes))
        return buffer;
    // Outgrown (while the first frames find the largest chunk): deleted at
    // once, where the pool would keep it free until a later frame's trim.
    delete buffer;
    buffer = DataBufferPoolGLES30::Get().AcquireBuffer(static_cast<int>(bytes), usage);
    return buffer;
}

bool DynamicGLES3VBO::FinishChunkBuffer(DataBufferGLES30*& buffer, bool mapped, uint32_t bytes, uint32_t smallest,
                                        int usage, const void* cpu)
{
    if (mapped)
    {
        if (bytes > 0)
            buffer->FlushMappedRange(0, static_cast<int>(bytes));
        buffer->Unmap();
        return true;
    }
    if (bytes < smallest)
        return false;
    DataBufferGLES30* kept = KeptBuffer(buffer, bytes, usage);
    // Fresh storage first: a draw of an earlier chunk may still read the old.
    if (kept->IsAllocated())
        kept->Allocate(kept->GetSize(), nullptr);
    kept->Upload(0, static_cast<int>(bytes), cpu);
    return true;
}

bool DynamicGLES3VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind,
                               void** outVertices, void** outIndices)
{
    ResetChunk();
    m_ChannelMask = channelMask;
    m_Stride = static_cast<uint32_t>(GetChunkStride(channelMask));
    m_Kind = kind;
    const uint32_t vertexBytes = RoundUp64(uint64_t(maxVertices) * m_Stride);
    const uint32_t indexBytes = IsIndexedChunkKind(kind) ? RoundUp64(uint64_t(maxIndices) * 2) : 0;
    const bool pooled = WritesBuffersThroughMappingGLES30();

    void* vertices = nullptr;
    if (pooled && vertexBytes >= kPooledChunkBytes)
    {
        ForgetChunkVertexArraysBeforeGrowing(vertexBytes);
        vertices = MapChunk(KeptBuffer(m_VertexBuffer, vertexBytes, kDataBufferDynamicVertex), vertexBytes);
        m_VerticesMapped = vertices != nullptr;
        m_VerticesPooled = true;
    }
    else if (vertexBytes > 0)
    {
        if (m_Vertices.size() < vertexBytes)
            m_Vertices.resize(vertexBytes);
        vertices = m_Vertices.data();
    }
    void* indices = nullptr;
    if (pooled && indexBytes >= SmallestPooledIndexBytes())
    {
        indices = MapChunk(KeptBuffer(m_IndexBuffer, indexBytes, kDataBufferDynamicIndex), indexBytes);
        m_IndicesMapped = indices != nullptr;
        m_IndicesPooled = true;
    }
    else if (indexBytes > 0)
    {
        if (m_Indices.size() * 2 < indexBytes)
            m_Indices.resize(indexBytes / 2);
        indices = m_Indices.data();
    }
    if ((m_VerticesPooled && !m_VerticesMapped) || (m_IndicesPooled && !m_IndicesMapped))
    {
        ResetChunk();
        return false;
    }
    if (outVertices != nullptr && vertices != nullptr)
        *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    return true;
}

void DynamicGLES3VBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    const bool vertexMapped = m_VerticesMapped;
    const bool indexMapped = m_IndicesMapped;
    m_VerticesMapped = m_IndicesMapped = false;
    const uint32_t vertexBytes = RoundUp64(uint64_t(vertexCount) * m_Stride);
    if (!vertexMapped && vertexBytes >= kPooledChunkBytes)
        ForgetChunkVertexArraysBeforeGrowing(vertexBytes);
    m_VerticesPooled = FinishChunkBuffer(m_VertexBuffer, vertexMapped, vertexBytes, kPooledChunkBytes,
                                         kDataBufferDynamicVertex, m_Vertices.data());
    m_IndicesPooled = FinishChunkBuffer(m_IndexBuffer, indexMapped, RoundUp64(uint64_t(indexCount) * 2),
                                        SmallestPooledIndexBytes(), kDataBufferDynamicIndex, m_Indices.data());
    m_VertexCount = vertexCount;
    m_IndexCount = indexCount;
}

void DynamicGLES3VBO::DrawChunk(const ChannelAssigns& channels)
{
    const bool indexed = IsIndexedChunkKind(m_Kind);
    if (m_VertexCount == 0 || (indexed && m_IndexCount == 0) || m_VerticesMapped || m_IndicesMapped)
    {
        ResetChunk();
        return;
    }
    VertexChannelSourcesGLES30 sources;
    const GLuint vertexBuffer = m_VerticesPooled ? m_VertexBuffer->GetName() : 0;
    uintptr_t offset = m_VerticesPooled ? 0 : reinterpret_cast<uintptr_t>(m_Vertices.data());
    for (int channel = 0; channel < 6; ++channel)
    {
        if (!(m_ChannelMask & (1u << channel)))
            continue;
        sources.buffers[channel] = vertexBuffer;
        sources.offsets[channel] = offset;
        sources.strides[channel] = static_cast<uint16_t>(m_Stride);
        sources.formats[channel] = static_cast<uint8_t>(GetChunkChannelFormat(channel));
        sources.dimensions[channel] = static_cast<uint8_t>(GetChunkChannelDimension(channel));
        offset += static_cast<uintptr_t>(GetChunkChannelSize(channel));
    }
    VertexLayoutGLES30 layout;
    BuildVertexLayoutGLES30(m_Device, channels, sources, layout);
    TellVertexColorGLES30(m_Device, channels, sources);
    // Indices in CPU memory are read through the default vertex array only.
    const bool ownArray = m_VerticesPooled && (!indexed || m_Kind == kDrawQuads || m_IndicesPooled);
    if (ownArray)
        GLESBufferBindings::BindVertexArray(FindOrRecordChunkVertexArray(layout));
    else
        BindVertexAttributesGLES30(m_Device, layout);
    const int topology = GetChunkTopology(m_Kind);
    if (m_Kind == kDrawTriangleStrip)
    {
        m_Device.GetFFState().SetFFPrimitiveType(topology);
        m_Device.PrepareDraw(false);
        const uint64_t start = GetPlatformTicks();
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_VertexCount));
        GfxDeviceStats& stats = m_Device.GetFrameStats();
        stats.drawTicks += GetPlatformTicks() - start;
        stats.AddDrawCall(static_cast<int>(m_VertexCount >= 2 ? m_VertexCount - 2 : 0),
                          static_cast<int>(m_VertexCount));
    }
    else if (m_Kind == kDrawQuads)
    {
        const uint32_t quads = m_VertexCount / 4;
        const int bytes = static_cast<int>(quads * 12);
        // The list never changes, so a buffer still read by earlier draws can be drawn from again.
        if (m_QuadIndexBuffer == nullptr || m_QuadIndexBuffer->GetSize() < bytes)
        {
            if (m_QuadIndexBuffer != nullptr)
                m_QuadIndexBuffer->Release();
            std::vector<uint16_t> list;
            list.reserve(quads * 6);
            for (uint32_t k = 0; k < quads * 4; k += 4)
                list.insert(list.end(), {uint16_t(k + 1), uint16_t(k + 2), uint16_t(k), uint16_t(k + 2),
                                         uint16_t(k + 3), uint16_t(k)});
            m_QuadIndexBuffer = DataBufferPoolGLES30::Get().AcquireBuffer(bytes, kDataBufferStaticIndex);
            m_QuadIndexBuffer->Allocate(bytes, list.data());
        }
        GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer->GetName());
        DrawElementsGLES20(m_Device, topology, quads * 6, nullptr, m_VertexCount);
        m_QuadIndexBuffer->MarkRendered();
    }
    else
    {
        GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndicesPooled ? m_IndexBuffer->GetName() : 0);
        const void* indices = m_IndicesPooled ? nullptr : m_Indices.data();
        DrawElementsGLES20(m_Device, topology, m_IndexCount, indices, m_VertexCount);
    }
    if (m_VerticesPooled)
        m_VertexBuffer->MarkRendered();
    if (m_IndicesPooled)
        m_IndexBuffer->MarkRendered();
    ResetChunk();
}

void DynamicGLES3VBO::RecreateBuffers()
{
    // The pool dropped its buffers with the context; these go the same way.
    for (DataBufferGLES30** buffer : {&m_VertexBuffer, &m_IndexBuffer, &m_QuadIndexBuffer})
    {
        if (*buffer != nullptr)
        {
            (*buffer)->ForgetName();
            delete *buffer;
        }
        *buffer = nullptr;
    }
    m_VerticesMapped = m_IndicesMapped = false;
    m_VerticesPooled = m_IndicesPooled = false;
    m_VertexCount = m_IndexCount = 0;
    // The arrays went with the context too.
    for (ChunkVertexArray& kept : m_ChunkVertexArrays)
        kept.vertexArray = 0;
}
