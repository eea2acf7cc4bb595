// One camera's terrain cull of a 1025 x 1025 terrain (5,461 patches): level
// selection, the neighbour constraint and the patch renderers queued, for a
// still camera and for one moving over the terrain, against a bare loop
// doing only the distance test over the same 5,461 patch bounds. The tree
// visits the split patches and their children alone, so it should cost no
// more than that loop. A still camera's frame should make no heap call.

#include "bench/BenchEngine.h"
#include "bench/BenchHeapCalls.h"
#include "bench/BenchRatios.h"
#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/terrain/RegisterTerrain.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/patches/PatchQuadTree.h"
#include "Runtime/textures/RegisterTextures.h"

#include <cmath>
#include <vector>

namespace
{
// With 16 intervals to a patch, 1024 intervals give 64 finest patches a side, and the tree holds
// 4096 + 1024 + 256 + 64 + 16 + 4 + 1 = 5461 nodes over its seven levels.
constexpr int kSide = 1025;

TerrainData* MakeTerrain()
{
    TerrainData* data = ProduceObject<TerrainData>();
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(kSide);
    heightmap.SetSize(Vector3f(1024.0f, 200.0f, 1024.0f));
    std::vector<float> in(size_t(kSide) * kSide);
    // Samples lie row by row along x, at z * kSide + x. The waves add at most 0.38 to either side
    // of 0.5, so each height stays between 0.12 and 0.88.
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z)
            in[size_t(z) * kSide + size_t(x)] = 0.5f + 0.3f * std::sin(float(x) * 0.021f) * std::cos(float(z) * 0.017f) +
                                                0.08f * std::sin(float(x + 2 * z) * 0.13f);
    heightmap.SetHeights(0, 0, kSide, kSide, in.data(), false);
    return data;
}

// The members' order matters: the tree is built from the heightmap inside data, so data must be
// declared, and so initialised, before tree.
struct CullFixture
{
    CullFixture() : data(MakeTerrain()), tree(data->GetHeightmap(), Vector3f(0.0f, 0.0f, 0.0f))
    {
        // One pass whose material is null: the renderers are queued and cleared here but not
        // drawn. The pointer leads to a member of this same object, so a copied fixture would
        // still point into the one it was copied from.
        materials.passes = &m_NoMaterial;
        materials.passCount = 1;
        view.levelFactor = PatchQuadTree::ComputeLevelFactor(60.0f, 0.3f, 1080.0f, 5.0f);
        view.baseMapDistance = 300.0f;
    }
    ~CullFixture() { DestroyObjectAndFree(data); }
    /// A camera on a circle over the terrain, at step i of n.
    Vector3f Orbit(int i, int n) const
    {
        // Step 0 is at (892, 160, 512). The circle reaches from 132 to 892 on both axes, inside
        // the terrain's 0 to 1024. n must not be zero.
        const float a = 6.2831853f * float(i) / float(n);
        return Vector3f(512.0f + 380.0f * std::cos(a), 160.0f, 512.0f + 380.0f * std::sin(a));
    }
    // The steps build on each other: the selection reads the camera position from the view, the
    // constraint corrects the levels just selected, and Render queues what is left as drawn.
    // Clearing the list each time keeps it from growing from frame to frame.
    void Frame(const Vector3f& camera)
    {
        view.cameraPosition = camera;
        tree.SelectLevels(view);
        tree.EnforceNeighborLevels();
        tree.Render(materials, list, 0, true);
        list.Clear(0);
    }
    Material* m_NoMaterial = nullptr;
    TerrainData* data;
    PatchQuadTree tree;
    PatchMaterials materials;
    PatchView view;
    IntermediateRenderers list;
};

// The fixture is built outside the timed loop, so making the terrain and the tree is not part of
// the result.
void BM_TerrainCullStill(benchmark::State& state)
{
    CullFixture fixture;
    const Vector3f camera = fixture.Orbit(0, 1);
    for (auto _ : state)
        fixture.Frame(camera);
}
BENCHMARK(BM_TerrainCullStill)->Unit(benchmark::kMicrosecond);

void BM_TerrainCullMoving(benchmark::State& state)
{
    CullFixture fixture;
    int i = 0;
    // 240 steps make a full turn of 1.5 degrees each, which moves the camera about 10 units a
    // frame on the circle of radius 380.
    for (auto _ : state)
        fixture.Frame(fixture.Orbit(i++ % 240, 240));
}
BENCHMARK(BM_TerrainCullMoving)->Unit(benchmark::kMicrosecond);

/// The level selection and the constraint without the renderers, informative.
void BM_TerrainSelectAndConstrain(benchmark::State& state)
{
    CullFixture fixture;
    // Frame is not used here, so the view gets its camera once by hand. It is the same place as
    // the still camera's.
    fixture.view.cameraPosition = fixture.Orbit(0, 1);
    int drawn = 0;
    for (auto _ : state)
    {
        fixture.tree.SelectLevels(fixture.view);
        fixture.tree.EnforceNeighborLevels();
    }
    // The nodes keep the states of the last timed pass, so counting them after the loop costs no
    // measured time.
    for (const PatchNode& node : fixture.tree.GetNodes())
        drawn += node.state == PatchState::Drawn;
    state.counters["drawn"] = drawn;
}
BENCHMARK(BM_TerrainSelectAndConstrain)->Unit(benchmark::kMicrosecond);

/// The distance test alone over every patch's bounds, as a flat array.
void BM_TerrainCull_BareDistanceLoop(benchmark::State& state)
{
    CullFixture fixture;
    // Bounds and errors are copied out of the nodes first, so the loop below walks two tightly
    // packed arrays and nothing of the tree.
    std::vector<AABB> bounds;
    std::vector<float> errors;
    for (const PatchNode& node : fixture.tree.GetNodes())
    {
        bounds.push_back(node.lodBounds);
        errors.push_back(node.error);
    }
    const Vector3f camera = fixture.Orbit(0, 1);
    const float k = fixture.view.levelFactor;
    std::vector<unsigned char> drawn(bounds.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < bounds.size(); ++i)
        {
            const float projected = errors[i] * k;
            // Both sides are squares, which saves a root for each patch. With an error of 2 and a
            // factor of 100, a patch passes when its squared distance is above 40,000, that is,
            // farther than 200 units.
            drawn[i] = SqrDistancePointAABB(camera, bounds[i]) > projected * projected;
        }
        // Without this the compiler could see that the results are never read and drop the loop.
        benchmark::DoNotOptimize(drawn.data());
    }
}
BENCHMARK(BM_TerrainCull_BareDistanceLoop)->Unit(benchmark::kMicrosecond);

void ReportStillFrameHeapCalls()
{
    CullFixture fixture;
    const Vector3f camera = fixture.Orbit(0, 1);
    // One frame runs uncounted, so whatever the first frame has to allocate is in place before the
    // counting starts.
    fixture.Frame(camera);
    const int before = benchheap::LiveBlocks();
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    constexpr int kFrames = 100;
    for (int frame = 0; frame < kFrames; ++frame)
        fixture.Frame(camera);
    // Counting stops before the print, whose own allocations would otherwise be added to the
    // frames'.
    benchheap::g_Counting = false;
    std::printf("ratio terrain_cull_still_frame_heap_calls: %.2f (goal 0; C heap calls per still frame over %d "
                "frames, live engine blocks %+d)\n",
                double(benchheap::g_HeapCalls.load()) / kFrames, kFrames, benchheap::LiveBlocks() - before);
}
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    InitializeTextures();
    InitializeTerrain();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Row
    {
        // runtime and baseline are looked up by text, so they must match the names of the
        // benchmark functions above.
        const char* name;
        const char* runtime;
        const char* baseline;
        const char* goal;
    };
    const Row rows[] = {
        {"terrain_cull_1025_still_vs_bare_distance_loop", "BM_TerrainCullStill", "BM_TerrainCull_BareDistanceLoop",
         "at most 1.0"},
        {"terrain_cull_1025_moving_vs_bare_distance_loop", "BM_TerrainCullMoving", "BM_TerrainCull_BareDistanceLoop",
         "at most 1.0"},
        {"terrain_cull_1025_levels_alone_vs_bare_distance_loop", "BM_TerrainSelectAndConstrain",
         "BM_TerrainCull_BareDistanceLoop", "reported"},
    };
    for (const Row& row : rows)
    {
        const double runtime = reporter.Time(row.runtime), baseline = reporter.Time(row.baseline);
        if (runtime <= 0.0 || baseline <= 0.0)
            continue; // filtered out
        PrintRatio(row.name, runtime, baseline, reporter.Unit(row.runtime), row.goal);
    }
    // This runs whatever the benchmark filter selected, since it is a plain call and not a
    // registered benchmark.
    ReportStillFrameHeapCalls();
    CleanupTerrain();
    CleanupTextures();
    StopBenchEngine();
    return 0;
}
