/*
 * Supplies memory for vertices and indices that change with each draw, and draws them. A chunk
 * goes through GetChunk, which picks the memory, then ReleaseChunk, which states how much was
 * filled, then DrawChunk, which binds and draws it once. The last-ring pointers carry the choice
 * between these steps: null means client memory, otherwise the data is in that ring's current
 * buffer. UploadDynamicMemory uses the same rings and pointers for data that the caller already
 * has.
 */
#include "Runtime/gfxdevice/gles20/DynamicVBOGLES20.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/buffers/IndexAppending.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/VertexAttribsGLES20.h"

#include <algorithm>

namespace
{
size_t RoundUpKB(size_t bytes)
{
    // 1 to 1024 bytes give 1024, and 1025 give 2048.
    return (bytes + 1023) / 1024 * 1024;
}
} // namespace

DynamicGLES2VBO::DynamicGLES2VBO(GfxDeviceGLES20& device) : m_Device(device)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    m_ClientVertices = caps.useClientMemoryForDynamicGeometry;
    // Indices come from client memory only if vertices do too, so client vertices with buffered
    // indices is possible but not the reverse.
    m_ClientIndices = caps.useClientMemoryForDynamicGeometry && caps.useClientMemoryForIndices;
    if (m_ClientVertices)
        m_Vertices.resize(8096);
    if (m_ClientIndices)
        m_Indices.resize(4096 / sizeof(uint16_t));
    // The rings are left out only when neither kind needs them. If just the indices are buffered,
    // all four are still made and the vertex rings stay idle.
    if (m_ClientVertices && m_ClientIndices)
        return;
    m_SmallVertices = std::make_unique<StreamingBufferRingGLES20>(GL_ARRAY_BUFFER, 32, 8096);
    m_SmallIndices = std::make_unique<StreamingBufferRingGLES20>(GL_ELEMENT_ARRAY_BUFFER, 16, 4096);
    m_LargeVertices = std::make_unique<StreamingBufferRingGLES20>(GL_ARRAY_BUFFER, 32, 32768);
    m_LargeIndices = std::make_unique<StreamingBufferRingGLES20>(GL_ELEMENT_ARRAY_BUFFER, 32, 16384);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    if (m_QuadIndexBuffer != 0)
        GLESBufferBindings::DeleteBuffers(1, &m_QuadIndexBuffer);
}

StreamingBufferRingGLES20* DynamicGLES2VBO::ChooseRing(GLenum target, size_t bytes) const
{
    StreamingBufferRingGLES20* small = target == GL_ARRAY_BUFFER ? m_SmallVertices.get() : m_SmallIndices.get();
    StreamingBufferRingGLES20* large = target == GL_ARRAY_BUFFER ? m_LargeVertices.get() : m_LargeIndices.get();
    if (small == nullptr)
        return nullptr;
    // The large ring takes a write of more than twice the small ring's size or of at least half
    // its own. With sizes of 8096 and 32768, 12288 bytes go to the small ring and 16384 to the
    // large one.
    return 2 * small->GetCurrentSize() < bytes || bytes >= large->GetCurrentSize() / 2 ? large : small;
}

// Starts a chunk and drops any earlier one not yet drawn. The maxima only reserve room; the real
// counts come with ReleaseChunk. A kind without indices, or a maxIndices of 0, yields a null index
// pointer.
bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind,
                               void** outVertices, void** outIndices)
{
    m_ChunkReady = false;
    m_ChannelMask = channelMask;
    m_Stride = static_cast<uint32_t>(GetChunkStride(channelMask));
    m_Kind = kind;
    m_LastVertexRing = m_LastIndexRing = nullptr;
    // A maximum of 0 still reserves room for 8 vertices. With a stride of 24, 100 vertices need
    // 2400 bytes, rounded up to 3072.
    const size_t vertexBytes = RoundUpKB(static_cast<size_t>(m_Stride) * (maxVertices != 0 ? maxVertices : 8));
    if (m_ClientVertices)
    {
        // The block only grows, and each chunk is written from its start, so a new chunk
        // overwrites the previous one. Growing can also move the block, which ends the use of
        // pointers given out before.
        if (m_Vertices.size() < vertexBytes)
            m_Vertices.assign(vertexBytes, 0);
        m_ChunkVertices = m_Vertices.data();
    }
    else
    {
        m_LastVertexRing = ChooseRing(GL_ARRAY_BUFFER, vertexBytes);
        m_ChunkVertices = static_cast<uint8_t*>(m_LastVertexRing->BeginWrite(vertexBytes));
    }
    *outVertices = m_ChunkVertices;
    m_ChunkIndices = nullptr;
    if (maxIndices != 0 && IsIndexedChunkKind(kind))
    {
        const size_t indexBytes = RoundUpKB(static_cast<size_t>(maxIndices) * 2);
        if (m_ClientIndices)
        {
            if (m_Indices.size() * 2 < indexBytes)
                m_Indices.assign(indexBytes / 2, 0);
            m_ChunkIndices = m_Indices.data();
        }
        else
        {
            m_LastIndexRing = ChooseRing(GL_ELEMENT_ARRAY_BUFFER, indexBytes);
            m_ChunkIndices = static_cast<uint16_t*>(m_LastIndexRing->BeginWrite(indexBytes));
        }
    }
    if (outIndices != nullptr)
        *outIndices = m_ChunkIndices;
    return m_ChunkVertices != nullptr;
}

// Ends the ring writes with the bytes actually filled, not those reserved. A chunk with no
// vertices, or of an indexed kind with no indices, is not marked ready, so DrawChunk passes over
// it.
void DynamicGLES2VBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    m_VertexCount = vertexCount;
    m_IndexCount = indexCount;
    if (m_LastVertexRing != nullptr)
        m_LastVertexRing->EndWrite(static_cast<size_t>(vertexCount) * m_Stride);
    if (m_LastIndexRing != nullptr)
        m_LastIndexRing->EndWrite(static_cast<size_t>(indexCount) * 2);
    m_ChunkReady = vertexCount != 0 && (!IsIndexedChunkKind(m_Kind) || indexCount != 0);
}

void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels)
{
    if (!m_ChunkReady)
        return;
    m_ChunkReady = false;
    // The element buffer binding is part of the vertex array, so this has to come before the index
    // buffer is bound below. Client memory pointers also need the default array.
    GLESBufferBindings::BindVertexArray(0);
    VertexChannelsGLES20 layout;
    layout.buffer = m_LastVertexRing != nullptr ? m_LastVertexRing->GetCurrentBuffer() : 0;
    // Offsets in the ring's buffer, or addresses in client memory.
    const uint8_t* position = m_LastVertexRing != nullptr ? nullptr : m_Vertices.data();
    // Channels lie interleaved in ascending order, and only those in the mask take up room. If
    // channel 0 takes 12 bytes and channel 1 is absent, channel 2 starts at byte 12.
    for (int channel = 0; channel < 6; ++channel)
    {
        if (!(m_ChannelMask & (1u << channel)))
            continue;
        layout.pointers[channel] = position;
        layout.strides[channel] = m_Stride;
        layout.formats[channel] = static_cast<uint8_t>(GetChunkChannelFormat(channel));
        layout.dimensions[channel] = static_cast<uint8_t>(GetChunkChannelDimension(channel));
        position += GetChunkChannelSize(channel);
    }
    const int topology = GetChunkTopology(m_Kind);
    if (m_Kind == kDrawQuads)
    {
        // Built at the first quad chunk and kept, as the pattern never changes: 1, 2, 0, 2, 3, 0
        // for the first quad, then 5, 6, 4, 6, 7, 4. The last vertex is 16380 * 4 - 1 = 65519,
        // which still fits a 16-bit index.
        if (m_QuadIndexBuffer == 0)
        {
            std::vector<uint16_t> quads;
            quads.reserve(kQuadCount * 6);
            for (uint32_t k = 0; k < kQuadCount * 4; k += 4)
                quads.insert(quads.end(), {uint16_t(k + 1), uint16_t(k + 2), uint16_t(k), uint16_t(k + 2),
                                           uint16_t(k + 3), uint16_t(k)});
            glGenBuffers(1, &m_QuadIndexBuffer);
            GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * 2), quads.data(),
                         GL_STATIC_DRAW);
        }
        GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        BindVertexChannelsGLES20(m_Device, channels, layout);
        // Four vertices make six indices, so 8 vertices draw 12. The indices start at the
        // beginning of the bound buffer, hence the null pointer.
        DrawElementsGLES20(m_Device, topology, m_VertexCount / 2 * 3, nullptr, m_VertexCount);
    }
    else if (m_Kind == kDrawTriangleStrip)
    {
        BindVertexChannelsGLES20(m_Device, channels, layout);
        m_Device.GetFFState().SetFFPrimitiveType(topology);
        m_Device.PrepareDraw(false);
        // The ticks cover the GL call alone, without the state set-up before it.
        const uint64_t start = GetPlatformTicks();
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_VertexCount));
        GfxDeviceStats& stats = m_Device.GetFrameStats();
        stats.drawTicks += GetPlatformTicks() - start;
        // A strip of n vertices has n - 2 triangles; the test keeps the unsigned subtraction from
        // wrapping below 2.
        stats.AddDrawCall(static_cast<int>(m_VertexCount >= 2 ? m_VertexCount - 2 : 0),
                          static_cast<int>(m_VertexCount));
    }
    else
    {
        // Binding 0 makes GL take the index pointer as a client address; with a buffer bound, the
        // null pointer is an offset of 0 into it.
        const GLuint indexBuffer = m_LastIndexRing != nullptr ? m_LastIndexRing->GetCurrentBuffer() : 0;
        GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        BindVertexChannelsGLES20(m_Device, channels, layout);
        DrawElementsGLES20(m_Device, topology, m_IndexCount, indexBuffer != 0 ? nullptr : m_Indices.data(),
                           m_VertexCount);
    }
}

void DynamicGLES2VBO::RecreateBuffers()
{
    // The quad buffer's name belonged to the lost context.
    m_QuadIndexBuffer = 0;
    // In client memory mode the rings do not exist, so these pointers can be null.
    for (StreamingBufferRingGLES20* ring :
         {m_SmallVertices.get(), m_SmallIndices.get(), m_LargeVertices.get(), m_LargeIndices.get()})
    {
        if (ring != nullptr)
            ring->Recreate();
    }
    m_LastVertexRing = m_LastIndexRing = nullptr;
    // A chunk released but not yet drawn is given up with the context; DrawChunk then does nothing
    // until the next one is released.
    m_ChunkReady = false;
}

// This moves the same last-ring pointers that DrawChunk reads, so with rings in use it must not
// come between a chunk's GetChunk and its DrawChunk.
GLuint DynamicGLES2VBO::UploadDynamicMemory(GLenum target, const void* data, size_t bytes)
{
    const bool vertices = target == GL_ARRAY_BUFFER;
    if (vertices ? m_ClientVertices : m_ClientIndices)
        return 0;
    StreamingBufferRingGLES20*& last = vertices ? m_LastVertexRing : m_LastIndexRing;
    last = ChooseRing(target, bytes);
    last->Write(data, bytes);
    return last->GetCurrentBuffer();
}
