#pragma once
// The OpenGL ES 2 device's buffer for geometry written anew every draw.
// Where the GPU prefers client memory for it (the GPUs this device runs on),
// chunks live in two growable client blocks and are drawn from there;
// otherwise they stream through rings of GL buffers, a small and a large one
// for vertices and for indices, each write going to the ring's next buffer.
// Quads use a shared element buffer of 16380 quads. Main thread.

#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles20/StreamingBufferRingGLES20.h"

#include <cstddef>
#include <memory>
#include <vector>

class GfxDeviceGLES20;

class DynamicGLES2VBO : public DynamicVBO
{
public:
    static constexpr uint32_t kQuadCount = 16380;

    /// Client memory or rings, as the capability record prefers at construction.
    explicit DynamicGLES2VBO(GfxDeviceGLES20& device);
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void RecreateBuffers() override;

    /// The immediate mode's vertices (target GL_ARRAY_BUFFER) or indices, which
    /// the caller keeps until the draw: the GL buffer they were written into,
    /// or 0 where the device draws from client memory, from `data` itself.
    GLuint UploadDynamicMemory(GLenum target, const void* data, size_t bytes);

    size_t GetVertexCapacity() const { return m_Vertices.size(); }
    size_t GetIndexCapacity() const { return m_Indices.size() * sizeof(uint16_t); }
    bool UsesStreamingRings() const { return m_SmallVertices != nullptr; }
    /// The ring the last vertex write went to (null for client memory).
    const StreamingBufferRingGLES20* GetLastVertexRing() const { return m_LastVertexRing; }
    const StreamingBufferRingGLES20* GetLargeVertexRing() const { return m_LargeVertices.get(); }

private:
    /// The small or the large ring of a kind for a write of bytes.
    StreamingBufferRingGLES20* ChooseRing(GLenum target, size_t bytes) const;

    GfxDeviceGLES20& m_Device;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    bool m_ClientVertices = true;
    bool m_ClientIndices = true;
    std::unique_ptr<StreamingBufferRingGLES20> m_SmallVertices;
    std::unique_ptr<StreamingBufferRingGLES20> m_SmallIndices;
    std::unique_ptr<StreamingBufferRingGLES20> m_LargeVertices;
    std::unique_ptr<StreamingBufferRingGLES20> m_LargeIndices;
    StreamingBufferRingGLES20* m_LastVertexRing = nullptr;
    StreamingBufferRingGLES20* m_LastIndexRing = nullptr;
    /// Where the chunk in progress is written: client memory or a ring's staging block.
    uint8_t* m_ChunkVertices = nullptr;
    uint16_t* m_ChunkIndices = nullptr;
    uint32_t m_ChannelMask = 0;
    uint32_t m_Stride = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    int m_Kind = kDrawIndexedTriangles;
    bool m_ChunkReady = false;
    GLuint m_QuadIndexBuffer = 0;
};
