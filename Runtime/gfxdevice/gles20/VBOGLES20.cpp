/*
 * Uploads go into a CPU copy first, and a test of size, usage and caps then decides whether draws
 * read GL buffers or that copy. MapVertexStream and UnmapVertexStream work as a pair: the first
 * picks the buffer to write and makes it m_Current, the second finishes the write there, and later
 * draws read from it. Draw gathers the channel pointers and the index source, then hands over to
 * BindVertexChannelsGLES20 and DrawElementsGLES20. After a lost context, ForgetBuffers drops the
 * names without GL calls and RestoreBuffers uploads the CPU copies again.
 */
#include "Runtime/gfxdevice/gles20/VBOGLES20.h"

#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/buffers/IndexAppending.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/VertexAttribsGLES20.h"

#include <algorithm>

namespace
{
uintptr_t BufferKey(GLuint buffer)
{
    // The top two bits mark the key as a buffer's: name 5 becomes 0xC0000005.
    return static_cast<uintptr_t>(buffer) | 0xC0000000u;
}

void DeleteBuffer(GLuint& buffer)
{
    if (buffer == 0)
        return;
    // The key is made from the name, so the record goes before the name is deleted and zeroed.
    UnregisterAllocationRecord(BufferKey(buffer));
    GLESBufferBindings::DeleteBuffers(1, &buffer);
    buffer = 0;
}
} // namespace

GLES2VBO::GLES2VBO(GfxDeviceGLES20& device) : m_Device(device)
{
}

GLES2VBO::~GLES2VBO()
{
    ReleaseBuffers();
}

void GLES2VBO::ReleaseBuffers()
{
    for (GLuint& buffer : m_Buffers)
        DeleteBuffer(buffer);
    DeleteBuffer(m_IndexBuffer);
    m_BufferCount = 0;
}

void GLES2VBO::UploadVertexData(const VertexBufferData& data)
{
    // The old size is read before it is replaced, because only growth over the last upload forces
    // new storage. Going from 2000 to 1200 bytes updates in place; going on to 1500 allocates
    // again, as the comparison is with 1200.
    const size_t oldSize = m_UploadedSize;
    UpdateVertexData(data);
    m_UploadedSize = GetCopy().bufferSize;
    UploadToBuffers(m_UploadedSize > oldSize);
}

void GLES2VBO::UploadToBuffers(bool recreate)
{
    const bool dynamic = HasStreamWithMode(kStreamModeDynamic);
    const GraphicsCaps& caps = GetGraphicsCaps();
    const size_t size = GetCopy().bufferSize;
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Client memory needs all four conditions: a dynamic stream, a GPU that prefers it, no cap
    // that keeps dynamic data in buffers, and at most kClientMemoryLimit bytes. A dynamic mesh of
    // 1024 bytes can stay on the CPU, one of 1025 goes into buffers.
    m_VertexInBuffer = !(dynamic && caps.gles.useClientMemoryForDynamicGeometry &&
                         !caps.gles.keepDynamicGeometryInBuffers && size <= kClientMemoryLimit);
    if (!m_VertexInBuffer)
    {
        for (GLuint& buffer : m_Buffers)
            DeleteBuffer(buffer);
        m_BufferCount = 0;
        return;
    }
    // Three buffers let a new write go to one that the last two writes did not use; static data
    // needs no rotation.
    const int wanted = dynamic ? 3 : 1;
    if (m_BufferCount != wanted || m_Buffers[0] == 0)
    {
        for (int i = wanted; i < 3; ++i)
            DeleteBuffer(m_Buffers[i]);
        for (int i = 0; i < wanted; ++i)
        {
            if (m_Buffers[i] == 0)
                glGenBuffers(1, &m_Buffers[i]);
        }
        m_BufferCount = wanted;
        m_Current = 0;
        // New names have no storage yet, and glBufferSubData cannot create it, so the data must go
        // through glBufferData whatever the caller asked for.
        recreate = true;
    }
    // Each buffer of the rotation gets the whole copy, so the mesh is complete in whichever one
    // m_Current selects.
    for (int i = 0; i < m_BufferCount; ++i)
        SendCopy(recreate, m_Buffers[i]);
}

void GLES2VBO::SendCopy(bool recreate, GLuint buffer)
{
    const size_t size = GetCopy().bufferSize;
    GLESBufferBindings::BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (recreate || GetGraphicsCaps().gles.preferBufferDataUploads)
    {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), GetCopy().buffer, m_VertexUsage);
        UnregisterAllocationRecord(BufferKey(buffer));
        RegisterAllocationRecord(BufferKey(buffer), static_cast<int>(size), this, __FILE__, __LINE__);
    }
    else
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(size), GetCopy().buffer);
    ++m_Device.GetFrameStats().furtherCounter;
}

void GLES2VBO::UploadIndexData(const uint16_t* indices, int indexCount)
{
    // The indices are kept on the CPU even when they also go into a buffer: Draw splits quads from
    // them, and RestoreBuffers uploads them again. A negative count is taken as 0.
    m_Indices.assign(indices, indices + std::max(indexCount, 0));
    const GraphicsCaps& caps = GetGraphicsCaps();
    const size_t bytes = m_Indices.size() * sizeof(uint16_t);
    // 512 dynamic indices make 1024 bytes and may stay in client memory. Unlike the vertex test,
    // this one does not ask keepDynamicGeometryInBuffers.
    m_IndicesInBuffer =
        !(AreIndicesDynamic() && caps.gles.useClientMemoryForDynamicGeometry && bytes <= kClientMemoryLimit);
    if (!m_IndicesInBuffer)
    {
        DeleteBuffer(m_IndexBuffer);
        return;
    }
    if (m_IndexBuffer == 0)
        glGenBuffers(1, &m_IndexBuffer);
    GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), m_Indices.data(),
                 AreIndicesDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    UnregisterAllocationRecord(BufferKey(m_IndexBuffer));
    RegisterAllocationRecord(BufferKey(m_IndexBuffer), static_cast<int>(bytes), this, __FILE__, __LINE__);
    m_IndexBufferSize = bytes;
}

bool GLES2VBO::MapVertexStream(VertexStreamData& out, unsigned stream)
{
    if (stream >= kMaxVertexStreams || !m_VertexInBuffer || m_BufferCount == 0)
        return BufferedVBO::MapVertexStream(out, stream);
    // Dynamic data goes to the next of its buffers, so the GPU may still read the last.
    const int next = m_BufferCount == 3 ? (m_Current + 1) % 3 : 0;
    const VertexStreamInfo& info = GetCopy().streams[stream];
    const size_t size = static_cast<size_t>(info.stride) * static_cast<size_t>(GetCopy().vertexCount);
    // True when this stream fills the buffer alone, for example 100 vertices of stride 32 at
    // offset 0 in a buffer of 3200 bytes.
    const bool whole = info.offset == 0 && size == GetCopy().bufferSize;
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    const bool unmap = entries.glUnmapBuffer != nullptr;
    const bool range = caps.hasMapBufferRange && entries.glMapBufferRange != nullptr && unmap;
    const bool wholeMap = caps.hasMapBuffer && GetGLESExtensionFunctions().glMapBuffer != nullptr && unmap;
    // A part of a buffer in the rotation would leave the other streams there
    // as they were when it was last written: those go through the copy, which is sent whole.
    const bool inPlace = whole || m_BufferCount == 1;
    // The CPU copy is used when the stream has no data or may not be accessed, or when the driver
    // can map neither the range nor the whole buffer. Plain glMapBuffer takes no range, so it
    // serves only a stream that fills the buffer.
    if (m_StreamModes[stream] == kStreamModeNoAccess || info.channelMask == 0 || size == 0 ||
        !((range && inPlace) || (whole && wholeMap)))
    {
        if (!BufferedVBO::MapVertexStream(out, stream))
            return false;
        // The step to the next buffer waits until the base class has accepted the map; a refusal
        // leaves draws on the buffer they were using.
        m_Current = next;
        return true;
    }
    m_Current = next;
    GLESBufferBindings::BindBuffer(GL_ARRAY_BUFFER, m_Buffers[m_Current]);
    void* mapped = nullptr;
    // Invalidating tells the driver that the old bytes are not needed, so it need not wait for the
    // GPU to finish with them. With several streams in the buffer only this stream's range is
    // given up, and the others keep their data.
    if (range)
        mapped = entries.glMapBufferRange(
            GL_ARRAY_BUFFER, static_cast<GLintptr>(info.offset), static_cast<GLsizeiptr>(size),
            GL_MAP_WRITE_BIT | (whole ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT));
    else
        mapped = GetGLESExtensionFunctions().glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
    if (mapped == nullptr)
        return false;
    out.buffer = static_cast<uint8_t*>(mapped);
    out.channelMask = info.channelMask;
    out.stride = info.stride;
    out.vertexCount = static_cast<uint32_t>(GetCopy().vertexCount);
    m_IsStreamMapped[stream] = true;
    m_MappedInBuffer[stream] = true;
    return true;
}

void GLES2VBO::UnmapVertexStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return;
    // Read before it is cleared, since it decides below how the write is finished.
    const bool inBuffer = m_MappedInBuffer[stream];
    m_MappedInBuffer[stream] = false;
    BufferedVBO::UnmapVertexStream(stream);
    if (!m_VertexInBuffer || m_BufferCount == 0)
        return;
    // Data written straight into the GL buffer only needs unmapping. Otherwise the whole CPU copy
    // is sent to the buffer that MapVertexStream stepped to, so m_Current must not change between
    // the two calls.
    if (inBuffer)
    {
        GLESBufferBindings::BindBuffer(GL_ARRAY_BUFFER, m_Buffers[m_Current]);
        GetGLESEntryPoints().glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    else
        SendCopy(false, m_Buffers[m_Current]);
}

void GLES2VBO::ForgetBuffers()
{
    std::fill(std::begin(m_Buffers), std::end(m_Buffers), 0u);
    m_IndexBuffer = 0;
    m_BufferCount = 0;
    // With these flags true and the names 0, HasLostVertexBuffer and HasLostIndexBuffer report a
    // loss until the data is uploaded again.
    m_VertexInBuffer = true;
    m_IndicesInBuffer = true;
}

void GLES2VBO::RestoreBuffers()
{
    ForgetBuffers();
    if (GetCopy().buffer != nullptr)
        UploadToBuffers(true);
    if (!m_Indices.empty())
    {
        // UploadIndexData assigns to m_Indices from the pointer it is given, and a vector must not
        // be assigned from a range of its own elements, so a copy is passed.
        const std::vector<uint16_t> indices = m_Indices;
        UploadIndexData(indices.data(), static_cast<int>(indices.size()));
    }
}

void GLES2VBO::Draw(const ChannelAssigns& channels, const uint16_t* clientIndices, uint32_t indexOffsetBytes,
                    uint32_t indexCount, int topology, uint32_t vertexCount)
{
    // Pointers into client memory are allowed only with the default vertex array, so it is bound
    // before any attribute is set.
    GLESBufferBindings::BindVertexArray(0);
    VertexChannelsGLES20 layout;
    layout.buffer = m_VertexInBuffer ? m_Buffers[m_Current] : 0;
    size_t offsets[6];
    GetChannelOffsets(offsets, layout.strides);
    // With a buffer the base is null and each pointer is a plain byte offset; without one it is an
    // address in the CPU copy.
    const uint8_t* base = m_VertexInBuffer ? nullptr : GetCopy().buffer;
    for (int channel = 0; channel < 6; ++channel)
    {
        const ChannelInfo& info = GetCopy().channels[channel];
        layout.formats[channel] = info.format;
        // A stride of 0 marks a channel that the mesh lacks, and dimension 0 tells
        // BindVertexChannelsGLES20 to leave it out.
        layout.dimensions[channel] = layout.strides[channel] != 0 ? info.dimension : 0;
        layout.pointers[channel] = base + offsets[channel];
    }

    std::vector<uint16_t> triangles;
    const void* indices = clientIndices != nullptr ? static_cast<const void*>(clientIndices)
                                                   : reinterpret_cast<const void*>(uintptr_t(indexOffsetBytes));
    GLuint elementBuffer = clientIndices != nullptr ? 0 : m_IndexBuffer;
    // Without an element buffer GL reads the pointer as an address, so the offset is applied to
    // the CPU indices instead.
    if (clientIndices == nullptr && m_IndexBuffer == 0)
        indices = reinterpret_cast<const uint8_t*>(m_Indices.data()) + indexOffsetBytes;
    if (topology == kPrimitiveQuads)
    {
        const uint16_t* quads = clientIndices != nullptr
                                    ? clientIndices
                                    : reinterpret_cast<const uint16_t*>(
                                          reinterpret_cast<const uint8_t*>(m_Indices.data()) + indexOffsetBytes);
        // Indices left over after the last full quad are dropped: 10 indices give 2 quads and so
        // 12 triangle indices.
        const size_t quadCount = indexCount / 4;
        triangles.resize(quadCount * 6);
        QuadsToTriangles(triangles.data(), triangles.size() * sizeof(uint16_t), quads, quadCount);
        indices = triangles.data();
        indexCount = static_cast<uint32_t>(triangles.size());
        // The triangle indices lie in a local vector, which lives until the draw call returns, so
        // no element buffer may be bound.
        elementBuffer = 0;
    }
    GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    BindVertexChannelsGLES20(m_Device, channels, layout);
    DrawElementsGLES20(m_Device, topology, indexCount, indices, vertexCount);
}

void GLES2VBO::DrawIndexed(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, int topology,
                           uint32_t, uint32_t vertexCount)
{
    Draw(channels, nullptr, firstIndexByte, indexCount, topology, vertexCount);
}

void GLES2VBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
                                 int topology, uint32_t, uint32_t, uint32_t vertexCount)
{
    Draw(channels, indices, 0, indexCount, topology, vertexCount);
}
