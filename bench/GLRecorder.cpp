// The GL recorder: a library loaded before the driver's (LD_PRELOAD) that
// writes every GL and EGL call of a run, with the memory each call read, to
// the file VELTO_GL_RECORD names, so that the memory floor can do the same
// GL work without the engine. Without VELTO_GL_RECORD it only passes calls
// on.
//
// The core functions are defined under their own names, so they stand in
// for the driver's exports; the extension functions only through
// eglGetProcAddress, as the driver offers them, so a program sees the same
// set of functions with the recorder as without it. One lock is held across
// each call: the stream keeps the order the calls ran in, across threads.

#include "bench/GLArgumentSizes.h"
#include "bench/GLRecording.h"

#include <EGL/egl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using namespace GLRecording;

// One lock guards the stream and the maps below. It is recursive because a real call may come back
// into a wrapper on the same thread, for example from a debug callback that calls GL; a plain
// mutex would deadlock there.
std::recursive_mutex& Lock()
{
    static std::recursive_mutex lock;
    return lock;
}

/// The stream, opened at the first call; null when not recording.
FILE* Stream()
{
    // The initialiser runs once, even if several threads make the first call together. An unset or
    // empty variable and a file that cannot be opened all give null, and every caller takes null
    // as "pass calls on".
    static FILE* stream = [] {
        const char* path = std::getenv("VELTO_GL_RECORD");
        if (path == nullptr || *path == '\0')
            return static_cast<FILE*>(nullptr);
        FILE* opened = std::fopen(path, "wb");
        if (opened == nullptr)
        {
            std::fprintf(stderr, "GL recorder: cannot write %s\n", path);
            return opened;
        }
        // A 1 MiB buffer keeps the many small events from each becoming a system call. It has to
        // be set before the first write to the stream.
        std::setvbuf(opened, nullptr, _IOFBF, 1 << 20);
        std::fwrite(kMagic, 1, sizeof(kMagic), opened);
        return opened;
    }();
    return stream;
}

uint8_t ThreadIndex();

// Runs when the library is unloaded or the process exits normally, so kEnd marks a complete
// stream. Stream() opens the file here if nothing did before, so a run without GL calls leaves
// just the magic and kEnd. The stream is flushed but not closed.
__attribute__((destructor)) void CloseStream()
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (FILE* stream = Stream())
    {
        const uint16_t op = kEnd;
        const uint8_t thread = ThreadIndex();
        std::fwrite(&op, sizeof(op), 1, stream);
        std::fwrite(&thread, sizeof(thread), 1, stream);
        std::fflush(stream);
    }
}

// One event, built in memory and written in one piece by Emit. An event emitted while another is
// still being built, such as a fault or a client array during a draw, therefore lands whole in
// front of it and not in its middle.
class Event
{
public:
    Event(uint16_t op, uint8_t thread)
    {
        Put(op);
        Put(thread);
    }
    // Appends the value's bytes in the machine's own byte order, without padding or alignment: op
    // and thread index together take 3 bytes. The type passed fixes the field's width, which is
    // why callers cast to the width the format names.
    template <class T>
    void Put(T value)
    {
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
    }
    // Writes a 32-bit size, then the bytes. Size 0 with a null pointer is allowed and leaves just
    // the size, which keeps the field in its place when there is nothing to carry.
    void PutBytes(const void* bytes, size_t size)
    {
        Put(static_cast<uint32_t>(size));
        const uint8_t* from = static_cast<const uint8_t*>(bytes);
        m_Bytes.insert(m_Bytes.end(), from, from + size);
    }
    void Emit() const
    {
        if (FILE* stream = Stream())
            std::fwrite(m_Bytes.data(), 1, m_Bytes.size(), stream);
    }

private:
    std::vector<uint8_t> m_Bytes;
};

// Numbers threads from 0 in the order they first get here, and each thread keeps its number. The
// stream has 8 bits for it, so the numbers are distinct for the first 256 threads.
uint8_t ThreadIndex()
{
    static std::atomic<int> next{0};
    thread_local int index = -1;
    if (index < 0)
        index = next.fetch_add(1);
    return static_cast<uint8_t>(index);
}

/// Said once per reason, in the stream and on stderr.
void Fault(const char* function, const char* why)
{
    static std::set<std::string> said;
    const std::string text = std::string(function) + ": " + why;
    if (!said.insert(text).second)
        return;
    std::fprintf(stderr, "GL recorder: %s\n", text.c_str());
    Event event(kRecordingFault, ThreadIndex());
    event.PutBytes(text.data(), text.size());
    event.Emit();
}

// RTLD_NEXT starts the search after this library. A plain lookup could find the recorder's own
// eglCreateContext, which would then call itself without end.
template <class Function>
Function RealEGL(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using GetProcAddressFunction = __eglMustCastToProperFunctionPointerType (*)(const char*);

GetProcAddressFunction RealGetProcAddress()
{
    static const auto real = RealEGL<GetProcAddressFunction>("eglGetProcAddress");
    return real;
}

// Finds the driver's function among its exports first and through its eglGetProcAddress otherwise,
// since extension functions need not be exported. Aborts when neither has it, so a wrapper never
// calls through null.
template <class Function>
Function RealGL(const char* name)
{
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr)
        found = reinterpret_cast<void*>(RealGetProcAddress()(name));
    if (found == nullptr)
    {
        std::fprintf(stderr, "GL recorder: the driver has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

// The recorder's own state queries go straight to the driver through this pointer. Through the
// wrapper they would appear in the stream as calls of the program.
GetIntegerFunction RealGetInteger()
{
    static const auto real = RealGL<GetIntegerFunction>("glGetIntegerv");
    return real;
}

// --- Contexts, surfaces and mapped ranges ---------------------------------

std::map<void*, uint32_t>& Handles()
{
    static std::map<void*, uint32_t> handles;
    return handles;
}

// Gives 0 for a null handle and also for one that Remember has not seen, so the stream shows both
// as "none".
uint32_t IndexOf(void* handle)
{
    if (handle == nullptr)
        return 0;
    const auto found = Handles().find(handle);
    return found != Handles().end() ? found->second : 0;
}

// Contexts and surfaces share one counter that starts at 1 and is not reused. If a context with
// index 1 is destroyed and a later one gets the same address as the third handle made, the map
// entry is overwritten with 3, and the stream can tell the two apart.
uint32_t Remember(void* handle)
{
    static uint32_t next = 1;
    return handle == nullptr ? 0 : (Handles()[handle] = next++);
}

// Per thread, as EGL's current context is. It is the key to the mapped ranges and client arrays
// below, and null until the thread makes a context current.
thread_local void* g_CurrentContext = nullptr;

// A range the program has mapped. The offset is the range's start within the buffer and is needed
// to update the index copy; base already points at that start, so it is not added when the mapped
// memory is read.
struct Mapping
{
    const uint8_t* base = nullptr;
    size_t offset = 0;
    size_t length = 0;
    GLbitfield access = 0;
};

// --- Index buffers ----------------------------------------------------------------
// A draw from client-side vertex arrays reads as many vertices as its largest
// index says; when the indices are in a buffer, the recorder keeps a copy of
// what was written into each index buffer to find it.

std::map<GLuint, std::vector<uint8_t>>& IndexBufferCopies()
{
    static std::map<GLuint, std::vector<uint8_t>> copies;
    return copies;
}

/// The buffer bound to a target the program writes indices through: the
/// index target, or the copy target (which leaves a bound vertex array's
/// index buffer alone).
GLuint BoundBuffer(GLenum target)
{
    GLint bound = 0;
    RealGetInteger()(target == GL_COPY_WRITE_BUFFER ? GL_COPY_WRITE_BUFFER_BINDING : GL_ELEMENT_ARRAY_BUFFER_BINDING,
                     &bound);
    return static_cast<GLuint>(bound);
}

GLuint BoundIndexBuffer()
{
    return BoundBuffer(GL_ELEMENT_ARRAY_BUFFER);
}

// Does nothing for a buffer without a copy, which is one that glBufferData has not filled through
// a tracked target, nor for a write that would run past the copy's end. The copy's size is set by
// glBufferData alone.
void CopyIntoIndexBuffer(GLenum target, size_t offset, const void* bytes, size_t size)
{
    const auto found = IndexBufferCopies().find(BoundBuffer(target));
    if (found == IndexBufferCopies().end() || bytes == nullptr || offset + size > found->second.size())
        return;
    std::memcpy(found->second.data() + offset, bytes, size);
}

// Updates the copies from the arguments of a call about to be made. It relies on the binding at
// that moment, so it has to run in the same locked section as the call.
void TrackIndexBuffers(Function function, const uint64_t* raw)
{
    // Handled before the target is read, because the first argument of glDeleteBuffers is a count.
    // Dropping the copy keeps a later buffer with the same name from being read with old indices.
    if (function == Function::glDeleteBuffers)
    {
        const GLsizei count = FromRaw<GLsizei>(raw[0]);
        const GLuint* names = FromRaw<const GLuint*>(raw[1]);
        for (GLsizei i = 0; names != nullptr && i < count; ++i)
            IndexBufferCopies().erase(names[i]);
        return;
    }
    const GLenum target = FromRaw<GLenum>(raw[0]);
    if (target != GL_ELEMENT_ARRAY_BUFFER && target != GL_COPY_WRITE_BUFFER)
        return;
    if (function == Function::glBufferData)
    {
        // Also replaces an earlier copy, as glBufferData replaces the buffer's storage. With null
        // data the copy stays at zeros but has its full size, so that later partial writes and
        // mapped writes fit into it.
        std::vector<uint8_t>& copy = IndexBufferCopies()[BoundBuffer(target)];
        copy.assign(static_cast<size_t>(FromRaw<GLsizeiptr>(raw[1])), 0);
        if (const uint8_t* data = FromRaw<const uint8_t*>(raw[2]))
            std::memcpy(copy.data(), data, copy.size());
    }
    else if (function == Function::glBufferSubData)
        CopyIntoIndexBuffer(target, static_cast<size_t>(FromRaw<GLintptr>(raw[1])), FromRaw<const void*>(raw[3]),
                            static_cast<size_t>(FromRaw<GLsizeiptr>(raw[2])));
}

constexpr bool TracksIndexBuffers(Function function)
{
    return function == Function::glBufferData || function == Function::glBufferSubData ||
           function == Function::glDeleteBuffers;
}

std::map<std::pair<void*, GLenum>, Mapping>& Mappings()
{
    static std::map<std::pair<void*, GLenum>, Mapping> mappings;
    return mappings;
}

// Runs after the real call, since it needs the pointer the driver returned. A failed mapping gives
// null and leaves no entry.
void RememberMapping(Function function, const uint64_t* raw, void* mapped)
{
    if (mapped == nullptr)
        return;
    Mapping mapping;
    mapping.base = static_cast<const uint8_t*>(mapped);
    const GLenum target = FromRaw<GLenum>(raw[0]);
    // This call takes no range and maps the whole buffer, so the length comes from the driver. The
    // extension offers write access only, hence the fixed access bit; the offset stays 0.
    if (function == Function::glMapBufferOES)
    {
        static const auto getParameter =
            RealGL<void(GL_APIENTRYP)(GLenum, GLenum, GLint*)>("glGetBufferParameteriv");
        GLint size = 0;
        getParameter(target, GL_BUFFER_SIZE, &size);
        mapping.length = size > 0 ? static_cast<size_t>(size) : 0;
        mapping.access = GL_MAP_WRITE_BIT;
    }
    else
    {
        mapping.offset = static_cast<size_t>(FromRaw<GLintptr>(raw[1]));
        mapping.length = static_cast<size_t>(FromRaw<GLsizeiptr>(raw[2]));
        mapping.access = FromRaw<GLbitfield>(raw[3]);
    }
    Mappings()[{g_CurrentContext, target}] = mapping;
}

/// What the program wrote into the mapped range before a flush or an unmap hands it back.
void WriteMappedBytes(Event& event, Function function, const uint64_t* raw)
{
    const auto found = Mappings().find({g_CurrentContext, FromRaw<GLenum>(raw[0])});
    if (found == Mappings().end())
    {
        event.PutBytes(nullptr, 0);
        return;
    }
    const Mapping& mapping = found->second;
    const GLenum target = FromRaw<GLenum>(raw[0]);
    const bool indices = target == GL_ELEMENT_ARRAY_BUFFER || target == GL_COPY_WRITE_BUFFER;
    const bool flush = function == Function::glFlushMappedBufferRange || function == Function::glFlushMappedBufferRangeEXT;
    // A flush's offset counts from the start of the mapped range, not of the buffer. With a range
    // mapped at 256 and a flush of 128 bytes at 64, the bytes come from base + 64 and go to 256 +
    // 64 = 320 in the index copy. The mapping stays, as more flushes and the unmap follow.
    if (flush)
    {
        const size_t offset = static_cast<size_t>(FromRaw<GLintptr>(raw[1]));
        const size_t length = static_cast<size_t>(FromRaw<GLsizeiptr>(raw[2]));
        const bool inside = offset + length <= mapping.length;
        event.PutBytes(inside ? mapping.base + offset : nullptr, inside ? length : 0);
        if (indices && inside)
            CopyIntoIndexBuffer(target, mapping.offset + offset, mapping.base + offset, length);
        return;
    }
    // What is left is an unmap. A range mapped for reading only has nothing new, and one mapped
    // with explicit flushing has had its bytes carried by its flushes, so both write size 0.
    const bool written = (mapping.access & GL_MAP_WRITE_BIT) != 0 && (mapping.access & GL_MAP_FLUSH_EXPLICIT_BIT) == 0;
    event.PutBytes(mapping.base, written ? mapping.length : 0);
    if (indices && written)
        CopyIntoIndexBuffer(target, mapping.offset, mapping.base, mapping.length);
    // Last, because mapping refers into this entry.
    Mappings().erase(found);
}

// --- Client-side vertex arrays ---------------------------------------------------
// Only vertex array 0 can read client memory. Its arrays are read at each
// draw, so the recorder writes their bytes before the draw, as far as it reads.

struct ClientAttribute
{
    const uint8_t* pointer = nullptr;
    GLint size = 0;
    GLenum type = 0;
    GLboolean normalized = GL_FALSE;
    bool integer = false;
    GLsizei stride = 0;
    bool enabled = false;
};

// Attributes with an index of 16 or more are not tracked.
constexpr size_t kAttributes = 16;

struct ClientArrays
{
    GLuint vertexArray = 0;
    ClientAttribute attributes[kAttributes];
};

std::map<void*, ClientArrays>& ClientArraysByContext()
{
    static std::map<void*, ClientArrays> arrays;
    return arrays;
}

// The first use in a context creates an entry with vertex array 0 bound and all attributes
// disabled, which is the state a new context starts in.
ClientArrays& CurrentClientArrays()
{
    return ClientArraysByContext()[g_CurrentContext];
}

size_t ComponentBytes(GLenum type)
{
    switch (type)
    {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT:
    // The extension's constant has a different value from the core one, so both need a case.
    case GL_HALF_FLOAT_OES:
        return 2;
    // Int, unsigned int, float and fixed all take 4 bytes.
    default:
        return 4;
    }
}

// The bytes one vertex takes without the gap its stride may leave: three shorts take 3 * 2 = 6.
// The packed types hold all four components in one 32-bit word, so size times component would give
// too much.
size_t VertexBytes(const ClientAttribute& attribute)
{
    if (attribute.type == GL_INT_2_10_10_10_REV || attribute.type == GL_UNSIGNED_INT_2_10_10_10_REV)
        return 4;
    return static_cast<size_t>(attribute.size) * ComponentBytes(attribute.type);
}

/// Keeps vertex array 0's client state as the calls change it.
void TrackClientArrays(Function function, const uint64_t* raw)
{
    ClientArrays& arrays = CurrentClientArrays();
    if (function == Function::glBindVertexArray)
    {
        arrays.vertexArray = FromRaw<GLuint>(raw[0]);
        return;
    }
    const GLuint index = FromRaw<GLuint>(raw[0]);
    // While another vertex array is bound, these calls change that one. The state of array 0 is
    // left as it was and counts again once 0 is bound.
    if (arrays.vertexArray != 0 || index >= kAttributes)
        return;
    ClientAttribute& attribute = arrays.attributes[index];
    switch (function)
    {
    case Function::glEnableVertexAttribArray:
        attribute.enabled = true;
        return;
    case Function::glDisableVertexAttribArray:
        attribute.enabled = false;
        return;
    case Function::glVertexAttribPointer:
    case Function::glVertexAttribIPointer:
    {
        // The buffer bound to GL_ARRAY_BUFFER at this call decides what the pointer means: with a
        // buffer it is an offset, without one an address. A binding made later does not change
        // that, so it is settled here and not at the draw.
        GLint buffer = 0;
        RealGetInteger()(GL_ARRAY_BUFFER_BINDING, &buffer);
        const bool integer = function == Function::glVertexAttribIPointer;
        attribute.pointer = buffer == 0 ? FromRaw<const uint8_t*>(raw[integer ? 4 : 5]) : nullptr;
        attribute.size = FromRaw<GLint>(raw[1]);
        attribute.type = FromRaw<GLenum>(raw[2]);
        attribute.normalized = integer ? GL_FALSE : FromRaw<GLboolean>(raw[3]);
        attribute.integer = integer;
        // The integer variant has no normalized argument, so its stride and pointer each sit one
        // place earlier: 3 and 4 instead of 4 and 5.
        attribute.stride = FromRaw<GLsizei>(raw[integer ? 3 : 4]);
        return;
    }
    default:
        return;
    }
}

/// The vertices a draw reads: first + count for arrays, the largest index + 1 for client indices; 0 when unknown.
size_t VerticesRead(Function function, const uint64_t* raw)
{
    // With first 4 and count 6 the draw reads vertices 4 to 9. The result is 10, as the recorded
    // arrays start at vertex 0.
    if (function == Function::glDrawArrays)
        return static_cast<size_t>(std::max(0, FromRaw<GLint>(raw[1]) + FromRaw<GLsizei>(raw[2])));
    // glDrawRangeElements has start and end before the count, which moves count, type and indices
    // two places back.
    const bool range = function == Function::glDrawRangeElements;
    const GLsizei count = FromRaw<GLsizei>(raw[range ? 3 : 1]);
    const GLenum type = FromRaw<GLenum>(raw[range ? 4 : 2]);
    const void* indices = FromRaw<const void*>(raw[range ? 5 : 3]);
    if (count <= 0)
        return 0;
    const size_t indexBytes = type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : 4;
    if (const GLuint buffer = BoundIndexBuffer(); buffer != 0)
    {
        // The pointer is an offset into the buffer.
        const auto found = IndexBufferCopies().find(buffer);
        const size_t offset = reinterpret_cast<uintptr_t>(indices);
        // Without a copy, or with a range that leaves it, the indices cannot be read, and 0 tells
        // the caller that the extent is unknown.
        if (found == IndexBufferCopies().end() || offset + count * indexBytes > found->second.size())
            return 0;
        indices = found->second.data() + offset;
    }
    if (indices == nullptr)
        return 0;
    // Indices {0, 2, 5} give 6: the arrays have to be recorded from vertex 0 up to the largest
    // index, whether or not the draw uses the vertices between.
    size_t largest = 0;
    for (GLsizei i = 0; i < count; ++i)
    {
        const size_t index = type == GL_UNSIGNED_BYTE    ? static_cast<const uint8_t*>(indices)[i]
                             : type == GL_UNSIGNED_SHORT ? static_cast<const uint16_t*>(indices)[i]
                                                         : static_cast<const uint32_t*>(indices)[i];
        largest = std::max(largest, index);
    }
    return largest + 1;
}

/// Before a draw: the bytes of every enabled client array it reads.
void WriteClientArrays(Function function, const uint64_t* raw)
{
    const ClientArrays& arrays = CurrentClientArrays();
    if (arrays.vertexArray != 0)
        return;
    bool any = false;
    for (const ClientAttribute& attribute : arrays.attributes)
        any |= attribute.enabled && attribute.pointer != nullptr;
    if (!any)
        return;
    const bool instanced = function == Function::glDrawArraysInstanced || function == Function::glDrawElementsInstanced;
    // For instanced draws the extent is not worked out, so they take the fault path below as soon
    // as a client array is enabled.
    const size_t vertices = instanced ? 0 : VerticesRead(function, raw);
    if (vertices == 0)
    {
        std::string attributes;
        for (size_t index = 0; index < kAttributes; ++index)
            if (arrays.attributes[index].enabled && arrays.attributes[index].pointer != nullptr)
                attributes += " " + std::to_string(index);
        return Fault(FunctionName(static_cast<uint16_t>(function)),
                     ("a draw from client-side vertex arrays whose extent the recorder cannot tell (attributes" +
                      attributes + ")")
                         .c_str());
    }
    for (size_t index = 0; index < kAttributes; ++index)
    {
        const ClientAttribute& attribute = arrays.attributes[index];
        if (!attribute.enabled || attribute.pointer == nullptr)
            continue;
        // Stride 0 means tightly packed, so the step is the vertex's own size. The event keeps the
        // stride as the program gave it.
        const size_t stride = attribute.stride > 0 ? static_cast<size_t>(attribute.stride) : VertexBytes(attribute);
        Event event(kClientArray, ThreadIndex());
        event.Put(static_cast<uint32_t>(index));
        event.Put(static_cast<int32_t>(attribute.size));
        event.Put(static_cast<uint32_t>(attribute.type));
        event.Put(static_cast<uint8_t>(attribute.normalized));
        event.Put(static_cast<uint8_t>(attribute.integer));
        event.Put(static_cast<int32_t>(attribute.stride));
        // The last vertex counts with its own bytes and not with a full stride. Ten vertices of
        // three floats with stride 16 take 9 * 16 + 12 = 156 bytes; reading 160 could run past the
        // end of the program's array.
        event.PutBytes(attribute.pointer, (vertices - 1) * stride + VertexBytes(attribute));
        event.Emit();
    }
}

constexpr bool TracksClientArrays(Function function)
{
    return function == Function::glBindVertexArray || function == Function::glEnableVertexAttribArray ||
           function == Function::glDisableVertexAttribArray || function == Function::glVertexAttribPointer ||
           function == Function::glVertexAttribIPointer;
}

constexpr bool Draws(Function function)
{
    return function == Function::glDrawArrays || function == Function::glDrawArraysInstanced ||
           function == Function::glDrawElements || function == Function::glDrawElementsInstanced ||
           function == Function::glDrawRangeElements;
}

// --- GL calls -----------------------------------------------------------------

void WriteStrings(Event& event, Function function, const uint64_t* raw, const GLchar* const* strings)
{
    if (strings == nullptr)
    {
        event.Put(static_cast<uint8_t>(kNull));
        return;
    }
    const size_t count = StringCount(function, raw);
    const GLint* lengths = function == Function::glShaderSource ? FromRaw<const GLint*>(raw[3]) : nullptr;
    event.Put(static_cast<uint8_t>(kStrings));
    event.Put(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        const size_t length =
            lengths != nullptr && lengths[i] >= 0 ? static_cast<size_t>(lengths[i]) : std::strlen(strings[i]);
        event.PutBytes(strings[i], length);
    }
}

// Called once per parameter, before the real call. Scalars, syncs and callbacks add nothing, since
// their raw value is already in the event. For an output parameter it stores the rule in output,
// which WriteOutput needs once the call has filled the memory.
template <class T>
void WriteInput(Event& event, Function function, int param, const uint64_t* raw, OutputRule& output)
{
    constexpr ParamKind kind = KindOf<T>();
    if constexpr (kind == ParamKind::Strings)
        WriteStrings(event, function, raw, FromRaw<T>(raw[param]));
    else if constexpr (kind == ParamKind::Input)
    {
        const InputRule rule = RuleForInput(function, param, raw, RealGetInteger());
        if (rule.fault != nullptr)
            Fault(FunctionName(static_cast<uint16_t>(function)), rule.fault);
        event.Put(static_cast<uint8_t>(rule.tag));
        if (rule.tag == kBytes)
            event.PutBytes(FromRaw<const void*>(raw[param]), rule.bytes);
    }
    else if constexpr (kind == ParamKind::Output)
    {
        output = RuleForOutput(function, param, raw, RealGetInteger());
        event.Put(output.capacity);
    }
}

// Called after the real call, when the memory holds its result. Each output parameter gets a size
// field, 0 where the rule does not keep the bytes, the pointer is null, or the value is an offset
// into a buffer and cannot be read as an address.
template <class T>
void WriteOutput(Event& event, const uint64_t raw, const OutputRule& output)
{
    if constexpr (KindOf<T>() == ParamKind::Output)
    {
        const bool kept = output.keep && output.capacity != kPassPointer && raw != 0;
        event.PutBytes(FromRaw<const void*>(raw), kept ? output.capacity : 0);
    }
}

// The path of every recorded GL call. The index sequence pairs each parameter type with its
// position, so the fold expressions treat parameters from left to right. The order of the steps is
// the order of the fields in the stream; a change here changes the format.
template <Function F, class R, class... A, size_t... I>
R RecordIndexed(std::index_sequence<I...>, R(GL_APIENTRYP real)(A...), A... args)
{
    // When not recording, the call goes through without the lock.
    if (Stream() == nullptr)
        return real(args...);
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Event event(static_cast<uint16_t>(F), ThreadIndex());
    // The extra element keeps the array from having length zero for functions without parameters,
    // such as glFinish. It is not written to the stream.
    const uint64_t raw[sizeof...(A) + 1] = {ToRaw(args)..., 0};
    for (size_t i = 0; i < sizeof...(A); ++i)
        event.Put(raw[i]);
    OutputRule outputs[sizeof...(A) + 1];
    (WriteInput<A>(event, F, static_cast<int>(I), raw, outputs[I]), ...);
    // All that reads the program's memory or the state before the call happens from here to the
    // real call. An unmap would take the memory away, and the program may reuse its arrays once
    // the call has returned.
    if constexpr (CarriesMappedBytes(F))
        WriteMappedBytes(event, F, raw);
    if constexpr (Draws(F))
        WriteClientArrays(F, raw);
    if constexpr (TracksClientArrays(F))
        TrackClientArrays(F, raw);
    if constexpr (TracksIndexBuffers(F))
        TrackIndexBuffers(F, raw);
    if constexpr (std::is_void_v<R>)
    {
        real(args...);
        (WriteOutput<A>(event, raw[I], outputs[I]), ...);
        event.Emit();
    }
    else
    {
        const R result = real(args...);
        // The result comes before the outputs, as the format has it.
        event.Put(ToRaw(result));
        (WriteOutput<A>(event, raw[I], outputs[I]), ...);
        // Only now is the mapped pointer known; the later flush or unmap finds it by context and
        // target.
        if constexpr (MapsBuffer(F))
            RememberMapping(F, raw, result);
        event.Emit();
        return result;
    }
}

// The parameter types are deduced from the driver's function pointer alone. type_identity_t keeps
// the arguments out of the deduction, so they convert to those types instead of conflicting with
// them.
template <Function F, class R, class... A>
R RecordCall(R(GL_APIENTRYP real)(A...), std::type_identity_t<A>... args)
{
    return RecordIndexed<F, R, A...>(std::index_sequence_for<A...>(), real, args...);
}
} // namespace

// Body of every wrapper: looks the driver's function up at the wrapper's first call, keeps the
// pointer, and records under the function's own op.
#define VELTO_GL_BODY(name, ret, params, args)                                                                         \
    {                                                                                                                  \
        static const auto real = RealGL<ret(GL_APIENTRYP) params>(#name);                                              \
        return RecordCall<Function::name>(real VELTO_GL_COMMA_ARGS args);                                              \
    }
// Puts a comma before the arguments only if there are any: (mode, first, count) becomes ", mode,
// first, count", and () becomes nothing, so RecordCall(real) stays valid.
#define VELTO_GL_COMMA_ARGS(...) __VA_OPT__(, ) __VA_ARGS__

// The core functions under the driver's names; the extensions in a namespace,
// reached only by eglGetProcAddress.
#define VELTO_GL(name, ret, params, args) extern "C" GL_APICALL ret GL_APIENTRY name params VELTO_GL_BODY(name, ret, params, args)
// Empty in this pass, so the list yields the core functions alone; the second pass below does the
// reverse.
#define VELTO_GL_EXT(name, ret, params, args)
#include "bench/GLRecordedFunctions.h"
#undef VELTO_GL_EXT
#undef VELTO_GL

namespace RecordedExtensions
{
#define VELTO_GL(name, ret, params, args)
#define VELTO_GL_EXT(name, ret, params, args) ret GL_APIENTRY name params VELTO_GL_BODY(name, ret, params, args)
#include "bench/GLRecordedFunctions.h"
#undef VELTO_GL_EXT
#undef VELTO_GL
} // namespace RecordedExtensions

namespace
{
struct Wrapper
{
    const char* name;
    __eglMustCastToProperFunctionPointerType function;
};

// The same list of functions once more, as a table from name to wrapper for eglGetProcAddress.
// Core functions are in it too, since a program may ask for those by name as well.
const Wrapper kWrappers[] = {
#define VELTO_GL(name, ret, params, args) {#name, reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&::name)},
#define VELTO_GL_EXT(name, ret, params, args)                                                                          \
    {#name, reinterpret_cast<__eglMustCastToProperFunctionPointerType>(&RecordedExtensions::name)},
#include "bench/GLRecordedFunctions.h"
#undef VELTO_GL_EXT
#undef VELTO_GL
};

// Copies the name and value pairs up to EGL_NONE, which is not written. The count is of integers,
// not of pairs: {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE} gives 2 and two values. A null list
// gives 0.
void PutAttributes(Event& event, const EGLint* attributes)
{
    std::vector<EGLint> list;
    for (const EGLint* at = attributes; at != nullptr && *at != EGL_NONE; at += 2)
        list.insert(list.end(), {at[0], at[1]});
    event.Put(static_cast<uint32_t>(list.size()));
    for (EGLint value : list)
        event.Put(static_cast<int32_t>(value));
}

/// A context or surface the program lets go of (kDestroyContext, kDestroySurface).
void RecordRelease(EGLEvent kind, void* handle)
{
    if (Stream() == nullptr)
        return;
    Event event(kind, ThreadIndex());
    event.Put(IndexOf(handle));
    event.Emit();
}
} // namespace

// --- EGL ------------------------------------------------------------------------

extern "C" EGLAPI __eglMustCastToProperFunctionPointerType EGLAPIENTRY eglGetProcAddress(const char* name)
{
    // The driver is asked first, so a function it does not offer stays null for the program even
    // where a wrapper exists. When not recording, the program gets the driver's own pointer.
    const __eglMustCastToProperFunctionPointerType real = RealGetProcAddress()(name);
    if (real == nullptr || Stream() == nullptr || name == nullptr)
        return real;
    for (const Wrapper& wrapper : kWrappers)
    {
        if (std::strcmp(wrapper.name, name) == 0)
            return wrapper.function;
    }
    // Calls through this pointer would be absent from the stream, so the fault marks the recording
    // as incomplete. EGL names start with "egl" and do not match.
    if (std::strncmp(name, "gl", 2) == 0)
    {
        std::lock_guard<std::recursive_mutex> lock(Lock());
        Fault(name, "obtained, but the recorder does not wrap it");
    }
    return real;
}

extern "C" EGLAPI EGLContext EGLAPIENTRY eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext share,
                                                          const EGLint* attributes)
{
    static const auto real = RealEGL<decltype(&eglCreateContext)>("eglCreateContext");
    std::lock_guard<std::recursive_mutex> lock(Lock());
    const EGLContext made = real(display, config, share, attributes);
    if (Stream() == nullptr)
        return made;
    // Written after the real call, as the event ends with the new context's index. A failed
    // creation returns a null context, for which Remember gives 0.
    Event event(kCreateContext, ThreadIndex());
    event.Put(IndexOf(share));
    PutAttributes(event, attributes);
    event.Put(Remember(made));
    event.Emit();
    return made;
}

extern "C" EGLAPI EGLBoolean EGLAPIENTRY eglDestroyContext(EGLDisplay display, EGLContext context)
{
    static const auto real = RealEGL<decltype(&eglDestroyContext)>("eglDestroyContext");
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // Goes into the stream before the driver destroys the context, so no other thread's event for
    // a new context can come ahead of it.
    RecordRelease(kDestroyContext, context);
    // A context made later may get the same address: it starts with none of these.
    ClientArraysByContext().erase(context);
    std::erase_if(Mappings(), [context](const auto& entry) { return entry.first.first == context; });
    return real(display, context);
}

extern "C" EGLAPI EGLSurface EGLAPIENTRY eglCreatePbufferSurface(EGLDisplay display, EGLConfig config,
                                                                 const EGLint* attributes)
{
    static const auto real = RealEGL<decltype(&eglCreatePbufferSurface)>("eglCreatePbufferSurface");
    std::lock_guard<std::recursive_mutex> lock(Lock());
    const EGLSurface made = real(display, config, attributes);
    if (Stream() == nullptr)
        return made;
    Event event(kCreatePbufferSurface, ThreadIndex());
    PutAttributes(event, attributes);
    event.Put(Remember(made));
    event.Emit();
    return made;
}

extern "C" EGLAPI EGLBoolean EGLAPIENTRY eglDestroySurface(EGLDisplay display, EGLSurface surface)
{
    static const auto real = RealEGL<decltype(&eglDestroySurface)>("eglDestroySurface");
    std::lock_guard<std::recursive_mutex> lock(Lock());
    RecordRelease(kDestroySurface, surface);
    return real(display, surface);
}

extern "C" EGLAPI EGLBoolean EGLAPIENTRY eglMakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read,
                                                        EGLContext context)
{
    static const auto real = RealEGL<decltype(&eglMakeCurrent)>("eglMakeCurrent");
    std::lock_guard<std::recursive_mutex> lock(Lock());
    const EGLBoolean made = real(display, draw, read, context);
    // Only on success, since a failed call leaves the old context current. Releasing the context
    // sets this to null, and the event then carries index 0.
    if (made)
        g_CurrentContext = context;
    if (Stream() != nullptr && made)
    {
        Event event(kMakeCurrent, ThreadIndex());
        event.Put(IndexOf(draw));
        event.Put(IndexOf(read));
        event.Put(IndexOf(context));
        event.Emit();
    }
    return made;
}

extern "C" EGLAPI EGLBoolean EGLAPIENTRY eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    static const auto real = RealEGL<decltype(&eglSwapBuffers)>("eglSwapBuffers");
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // Recorded ahead of the real call, as the event holds no result. The lock is kept until the
    // swap returns, so events of other threads stay behind it.
    if (Stream() != nullptr)
    {
        Event event(kSwapBuffers, ThreadIndex());
        event.Put(IndexOf(surface));
        event.Emit();
    }
    return real(display, surface);
}
