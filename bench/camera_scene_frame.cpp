// The demo scene's frame on the headless shell, on llvmpipe: processor time
// from the start of a display refresh to its presented, finished frame,
// with the scene's cameras drawing (the sky, three lit meshes, 50 sprites,
// the vertex-lit inset), against the same refreshes with every camera
// disabled, which leaves the loop step, the surface's clear and the present.
// Both run in one process on the player's own Data folder, the scene first.
// The figure is the process's processor time per refresh (the rasteriser's
// threads draw, most of it); wall time is printed beside it. A frame at
// 60 fps has 16.7 ms on each core; the scene should leave most to spare.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/objects/model/Object.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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

void BM_SceneFrame(benchmark::State& state)
{
    if (SetCamerasEnabled(true) == 0)
    {
        state.SkipWithError("the scene has no camera");
        return;
    }
    RunRefreshesToPresent(state);
}
BENCHMARK(BM_SceneFrame)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ClearOnlyFrame(benchmark::State& state)
{
    SetCamerasEnabled(false);
    RunRefreshesToPresent(state);
}
BENCHMARK(BM_ClearOnlyFrame)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);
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
        const std::string sceneName = "BM_SceneFrame/process_time/manual_time";
        const std::string clearName = "BM_ClearOnlyFrame/process_time/manual_time";
        const double scene = reporter.Time(sceneName);
        const double clear = reporter.Time(clearName);
        std::printf("refresh to present, processor time: the demo scene %.0f us, cameras off %.0f us "
                    "(wall %.0f us and %.0f us)\n",
                    scene, clear, reporter.WallTime(sceneName), reporter.WallTime(clearName));
        std::printf("ratio camera_scene_frame_vs_clear_only: %.2f (goal: informative, what the cameras add)\n",
                    Ratio(scene, clear));
        // The rasteriser draws on every core, so the processor time a 60 fps
        // run may take is the frame's period on each of them.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        std::printf("ratio camera_scene_processor_vs_60fps_on_%u_cores: %.2f (goal: < 0.5, 60 fps with processor "
                    "time to spare)\n",
                    cores, Ratio(scene, kFrameAt60Fps * cores));
        std::printf("ratio camera_scene_wall_vs_60fps_frame: %.2f (goal: < 1; wall time swings with whatever else "
                    "runs)\n",
                    Ratio(reporter.WallTime(sceneName), kFrameAt60Fps));
    }
    StopBenchShell();
    benchmark::Shutdown();
    return started ? 0 : 1;
}
