#include "Runtime/gfxdevice/gles20/DynamicVBOGLES20.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/buffers/IndexAppending.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/VertexAttribsGLES20.h"

#include <algorithm>

namespace
{
size_t RoundUpKB(size_t bytes)
{
    return (bytes + 1023) / 1024 * 1024;
}

bool IsIndexedKind(int kind)
{
    return kind != kDrawTriangleStrip && kind != kDrawQuads;
}

int TopologyOfKind(int kind)
{
    switch (kind)
    {
    case kDrawTriangleStrip:
    case kDrawIndexedTriangleStrip: return kPrimitiveTriangleStrip;
    case kDrawQuads: return kPrimitiveQuads;
    case kDrawIndexedLines: return kPrimitiveLines;
    case kDrawIndexedPoints: return kPrimitivePoints;
    default: return kPrimitiveTriangles;
    }
}
} // namespace

DynamicGLES2VBO::DynamicGLES2VBO(GfxDeviceGLES20& device) : m_Device(device)
{
    m_Vertices.resize(8096);
    m_Indices.resize(4096 / sizeof(uint16_t));
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    if (m_QuadIndexBuffer != 0)
        glDeleteBuffers(1, &m_QuadIndexBuffer);
}

bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind,
                               void** outVertices, void** outIndices)
{
    m_ChunkReady = false;
    m_ChannelMask = channelMask;
    m_Stride = static_cast<uint32_t>(GetChunkStride(channelMask));
    m_Kind = kind;
    const size_t vertexBytes = RoundUpKB(static_cast<size_t>(m_Stride) * (maxVertices != 0 ? maxVertices : 8));
    if (m_Vertices.size() < vertexBytes)
        m_Vertices.assign(vertexBytes, 0);
    *outVertices = m_Vertices.data();
    if (outIndices != nullptr)
        *outIndices = nullptr;
    if (maxIndices != 0 && IsIndexedKind(kind))
    {
        const size_t indexBytes = RoundUpKB(static_cast<size_t>(maxIndices) * 2);
        if (m_Indices.size() * 2 < indexBytes)
            m_Indices.assign(indexBytes / 2, 0);
        if (outIndices != nullptr)
            *outIndices = m_Indices.data();
    }
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    m_VertexCount = vertexCount;
    m_IndexCount = indexCount;
    m_ChunkReady = vertexCount != 0 && (!IsIndexedKind(m_Kind) || indexCount != 0);
}

void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels)
{
    if (!m_ChunkReady)
        return;
    VertexChannelsGLES20 layout;
    const uint8_t* position = m_Vertices.data();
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
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const int topology = TopologyOfKind(m_Kind);
    if (m_Kind == kDrawQuads)
    {
        if (m_QuadIndexBuffer == 0)
        {
            std::vector<uint16_t> quads;
            quads.reserve(kQuadCount * 6);
            for (uint32_t k = 0; k < kQuadCount * 4; k += 4)
                quads.insert(quads.end(), {uint16_t(k + 1), uint16_t(k + 2), uint16_t(k), uint16_t(k + 2),
                                           uint16_t(k + 3), uint16_t(k)});
            glGenBuffers(1, &m_QuadIndexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * 2), quads.data(),
                         GL_STATIC_DRAW);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        BindVertexChannelsGLES20(m_Device, channels, layout);
        DrawElementsGLES20(m_Device, topology, m_VertexCount / 2 * 3, nullptr, m_VertexCount);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        return;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    BindVertexChannelsGLES20(m_Device, channels, layout);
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
        return;
    }
    DrawElementsGLES20(m_Device, topology, m_IndexCount, m_Indices.data(), m_VertexCount);
}

void DynamicGLES2VBO::RecreateBuffers()
{
    // The quad buffer's name belonged to the lost context.
    m_QuadIndexBuffer = 0;
}

void* DynamicGLES2VBO::AcquireDynamicMemory(GLenum target, size_t bytes)
{
    if (target == GL_ARRAY_BUFFER)
    {
        if (m_Vertices.size() < bytes)
            m_Vertices.assign(bytes, 0);
        return m_Vertices.data();
    }
    if (m_Indices.size() * 2 < bytes)
        m_Indices.assign((bytes + 1) / 2, 0);
    return m_Indices.data();
}

GLuint DynamicGLES2VBO::ReleaseDynamicMemory(GLenum, size_t)
{
    return 0;
}
