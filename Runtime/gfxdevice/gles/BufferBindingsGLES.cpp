/*
 * Mirrors the GL context's buffer, vertex array and attribute pointer bindings, so that calls
 * which would change nothing are skipped. All functions share one static State without a lock, so
 * they belong on the thread that owns the context. A record is either known or unknown, and an
 * unknown one lets the next call through to GL. The index buffer binding belongs to the vertex
 * array, so BindVertexArray swaps it along with the array. After GL bindings are changed by other
 * means, Invalidate must run, or needed calls are skipped.
 */
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
constexpr int kAttributeCount = 16;

struct Binding
{
    GLuint name = 0;
    // Unknown is not the same as bound to 0: while this is false, Is fails for every name, 0
    // included, so the next bind reaches GL.
    bool known = false;

    bool Is(GLuint other) const { return known && name == other; }
    void Set(GLuint other)
    {
        name = other;
        known = true;
    }
};

struct AttributePointer
{
    // GL stores the array buffer bound at the time of the pointer call with the attribute, so the
    // same offset in another buffer counts as a different setup.
    GLuint buffer = 0;
    GLint size = 0;
    GLenum type = 0;
    GLboolean normalized = GL_FALSE;
    GLsizei stride = 0;
    const void* pointer = nullptr;
    bool known = false;

    bool Same(GLuint b, GLint s, GLenum t, GLboolean n, GLsizei st, const void* p) const
    {
        return known && buffer == b && size == s && type == t && normalized == n && stride == st && pointer == p;
    }
};

struct State
{
    Binding arrayBuffer;
    /// The copy target, which the ES 3 device writes index buffers through.
    Binding copyWriteBuffer;
    /// The bound vertex array's index buffer.
    Binding elementBuffer;
    /// The default vertex array's, kept while another is bound.
    Binding defaultElementBuffer;
    Binding vertexArray;
    /// A vertex array was ever bound: until then the default is known to be
    /// bound, even after an invalidation (an ES 2 context has no other).
    bool vertexArraysUsed = false;
    // These describe the default vertex array only; pointers set while another is bound are not
    // recorded.
    AttributePointer attributes[kAttributeCount];
    /// The index buffer each other vertex array was left with, so binding it
    /// again knows what it holds.
    std::vector<std::pair<GLuint, Binding>> arrayElementBuffers;
};

// Once this many arrays are remembered, further ones are not added. Their index buffer then counts
// as unknown after a switch, which costs a bind call but stays correct.
constexpr size_t kRememberedVertexArrays = 256;

State& GetState()
{
    static State state = [] {
        State made;
        // A new context has vertex array 0 bound. The buffer bindings start unknown, so the first
        // bind of each goes to GL.
        made.vertexArray.Set(0);
        made.arrayElementBuffers.reserve(kRememberedVertexArrays);
        return made;
    }();
    return state;
}

bool InDefaultVertexArray(const State& state)
{
    // Also false while the bound array is unknown.
    return state.vertexArray.Is(0);
}

std::vector<std::pair<GLuint, Binding>>::iterator FindArray(State& state, GLuint vertexArray)
{
    return std::find_if(state.arrayElementBuffers.begin(), state.arrayElementBuffers.end(),
                        [vertexArray](const std::pair<GLuint, Binding>& entry) { return entry.first == vertexArray; });
}

void RememberElementBuffer(State& state, GLuint vertexArray, const Binding& elementBuffer)
{
    const auto found = FindArray(state, vertexArray);
    // An existing entry is overwritten even by an unknown binding, as the old value would be out
    // of date. A new entry is added only for a known one, because a missing entry already reads as
    // unknown.
    if (found != state.arrayElementBuffers.end())
        found->second = elementBuffer;
    else if (elementBuffer.known && state.arrayElementBuffers.size() < kRememberedVertexArrays)
        state.arrayElementBuffers.emplace_back(vertexArray, elementBuffer);
}

Binding RememberedElementBuffer(State& state, GLuint vertexArray)
{
    const auto found = FindArray(state, vertexArray);
    return found != state.arrayElementBuffers.end() ? found->second : Binding();
}
} // namespace

namespace GLESBufferBindings
{
void BindBuffer(GLenum target, GLuint buffer)
{
    State& state = GetState();
    Binding* binding = target == GL_ARRAY_BUFFER           ? &state.arrayBuffer
                       : target == GL_ELEMENT_ARRAY_BUFFER ? &state.elementBuffer
                       : target == GL_COPY_WRITE_BUFFER    ? &state.copyWriteBuffer
                                                           : nullptr;
    // Targets without a record have a null binding here and go to GL on every call.
    if (binding != nullptr && binding->Is(buffer))
        return;
    glBindBuffer(target, buffer);
    if (binding != nullptr)
        binding->Set(buffer);
}

void AttribPointer(GLuint attribute, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                   const void* pointer, GLuint buffer)
{
    State& state = GetState();
    // Attribute pointers are part of the vertex array, so the records may filter calls only while
    // the default array is known to be bound. In other cases, and for attributes from 16 up, the
    // call goes through.
    const bool kept = attribute < kAttributeCount && InDefaultVertexArray(state);
    if (kept && state.attributes[attribute].Same(buffer, size, type, normalized, stride, pointer))
        return;
    // The bind must come first, since glVertexAttribPointer takes its buffer from GL_ARRAY_BUFFER.
    // When the early return above is taken nothing is bound, so callers cannot count on this
    // buffer being the current one afterwards.
    BindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(attribute, size, type, normalized, stride, pointer);
    if (!kept)
        return;
    AttributePointer& record = state.attributes[attribute];
    record.buffer = buffer;
    record.size = size;
    record.type = type;
    record.normalized = normalized;
    record.stride = stride;
    record.pointer = pointer;
    record.known = true;
}

void BindVertexArray(GLuint vertexArray)
{
    State& state = GetState();
    if (state.vertexArray.Is(vertexArray))
        return;
    const bool wasDefault = InDefaultVertexArray(state);
    glBindVertexArray(vertexArray);
    state.vertexArraysUsed = true;
    // Saves the outgoing array's index buffer before the record is replaced. With buffer 5 bound
    // in the default array, binding array 3 stores 5 as the default's and takes up what array 3
    // was last left with; binding 0 again brings back 5 without a buffer call.
    if (wasDefault)
        state.defaultElementBuffer = state.elementBuffer;
    else if (state.vertexArray.known)
        RememberElementBuffer(state, state.vertexArray.name, state.elementBuffer);
    state.vertexArray.Set(vertexArray);
    if (vertexArray == 0)
        state.elementBuffer = state.defaultElementBuffer;
    else
        state.elementBuffer = RememberedElementBuffer(state, vertexArray);
}

void DeleteBuffers(GLsizei count, const GLuint* buffers)
{
    if (count <= 0)
        return;
    glDeleteBuffers(count, buffers);
    State& state = GetState();
    const bool inDefault = InDefaultVertexArray(state);
    for (GLsizei i = 0; i < count; ++i)
    {
        const GLuint name = buffers[i];
        // GL ignores name 0 in this call, and here it would match attributes that were recorded
        // without a buffer.
        if (name == 0)
            continue;
        // GL unbinds a deleted buffer from the context and from the bound vertex array.
        if (state.arrayBuffer.Is(name))
            state.arrayBuffer.Set(0);
        if (state.copyWriteBuffer.Is(name))
            state.copyWriteBuffer.Set(0);
        if (state.elementBuffer.Is(name))
            state.elementBuffer.Set(0);
        // Another array keeps the old buffer, which the name no longer names.
        if (!inDefault && state.defaultElementBuffer.Is(name))
            state.defaultElementBuffer = Binding();
        for (std::pair<GLuint, Binding>& entry : state.arrayElementBuffers)
        {
            if (entry.second.Is(name))
                entry.second = Binding();
        }
        // GL may hand the name out again for a new buffer. A record left known would then match
        // it, and a pointer call that is needed would be skipped.
        for (AttributePointer& record : state.attributes)
        {
            if (record.known && record.buffer == name)
                record.known = false;
        }
    }
}

void DeleteVertexArrays(GLsizei count, const GLuint* vertexArrays)
{
    if (count <= 0)
        return;
    glDeleteVertexArrays(count, vertexArrays);
    State& state = GetState();
    for (GLsizei i = 0; i < count; ++i)
    {
        // The name may come back for a new array, which holds no index buffer.
        const auto remembered = FindArray(state, vertexArrays[i]);
        if (remembered != state.arrayElementBuffers.end())
            state.arrayElementBuffers.erase(remembered);
        // Deleting the bound array binds the default one.
        if (vertexArrays[i] != 0 && state.vertexArray.Is(vertexArrays[i]))
        {
            state.vertexArray.Set(0);
            state.elementBuffer = state.defaultElementBuffer;
        }
    }
}

void Invalidate()
{
    State& state = GetState();
    state.arrayBuffer = Binding();
    state.copyWriteBuffer = Binding();
    state.elementBuffer = Binding();
    state.defaultElementBuffer = Binding();
    state.arrayElementBuffers.clear();
    // While the array is unknown, AttribPointer filters nothing; a BindVertexArray call makes it
    // known again.
    if (state.vertexArraysUsed)
        state.vertexArray = Binding();
    for (AttributePointer& record : state.attributes)
        record.known = false;
}
} // namespace GLESBufferBindings
