/*
 * Brings up and tears down the process's one EGL display, whose state lives in the object
 * GetEGLState returns. A start tries a window first unless headless was asked for, then the
 * surfaceless platform, then the default display. Each attempt initializes EGL before choosing a
 * config, and one that fails after storing anything is undone by TerminateDisplay, so the next
 * begins from cleared fields. The public functions hold the state's recursive lock; the helpers
 * take none and rely on their caller holding it.
 */
#include "Host/OpenGLES/GLDisplay.h"

#include "Host/OpenGLES/EGLState.h"
#include "Host/SDL/SDLLibrary.h"
#include "Host/UIKit/Screen.h"

#include <EGL/eglext.h>

#include <cmath>
#include <dlfcn.h>
#include <link.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace HostOpenGLES
{
namespace
{
// Matches whole names in a space-separated list; a null list has none. Looking for EGL_KHR_image
// in "EGL_KHR_image_base EGL_KHR_image", the first hit is followed by '_' and rejected, and the
// search resumes one character on and accepts the second, which ends at the terminator. Testing at
// == list first keeps at[-1] from reading before the string.
bool HasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

int PinGLDriver(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    // The length test keeps the subtraction inside the string. RTLD_NOLOAD makes dlopen find only
    // a library already loaded, and RTLD_NODELETE then marks it to stay; the handle is not needed
    // afterwards.
    if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0)
        dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    // Zero continues the walk over the loaded libraries; any other value would end it.
    return 0;
}

// The driver EGL loads stays loaded once the display ends, as every library
// this program opens does. Unloaded at eglTerminate, it took with it the
// code that had allocated what it still held, so the leak checker of
// sanitized runs reported its blocks as leaks it could not even name; kept,
// they stay reachable from its data, and a second display does not load it
// again.
void PinLoadedGLDrivers()
{
    dl_iterate_phdr(&PinGLDriver, nullptr);
}

// Stores the display only once eglInitialize has succeeded, so after an earlier failure
// TerminateDisplay finds EGL_NO_DISPLAY and makes no EGL calls.
bool Initialize(EGLState& state, EGLDisplay display, const char* what)
{
    if (display == EGL_NO_DISPLAY)
        return ReportEGLError(what);
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return ReportEGLError("eglInitialize");
    // The walk sees only libraries already loaded, so it has to follow eglInitialize.
    PinLoadedGLDrivers();
    state.display = display;
    return true;
}

// One config for every context and surface: RGBA8, ES 3 when it can.
bool ChooseConfig(EGLState& state, EGLint surfaceType)
{
    for (EGLint renderable : {EGLint(EGL_OPENGL_ES3_BIT_KHR), EGLint(EGL_OPENGL_ES2_BIT)})
    {
        const EGLint attributes[] = {EGL_RED_SIZE,     8, EGL_GREEN_SIZE,      8,          EGL_BLUE_SIZE, 8,
                                     EGL_ALPHA_SIZE,   8, EGL_RENDERABLE_TYPE, renderable, EGL_SURFACE_TYPE,
                                     surfaceType,      EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(state.display, attributes, &config, 1, &count))
            return ReportEGLError("eglChooseConfig");
        // eglChooseConfig can succeed with a count of zero, meaning no match; that moves on to ES
        // 2, while a failed call ends the search.
        if (count > 0)
        {
            state.config = config;
            state.es3 = renderable == EGL_OPENGL_ES3_BIT_KHR;
            return true;
        }
    }
    std::fprintf(stderr, "EGL offers no RGBA8 OpenGL ES config\n");
    return false;
}

bool FinishStart(EGLState& state, EGLint surfaceType)
{
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return ReportEGLError("eglBindAPI");
    if (!ChooseConfig(state, surfaceType))
        return false;
    state.surfaceless = HasExtension(eglQueryString(state.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // A windowed start sets this before its window surface exists; if the surface then fails,
    // TerminateDisplay clears it again, and the lock hides the interval from other threads.
    state.started = true;
    return true;
}

// Undoes a complete or a partial start, since each handle is tested before it is released. EGL
// goes first because its window surface and X11 display connection belong to the SDL window and
// video subsystem released below.
void TerminateDisplay(EGLState& state)
{
    if (state.display != EGL_NO_DISPLAY)
    {
        // Releases the context of the calling thread only; currency is per thread.
        eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (state.windowSurface != EGL_NO_SURFACE)
            eglDestroySurface(state.display, state.windowSurface);
        eglTerminate(state.display);
    }
    state.windowSurface = EGL_NO_SURFACE;
    state.display = EGL_NO_DISPLAY;
    state.config = nullptr;
    if (state.window)
    {
        const SDLFunctions& sdl = LoadedSDL();
        sdl.destroyWindow(state.window);
        state.window = nullptr;
        sdl.quitSubSystem(SDL_INIT_VIDEO);
        // The last user of SDL lets it free what it keeps (its D-Bus connection).
        if (sdl.wasInit(SDL_INIT_EVERYTHING) == 0)
            sdl.quit();
    }
    state.windowed = false;
    state.started = false;
}

bool StartHeadless(EGLState& state)
{
    // Without a display, this asks for the client extensions, which are known before any display
    // is made. EGL returns null when it cannot answer, and HasExtension takes that as absent.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    {
        EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (Initialize(state, display, "eglGetPlatformDisplay(surfaceless)") && FinishStart(state, EGL_PBUFFER_BIT))
            return true;
        TerminateDisplay(state);
        std::fprintf(stderr, "The surfaceless EGL platform did not start; trying the default display\n");
    }
    if (Initialize(state, eglGetDisplay(EGL_DEFAULT_DISPLAY), "eglGetDisplay") && FinishStart(state, EGL_PBUFFER_BIT))
        return true;
    TerminateDisplay(state);
    return false;
}

bool StartWindowed(EGLState& state, const GLDisplayOptions& options)
{
    std::string error;
    const SDLFunctions* sdl = GetSDL(error);
    if (sdl == nullptr)
    {
        std::fprintf(stderr, "No window: %s\n", error.c_str());
        return false;
    }
    // SDL counts these starts, so each path that fails after this one must quit the video
    // subsystem once: directly while there is no window, through TerminateDisplay afterwards.
    if (sdl->initSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "SDL video did not start: %s\n", sdl->getError());
        return false;
    }
    // A window of the main screen's size in points unless asked otherwise.
    const HostUIKit::Rect screen = HostUIKit::Screen::MainScreen().GetBounds();
    // Zero means the screen's size, and each dimension falls back on its own: a width of 800 with
    // a height of 0 gives 800 by the screen's rounded height.
    const int width = options.windowWidth ? static_cast<int>(options.windowWidth)
                                          : static_cast<int>(std::lround(screen.size.width));
    const int height = options.windowHeight ? static_cast<int>(options.windowHeight)
                                            : static_cast<int>(std::lround(screen.size.height));
    state.window = sdl->createWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    width, height, SDL_WINDOW_SHOWN);
    if (!state.window)
    {
        std::fprintf(stderr, "SDL could not make the window: %s\n", sdl->getError());
        sdl->quitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to learn which layout the caller was built with, so it
    // must be filled in before the call.
    SDL_VERSION(&info.version);
    if (!sdl->getWindowWMInfo(state.window, &info) || info.subsystem != SDL_SYSWM_X11)
    {
        std::fprintf(stderr, "The window is not an X11 window (only X11 windows are presented into)\n");
        TerminateDisplay(state);
        return false;
    }
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, info.info.x11.display, nullptr);
    if (!Initialize(state, display, "eglGetPlatformDisplay(x11)") ||
        !FinishStart(state, EGL_WINDOW_BIT | EGL_PBUFFER_BIT))
    {
        TerminateDisplay(state);
        return false;
    }
    ::Window nativeWindow = info.info.x11.window;
    // The platform variant takes a pointer to the X11 window id, not the id itself.
    state.windowSurface = eglCreatePlatformWindowSurface(state.display, state.config, &nativeWindow, nullptr);
    if (state.windowSurface == EGL_NO_SURFACE)
    {
        ReportEGLError("eglCreatePlatformWindowSurface");
        TerminateDisplay(state);
        return false;
    }
    state.windowed = true;
    return true;
}
} // namespace

// A display already running is kept and the new options are ignored; changing them takes a
// StopGLDisplay first.
bool StartGLDisplay(const GLDisplayOptions& options)
{
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    if (state.started)
        return true;
    if (!options.headless)
    {
        if (StartWindowed(state, options))
            return true;
        std::fprintf(stderr, "No window for OpenGL ES; running headless\n");
    }
    if (StartHeadless(state))
        return true;
    std::fprintf(stderr, "EGL did not start: no OpenGL ES display\n");
    return false;
}

bool IsGLDisplayStarted()
{
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    return state.started;
}

bool IsGLDisplayWindowed()
{
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    return state.windowed;
}

void StopGLDisplay()
{
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    if (!state.started)
        return;
    if (state.liveContexts > 0)
        std::fprintf(stderr, "StopGLDisplay: %d OpenGL ES contexts are still alive; they stop working\n",
                     state.liveContexts);
    TerminateDisplay(state);
    // A new number tells contexts of the stopped display from those made on the next one.
    ++state.generation;
    // Contexts of the stopped display no longer count against the next one.
    state.liveContexts = 0;
}

// The lock covers only reading the pointer; the window itself lasts until TerminateDisplay
// destroys it.
void* GetGLDisplayWindow()
{
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    return state.window;
}
} // namespace HostOpenGLES
