// The navigation mesh's searches on the field scene (8 x 8 tiles of up to
// 64 polygons): the nearest polygon through the tiles' bounding-volume
// trees against a plain loop over every polygon of the mesh, and loading
// the tile set with its checks against the checks alone (the ratio is load
// / (load - checks), what the checks add).

#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/core/TileDataCheck.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace
{
const std::vector<unsigned char>& FieldSet()
{
    static const std::vector<unsigned char> set = [] {
        std::ifstream in(VELTO_NAVIGATION_FIELD, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return set;
}

nmNavMesh* FieldMesh()
{
    static nmNavMesh* mesh = [] {
        nmNavMesh* made = CreateTiledNavMesh();
        if (made->InitFromTileSet(FieldSet().data(), FieldSet().size()) != kNavSuccess)
            std::fprintf(stderr, "bench_navigation_queries: the field scene did not load\n");
        return made;
    }();
    return mesh;
}

const std::vector<float>& Probes()
{
    static const std::vector<float> probes = [] {
        std::mt19937 random(7);
        std::vector<float> points;
        for (int i = 0; i < 1000; ++i)
        {
            points.push_back(float(random() % 12800) / 100.0f);
            points.push_back(float(random() % 100) / 100.0f);
            points.push_back(float(random() % 12800) / 100.0f);
        }
        return points;
    }();
    return probes;
}

void BM_NearestThroughTrees(benchmark::State& state)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(FieldMesh(), 0);
    nmQueryFilter filter;
    std::fill(std::begin(filter.costs), std::end(filter.costs), 1.0f);
    filter.includeMask = 0xFFFFFFFFu;
    const float extents[3] = {2.0f, 2.0f, 2.0f};
    for (auto _ : state)
        for (size_t i = 0; i < Probes().size(); i += 3)
        {
            NavPolyRef nearest = 0;
            float point[3];
            query->findNearestPoly(&Probes()[i], extents, &filter, &nearest, point);
            benchmark::DoNotOptimize(nearest);
        }
    nmNavMeshQuery::destroy(query);
}

void BM_NearestByEveryPolygon(benchmark::State& state)
{
    const nmNavMesh& mesh = *FieldMesh();
    for (auto _ : state)
        for (size_t i = 0; i < Probes().size(); i += 3)
        {
            const float* p = &Probes()[i];
            float best = FLT_MAX;
            NavPolyRef nearest = 0;
            for (int slot = 0; slot < mesh.SlotCount(); ++slot)
            {
                const nmMeshTile* tile = mesh.GetTile(slot);
                for (int k = 0; tile->header != nullptr && k < tile->header->offMeshBase; ++k)
                {
                    float point[3];
                    if (!mesh.ClosestPointOnPolyInTile(tile, unsigned(k), p, point))
                        continue;
                    const float dx = point[0] - p[0], dy = point[1] - p[1], dz = point[2] - p[2];
                    const float d = dx * dx + dy * dy + dz * dz;
                    if (d < best)
                    {
                        best = d;
                        nearest = mesh.GetTileRef(tile) | NavPolyRef(k);
                    }
                }
            }
            benchmark::DoNotOptimize(nearest);
        }
}

void BM_LoadWithChecks(benchmark::State& state)
{
    for (auto _ : state)
    {
        nmNavMesh* mesh = CreateTiledNavMesh();
        benchmark::DoNotOptimize(mesh->InitFromTileSet(FieldSet().data(), FieldSet().size()));
        DestroyTiledNavMesh(mesh);
    }
}

void BM_ChecksAlone(benchmark::State& state)
{
    // The same tiles the load checks, copied aligned once.
    std::vector<std::vector<uint32_t>> tiles;
    const std::vector<unsigned char>& set = FieldSet();
    size_t offset = 40;
    while (offset + 8 <= set.size())
    {
        uint32_t size;
        std::memcpy(&size, &set[offset + 4], 4);
        std::vector<uint32_t> copy((size + 3) / 4);
        std::memcpy(copy.data(), &set[offset + 8], size);
        tiles.push_back(copy);
        offset += 8 + size;
    }
    for (auto _ : state)
        for (const std::vector<uint32_t>& tile : tiles)
            benchmark::DoNotOptimize(
                CheckTileData(reinterpret_cast<const unsigned char*>(tile.data()), tile.size() * 4, 1u << 12));
}

BENCHMARK(BM_NearestThroughTrees)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestByEveryPolygon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadWithChecks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChecksAlone)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv, {"--benchmark_enable_random_interleaving=true"}))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("navigation_nearest_tree_vs_every_polygon", reporter.Time("BM_NearestThroughTrees"),
               reporter.Time("BM_NearestByEveryPolygon"), reporter.Unit("BM_NearestThroughTrees"), "<= 0.05");
    const double load = reporter.Time("BM_LoadWithChecks");
    PrintRatio("navigation_load_with_checks_vs_without", load, load - reporter.Time("BM_ChecksAlone"),
               reporter.Unit("BM_LoadWithChecks"), "<= 1.1");
    benchmark::Shutdown();
    return 0;
}
