// The video-sharing SDK's recording cost on the headless shell: the demo's
// frame at 480x320 (320x480 on the portrait phone), refresh to present, with a recording running against
// none. A recording reads back every due frame on the main thread and
// encodes it on the writer's own thread, so the figure is the process's
// processor time per refresh (the encoder's thread included); the goal is
// at most 1.5 times the frame without it. Built a second time over the
// game's Data folder (its first screen), with the game's name and goal.

#include "Host/Reelcast/ReelcastSDK.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef RECORDING_RATIO_NAME
#define RECORDING_RATIO_NAME "frame_recording_on_vs_off"
#define RECORDING_RATIO_GOAL "1.5"
#define RECORDING_SANDBOX "kits-reelcast-recording"
#endif

namespace
{
// The phone is held upright: 480x320 turned.
constexpr unsigned kWidth = 320;
constexpr unsigned kHeight = 480;

void RunFrames(benchmark::State& state, bool recording)
{
    if (!RenderMainSurfaceAt(kWidth, kHeight))
    {
        state.SkipWithError("the main surface did not take 320x480");
        return;
    }
    HostReelcast::ReelcastSDK& sdk = HostReelcast::ReelcastSDK::Shared();
    if (recording)
        sdk.StartRecording();
    RunRefreshesToPresent(state);
    if (recording)
    {
        sdk.StopRecording();
        if (sdk.LastRecordingFrames() == 0)
            state.SkipWithError("the recording took no frame");
    }
}

void BM_FrameWithoutRecording(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_FrameWithoutRecording)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameWhileRecording(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_FrameWhileRecording)->MeasureProcessCPUTime()->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    setenv("VELTO_DEMO_QUIT_AFTER", "1000000", 1);
    BenchTemporaryFolder sandbox(RECORDING_SANDBOX);
    const bool started = StartBenchShell(VELTO_PLAYER_BUNDLE_DIR, sandbox.GetPath());
    if (started)
    {
        // The SDK as the binding starts it; its answers go nowhere here.
        HostReelcast::ReelcastSDK::Shared().Init("bench", "bench", "");
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const std::string off = "BM_FrameWithoutRecording/process_time/manual_time";
        const std::string on = "BM_FrameWhileRecording/process_time/manual_time";
        std::printf("refresh to present at %ux%u, processor time: %.0f us without a recording, %.0f us with one "
                    "(wall %.0f us and %.0f us)\n",
                    kWidth, kHeight, reporter.Time(off), reporter.Time(on), reporter.WallTime(off),
                    reporter.WallTime(on));
        std::printf("ratio " RECORDING_RATIO_NAME ": %.2f (goal: at most " RECORDING_RATIO_GOAL ")\n",
                    Ratio(reporter.Time(on), reporter.Time(off)));
    }
    StopBenchShell();
    benchmark::Shutdown();
    return started ? 0 : 1;
}
