#pragma once
// The OpenGL ES 2 device's buffer of one mesh: vertex data in one GL buffer
// (three used in turn when a stream is dynamic) or, for small dynamic data
// where the GPU prefers it, drawn from the CPU copy; indices in an element
// buffer or kept on the CPU. Main thread.

#include "Runtime/gfxdevice/buffers/BufferedVBO.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <vector>

class GfxDeviceGLES20;

class GLES2VBO : public BufferedVBO
{
public:
    /// Data up to this size may stay in client memory.
    static constexpr size_t kClientMemoryLimit = 1024;

    explicit GLES2VBO(GfxDeviceGLES20& device);
    ~GLES2VBO() override;

    void UploadVertexData(const VertexBufferData& data) override;
    void UploadIndexData(const uint16_t* indices, int indexCount) override;
    void DrawIndexed(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, int topology,
                     uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount, int topology,
                           uint32_t firstVertex, uint32_t vertexRangeEnd, uint32_t vertexCount) override;
    void RestoreBuffers() override;
    /// Maps the stream inside the current GL buffer where the driver can
    /// (a range, or the whole buffer), else in the CPU copy; dynamic data
    /// moves to the next of its buffers first.
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool HasLostVertexBuffer() const override { return m_VertexInBuffer && m_Buffers[m_Current] == 0; }
    bool HasLostIndexBuffer() const override { return m_IndicesInBuffer && m_IndexBuffer == 0; }
    bool IsVertexBufferMissing() const override { return m_Buffers[0] == 0; }
    bool IsIndexBufferMissing() const override { return m_IndexBuffer == 0; }
    int GetRuntimeMemorySize() const override { return 0; }
    void ForgetBuffers() override;
    /// Deletes the GL buffers.
    void ReleaseBuffers();

    bool IsVertexDataInBuffer() const { return m_VertexInBuffer; }
    /// The GL buffer the next draw reads the first stream from (at offset 0),
    /// for transform feedback to write into; 0 when the data is drawn from memory.
    GLuint GetTransformFeedbackTarget() const { return m_VertexInBuffer ? m_Buffers[m_Current] : 0; }
    int GetVertexBufferCount() const { return m_BufferCount; }

private:
    void UploadToBuffers(bool recreate);
    /// The CPU copy into the bound buffer: allocated anew or updated in place.
    void SendCopy(bool recreate, GLuint buffer);
    void Draw(const ChannelAssigns& channels, const uint16_t* clientIndices, uint32_t indexOffsetBytes,
              uint32_t indexCount, int topology, uint32_t vertexCount);

    GfxDeviceGLES20& m_Device;
    GLuint m_Buffers[3] = {0, 0, 0};
    int m_BufferCount = 0;
    int m_Current = 0;
    GLuint m_IndexBuffer = 0;
    size_t m_IndexBufferSize = 0;
    std::vector<uint16_t> m_Indices;
    GLenum m_VertexUsage = GL_STATIC_DRAW;
    bool m_VertexInBuffer = true;
    bool m_IndicesInBuffer = true;
    size_t m_UploadedSize = 0;
    /// Streams mapped inside a GL buffer, not in the copy.
    bool m_MappedInBuffer[kMaxVertexStreams] = {};
};
