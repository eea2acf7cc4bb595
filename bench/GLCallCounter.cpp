#include "bench/GLCallCounter.h"

#include "Runtime/core/memory/tests/HeapCallCounting.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace
{
uint64_t g_Count = 0;
bool g_Tallying = false;

std::map<std::string, uint64_t>& Tally()
{
    static std::map<std::string, uint64_t> tally;
    return tally;
}

void Count(const char* name)
{
    ++g_Count;
    if (g_Tallying)
        ++Tally()[name];
}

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
    if constexpr (std::is_integral_v<Count> && sizeof...(Rest) > 0)
    {
        const auto values = std::get<sizeof...(Rest) - 1>(std::tuple<Rest...>(rest...));
        if constexpr (std::is_same_v<std::decay_t<decltype(values)>, const GLfloat*>)
        {
            const int components =
                std::strstr(name, "Matrix4") ? 16 : std::strstr(name, "Matrix3") ? 9 : name[9] - '0';
            std::printf(" =");
            for (long long i = 0; i < static_cast<long long>(count) * components; ++i)
                std::printf(" %g", values[i]);
        }
    }
}

template <class... Arguments>
void TraceUniformValues(const char*, Arguments...)
{
}

/// With VELTO_GL_TRACE set, each call tallied is also printed with its arguments, in order.
template <class... Arguments>
void Trace(const char* name, Arguments... arguments)
{
    static const bool tracing = std::getenv("VELTO_GL_TRACE") != nullptr;
    if (!tracing || !g_Tallying)
        return;
    std::printf("call %s", name);
    (
        [](auto argument) {
            using Type = decltype(argument);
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

void SetTallying(bool on)
{
    if (on)
        Tally().clear();
    g_Tallying = on;
}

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

VELTO_COUNTED_GL(void, glEnable, (GLenum cap), (cap))
VELTO_COUNTED_GL(void, glDisable, (GLenum cap), (cap))
VELTO_COUNTED_GL(void, glBlendFunc, (GLenum s, GLenum d), (s, d))
VELTO_COUNTED_GL(void, glBlendFuncSeparate, (GLenum a, GLenum b, GLenum c, GLenum d), (a, b, c, d))
VELTO_COUNTED_GL(void, glBlendEquation, (GLenum mode), (mode))
VELTO_COUNTED_GL(void, glBlendEquationSeparate, (GLenum a, GLenum b), (a, b))
VELTO_COUNTED_GL(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))
VELTO_COUNTED_GL(void, glDepthFunc, (GLenum func), (func))
VELTO_COUNTED_GL(void, glDepthMask, (GLboolean flag), (flag))
VELTO_COUNTED_GL(void, glCullFace, (GLenum mode), (mode))
VELTO_COUNTED_GL(void, glFrontFace, (GLenum mode), (mode))
VELTO_COUNTED_GL(void, glPolygonOffset, (GLfloat f, GLfloat u), (f, u))
VELTO_COUNTED_GL(void, glStencilFuncSeparate, (GLenum f, GLenum g, GLint r, GLuint m), (f, g, r, m))
VELTO_COUNTED_GL(void, glStencilOpSeparate, (GLenum f, GLenum a, GLenum b, GLenum c), (f, a, b, c))
VELTO_COUNTED_GL(void, glStencilMask, (GLuint mask), (mask))
VELTO_COUNTED_GL(void, glActiveTexture, (GLenum unit), (unit))
VELTO_COUNTED_GL(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
VELTO_COUNTED_GL(void, glTexParameteri, (GLenum t, GLenum p, GLint v), (t, p, v))
VELTO_COUNTED_GL(void, glTexParameterf, (GLenum t, GLenum p, GLfloat v), (t, p, v))
VELTO_COUNTED_GL(void, glUseProgram, (GLuint program), (program))
VELTO_COUNTED_GL(void, glUniform1i, (GLint l, GLint v), (l, v))
VELTO_COUNTED_GL(void, glUniform1f, (GLint l, GLfloat v), (l, v))
VELTO_COUNTED_GL(void, glUniform4f, (GLint l, GLfloat x, GLfloat y, GLfloat z, GLfloat w), (l, x, y, z, w))
VELTO_COUNTED_GL(void, glUniform1fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v))
VELTO_COUNTED_GL(void, glUniform2fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v))
VELTO_COUNTED_GL(void, glUniform3fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v))
VELTO_COUNTED_GL(void, glUniform4fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v))
VELTO_COUNTED_GL(void, glUniform4iv, (GLint l, GLsizei c, const GLint* v), (l, c, v))
VELTO_COUNTED_GL(void, glUniformMatrix3fv, (GLint l, GLsizei c, GLboolean t, const GLfloat* v), (l, c, t, v))
VELTO_COUNTED_GL(void, glUniformMatrix4fv, (GLint l, GLsizei c, GLboolean t, const GLfloat* v), (l, c, t, v))
VELTO_COUNTED_GL(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
VELTO_COUNTED_GL(void, glBufferData, (GLenum t, GLsizeiptr s, const void* d, GLenum u), (t, s, d, u))
VELTO_COUNTED_GL(void, glBufferSubData, (GLenum t, GLintptr o, GLsizeiptr s, const void* d), (t, o, s, d))
VELTO_COUNTED_GL(void, glEnableVertexAttribArray, (GLuint index), (index))
VELTO_COUNTED_GL(void, glDisableVertexAttribArray, (GLuint index), (index))
VELTO_COUNTED_GL(void, glVertexAttribPointer,
                 (GLuint i, GLint s, GLenum t, GLboolean n, GLsizei st, const void* p), (i, s, t, n, st, p))
VELTO_COUNTED_GL(void, glDrawElements, (GLenum m, GLsizei c, GLenum t, const void* i), (m, c, t, i))
VELTO_COUNTED_GL(void, glDrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c))
VELTO_COUNTED_GL(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))
VELTO_COUNTED_GL(void, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
VELTO_COUNTED_GL(void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
VELTO_COUNTED_GL(void, glBindVertexArray, (GLuint array), (array))
VELTO_COUNTED_GL(void, glBindBufferBase, (GLenum t, GLuint i, GLuint b), (t, i, b))
VELTO_COUNTED_GL(void, glClear, (GLbitfield mask), (mask))
VELTO_COUNTED_GL(void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
VELTO_COUNTED_GL(void, glClearDepthf, (GLfloat depth), (depth))
VELTO_COUNTED_GL(void, glClearStencil, (GLint stencil), (stencil))
VELTO_COUNTED_GL(void, glFlush, (), ())
// What the ES 3 device calls where the ES 2 one binds and sends: buffers
// mapped, fenced and made, vertex arrays made, discards.
VELTO_COUNTED_GL(void*, glMapBufferRange, (GLenum t, GLintptr o, GLsizeiptr l, GLbitfield a), (t, o, l, a))
VELTO_COUNTED_GL(void, glFlushMappedBufferRange, (GLenum t, GLintptr o, GLsizeiptr l), (t, o, l))
VELTO_COUNTED_GL(GLboolean, glUnmapBuffer, (GLenum target), (target))
VELTO_COUNTED_GL(GLsync, glFenceSync, (GLenum condition, GLbitfield flags), (condition, flags))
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
