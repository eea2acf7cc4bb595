#pragma once
// The process-wide EGL state behind the display, the contexts and the
// presents: the display, the one config every context and surface uses,
// the window surface of a windowed run. Internal to Host/OpenGLES.

#include <EGL/egl.h>

#include <cstdint>
#include <mutex>

struct SDL_Window;

namespace HostOpenGLES
{
struct EGLState
{
    std::recursive_mutex lock;
    bool started = false;
    bool windowed = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    /// The config can make level-3 contexts.
    bool es3 = false;
    /// Contexts can be current without a surface (EGL_KHR_surfaceless_context).
    bool surfaceless = false;
    EGLSurface windowSurface = EGL_NO_SURFACE;
    SDL_Window* window = nullptr;
    /// Grows with every stop, so contexts of an earlier display leave it alone.
    uint64_t generation = 0;
    int liveContexts = 0;
};

EGLState& GetEGLState();

/// Prints "EGL error 0x%04X in <what>" with eglGetError's code; returns false.
bool ReportEGLError(const char* what);
/// Prints "OpenGLES error 0x%04X in <what>" when GL has an error pending; true when none.
bool CheckGLError(const char* what);
} // namespace HostOpenGLES
