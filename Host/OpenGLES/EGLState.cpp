#include "Host/OpenGLES/EGLState.h"

#include <GLES2/gl2.h>

#include <cstdio>

namespace HostOpenGLES
{
EGLState& GetEGLState()
{
    static EGLState state;
    return state;
}

bool ReportEGLError(const char* what)
{
    std::fprintf(stderr, "EGL error 0x%04X in %s\n", static_cast<unsigned>(eglGetError()), what);
    return false;
}

bool CheckGLError(const char* what)
{
    bool clean = true;
    // Drain every pending flag, so a later check does not blame the wrong call.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    {
        std::fprintf(stderr, "OpenGLES error 0x%04X in %s\n", static_cast<unsigned>(error), what);
        clean = false;
    }
    return clean;
}
} // namespace HostOpenGLES
