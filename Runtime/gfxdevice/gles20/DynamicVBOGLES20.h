#pragma once
// The OpenGL ES 2 device's buffer for geometry written anew every draw. The
// GPUs this device runs on prefer client memory for it (and for indices), so
// chunks live in two growable client blocks and are drawn from there; quads
// use a shared element buffer of 16380 quads. Main thread.

#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstddef>
#include <vector>

class GfxDeviceGLES20;

class DynamicGLES2VBO : public DynamicVBO
{
public:
    static constexpr uint32_t kQuadCount = 16380;

    explicit DynamicGLES2VBO(GfxDeviceGLES20& device);
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void RecreateBuffers() override;

    /// Memory for the immediate mode's vertices (target GL_ARRAY_BUFFER) or indices.
    void* AcquireDynamicMemory(GLenum target, size_t bytes);
    /// The GL buffer to bind for what was written: 0, client memory.
    GLuint ReleaseDynamicMemory(GLenum target, size_t bytes);

    size_t GetVertexCapacity() const { return m_Vertices.size(); }
    size_t GetIndexCapacity() const { return m_Indices.size() * sizeof(uint16_t); }

private:
    GfxDeviceGLES20& m_Device;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    uint32_t m_ChannelMask = 0;
    uint32_t m_Stride = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    int m_Kind = kDrawIndexedTriangles;
    bool m_ChunkReady = false;
    GLuint m_QuadIndexBuffer = 0;
};
