// The floor of the skeleton's memory benchmark: only what every player run
// pays before the engine does anything of its own. It starts the same
// scripting runtime the player starts (over the same Managed folder) and an
// EGL context on the headless display, then exits. With --draw-frames it
// also draws on the surface the player draws on, the phone's screen of
// 750 x 1334 pixels as a layer's drawable with a packed depth and stencil
// buffer (the player's default settings), clearing and presenting it for a
// second of frames; that also pages in the software rasteriser's code
// generator, as the player's first frame does. With --replay it instead does
// the GL work of a recorded player run (bench/GLRecorder.cpp): the same
// contexts, the same calls with the same data, so the driver's memory and
// time (textures, buffers, compiled programs, the rasteriser's threads) are
// in the floor; --first-frame stops after the first frame's present. It
// prints what it replayed and the replay's own buffers, which are not the
// player's and so are taken off the floor. What the player needs above that
// is the engine's own.
//
// --tally also prints the calls replayed by function.
//
//   skeleton_floor <Data folder> [--draw-frames | --replay <recording> [--first-frame] [--tally]]

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "bench/GLReplay.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr float kScreenPoints[2] = {375.0f, 667.0f};
constexpr float kScreenScale = 2.0f;
constexpr int kFrames = 60;

bool DrawFrames(HostOpenGLES::GLContext& context)
{
    HostOpenGLES::GLLayer layer;
    layer.bounds.size.width = kScreenPoints[0];
    layer.bounds.size.height = kScreenPoints[1];
    layer.contentsScale = kScreenScale;
    layer.opaque = true;
    layer.colorFormat = HostOpenGLES::DrawableColorFormat::RGBA8;

    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    if (!context.RenderbufferStorageFromDrawable(&layer))
        return false;
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, static_cast<GLsizei>(layer.GetDrawableWidth()),
                          static_cast<GLsizei>(layer.GetDrawableHeight()));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool presented = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    for (int frame = 0; frame < kFrames && presented; ++frame)
    {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        presented = context.PresentRenderbuffer();
        glFinish();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    return presented;
}

double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// One line for the benchmark to read: what was replayed and when its first frame was done.
bool Replay(const std::string& recording, const GLReplayOptions& options, std::chrono::steady_clock::time_point start)
{
    const double beforeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double beforeProcessor = ProcessorSeconds();
    const GLReplayResult result = ReplayGLRecording(recording, options);
    std::printf("floor replay: %s, %llu GL calls, %llu frames, first frame at processor time %.3f s (wall %.3f s), "
                "before the replay processor time %.3f s, own buffers %zu KB, %llu differences in %llu outputs compared and every result\n",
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
    const std::string managed = std::string(argv[1]) + "/Managed";
    InitializeEngineCore();
    InstallMonoScriptingBridge();
    InitializeBindings();
    if (!InitializeMonoRuntime({managed, GetSystemClassLibraryFolder()}, managed))
    {
        std::fprintf(stderr, "skeleton_floor: the scripting runtime did not start\n");
        return 1;
    }
    HostOpenGLES::GLDisplayOptions display;
    display.headless = true;
    if (!HostOpenGLES::StartGLDisplay(display))
        return 1;
    bool done = true;
    if (replay)
        done = Replay(argv[3], options, start);
    else
    {
        std::unique_ptr<HostOpenGLES::GLContext> context = HostOpenGLES::GLContext::Create(3);
        if (context == nullptr)
            context = HostOpenGLES::GLContext::Create(2);
        if (context == nullptr || !HostOpenGLES::GLContext::SetCurrent(context.get()))
        {
            std::fprintf(stderr, "skeleton_floor: no EGL context\n");
            return 1;
        }
        if (drawFrames && !DrawFrames(*context))
        {
            std::fprintf(stderr, "skeleton_floor: the frames were not drawn\n");
            done = false;
        }
        HostOpenGLES::GLContext::SetCurrent(nullptr);
    }
    HostOpenGLES::StopGLDisplay();
    CleanupMonoRuntime();
    return done ? 0 : 1;
}
