// The path queries of the maze, the field and the doorway baked both ways:
// the geometry bake (eroded by the agent's radius, merged convex polygons
// at finer cells) against the grid bake (one quad a cell), the same 500
// seeded pairs of points on both (the nearest polygon of each end, the A*
// search and its corners). The points are drawn on the geometry bake's
// mesh, which the grid bake's covers.

#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
const char* const kScenes[] = {"maze", "field", "doorway"};
constexpr int kPairs = 500;

struct Scene
{
    std::unique_ptr<navtest::LoadedMesh> grid, geometry;
    std::vector<float> points; // two ends a pair, 3 floats each
};

Scene& SceneNamed(int index)
{
    static Scene scenes[3];
    Scene& scene = scenes[index];
    if (scene.grid == nullptr)
    {
        const std::string name = kScenes[index];
        scene.grid = std::make_unique<navtest::LoadedMesh>(navtest::ReadScene(name + ".navtiles"));
        scene.geometry = std::make_unique<navtest::LoadedMesh>(navtest::ReadScene(name + "_geometry.navtiles"));
        if (scene.grid->status != kNavSuccess || scene.geometry->status != kNavSuccess)
            std::fprintf(stderr, "bench_navigation_rebaked_queries: the %s scene did not load\n", name.c_str());
        std::mt19937 random(118);
        scene.points.resize(size_t(kPairs) * 6);
        for (int i = 0; i < 2 * kPairs; ++i)
            navtest::RandomPoint(*scene.geometry->mesh, random, &scene.points[size_t(i) * 3]);
    }
    return scene;
}

void RunQueries(benchmark::State& state, bool geometry)
{
    Scene& scene = SceneNamed(int(state.range(0)));
    const nmNavMesh* mesh = (geometry ? scene.geometry : scene.grid)->mesh;
    nmNavMeshQuery* query = nmNavMeshQuery::create(mesh, 4096);
    const nmQueryFilter filter = navtest::DefaultFilter();
    const float box[3] = {0.5f, 1.0f, 0.5f};
    std::vector<NavPolyRef> path(256);
    std::vector<float> corners(3 * 258);
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i)
        {
            const float* a = &scene.points[size_t(i) * 6];
            const float* b = a + 3;
            NavPolyRef from = 0, to = 0;
            float start[3], end[3];
            query->findNearestPoly(a, box, &filter, &from, start);
            query->findNearestPoly(b, box, &filter, &to, end);
            query->beginPathSearch(from, to, start, end, &filter);
            query->advancePathSearch(65535, nullptr);
            int count = 0, cornerCount = 0;
            query->endPathSearch(path.data(), &count, 256);
            query->makeStraightPath(start, end, path.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                                    258);
            benchmark::DoNotOptimize(cornerCount);
        }
    nmNavMeshQuery::destroy(query);
}

void BM_GeometryBakeQueries(benchmark::State& state)
{
    RunQueries(state, true);
}

void BM_GridBakeQueries(benchmark::State& state)
{
    RunQueries(state, false);
}

BENCHMARK(BM_GeometryBakeQueries)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridBakeQueries)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv, {"--benchmark_enable_random_interleaving=true"}))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int k = 0; k < 3; ++k)
    {
        const std::string suffix = "/" + std::to_string(k);
        PrintRatio(std::string("navigation_") + kScenes[k] + "_queries_geometry_vs_grid_bake",
                   reporter.Time("BM_GeometryBakeQueries" + suffix), reporter.Time("BM_GridBakeQueries" + suffix),
                   reporter.Unit("BM_GeometryBakeQueries" + suffix), "<= 1.1");
    }
    benchmark::Shutdown();
    return 0;
}
