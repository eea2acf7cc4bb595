// The run course's frame on the headless shell on llvmpipe: the main
// thread's processor time from the start of a display refresh to its
// presented, finished frame, while the rider rides the course (its Data
// folder is the run course check's, with the run log quiet), against the
// same refreshes with every script of the scene switched off, and then with
// a hundred times as many empty scripts (the run probe's SpawnEmptySteps)
// on beside them. The differences are the scripts' share and, divided by
// a hundred, the share of as many bare scripts.
// Goals: the frame at most 8 ms (60 fps with room), the scripts' share at
// most 1.5 ms and at most 4x the bare scripts'.

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/objects/model/Object.h"

#include "bench/BenchEngine.h"
#include "bench/BenchKitLoops.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
/// Every script of the scene on or off; the number of scripts.
int SetScriptsEnabled(bool enabled)
{
    std::vector<Object*> scripts;
    Object::FindObjectsOfClass(ClassID(MonoBehaviour), &scripts, true);
    for (Object* script : scripts)
        static_cast<MonoBehaviour*>(script)->SetEnabled(enabled);
    return static_cast<int>(scripts.size());
}

void BM_RunFrame(benchmark::State& state) { RunMainThreadRefreshes(state); }
BENCHMARK(BM_RunFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ScriptsOffFrame(benchmark::State& state)
{
    SetScriptsEnabled(false);
    RunMainThreadRefreshes(state);
}
BENCHMARK(BM_ScriptsOffFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

int g_Scripts = 0;
/// Empty scripts for each of the scene's, so that their cost stands above
/// a refresh's noise; their share is divided by it.
constexpr int kEmptyScale = 100;

void BM_EmptyScriptsFrame(benchmark::State& state)
{
    static bool spawned = false;
    if (!spawned)
    {
        MonoClass* probe = FindBehaviourClass("RunCourse");
        const int wanted = g_Scripts * kEmptyScale;
        const int made = probe != nullptr ? CallFixtureQuery(probe, "SpawnEmptySteps", wanted) : -1;
        if (made != wanted)
        {
            state.SkipWithError("the run probe made no empty scripts");
            return;
        }
        spawned = true;
    }
    RunMainThreadRefreshes(state);
}
BENCHMARK(BM_EmptyScriptsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("game-run-frame");
    bool ok = StartBenchShell(VELTO_GAME_RUN_BUNDLE_DIR, sandbox.GetPath());
    // Past the countdown, so that the rider rides while the frames are timed.
    for (int i = 0; ok && i < 150; ++i)
        ok = RunRefreshesUntilPresent();
    if (ok)
    {
        std::vector<Object*> scripts;
        Object::FindObjectsOfClass(ClassID(MonoBehaviour), &scripts, true);
        g_Scripts = static_cast<int>(scripts.size());
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double run = reporter.WallTime("BM_RunFrame/manual_time");
        const double off = reporter.WallTime("BM_ScriptsOffFrame/manual_time");
        std::printf("ratio game_run_frame_vs_8ms: %.2f (goal: at most 1; %.0f us a refresh to present, main thread)\n",
                    Ratio(run, 8000.0), run);
        const double empty = reporter.WallTime("BM_EmptyScriptsFrame/manual_time");
        std::printf("game_run_frame_script_share_us: %.0f (goal: at most 1500; %.0f us with every script off)\n",
                    run - off, off);
        const double bare = (empty - off) / kEmptyScale;
        std::printf("ratio game_run_scripts_vs_empty_scripts: %.2f (goal: at most 4; as many empty scripts as the "
                    "scene's %d take %.1f us, from %d of them)\n",
                    Ratio(run - off, bare), g_Scripts, bare, g_Scripts * kEmptyScale);
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
