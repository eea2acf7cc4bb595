/*
 * Takes the place of the GL entry points for the libraries in the process and passes each call on
 * to the driver's function of the same name. A wrapper finds the driver's function once, counts
 * the call, traces it if asked, reports it to GLMinimalProgram while that is observing, and then
 * enters the driver inside a heapcalls::LibraryCall scope. The report comes before the driver's
 * call except in glMapBufferRange, which has no pointer to report until the driver returns. The
 * running count goes on from start to end, while the tally by name and the trace share one switch.
 */
#include "bench/GLCallCounter.h"

#include "bench/GLMinimalProgram.h"

#include "Runtime/core/memory/tests/HeapCallCounting.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <dlfcn.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace
{
// Nothing sets this back to zero, so the calls of a stretch of work are the difference between two
// GetCount readings.
uint64_t g_Count = 0;
// Gates both the tally and the trace; the total in g_Count grows whether it is on or off.
bool g_Tallying = false;

// The map is built on first use, so an entry point called during another file's static
// initialization still finds it ready.
std::map<std::string, uint64_t>& Tally()
{
    static std::map<std::string, uint64_t> tally;
    return tally;
}

void Count(const char* name)
{
    ++g_Count;
    // The lookup builds a std::string and may add a map node, both of which can take from the
    // heap. With tallying off the map is not touched, and counting is one increment.
    if (g_Tallying)
        ++Tally()[name];
}

// Three overloads cover the argument kinds. Trace casts each argument to exactly one of these
// types first, because an int converts equally well to long long and to double and an uncast call
// would be ambiguous.
void PrintArgument(long long value)
{
    std::printf(" %lld", value);
}
void PrintArgument(double value)
{
    std::printf(" %g", value);
}
void PrintArgument(const void* value)
{
    std::printf(" %p", value);
}

/// The uniform's values after " =": count (the second argument) times the
/// components its name gives, from its last argument.
template <class Location, class Count, class... Rest>
void TraceUniformValues(const char* name, Location, Count count, Rest... rest)
{
    // Trace compiles this for the signatures of all entry points, not just the uniforms. The test
    // drops those whose second argument is no count or that have nothing after it, where the index
    // of the last argument would wrap below zero.
    if constexpr (std::is_integral_v<Count> && sizeof...(Rest) > 0)
    {
        const auto values = std::get<sizeof...(Rest) - 1>(std::tuple<Rest...>(rest...));
        // Only float arrays are read. For glUniform4iv the line ends with the pointer, without
        // values.
        if constexpr (std::is_same_v<std::decay_t<decltype(values)>, const GLfloat*>)
        {
            // The matrix names must be tested first, since their tenth character is the M of
            // Matrix and not a digit. For glUniform3fv name[9] is '3', so a count of 2 prints 6
            // values; glUniformMatrix4fv with a count of 1 prints 16.
            const int components =
                std::strstr(name, "Matrix4") ? 16 : std::strstr(name, "Matrix3") ? 9 : name[9] - '0';
            std::printf(" =");
            for (long long i = 0; i < static_cast<long long>(count) * components; ++i)
                std::printf(" %g", values[i]);
        }
    }
}

// Takes the calls with fewer than two arguments, such as glFlush or glUseProgram. The name test in
// Trace happens at run time, so the call to TraceUniformValues has to compile for these too; with
// two or more arguments the overload above is the more specialized and wins.
template <class... Arguments>
void TraceUniformValues(const char*, Arguments...)
{
}

/// With VELTO_GL_TRACE set, each call tallied is also printed with its arguments, in order.
template <class... Arguments>
void Trace(const char* name, Arguments... arguments)
{
    // Read from the environment once for each set of argument types, at the first call with that
    // signature, so the variable has to be set before the program starts making GL calls.
    static const bool tracing = std::getenv("VELTO_GL_TRACE") != nullptr;
    if (!tracing || !g_Tallying)
        return;
    std::printf("call %s", name);
    (
        [](auto argument) {
            using Type = decltype(argument);
            // Enums come out as decimal integers and sync objects as addresses: binding texture 7
            // to GL_TEXTURE_2D prints "call glBindTexture 3553 7".
            if constexpr (std::is_pointer_v<Type>)
                PrintArgument(static_cast<const void*>(argument));
            else if constexpr (std::is_floating_point_v<Type>)
                PrintArgument(static_cast<double>(argument));
            else
                PrintArgument(static_cast<long long>(argument));
        }(arguments),
        ...);
    // A uniform's values, so that a value sent again shows as the same.
    if (std::strncmp(name, "glUniform", 9) == 0 && std::strchr(name, 'v') != nullptr)
        TraceUniformValues(name, arguments...);
    std::printf("\n");
}

/// A state call's arguments as one value (each fits in 16 bits).
uint64_t Pack(unsigned a, unsigned b, unsigned c = 0, unsigned d = 0)
{
    // The masks keep a wider value from spilling into its neighbour's field. Factors 1 and 0x303
    // given for both colour and alpha pack to 0x0001030300010303, and the model compares such
    // values only for equality.
    return (static_cast<uint64_t>(a & 0xffff) << 48) | (static_cast<uint64_t>(b & 0xffff) << 32) |
           (static_cast<uint64_t>(c & 0xffff) << 16) | (d & 0xffff);
}

// Keeps the exact bits of both floats, so two offsets count as equal only when they are bitwise
// the same; 1 and 1 pack to 0x3f8000003f800000.
uint64_t PackFloats(float a, float b)
{
    return (static_cast<uint64_t>(std::bit_cast<uint32_t>(a)) << 32) | std::bit_cast<uint32_t>(b);
}

using GLMinimalProgram::State;

// RTLD_NEXT starts the search after the object that holds this code. A plain lookup by name could
// find the wrapper itself, which would then call itself without end. Each wrapper keeps the result
// in a function static, so the lookup runs once per entry point.
template <class Function>
Function Real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

namespace GLCallCounter
{
uint64_t GetCount()
{
    return g_Count;
}

// Switching on empties the tally, even when it was on already; switching off leaves it in place to
// be read. The total count is not affected either way.
void SetTallying(bool on)
{
    if (on)
        Tally().clear();
    g_Tallying = on;
}

// This is the live map, not a snapshot: further tallied calls change it and the next
// SetTallying(true) empties it, so copy it to keep a result.
const std::map<std::string, uint64_t>& GetTally()
{
    return Tally();
}
} // namespace GLCallCounter

// A parameter list's values after a comma, none for an empty one.
#define VELTO_TRACE_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__

// One definition per entry point: count, then call the driver's, whose
// heap calls are its own.
#define VELTO_COUNTED_GL(ret, name, params, args)                                                                      \
    extern "C" GL_APICALL ret GL_APIENTRY name params                                                                  \
    {                                                                                                                  \
        static auto real = Real<ret(GL_APIENTRY*) params>(#name);                                                      \
        Count(#name);                                                                                                  \
        Trace(#name VELTO_TRACE_ARGUMENTS args);                                                                       \
        heapcalls::LibraryCall driver;                                                                                 \
        return real args;                                                                                              \
    }

// The same, telling the minimal program's model what the call does first
// (before the driver's: an unmap's bytes are read while still mapped).
#define VELTO_OBSERVED_GL(ret, name, params, args, observe)                                                            \
    extern "C" GL_APICALL ret GL_APIENTRY name params                                                                  \
    {                                                                                                                  \
        static auto real = Real<ret(GL_APIENTRY*) params>(#name);                                                      \
        Count(#name);                                                                                                  \
        Trace(#name VELTO_TRACE_ARGUMENTS args);                                                                       \
        if (GLMinimalProgram::IsObserving())                                                                           \
            observe;                                                                                                   \
        heapcalls::LibraryCall driver;                                                                                 \
        return real args;                                                                                              \
    }

// The last argument of an observed entry is evaluated only while the model observes. Calls that
// set the same state report under the same key: glBlendFunc repeats its two factors so that it
// equals a glBlendFuncSeparate with the same ones, and switching between the two forms is no
// change. Array uniforms report components times element size times count, so glUniform3fv with a
// count of 2 hands over 24 bytes. Entries such as glViewport are counted but not reported, as the
// model works out its own viewport calls from the targets.
VELTO_OBSERVED_GL(void, glEnable, (GLenum cap), (cap), GLMinimalProgram::OnEnable(cap, true))
VELTO_OBSERVED_GL(void, glDisable, (GLenum cap), (cap), GLMinimalProgram::OnEnable(cap, false))
VELTO_OBSERVED_GL(void, glBlendFunc, (GLenum s, GLenum d), (s, d), GLMinimalProgram::OnState(State::BlendFunc, Pack(s, d, s, d)))
VELTO_OBSERVED_GL(void, glBlendFuncSeparate, (GLenum a, GLenum b, GLenum c, GLenum d), (a, b, c, d), GLMinimalProgram::OnState(State::BlendFunc, Pack(a, b, c, d)))
VELTO_OBSERVED_GL(void, glBlendEquation, (GLenum mode), (mode), GLMinimalProgram::OnState(State::BlendEquation, Pack(mode, mode)))
VELTO_OBSERVED_GL(void, glBlendEquationSeparate, (GLenum a, GLenum b), (a, b), GLMinimalProgram::OnState(State::BlendEquation, Pack(a, b)))
VELTO_OBSERVED_GL(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a), GLMinimalProgram::OnState(State::ColorMask, Pack(r, g, b, a)))
VELTO_OBSERVED_GL(void, glDepthFunc, (GLenum func), (func), GLMinimalProgram::OnState(State::DepthFunc, func))
VELTO_OBSERVED_GL(void, glDepthMask, (GLboolean flag), (flag), GLMinimalProgram::OnState(State::DepthMask, flag))
VELTO_OBSERVED_GL(void, glCullFace, (GLenum mode), (mode), GLMinimalProgram::OnState(State::CullFace, mode))
VELTO_OBSERVED_GL(void, glFrontFace, (GLenum mode), (mode), GLMinimalProgram::OnState(State::FrontFace, mode))
VELTO_OBSERVED_GL(void, glPolygonOffset, (GLfloat f, GLfloat u), (f, u), GLMinimalProgram::OnState(State::PolygonOffset, PackFloats(f, u)))
VELTO_OBSERVED_GL(void, glStencilFuncSeparate, (GLenum f, GLenum g, GLint r, GLuint m), (f, g, r, m), GLMinimalProgram::OnState(State::StencilFunc, Pack(f, g, static_cast<GLuint>(r), m)))
VELTO_OBSERVED_GL(void, glStencilOpSeparate, (GLenum f, GLenum a, GLenum b, GLenum c), (f, a, b, c), GLMinimalProgram::OnState(State::StencilOp, Pack(f, a, b, c)))
VELTO_OBSERVED_GL(void, glStencilMask, (GLuint mask), (mask), GLMinimalProgram::OnState(State::StencilMask, mask))
VELTO_OBSERVED_GL(void, glActiveTexture, (GLenum unit), (unit), GLMinimalProgram::OnActiveTexture(unit))
VELTO_OBSERVED_GL(void, glBindTexture, (GLenum target, GLuint texture), (target, texture), GLMinimalProgram::OnBindTexture(texture))
VELTO_COUNTED_GL(void, glTexParameteri, (GLenum t, GLenum p, GLint v), (t, p, v))
VELTO_COUNTED_GL(void, glTexParameterf, (GLenum t, GLenum p, GLfloat v), (t, p, v))
VELTO_OBSERVED_GL(void, glUseProgram, (GLuint program), (program), GLMinimalProgram::OnUseProgram(program))
VELTO_OBSERVED_GL(void, glUniform1i, (GLint l, GLint v), (l, v), GLMinimalProgram::OnUniform(l, &v, sizeof v))
VELTO_OBSERVED_GL(void, glUniform1f, (GLint l, GLfloat v), (l, v), GLMinimalProgram::OnUniform(l, &v, sizeof v))
VELTO_COUNTED_GL(void, glUniform4f, (GLint l, GLfloat x, GLfloat y, GLfloat z, GLfloat w), (l, x, y, z, w))
VELTO_OBSERVED_GL(void, glUniform1fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v), GLMinimalProgram::OnUniform(l, v, sizeof(GLfloat) * c))
VELTO_OBSERVED_GL(void, glUniform2fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v), GLMinimalProgram::OnUniform(l, v, 2 * sizeof(GLfloat) * c))
VELTO_OBSERVED_GL(void, glUniform3fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v), GLMinimalProgram::OnUniform(l, v, 3 * sizeof(GLfloat) * c))
VELTO_OBSERVED_GL(void, glUniform4fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v), GLMinimalProgram::OnUniform(l, v, 4 * sizeof(GLfloat) * c))
VELTO_OBSERVED_GL(void, glUniform4iv, (GLint l, GLsizei c, const GLint* v), (l, c, v), GLMinimalProgram::OnUniform(l, v, 4 * sizeof(GLint) * c))
VELTO_OBSERVED_GL(void, glUniformMatrix3fv, (GLint l, GLsizei c, GLboolean t, const GLfloat* v), (l, c, t, v), GLMinimalProgram::OnUniform(l, v, 9 * sizeof(GLfloat) * c))
VELTO_OBSERVED_GL(void, glUniformMatrix4fv, (GLint l, GLsizei c, GLboolean t, const GLfloat* v), (l, c, t, v), GLMinimalProgram::OnUniform(l, v, 16 * sizeof(GLfloat) * c))
VELTO_OBSERVED_GL(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer), GLMinimalProgram::OnBindBuffer(target, buffer))
VELTO_OBSERVED_GL(void, glBufferData, (GLenum t, GLsizeiptr s, const void* d, GLenum u), (t, s, d, u), GLMinimalProgram::OnUpload(d, static_cast<size_t>(s)))
VELTO_OBSERVED_GL(void, glBufferSubData, (GLenum t, GLintptr o, GLsizeiptr s, const void* d), (t, o, s, d), GLMinimalProgram::OnUpload(d, static_cast<size_t>(s)))
VELTO_COUNTED_GL(void, glEnableVertexAttribArray, (GLuint index), (index))
VELTO_COUNTED_GL(void, glDisableVertexAttribArray, (GLuint index), (index))
VELTO_OBSERVED_GL(void, glVertexAttribPointer,
                 (GLuint i, GLint s, GLenum t, GLboolean n, GLsizei st, const void* p), (i, s, t, n, st, p), GLMinimalProgram::OnAttribPointer(i, p))
VELTO_OBSERVED_GL(void, glDrawElements, (GLenum m, GLsizei c, GLenum t, const void* i), (m, c, t, i), GLMinimalProgram::OnDraw())
VELTO_OBSERVED_GL(void, glDrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c), GLMinimalProgram::OnDraw())
VELTO_OBSERVED_GL(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer), GLMinimalProgram::OnBindFramebuffer(framebuffer))
VELTO_COUNTED_GL(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
VELTO_COUNTED_GL(void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
VELTO_OBSERVED_GL(void, glBindVertexArray, (GLuint array), (array), GLMinimalProgram::OnBindVertexArray(array))
VELTO_COUNTED_GL(void, glBindBufferBase, (GLenum t, GLuint i, GLuint b), (t, i, b))
VELTO_OBSERVED_GL(void, glClear, (GLbitfield mask), (mask), GLMinimalProgram::OnClear())
VELTO_COUNTED_GL(void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
VELTO_COUNTED_GL(void, glClearDepthf, (GLfloat depth), (depth))
VELTO_COUNTED_GL(void, glClearStencil, (GLint stencil), (stencil))
VELTO_COUNTED_GL(void, glFlush, (), ())
// What the ES 3 device calls where the ES 2 one binds and sends: buffers
// mapped, fenced and made, vertex arrays made, discards.
// The model reads the mapped bytes: told after the driver's call.
extern "C" GL_APICALL void* GL_APIENTRY glMapBufferRange(GLenum t, GLintptr o, GLsizeiptr l, GLbitfield a)
{
    // Written out by hand because the macros return the driver's result directly, which leaves no
    // place to look at it afterwards.
    static auto real = Real<void*(GL_APIENTRY*)(GLenum, GLintptr, GLsizeiptr, GLbitfield)>("glMapBufferRange");
    Count("glMapBufferRange");
    Trace("glMapBufferRange", t, o, l, a);
    void* mapped = nullptr;
    {
        // The inner block ends the driver's scope as soon as the driver returns, so the model's
        // work below is not taken for the driver's.
        heapcalls::LibraryCall driver;
        mapped = real(t, o, l, a);
    }
    // A failed map is reported as well: the model stores the null pointer and then skips the
    // hashing at flush and unmap. The flag tells it whether the bytes will be announced by flushes
    // or have to be read whole at unmap.
    if (GLMinimalProgram::IsObserving())
        GLMinimalProgram::OnMap(mapped, static_cast<size_t>(l), (a & GL_MAP_FLUSH_EXPLICIT_BIT) != 0);
    return mapped;
}
// The model hashes the flushed bytes during this call, so they must be written by then, and the
// offset counts from the start of the mapped range, not of the buffer. Fences only raise a flag
// for the frame, so several of them cost the model one call. Waiting on a sync and deleting it are
// counted for the engine but have no counterpart in the model.
VELTO_OBSERVED_GL(void, glFlushMappedBufferRange, (GLenum t, GLintptr o, GLsizeiptr l), (t, o, l), GLMinimalProgram::OnFlushMapped(static_cast<size_t>(o), static_cast<size_t>(l)))
VELTO_OBSERVED_GL(GLboolean, glUnmapBuffer, (GLenum target), (target), GLMinimalProgram::OnUnmap())
VELTO_OBSERVED_GL(GLsync, glFenceSync, (GLenum condition, GLbitfield flags), (condition, flags), GLMinimalProgram::OnFence())
VELTO_COUNTED_GL(GLenum, glClientWaitSync, (GLsync sync, GLbitfield flags, GLuint64 timeout), (sync, flags, timeout))
VELTO_COUNTED_GL(void, glDeleteSync, (GLsync sync), (sync))
VELTO_COUNTED_GL(void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
VELTO_COUNTED_GL(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
VELTO_COUNTED_GL(void, glGenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays))
VELTO_COUNTED_GL(void, glDeleteVertexArrays, (GLsizei n, const GLuint* arrays), (n, arrays))
VELTO_COUNTED_GL(void, glInvalidateFramebuffer, (GLenum t, GLsizei n, const GLenum* a), (t, n, a))
// Queries wait for the driver to catch up: a frame should make none.
VELTO_COUNTED_GL(GLenum, glGetError, (), ())
VELTO_COUNTED_GL(void, glGetIntegerv, (GLenum name, GLint* data), (name, data))
VELTO_COUNTED_GL(void, glGetBooleanv, (GLenum name, GLboolean* data), (name, data))
VELTO_COUNTED_GL(void, glGetRenderbufferParameteriv, (GLenum t, GLenum p, GLint* v), (t, p, v))
