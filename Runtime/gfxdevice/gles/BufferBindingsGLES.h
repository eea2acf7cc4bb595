#pragma once
// The vertex and index buffer bindings, the vertex array and the attribute
// pointers the devices last sent to GL, so that a draw with the buffers and
// layout of the one before it sends none of them again. Every bind of the
// vertex and index targets, attribute pointer, vertex array bind and buffer
// or vertex array deletion of the devices goes through here. GL code beside
// the devices that changes any of these must call Invalidate afterwards
// (GfxDevice::InvalidateState does).
//
// Nothing is unbound after use: whoever needs a target bound (to a buffer,
// or to none for client memory) binds it here first. Attribute pointers are
// kept for the default vertex array only; the devices' own vertex arrays are
// recorded once and bound whole. The index binding belongs to the bound
// vertex array: binding another one brings back what was known of that
// one's index buffer when it was last bound (of the default one's too).
//
// One GL context, on the render thread.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstdint>

namespace GLESBufferBindings
{
/// The key a GL buffer's bytes are recorded under in the allocation record:
/// the name tagged so it cannot meet a real address.
inline uintptr_t RecordKey(GLuint buffer)
{
    return static_cast<uintptr_t>(buffer) | 0xC0000000u;
}

/// target: GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER and GL_COPY_WRITE_BUFFER are filtered; any other is
/// bound as asked.
void BindBuffer(GLenum target, GLuint buffer);
/// glVertexAttribPointer reading from buffer (0: pointer is an address in client memory), which it binds
/// only when the attribute is not already pointed there so.
void AttribPointer(GLuint attribute, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                   const void* pointer, GLuint buffer);
void BindVertexArray(GLuint vertexArray);
/// glDeleteBuffers; the names are forgotten wherever they were bound or pointed at.
void DeleteBuffers(GLsizei count, const GLuint* buffers);
void DeleteVertexArrays(GLsizei count, const GLuint* vertexArrays);
/// Nothing is known any more: the next request of each kind reaches GL.
void Invalidate();
} // namespace GLESBufferBindings
