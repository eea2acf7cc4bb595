#pragma once
// The OpenGL ES 3 device's buffer of one mesh. Each stream lives in pooled
// GL buffers, three in turn for a stream rewritten while a draw of this or
// the last frame may still read it, with a CPU copy to rebuild them from
// after the context is lost; indices in a pooled element buffer and a CPU
// copy. Up to eight vertex array objects are cached per buffer, keyed by the
// streams' ring positions and the draw's channel assignment; vertices
// uploaded again in the same layout go into the same ring, so the cached
// arrays stay valid. Main thread.

#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles30/VertexLayoutGLES30.h"

#include <cstdint>
#include <vector>

class DataBufferGLES30;
class GfxDeviceGLES20;

class GLES3VBO : public VBO
{
public:
    enum
    {
        kRingSize = 3,
        kVertexArrayCacheSize = 8,
    };

    explicit GLES3VBO(GfxDeviceGLES20& device);
    ~GLES3VBO() override;

    void UploadVertexData(const VertexBufferData& data) override;
    void UploadIndexData(const uint16_t* indices, int indexCount) override;
    void DrawIndexed(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, int topology,
                     uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount, int topology,
                           uint32_t firstVertex, uint32_t vertexRangeEnd, uint32_t vertexCount) override;
    /// Every GL buffer made anew from the CPU copies (the old names died with the context).
    void RestoreBuffers() override;
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool HasLostVertexBuffer() const override { return false; }
    bool HasLostIndexBuffer() const override { return false; }
    bool IsVertexBufferMissing() const override { return false; }
    bool IsIndexBufferMissing() const override { return true; }
    int GetRuntimeMemorySize() const override;
    /// Every buffer back to the pool, the copies freed, the vertex arrays deleted.
    void ReleaseBuffers();

    /// The GL buffer transform feedback writes the first stream into: a
    /// buffer of the feedback kind, the ring advanced when the current one is in flight.
    GLuint GetTransformFeedbackTarget();

    int GetRingIndex(unsigned stream) const { return m_StreamBuffers[stream].ring; }
    GLuint GetStreamBuffer(unsigned stream) const;
    GLuint GetIndexBuffer() const;
    /// Vertex arrays held by the cache.
    int GetCachedVertexArrayCount() const;

private:
    struct Stream
    {
        uint32_t channelMask = 0;
        uint32_t stride = 0;
        int ring = 0;
        DataBufferGLES30* buffers[kRingSize] = {};
        std::vector<uint8_t> copy;
        /// The current buffer holds the copy's bytes (not a mapping's or transform feedback's).
        bool holdsCopy = false;
    };
    struct CachedVertexArray
    {
        uint32_t ringKey = 0;
        ChannelAssigns channels;
        GLuint vertexArray = 0;
    };

    void ReleaseStreams();
    /// The data has the vertex count, streams and channels the buffers hold now.
    bool KeepsLayoutOf(const VertexBufferData& data) const;
    /// A dynamic stream's whole ring from the pool, with its layout: its rewrites take nothing mid-frame.
    void TakeRing(unsigned stream, int size);
    /// The stream's current buffer, or the next of its ring when a recent draw may still read the current one
    /// and the ring holds or the pool has a free one; else the current one, which a write then gives new storage.
    DataBufferGLES30* WritableStreamBuffer(unsigned stream, int size);
    /// The copies and buffers written anew in the same layout.
    void RewriteVertexData(const VertexBufferData& data);
    void ClearVertexArrays();
    int StreamKind(unsigned stream) const;
    uint32_t RingKey() const;
    void GetChannelSources(VertexChannelSourcesGLES30& sources) const;
    /// The cached vertex array for the draw, made on a miss while the cache has room; 0 to bind directly.
    GLuint FindOrCreateVertexArray(const ChannelAssigns& channels, const VertexChannelSourcesGLES30& sources);
    void Draw(const ChannelAssigns& channels, DataBufferGLES30* indexBuffer, uintptr_t indexOffset, uint32_t indexCount,
              int topology, uint32_t vertexCount);

    GfxDeviceGLES20& m_Device;
    Stream m_StreamBuffers[kMaxVertexStreams];
    ChannelInfo m_Channels[6];
    int m_VertexCount = 0;
    std::vector<uint16_t> m_Indices;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    CachedVertexArray m_VertexArrays[kVertexArrayCacheSize];
    int m_NextVertexArray = 0;
};
