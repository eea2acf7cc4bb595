// The sprite toolkit's animators on the headless shell on OpenGL ES 3 on
// Mesa, the main thread's processor time from a refresh to its presented
// frame, three repetitions, medians: 200 sprites each with an animator
// playing a looped clip, against the same sprites with their animators off
// and the same clip's frames flipped by a plain hand-written behaviour on
// each instead, the same work written as a game would (goal: at most 1.5x),
// and the managed bytes of a steady refresh of each (goal: 0).

#include "Runtime/Mono/behaviours/MonoBehaviour.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr size_t kCount = 200;
constexpr int kSteadyRefreshes = 60;

std::vector<MonoBehaviour*> g_Animators;
std::vector<MonoBehaviour*> g_Flippers;

void PlayAnimators(bool animators)
{
    EnableFirst(g_Animators, animators ? kCount : 0);
    EnableFirst(g_Flippers, animators ? 0 : kCount);
}

void BM_PlayingAnimators(benchmark::State& state)
{
    PlayAnimators(true);
    RunRefreshesUntilPresent();
    RunMainThreadRefreshes(state);
}
BENCHMARK(BM_PlayingAnimators)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_HandFlippedFrames(benchmark::State& state)
{
    PlayAnimators(false);
    RunRefreshesUntilPresent();
    RunMainThreadRefreshes(state);
}
BENCHMARK(BM_HandFlippedFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The behaviours of one script class among those numbered by prefix.
std::vector<MonoBehaviour*> OfScript(const std::string& prefix, const std::string& script)
{
    std::vector<MonoBehaviour*> out;
    for (MonoBehaviour* behaviour : NumberedComponents<MonoBehaviour>(ClassID(MonoBehaviour), prefix))
        if (behaviour->GetScriptClassName() == script)
            out.push_back(behaviour);
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("kits-sprites2d-animators");
    setenv("VELTO_SCREEN", "480x320@2", 1);
    bool ok = StartBenchShell(VELTO_PIX2D_ANIMATORS_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        g_Animators = OfScript("a", "Pix2dSpriteAnimator");
        g_Flippers = OfScript("a", "LoopedFrameFlipper");
        ok = g_Animators.size() == kCount && g_Flippers.size() == kCount;
        if (!ok)
            std::fprintf(stderr, "the scene has %zu animators and %zu hand-written flippers\n", g_Animators.size(),
                         g_Flippers.size());
    }
    if (ok)
    {
        PlayAnimators(true);
        const double animatorBytes = ManagedBytesPerRefresh(kSteadyRefreshes);
        PlayAnimators(false);
        const double flipperBytes = ManagedBytesPerRefresh(kSteadyRefreshes);

        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double animators = reporter.WallTime("BM_PlayingAnimators/manual_time");
        const double flipped = reporter.WallTime("BM_HandFlippedFrames/manual_time");
        std::printf("ratio animators_200_vs_hand_flipped_frames: %.2f (goal: at most 1.5; %.1f us against %.1f us a "
                    "refresh)\n",
                    Ratio(animators, flipped), animators, flipped);
        std::printf("managed bytes a steady refresh: 200 playing animators %.1f, 200 hand-written flippers %.1f "
                    "(goal: 0)\n",
                    animatorBytes, flipperBytes);
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
