// The navigation bake of the room test scene from its colliders
// (tools/navmesh-bake) against a plain numpy rasteriser of the same
// triangles written in the bench (navigation_bake_rasteriser.py): two
// Python programs, each timed by the processor time its process used (the
// benchmarks' manual time, which the reporter keeps as their wall time).

#include "bench/BenchRatios.h"

#include "DataBuilder/ChildProgram.h"

#include <sys/resource.h>

#include <string>
#include <vector>

namespace
{
double ChildrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

/// Runs the program to its end (the builder's runner); the processor
/// seconds it used, or -1 when it failed.
double RunTimed(const std::vector<std::string>& arguments)
{
    const double before = ChildrenSeconds();
    std::string output;
    if (RunChildProgram(arguments, output) != 0)
        return -1.0;
    return ChildrenSeconds() - before;
}

void Timed(benchmark::State& state, const std::vector<std::string>& arguments)
{
    for (auto _ : state)
    {
        const double seconds = RunTimed(arguments);
        if (seconds < 0.0)
        {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BakeRoom(benchmark::State& state)
{
    const std::string scenes = VELTO_NAVIGATION_SCENES;
    Timed(state, {VELTO_PYTHON, VELTO_NAVMESH_BAKE, scenes + "/room.bake.json", "--scene", scenes + "/room.scene.json",
                  "--tiles", VELTO_BENCH_WORK "/room.navtiles"});
}
BENCHMARK(BM_BakeRoom)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlainRasteriser(benchmark::State& state)
{
    Timed(state, {VELTO_PYTHON, VELTO_BAKE_RASTERISER, VELTO_NAVIGATION_SCENE_SOURCES});
}
BENCHMARK(BM_PlainRasteriser)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv, {}))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The manual times are the children's processor seconds.
    const std::string bake = "BM_BakeRoom/iterations:1/manual_time",
                      plain = "BM_PlainRasteriser/iterations:1/manual_time";
    PrintRatio("navigation_bake_room_vs_plain_rasteriser", reporter.WallTime(bake), reporter.WallTime(plain),
               reporter.Unit(bake), "<= 20");
    benchmark::Shutdown();
    return 0;
}
