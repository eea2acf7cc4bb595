#pragma once
// The process's EGL display: windowed (a window made through SDL, whose EGL
// window surface the main layer presents into) or headless (Mesa's
// surfaceless platform, or a pbuffer when that is missing). Chosen once,
// before the first context.

#include <cstdint>
#include <string>

namespace HostOpenGLES
{
struct GLDisplayOptions
{
    bool headless = true;
    /// Window size in pixels and title, for windowed runs.
    uint32_t windowWidth = 0;
    uint32_t windowHeight = 0;
    std::string windowTitle = "Velto";
};

/// False (with the reason printed) when EGL cannot start; a windowed start
/// that fails falls back to headless and says so.
bool StartGLDisplay(const GLDisplayOptions& options);
bool IsGLDisplayStarted();
bool IsGLDisplayWindowed();
void StopGLDisplay();

/// The window (an SDL_Window*) of a windowed run; null headless.
void* GetGLDisplayWindow();
} // namespace HostOpenGLES
