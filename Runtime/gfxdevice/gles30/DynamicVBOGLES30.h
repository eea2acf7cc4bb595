#pragma once
// The OpenGL ES 3 device's buffer for geometry written anew every draw.
// A chunk is written into CPU memory. One of 1 KB of vertices and more goes
// to GL in one write of its vertices, then its indices, into a ring kept
// for all such chunks (ChunkRing says where: never on bytes a draw in
// flight may read, so the write does not wait for the GPU), which serves as
// both the vertex and the index buffer. It is drawn from a vertex array kept
// for its layout, with its pointers at the ring's start and the ring as its
// index buffer: the chunk's indices are moved by its first vertex before the
// write (quads are given their own), so a chunk sends the write, the array's
// bind when the layout changes and the draw. The ring's storage is made once
// and again only when a frame needs more. Smaller chunks are drawn from the
// CPU arrays through the default vertex array, whose pointers stay for the
// next one. Main thread.

#include "Runtime/gfxdevice/buffers/ChunkRing.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles30/VertexLayoutGLES30.h"

#include <cstdint>
#include <vector>

class DataBufferGLES30;
class GfxDeviceGLES20;

class DynamicGLES3VBO : public DynamicVBO
{
public:
    /// Chunks below this size stay in CPU memory.
    static constexpr uint32_t kPooledChunkBytes = 1024;
    /// The ring's first storage; a scene whose frames write more grows it.
    static constexpr uint32_t kFirstRingBytes = 128 * 1024;

    explicit DynamicGLES3VBO(GfxDeviceGLES20& device);
    ~DynamicGLES3VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    /// Forgets the chunk and the ring (their names died with the context).
    void RecreateBuffers() override;

    /// Whether the chunk in progress goes into the kept buffer (tests).
    bool ChunkVerticesArePooled() const { return m_Pooled; }
    /// The ring's storage in bytes, 0 before the first chunk that goes there (tests).
    uint32_t GetRingBytes() const { return m_ChunkBuffer != nullptr ? m_Ring.GetSize() : 0; }

private:
    /// A vertex array recorded for one layout of chunks in the kept buffer and
    /// the index buffer it holds (the ring).
    struct ChunkVertexArray
    {
        VertexLayoutGLES30 layout;
        GLuint indexBuffer = 0;
        GLuint vertexArray = 0;
    };
    static constexpr int kChunkVertexArrays = 4;

    void ResetChunk();
    /// Room in the ring for the chunk's bytes, its storage made or grown when needed.
    ChunkRing::Place TakeRingRoom(uint32_t vertexCount, uint32_t bytes);
    /// The kept array of the layout and index buffer, recorded first when there is none.
    GLuint FindOrRecordChunkVertexArray(const VertexLayoutGLES30& layout, GLuint indexBuffer);
    void DeleteChunkVertexArrays();
    /// The chunk's quads' indices, counted from firstVertex, in CPU memory.
    void WriteQuadIndices(uint32_t firstVertex);
    /// The indices in CPU memory: after the chunk's largest vertex array.
    uint16_t* CpuIndices() { return reinterpret_cast<uint16_t*>(m_Memory.data() + m_IndexOffset); }

    GfxDeviceGLES20& m_Device;
    /// The chunk's vertices, then (from m_IndexOffset) its indices.
    std::vector<uint8_t> m_Memory;
    uint32_t m_IndexOffset = 0;
    /// The ring that holds the kept kind's vertices and indices.
    DataBufferGLES30* m_ChunkBuffer = nullptr;
    ChunkRing m_Ring{kFirstRingBytes};
    /// Where the chunk in progress lies in the ring.
    ChunkRing::Place m_Place{0, 0};
    /// The chunk in progress goes into the kept buffer.
    bool m_Pooled = false;
    int m_Kind = kDrawIndexedTriangles;
    uint32_t m_ChannelMask = 0;
    uint32_t m_Stride = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    ChunkVertexArray m_ChunkVertexArrays[kChunkVertexArrays];
    int m_NextChunkVertexArray = 0;
};
