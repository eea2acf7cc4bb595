#pragma once
// The OpenGL ES 3 device's buffer for geometry written anew every draw.
// Chunks of 1 KB and more are written straight into a vertex and an index
// buffer mapped with invalidation and explicit flushing (or uploaded into
// them where mapping is not used); smaller ones are drawn from two CPU
// arrays. The two buffers and the quad index list are taken from the pool
// once and kept while they are large enough: every chunk starts at offset 0
// of the same names, so a chunk of the layout before it finds its attribute
// pointers and bindings already in place: a chunk in the buffers draws
// from a vertex array kept for its layout, so chunks of other layouts and
// those in CPU arrays (which only the default vertex array can point at)
// between two of one layout point nothing again. Invalidation gives each
// write fresh storage, so earlier draws still read their own. Main thread.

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

    explicit DynamicGLES3VBO(GfxDeviceGLES20& device);
    ~DynamicGLES3VBO() override;

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    /// Forgets the chunk and the quad list (their names died with the context).
    void RecreateBuffers() override;

    /// Whether the chunk in progress lives in pooled buffers (tests).
    bool ChunkVerticesArePooled() const { return m_VerticesPooled; }
    bool ChunkIndicesArePooled() const { return m_IndicesPooled; }

private:
    /// A vertex array recorded for one layout of chunks in the kept vertex buffer.
    struct ChunkVertexArray
    {
        VertexLayoutGLES30 layout;
        GLuint vertexArray = 0;
    };
    static constexpr int kChunkVertexArrays = 4;

    void ResetChunk();
    /// The kept array of the layout, recorded first when there is none.
    GLuint FindOrRecordChunkVertexArray(const VertexLayoutGLES30& layout);
    /// Deletes the kept arrays before the vertex buffer they point at is
    /// replaced by one of at least bytes (a new buffer may take the old name).
    void ForgetChunkVertexArraysBeforeGrowing(uint32_t bytes);
    void DeleteChunkVertexArrays();
    /// The kept buffer, first replaced by one of at least bytes when it is smaller.
    static DataBufferGLES30* KeptBuffer(DataBufferGLES30*& buffer, uint32_t bytes, int usage);
    /// Flushes and unmaps what was written of a mapped chunk, or uploads a CPU
    /// array of at least smallest bytes into the kept buffer; true when the chunk is drawn from the buffer.
    static bool FinishChunkBuffer(DataBufferGLES30*& buffer, bool mapped, uint32_t bytes, uint32_t smallest,
                                  int usage, const void* cpu);
    /// The smallest index array that goes into the kept buffer: with the
    /// vertices in theirs a chunk draws from a vertex array of its layout,
    /// which cannot read indices in CPU memory, so then any; otherwise 1 KB.
    uint32_t SmallestPooledIndexBytes() const { return m_VerticesPooled ? 1 : kPooledChunkBytes; }

    GfxDeviceGLES20& m_Device;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
    bool m_VerticesMapped = false;
    bool m_IndicesMapped = false;
    /// The chunk in progress lives in the kept buffers.
    bool m_VerticesPooled = false;
    bool m_IndicesPooled = false;
    int m_Kind = kDrawIndexedTriangles;
    uint32_t m_ChannelMask = 0;
    uint32_t m_Stride = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    ChunkVertexArray m_ChunkVertexArrays[kChunkVertexArrays];
    int m_NextChunkVertexArray = 0;
};
