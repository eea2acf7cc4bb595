// The main menu's frame on the headless shell on llvmpipe: the main
// thread's processor time from the start of a display refresh to its
// presented, finished frame, three repetitions, medians, over the menu
// benchmark's Data folder (game/tests/menu_bench_data.py): the main menu
// of plain pieces with its sound manager, and 30 skeletal figures (the
// skeletal runtime's test rider, about 30 bones and 40 slots, running).
// Goal: at most 8 ms a refresh (60 fps with room). Beside it the same
// refreshes with the figures' objects switched off: the menu alone, and
// what the figures add.

#include "Runtime/Mono/behaviours/MonoBehaviour.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchShellScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{
constexpr size_t kFigures = 30;

std::vector<MonoBehaviour*> g_Figures;

void ShowFigures(bool shown)
{
    for (MonoBehaviour* figure : g_Figures)
        figure->GetGameObject().SetActive(shown);
}

void BM_MenuFrame(benchmark::State& state)
{
    ShowFigures(true);
    RunRefreshesUntilPresent();
    RunMainThreadRefreshes(state);
}
BENCHMARK(BM_MenuFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MenuWithoutFigures(benchmark::State& state)
{
    ShowFigures(false);
    RunRefreshesUntilPresent();
    RunMainThreadRefreshes(state);
}
BENCHMARK(BM_MenuWithoutFigures)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("game-menu-frame");
    bool ok = StartBenchShell(VELTO_GAME_MENU_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        g_Figures = NumberedComponents<MonoBehaviour>(ClassID(MonoBehaviour), "Figure");
        ok = g_Figures.size() == kFigures;
        if (!ok)
            std::fprintf(stderr, "the menu scene has %zu figures, not %zu\n", g_Figures.size(), kFigures);
    }
    // Past the intro and the pieces' slide (2 s into the music and 1 s more).
    for (int i = 0; ok && i < 240; ++i)
        ok = RunRefreshesUntilPresent();
    if (ok)
    {
        const int draws = DrawsOfAPresentedFrame();
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double menu = reporter.WallTime("BM_MenuFrame/manual_time");
        const double alone = reporter.WallTime("BM_MenuWithoutFigures/manual_time");
        std::printf("ratio game_menu_frame_30_figures_vs_8ms: %.2f (goal: at most 1; %.0f us a refresh to present, main "
                    "thread, %d draws)\n",
                    Ratio(menu, 8000.0), menu, draws);
        std::printf("game_menu_frame_figures_share_us: %.0f (informative; %.0f us with the figures off)\n", menu - alone,
                    alone);
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
