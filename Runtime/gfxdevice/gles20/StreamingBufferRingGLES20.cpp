/*
 * Each write goes to the buffer after the last one written, wrapping at the end of the ring. That
 * buffer gets new storage through Allocate when it is too small or the caps prefer whole uploads,
 * and is overwritten from its start otherwise. BeginWrite and EndWrite only put a staging block in
 * front of Write. Allocate also renews the buffer's allocation record, which is keyed by the GL
 * name.
 */
#include "Runtime/gfxdevice/gles20/StreamingBufferRingGLES20.h"

#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"

#include <algorithm>

namespace
{
// Rounds up to a multiple of 8: 13 gives (13 + 7) & ~7 = 16, and 16 stays 16.
size_t RoundUp8(size_t bytes)
{
    return (bytes + 7) & ~size_t(7);
}
} // namespace

StreamingBufferRingGLES20::StreamingBufferRingGLES20(GLenum target, int count, size_t size)
    : m_Target(target), m_InitialSize(size), m_Buffers(static_cast<size_t>(count)), m_Sizes(static_cast<size_t>(count))
{
    // Staging is made by the first BeginWrite: callers that hand over their
    // own bytes (Write) never need it.
    CreateBuffers();
}

StreamingBufferRingGLES20::~StreamingBufferRingGLES20()
{
    for (GLuint buffer : m_Buffers)
        UnregisterAllocationRecord(GLESBufferBindings::RecordKey(buffer));
    GLESBufferBindings::DeleteBuffers(static_cast<GLsizei>(m_Buffers.size()), m_Buffers.data());
}

void StreamingBufferRingGLES20::CreateBuffers()
{
    glGenBuffers(static_cast<GLsizei>(m_Buffers.size()), m_Buffers.data());
    const std::vector<uint8_t> zeros(m_InitialSize, 0);
    for (size_t i = 0; i < m_Buffers.size(); ++i)
        Allocate(static_cast<int>(i), m_InitialSize, zeros.data());
    // Write steps on before it uploads, so in a ring of three the first write fills buffer 1, not
    // 0.
    m_Current = 0;
}

void StreamingBufferRingGLES20::Allocate(int index, size_t bytes, const void* data)
{
    const GLuint buffer = m_Buffers[static_cast<size_t>(index)];
    GLESBufferBindings::BindBuffer(m_Target, buffer);
    glBufferData(m_Target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    m_Sizes[static_cast<size_t>(index)] = bytes;
    UnregisterAllocationRecord(GLESBufferBindings::RecordKey(buffer));
    RegisterAllocationRecord(GLESBufferBindings::RecordKey(buffer), static_cast<int>(bytes), this, __FILE__, __LINE__);
}

void* StreamingBufferRingGLES20::BeginWrite(size_t bytes)
{
    // Growing may move the block and clears it, so a pointer from an earlier BeginWrite must not
    // be kept.
    if (m_Staging.size() < bytes)
        m_Staging.assign(RoundUp8(bytes), 0);
    return m_Staging.data();
}

void StreamingBufferRingGLES20::EndWrite(size_t bytes)
{
    Write(m_Staging.data(), std::min(bytes, m_Staging.size()));
}

void StreamingBufferRingGLES20::Write(const void* data, size_t bytes)
{
    // The modulo needs a ring of at least one buffer.
    m_Current = (m_Current + 1) % GetCount();
    const GLuint buffer = m_Buffers[static_cast<size_t>(m_Current)];
    if (m_Sizes[static_cast<size_t>(m_Current)] < bytes || GetGraphicsCaps().gles.preferBufferDataUploads)
        Allocate(m_Current, bytes, data);
    else
    {
        GLESBufferBindings::BindBuffer(m_Target, buffer);
        glBufferSubData(m_Target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

void StreamingBufferRingGLES20::Recreate()
{
    // The records are found by the old names, so they must go before CreateBuffers overwrites
    // those names.
    for (GLuint buffer : m_Buffers)
        UnregisterAllocationRecord(GLESBufferBindings::RecordKey(buffer));
    CreateBuffers();
}
