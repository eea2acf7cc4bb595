// The floor of the skeleton's memory and start-up benchmark: only what every
// player run pays before the engine does anything of its own. It starts the
// scripting runtime with the settings the player gives it (over the same
// Managed folder) and the headless EGL display the player draws on. With
// --replay it then does the GL work of a recorded player run
// (bench/GLRecorder.cpp): the same contexts, the same calls with the same
// data, so the driver's memory and time (textures, buffers, compiled
// programs, the rasteriser's threads) are in the floor; --first-frame stops
// after the first frame's present, --tally also prints the calls replayed by
// function. It prints what it replayed and the replay's own buffers, which
// are not the player's and so are taken off the floor. With --draw-frames it
// instead clears and presents the player's surface (the phone's screen of
// 750 x 1334 pixels, a packed depth and stencil buffer) for a second of
// frames, informative.
//
// It links none of the engine, not even its core or the window system's
// library, and starts the runtime and EGL through their own interfaces: the
// engine's statics, its internal calls and the libraries it maps are its own
// share, and a floor holding them would hide them.
//
//   skeleton_floor <Data folder> [--draw-frames | --replay <recording> [--first-frame] [--tally]]

#include "bench/GLReplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/threads.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

// Exported by the runtime without a declaration in its public headers.
extern "C" {
void mono_set_defaults(int verboseLevel, std::uint32_t optimizations);
std::uint32_t mono_parse_default_optimizations(const char* text);
}

namespace
{
constexpr int kScreenWidth = 750;
constexpr int kScreenHeight = 1334;
constexpr int kFrames = 60;

/// The runtime as the player starts it: the same folders, configuration,
/// thread suspension, debugging support and crash options, and the same
/// requested version.
bool StartScriptingRuntime(const std::string& managed)
{
    const std::string classLibraries = std::string(VELTO_MONO_LIBDIR) + "/mono/4.5";
    mono_set_dirs(VELTO_MONO_LIBDIR, managed.c_str());
    mono_set_assemblies_path((managed + ":" + classLibraries).c_str());
    mono_config_parse(VELTO_MONO_SYSCONFDIR "/mono/config");
    mono_config_parse(nullptr);
    static std::string machineConfig;
    std::ifstream machine(VELTO_MONO_SYSCONFDIR "/mono/4.5/machine.config");
    std::ostringstream text;
    text << machine.rdbuf();
    machineConfig = text.str();
    if (!machineConfig.empty())
        mono_register_machine_config(machineConfig.c_str());
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    setenv("MONO_DEBUG", "no-gdb-backtrace", 1);
    setenv("MONO_CRASH_NOFILE", "1", 1);
    setenv("MONO_DISABLE_SHARED_AREA", "1", 1);
    MonoDomain* domain = mono_jit_init_version("Velto Root Domain", "v2.0.50727");
    if (domain == nullptr)
        return false;
    mono_thread_set_main(mono_thread_current());
    return true;
}

struct Display
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
};

/// The headless display the player takes: Mesa's surfaceless platform, one
/// RGBA8 config for ES 3 (ES 2 where there is none).
bool StartDisplay(Display& out)
{
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay display = extensions != nullptr && std::strstr(extensions, "EGL_MESA_platform_surfaceless")
                             ? eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) || !eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    for (EGLint renderable : {EGLint(EGL_OPENGL_ES3_BIT), EGLint(EGL_OPENGL_ES2_BIT)})
    {
        const EGLint attributes[] = {EGL_RED_SIZE,   8, EGL_GREEN_SIZE,      8,          EGL_BLUE_SIZE,    8,
                                     EGL_ALPHA_SIZE, 8, EGL_RENDERABLE_TYPE, renderable, EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT, EGL_NONE};
        EGLint count = 0;
        if (eglChooseConfig(display, attributes, &out.config, 1, &count) && count > 0)
        {
            out.display = display;
            return true;
        }
    }
    eglTerminate(display);
    return false;
}

/// Clears and finishes the player's surface for a second of frames on a context of its own.
bool DrawFrames(const Display& display)
{
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display.display, display.config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        return false;
    GLuint framebuffer = 0;
    GLuint buffers[2] = {};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kScreenWidth, kScreenHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kScreenWidth, kScreenHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    for (int frame = 0; frame < kFrames && complete; ++frame)
    {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
    }
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    eglMakeCurrent(display.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display.display, context);
    return complete;
}

/// One line for the benchmark to read: what was replayed and when its first frame was done.
bool Replay(const std::string& recording, GLReplayOptions options, const Display& display,
            std::chrono::steady_clock::time_point start)
{
    const double beforeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double beforeProcessor = ProcessorSeconds();
    options.display = display.display;
    options.config = display.config;
    const GLReplayResult result = ReplayGLRecording(recording, options);
    std::printf("floor replay: %s, %llu GL calls, %llu frames, first frame at processor time %.3f s (wall %.3f s), "
                "before the replay processor time %.3f s, own buffers %zu KB, %llu differences in %llu outputs "
                "compared and every result\n",
                result.completed ? "completed" : "stopped", static_cast<unsigned long long>(result.calls),
                static_cast<unsigned long long>(result.frames), result.firstFrameProcessorSeconds,
                beforeSeconds + result.firstFrameWallSeconds, beforeProcessor, result.ownBufferBytes >> 10,
                static_cast<unsigned long long>(result.differences),
                static_cast<unsigned long long>(result.outputsCompared));
    if (!result.error.empty())
        std::printf("floor replay error: %s\n", result.error.c_str());
    if (!result.firstDifference.empty())
        std::printf("floor replay first difference: %s\n", result.firstDifference.c_str());
    if (!result.recorderFaults.empty())
        std::printf("floor replay recorder faults: %s\n", result.recorderFaults.c_str());
    for (const auto& [name, count] : result.tally)
        std::printf("  %s %llu\n", name.c_str(), static_cast<unsigned long long>(count));
    return result.completed && result.recorderFaults.empty();
}
} // namespace

int main(int argc, char** argv)
{
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    const bool drawFrames = argc == 3 && std::strcmp(argv[2], "--draw-frames") == 0;
    const bool replay = argc >= 4 && std::strcmp(argv[2], "--replay") == 0;
    GLReplayOptions options;
    bool known = argc == 2 || drawFrames || replay;
    for (int i = 4; replay && i < argc; ++i)
    {
        options.firstFrameOnly |= std::strcmp(argv[i], "--first-frame") == 0;
        options.tally |= std::strcmp(argv[i], "--tally") == 0;
        known &= std::strcmp(argv[i], "--first-frame") == 0 || std::strcmp(argv[i], "--tally") == 0;
    }
    if (!known)
    {
        std::fprintf(stderr, "usage: skeleton_floor <Data folder> [--draw-frames | --replay <recording> "
                             "[--first-frame] [--tally]]\n");
        return 2;
    }
    if (!StartScriptingRuntime(std::string(argv[1]) + "/Managed"))
    {
        std::fprintf(stderr, "skeleton_floor: the scripting runtime did not start\n");
        return 1;
    }
    Display display;
    if (!StartDisplay(display))
    {
        std::fprintf(stderr, "skeleton_floor: no headless EGL display\n");
        return 1;
    }
    bool done = true;
    if (replay)
        done = Replay(argv[3], options, display, start);
    else if (drawFrames && !DrawFrames(display))
    {
        std::fprintf(stderr, "skeleton_floor: the frames were not drawn\n");
        done = false;
    }
    // The display stays up to the exit, as the player's does: terminating it
    // unloads the driver, whose last two blocks the leak checker then counts.
    return done ? 0 : 1;
}
