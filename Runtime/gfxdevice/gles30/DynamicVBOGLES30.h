#pragma once
// The OpenGL ES 3 device's buffer for geometry written anew every draw.
// Chunks of 1 KB and more are written straight into pooled buffers mapped
// with invalidation and explicit flushing (or uploaded into them where
// mapping is not used); smaller ones are drawn from two CPU arrays. Pooled
// buffers are held only from GetChunk to the end of DrawChunk, except the
// quad index list, which is kept while it is large enough. Main thread.

#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstdint>
#include <vector>

class DataBufferGLES30;
class GfxDeviceGLES20;

class DynamicGLES3VBO : public DynamicVBO
{
public:
    /// Chunks below this size stay in CPU memory.
    static constexpr uint32_t kPooledChunkBytes = 1024;

    explicit DynamicGLES3VBO(GfxDeviceGLES20& device);
    ~DynamicGLES3VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    /// Forgets the chunk and the quad list (their names died with the context).
    void RecreateBuffers() override;

    /// Whether the chunk in progress lives in pooled buffers (tests).
    bool ChunkVerticesArePooled() const { return m_VertexBuffer != nullptr; }
    bool ChunkIndicesArePooled() const { return m_IndexBuffer != nullptr; }

private:
    void ResetChunk();

    GfxDeviceGLES20& m_Device;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
    bool m_VerticesMapped = false;
    bool m_IndicesMapped = false;
    int m_Kind = kDrawIndexedTriangles;
    uint32_t m_ChannelMask = 0;
    uint32_t m_Stride = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
};
