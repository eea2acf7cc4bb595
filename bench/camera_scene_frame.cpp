// The demo scene's frame on the headless shell, on llvmpipe: processor time
// of the main thread from the start of a display refresh to its presented,
// finished frame, with the scene's cameras drawing (the sky, three lit
// meshes, 50 sprites, the vertex-lit inset), against the same refreshes with
// every camera disabled, which leaves the loop step, the surface's clear and
// the present. Both run in one process on the player's own Data folder, the
// scene first. The main thread's time is held against the 16.7 ms of a frame
// at 60 fps; the whole process's (Mesa's rasteriser threads draw most of the
// pixels) and the wall time are printed beside it.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/objects/model/Object.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <time.h>
#include <vector>

namespace
{
constexpr double kFrameAt60Fps = 1e6 / 60.0;

/// Every camera of the scene on or off; the number of cameras.
int SetCamerasEnabled(bool enabled)
{
    std::vector<Object*> cameras;
    Object::FindObjectsOfClass(ClassID(Camera), &cameras, true);
    for (Object* camera : cameras)
        static_cast<Camera*>(camera)->SetEnabled(enabled);
    return static_cast<int>(cameras.size());
}

double ProcessorSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The whole process's processor time of each refresh, in microseconds.
std::vector<double> g_SceneProcess;
std::vector<double> g_ClearProcess;

/// Refreshes to present, each timed by the main thread's processor time
/// (the shell's refresh runs on it).
void RunMainThreadRefreshes(benchmark::State& state, std::vector<double>& process)
{
    for (auto _ : state)
    {
        const double thread = ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double whole = ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID);
        if (!RunRefreshesUntilPresent())
        {
            state.SkipWithError("no frame was presented");
            return;
        }
        state.SetIterationTime(ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID) - thread);
        process.push_back((ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID) - whole) * 1e6);
    }
}

void BM_SceneFrame(benchmark::State& state)
{
    if (SetCamerasEnabled(true) == 0)
    {
        state.SkipWithError("the scene has no camera");
        return;
    }
    RunMainThreadRefreshes(state, g_SceneProcess);
}
BENCHMARK(BM_SceneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ClearOnlyFrame(benchmark::State& state)
{
    SetCamerasEnabled(false);
    RunMainThreadRefreshes(state, g_ClearProcess);
}
BENCHMARK(BM_ClearOnlyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    setenv("VELTO_DEMO_QUIT_AFTER", "1000000", 1);
    BenchTemporaryFolder sandbox("camera-scene-frame");
    const bool started = StartBenchShell(VELTO_PLAYER_BUNDLE_DIR, sandbox.GetPath());
    if (started)
    {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const std::string sceneName = "BM_SceneFrame/manual_time";
        const std::string clearName = "BM_ClearOnlyFrame/manual_time";
        // Manual time: the main thread's processor time.
        const double scene = reporter.WallTime(sceneName);
        const double clear = reporter.WallTime(clearName);
        std::printf("refresh to present, main thread's processor time: the demo scene %.0f us, cameras off %.0f us; "
                    "the whole process's (Mesa's threads with it) %.0f us and %.0f us, medians of every refresh\n",
                    scene, clear, MedianOf(g_SceneProcess), MedianOf(g_ClearProcess));
        std::printf("ratio camera_scene_frame_vs_clear_only: %.2f (goal: informative, what the cameras add)\n",
                    Ratio(scene, clear));
        std::printf("ratio camera_scene_main_thread_vs_60fps_frame: %.2f (goal: < 0.5, the main thread's processor "
                    "time against 16.7 ms)\n",
                    Ratio(scene, kFrameAt60Fps));
        std::printf("ratio camera_scene_process_vs_60fps_frame: %.2f (informative: every thread's processor time, "
                    "Mesa's rasteriser threads with the main one)\n",
                    Ratio(MedianOf(g_SceneProcess), kFrameAt60Fps));
    }
    StopBenchShell();
    benchmark::Shutdown();
    return started ? 0 : 1;
}
