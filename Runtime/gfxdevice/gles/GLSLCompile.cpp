/*
 * Compiles a stage, counts it, and on failure prints the driver's log together with the source and
 * the shader name last set. The count and the name are process-wide; the count is atomic, while
 * the name is a plain string that relies on main-thread use.
 */
#include "Runtime/gfxdevice/gles/GLSLCompile.h"

#include "Runtime/core/utilities/LogReport.h"

#include <atomic>

namespace
{
std::atomic<uint64_t> g_CompileCount{0};
std::string g_LoadingShaderName;

constexpr GLsizei kInfoLogLimit = 4096;

std::string ReadLog(GLuint object, bool program)
{
    char log[kInfoLogLimit];
    GLsizei length = 0;
    if (program)
        glGetProgramInfoLog(object, kInfoLogLimit, &length, log);
    else
        glGetShaderInfoLog(object, kInfoLogLimit, &length, log);
    // The reported length leaves out the terminator and stays 0 if GL writes nothing, which yields
    // an empty string without reading the buffer. Longer logs are cut to 4095 characters.
    return std::string(log, length > 0 ? static_cast<size_t>(length) : 0);
}
} // namespace

bool CompileShader(GLuint shader, GLenum stage, const std::string& source)
{
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    // Counted before the status is known, so refused stages count too.
    g_CompileCount.fetch_add(1, std::memory_order_relaxed);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    PrintShaderInfoLog(shader, stage == GL_VERTEX_SHADER ? "vertex program" : "fragment shader", source);
    return false;
}

void PrintShaderInfoLog(GLuint object, const char* kind, const std::string& source)
{
    const std::string log = ReadLog(object, false);
    if (log.empty())
        return;
    PrintConsole("-------- %s\n", GetCurrentLoadingShaderName());
    PrintConsole("-------- failed compiling %s:\n", kind);
    PrintConsoleLines(source.c_str(), -1);
    PrintConsole("-------- GLSL error: %s\n\n", log.c_str());
}

void PrintProgramInfoLog(GLuint program)
{
    const std::string log = ReadLog(program, true);
    if (!log.empty())
        PrintConsole("-------- GLSL error: %s\n\n", log.c_str());
}

uint64_t GetGLSLCompileCount()
{
    return g_CompileCount.load(std::memory_order_relaxed);
}

void ResetGLSLCompileCount()
{
    g_CompileCount.store(0, std::memory_order_relaxed);
}

const char* GetCurrentLoadingShaderName()
{
    // The pointer is into the stored string and holds only until the name is next set.
    return g_LoadingShaderName.c_str();
}

void SetCurrentLoadingShaderName(const char* name)
{
    g_LoadingShaderName = name != nullptr ? name : "";
}
