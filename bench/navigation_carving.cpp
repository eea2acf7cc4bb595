// Carving a box that crosses the corner of four field tiles (64 cells each),
// moved every frame: each frame puts the four tiles back from the stored
// set and cuts the box out of them again, against the four restores alone
// (what any change of the tiles costs before carving cuts anything).

#include "Runtime/navigation/carving/CarvedTile.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{
struct Field
{
    std::vector<unsigned char> set = navtest::ReadScene("field.navtiles");
    navtest::LoadedMesh loaded{set};
    int slots[4] = {-1, -1, -1, -1};

    Field()
    {
        if (loaded.status != kNavSuccess)
        {
            std::fprintf(stderr, "bench_navigation_carving: the field scene did not load\n");
            return;
        }
        const int cells[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
        for (int i = 0; i < 4; ++i)
            slots[i] = int(loaded.mesh->GetTileAt(cells[i][0], cells[i][1], 0) - loaded.mesh->GetTile(0));
    }
};

Field& TheField()
{
    static Field field;
    return field;
}

void RestoreTheFour(Field& field)
{
    for (int slot : field.slots)
        field.loaded.mesh->LoadTileFromSet(field.set.data(), field.set.size(), slot);
}

// A 3 x 3 m box over the corner at (32, 32), moving 0.2 m to and fro.
CarveShape BoxAt(float x)
{
    CarveShape shape{};
    shape.matrix.SetIdentity();
    shape.matrix.Get(0, 3) = x;
    shape.matrix.Get(2, 3) = 32.0f;
    shape.extent = Vector3f(1.5f, 1.0f, 1.5f);
    shape.boundsMin = Vector3f(x - 1.5f, -1.0f, 30.5f);
    shape.boundsMax = Vector3f(x + 1.5f, 1.0f, 33.5f);
    return shape;
}

void BM_CarveFourTiles(benchmark::State& state)
{
    Field& field = TheField();
    int frame = 0;
    int cut = 0;
    for (auto _ : state)
    {
        const CarveShape shape = BoxAt(32.0f + ((frame++ & 1) != 0 ? 0.2f : -0.2f));
        RestoreTheFour(field);
        for (int slot : field.slots)
            cut += CarveTile(*field.loaded.mesh, *field.loaded.mesh->GetTile(slot), &shape, 1);
    }
    state.counters["cut per frame"] = double(cut) / double(std::max(frame, 1));
}

void BM_RestoreFourTiles(benchmark::State& state)
{
    Field& field = TheField();
    for (auto _ : state)
        RestoreTheFour(field);
}

BENCHMARK(BM_CarveFourTiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreFourTiles)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("navigation_carving_4_tiles_vs_restores", reporter.Time("BM_CarveFourTiles"),
               reporter.Time("BM_RestoreFourTiles"), reporter.Unit("BM_CarveFourTiles"), "<= 3");
    benchmark::Shutdown();
    return 0;
}
