#pragma once
// A ring of GL buffers for geometry streamed anew each draw on the OpenGL
// ES 2 device, where the GPU does not draw it from client memory: a write
// goes into a CPU staging block and, when it ends, into the next buffer of
// the ring, so the buffers the last draws read are left alone. A buffer large
// enough is updated in part, else allocated anew. Main thread.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstddef>
#include <vector>

class StreamingBufferRingGLES20
{
public:
    StreamingBufferRingGLES20(GLenum target, int count, size_t size);
    ~StreamingBufferRingGLES20();
    StreamingBufferRingGLES20(const StreamingBufferRingGLES20&) = delete;
    StreamingBufferRingGLES20& operator=(const StreamingBufferRingGLES20&) = delete;

    /// Staging memory of at least bytes for the next write.
    void* BeginWrite(size_t bytes);
    /// The write's bytes into the next buffer of the ring, which becomes the current one.
    void EndWrite(size_t bytes);
    /// Bytes the caller already holds into the next buffer of the ring, which
    /// becomes the current one; no staging copy. Leaves that buffer bound.
    void Write(const void* data, size_t bytes);
    /// New names and storage after the context was lost (the old names are dropped).
    void Recreate();

    GLuint GetCurrentBuffer() const { return m_Buffers[m_Current]; }
    size_t GetCurrentSize() const { return m_Sizes[m_Current]; }
    int GetCount() const { return static_cast<int>(m_Buffers.size()); }

private:
    void Allocate(int index, size_t bytes, const void* data);
    void CreateBuffers();

    GLenum m_Target;
    size_t m_InitialSize;
    std::vector<GLuint> m_Buffers;
    std::vector<size_t> m_Sizes;
    int m_Current = 0;
    std::vector<uint8_t> m_Staging;
};
