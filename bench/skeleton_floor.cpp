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
// frames, informative. With --draw-triangles it draws, on that surface, the
// run's triangles over the run's frames (both as its replay counted them)
// the plainest way GL allows: one program, one buffer of positions, one draw
// a frame, none of the engine's programs, textures or buffers. That is the
// memory floor the engine's share is measured from.
//
// It links none of the engine, not even its core or the window system's
// library, and starts the runtime and EGL through their own interfaces: the
// engine's statics, its internal calls and the libraries it maps are its own
// share, and a floor holding them would hide them.
//
//   skeleton_floor <Data folder> [--draw-frames | --draw-triangles <triangles> <frames> |
//                                 --replay <recording> [--first-frame] [--tally]]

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
#include <vector>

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

/// The player's surface on a context of its own, current while alive.
class ScreenSurface
{
public:
    explicit ScreenSurface(const Display& display) : m_Display(display)
    {
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        m_Context = eglCreateContext(display.display, display.config, EGL_NO_CONTEXT, attributes);
        if (m_Context == EGL_NO_CONTEXT ||
            !eglMakeCurrent(display.display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context))
            return;
        glGenFramebuffers(1, &m_Framebuffer);
        glGenRenderbuffers(2, m_Buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kScreenWidth, kScreenHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kScreenWidth, kScreenHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Buffers[1]);
        m_Complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glViewport(0, 0, kScreenWidth, kScreenHeight);
    }
    ~ScreenSurface()
    {
        if (m_Context == EGL_NO_CONTEXT)
            return;
        glDeleteRenderbuffers(2, m_Buffers);
        glDeleteFramebuffers(1, &m_Framebuffer);
        eglMakeCurrent(m_Display.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_Display.display, m_Context);
    }
    ScreenSurface(const ScreenSurface&) = delete;
    ScreenSurface& operator=(const ScreenSurface&) = delete;
    bool Complete() const { return m_Complete; }

private:
    const Display& m_Display;
    EGLContext m_Context = EGL_NO_CONTEXT;
    GLuint m_Framebuffer = 0;
    GLuint m_Buffers[2] = {};
    bool m_Complete = false;
};

GLuint CompiledShader(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled == GL_TRUE ? shader : 0;
}

/// triangles spread over frames as evenly as whole triangles go: each frame
/// clears the surface and draws its share from one buffer with one program.
bool DrawTriangles(const Display& display, uint64_t triangles, uint64_t frames)
{
    ScreenSurface surface(display);
    if (!surface.Complete() || frames == 0)
        return false;
    const GLuint vertex = CompiledShader(GL_VERTEX_SHADER, "attribute vec2 p; void main() { gl_Position = "
                                                           "vec4(p, 0.0, 1.0); }");
    const GLuint fragment = CompiledShader(GL_FRAGMENT_SHADER, "precision mediump float; void main() { "
                                                               "gl_FragColor = vec4(0.8, 0.5, 0.2, 1.0); }");
    if (vertex == 0 || fragment == 0)
        return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        return false;
    // The most a frame draws: small triangles in a row across the screen.
    const uint64_t perFrame = (triangles + frames - 1) / frames;
    std::vector<float> positions;
    positions.reserve(perFrame * 6);
    for (uint64_t i = 0; i < perFrame; ++i)
    {
        const float x = -1.0f + 2.0f * static_cast<float>(i % 64) / 64.0f;
        const float y = -1.0f + 2.0f * static_cast<float>(i / 64 % 64) / 64.0f;
        positions.insert(positions.end(), {x, y, x + 0.03f, y, x, y + 0.03f});
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(),
                 GL_STATIC_DRAW);
    std::vector<float>().swap(positions);
    glUseProgram(program);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    uint64_t drawn = 0;
    for (uint64_t frame = 0; frame < frames; ++frame)
    {
        const uint64_t share = (triangles * (frame + 1)) / frames - drawn;
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (share > 0)
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(share * 3));
        glFinish();
        drawn += share;
    }
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    const bool ok = glGetError() == GL_NO_ERROR;
    std::printf("floor triangles: %llu in %llu frames%s\n", static_cast<unsigned long long>(drawn),
                static_cast<unsigned long long>(frames), ok ? "" : ", with a GL error");
    return ok;
}

/// Clears and finishes the player's surface for a second of frames on a context of its own.
bool DrawFrames(const Display& display)
{
    ScreenSurface surface(display);
    for (int frame = 0; frame < kFrames && surface.Complete(); ++frame)
    {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
    }
    return surface.Complete();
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
    std::printf("floor replay triangles: %llu in %llu frames\n", static_cast<unsigned long long>(result.triangles),
                static_cast<unsigned long long>(result.frames));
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
    const bool drawTriangles = argc == 5 && std::strcmp(argv[2], "--draw-triangles") == 0;
    uint64_t triangles = 0;
    uint64_t frames = 0;
    if (drawTriangles)
    {
        char* end3 = nullptr;
        char* end4 = nullptr;
        triangles = std::strtoull(argv[3], &end3, 10);
        frames = std::strtoull(argv[4], &end4, 10);
        if (*end3 != '\0' || *end4 != '\0' || frames == 0 || triangles > (uint64_t(1) << 32))
            frames = 0;
    }
    GLReplayOptions options;
    bool known = argc == 2 || drawFrames || replay || (drawTriangles && frames > 0);
    for (int i = 4; replay && i < argc; ++i)
    {
        options.firstFrameOnly |= std::strcmp(argv[i], "--first-frame") == 0;
        options.tally |= std::strcmp(argv[i], "--tally") == 0;
        known &= std::strcmp(argv[i], "--first-frame") == 0 || std::strcmp(argv[i], "--tally") == 0;
    }
    if (!known)
    {
        std::fprintf(stderr, "usage: skeleton_floor <Data folder> [--draw-frames | --draw-triangles <triangles> "
                             "<frames> | --replay <recording> [--first-frame] [--tally]]\n");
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
    else if (drawTriangles && !DrawTriangles(display, triangles, frames))
    {
        std::fprintf(stderr, "skeleton_floor: the triangles were not drawn\n");
        done = false;
    }
    else if (drawFrames && !DrawFrames(display))
    {
        std::fprintf(stderr, "skeleton_floor: the frames were not drawn\n");
        done = false;
    }
    // The display stays up to the exit, as the player's does: terminating it
    // unloads the driver, whose last two blocks the leak checker then counts.
    return done ? 0 : 1;
}
