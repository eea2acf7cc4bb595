// Culling a renderer scene's nodes against 1 to 4 cameras, against a bare
// loop doing the same box-plane tests over a flat array of boxes: the node
// tests alone, and a whole scene cull (node tests, visible renderers with
// their transform copies, visibility marks) over the renderer scene itself;
// and the allocations, by the allocators' counters, that a cull into a
// reused output makes (it should make none).

#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/culling/CullingNodeTests.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/memory/MemoryManager.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// A non-null marker, not an object. It must not be dereferenced, so these nodes suit the node
// tests alone; the whole scene cull uses BenchRenderer objects instead.
RendererSceneClient* const kSomeRenderer = reinterpret_cast<RendererSceneClient*>(16);

struct Scene
{
    std::vector<AABB> bounds;
    std::vector<RendererSceneNode> nodes;
    std::vector<SceneCullingParameters> cameras;

    explicit Scene(int count)
    {
        // The fixed seed gives every run the same boxes. The large scene therefore begins with the
        // same 10,000 boxes as the small one.
        std::mt19937 engine(3);
        std::uniform_real_distribution<float> where(-100.0f, 100.0f);
        for (int i = 0; i < count; ++i)
        {
            bounds.emplace_back(Vector3f(where(engine), where(engine), where(engine)), Vector3f(1, 1, 1));
            RendererSceneNode node;
            node.renderer = kSomeRenderer;
            // Layers 0 to 3 in turn, a quarter of the nodes each.
            node.layer = i % 4;
            nodes.push_back(node);
        }
        // Four cameras seeing boxes of different sizes, with different layer masks.
        for (int c = 0; c < 4; ++c)
        {
            SceneCullingParameters params;
            const float half = 30.0f + 15.0f * static_cast<float>(c);
            const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            for (int a = 0; a < 3; ++a)
            {
                // Two planes with opposite normals and the same distance bound one axis, and three
                // such pairs close a cube around the origin. The half sizes are 30, 45, 60 and 75.
                params.cullingPlanes[2 * a] = Plane(axes[a], half);
                params.cullingPlanes[2 * a + 1] = Plane(-axes[a], half);
            }
            // Camera 0 accepts every layer. For the others the shifted pattern selects, among
            // layers 0 to 3, layers 1 and 3 (0xA), then layer 2 (0x14), then layer 3 (0x28).
            params.layerCullingMask = c == 0 ? 0xFFFFFFFF : (0x5u << c);
            // Points straight into the two vectors, so they must be full before this loop and must
            // not grow afterwards. In a copy of the Scene, these pointers would still lead to the
            // source's arrays.
            params.lists[kDynamicRenderers] = {bounds.data(), nodes.data(), count};
            cameras.push_back(params);
        }
    }
};

/// A scene renderer that only knows its box and layer.
class BenchRenderer : public RendererSceneClient
{
public:
    BenchRenderer(const AABB& bounds, int layer) : m_Bounds(bounds), m_Layer(layer) {}
    AABB GetSceneWorldBounds() override { return m_Bounds; }
    int GetSceneLayer() const override { return m_Layer; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    // The handle is dropped, so a renderer can't take itself out of the scene; the scene is
    // destroyed as a whole instead.
    void SetSceneHandle(int) override {}
    // Empty, so that the visibility calls add no renderer work to the measured cull.
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}

private:
    AABB m_Bounds;
    int m_Layer;
    RendererTransformInfo m_Info;
};

/// The same boxes and layers as renderers of the renderer scene, with one
/// culling output per camera over the scene's node arrays.
struct RendererSceneBench
{
    // Held by pointer because the scene is given references to the renderers, which must stay put
    // while this vector grows.
    std::vector<std::unique_ptr<BenchRenderer>> renderers;
    std::vector<std::unique_ptr<CullingOutput>> outputs;

    explicit RendererSceneBench(Scene& scene)
    {
        CreateRendererScene();
        RendererScene& rendererScene = GetRendererScene();
        for (size_t i = 0; i < scene.bounds.size(); ++i)
        {
            renderers.push_back(std::make_unique<BenchRenderer>(scene.bounds[i], scene.nodes[i].layer));
            rendererScene.AddRenderer(*renderers.back());
        }
        for (const SceneCullingParameters& camera : scene.cameras)
        {
            auto output = std::make_unique<CullingOutput>();
            output->parameters = camera;
            // Replaces the list copied from the camera, which points at the marker nodes. The
            // scene's arrays are read after all renderers are added, so the pointers and the count
            // cover the full set.
            output->parameters.lists[kDynamicRenderers] = {rendererScene.GetDynamicBounds(),
                                                           rendererScene.GetDynamicNodes(),
                                                           rendererScene.GetDynamicCount()};
            outputs.push_back(std::move(output));
        }
    }
    ~RendererSceneBench()
    {
        // The outputs hold pointers into the scene's arrays, so they go first. The renderers are
        // members and are destroyed after this body, so they outlive the scene that refers to
        // them.
        outputs.clear();
        DestroyRendererScene();
    }
};

// Both scenes are built on the first call, whichever size is asked for, and are then shared by all
// benchmarks. Any count other than 10000 returns the large one.
Scene& GetScene(int count)
{
    static Scene small(10000);
    static Scene large(100000);
    return count == 10000 ? small : large;
}

// Sums over every registered allocator, so an allocation shows up whichever of them served it. The
// total includes everything the program has allocated there, so callers compare two readings.
int AllocationCount()
{
    MemoryManager& manager = GetMemoryManager();
    int total = 0;
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
        total += manager.GetRegisteredAllocator(i)->GetAllocationCount();
    return total;
}

void BM_Cull(benchmark::State& state)
{
    Scene& scene = GetScene(static_cast<int>(state.range(0)));
    const int cameras = static_cast<int>(state.range(1));
    // One result per camera, kept across iterations so that later culls can reuse the storage of
    // earlier ones.
    std::vector<CullingResults> results(static_cast<size_t>(cameras));
    for (auto _ : state)
    {
        for (int c = 0; c < cameras; ++c)
            CullNodeListsByFrustum(scene.cameras[static_cast<size_t>(c)], results[static_cast<size_t>(c)]);
        benchmark::DoNotOptimize(results.data());
    }
    // One item is one node tested for one camera: 10,000 nodes and 4 cameras make 40,000 items an
    // iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0) * cameras);
}

void BM_SceneCull(benchmark::State& state)
{
    Scene& scene = GetScene(static_cast<int>(state.range(0)));
    const int cameras = static_cast<int>(state.range(1));
    // Built before timing starts and destroyed on return, which leaves the global renderer scene
    // free for the next run to create.
    RendererSceneBench bench(scene);
    for (auto _ : state)
    {
        for (int c = 0; c < cameras; ++c)
            CullScene(*bench.outputs[static_cast<size_t>(c)]);
        benchmark::DoNotOptimize(bench.outputs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * cameras);
}

void BM_Bare(benchmark::State& state)
{
    Scene& scene = GetScene(static_cast<int>(state.range(0)));
    const int cameras = static_cast<int>(state.range(1));
    // Each list has room for all boxes, because the loop below writes without a bounds check and
    // every box might pass.
    std::vector<std::vector<int>> visible(static_cast<size_t>(cameras), std::vector<int>(scene.bounds.size()));
    for (auto _ : state)
    {
        for (int c = 0; c < cameras; ++c)
        {
            const SceneCullingParameters& params = scene.cameras[static_cast<size_t>(c)];
            int count = 0;
            for (size_t i = 0; i < scene.bounds.size(); ++i)
            {
                // The layers run from 0 to 3, so the shift stays within the 32-bit mask.
                if (AABBInsidePlanes(scene.bounds[i], params.cullingPlanes, 6) &&
                    (params.layerCullingMask & (1u << scene.nodes[i].layer)))
                    visible[static_cast<size_t>(c)][static_cast<size_t>(count++)] = static_cast<int>(i);
            }
            benchmark::DoNotOptimize(count);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * cameras);
}

// Two sizes times four camera counts make eight runs per benchmark, with names such as
// BM_Cull/10000/1. Main builds the same names to look up the times, so its loops must cover the
// same values.
BENCHMARK(BM_Cull)->ArgsProduct({{10000, 100000}, {1, 2, 3, 4}});
BENCHMARK(BM_SceneCull)->ArgsProduct({{10000, 100000}, {1, 2, 3, 4}});
BENCHMARK(BM_Bare)->ArgsProduct({{10000, 100000}, {1, 2, 3, 4}});
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (int nodes : {10000, 100000})
    {
        for (int cameras = 1; cameras <= 4; ++cameras)
        {
            const std::string args = "/" + std::to_string(nodes) + "/" + std::to_string(cameras);
            const double bare = reporter.Time("BM_Bare" + args);
            // Without a positive baseline there is nothing to divide by, so the whole combination
            // is skipped. The two checks below skip a single ratio in the same way.
            if (bare <= 0.0)
                continue;
            const double cull = reporter.Time("BM_Cull" + args);
            // The time covers all cameras, so it is divided by both counts: 80,000 ns for 10,000
            // nodes and 4 cameras prints 2.00 ns per node.
            if (cull > 0.0)
                std::printf("ratio cull_%d_nodes_%d_cameras_vs_bare_loop: %.2f (goal <= 1.50; %.2f ns per node)\n",
                            nodes, cameras, Ratio(cull, bare), cull / (nodes * cameras));
            const double sceneCull = reporter.Time("BM_SceneCull" + args);
            if (sceneCull > 0.0)
                std::printf("ratio scene_cull_%d_nodes_%d_cameras_vs_bare_loop: %.2f (goal <= 1.50; %.2f ns per node)\n",
                            nodes, cameras, Ratio(sceneCull, bare), sceneCull / (nodes * cameras));
        }
    }

    // A cull after the first reuses its index arrays: no allocation.
    Scene& scene = GetScene(10000);
    CullingResults results;
    // Warms up the result before the first reading, which keeps the initial growth of its arrays
    // out of the count.
    CullNodeListsByFrustum(scene.cameras[0], results);
    const int before = AllocationCount();
    // Goes through all four cameras with the one result, so its storage is reused for visible sets
    // of different sizes.
    for (int i = 0; i < 10; ++i)
        CullNodeListsByFrustum(scene.cameras[static_cast<size_t>(i % 4)], results);
    // An average over the ten culls: five extra allocations in total would print 0.50.
    std::printf("ratio cull_allocations_per_steady_cull: %.2f (goal 0)\n", (AllocationCount() - before) / 10.0);

    // The same for a whole scene cull into an output culled before.
    {
        RendererSceneBench bench(scene);
        // Each output has storage of its own, so every one needs a first cull before the count
        // begins.
        for (auto& output : bench.outputs)
            CullScene(*output);
        const int sceneBefore = AllocationCount();
        // Ten culls over four outputs: the first two are culled three times, the other two twice.
        for (int i = 0; i < 10; ++i)
            CullScene(*bench.outputs[static_cast<size_t>(i % 4)]);
        std::printf("ratio scene_cull_allocations_per_steady_cull: %.2f (goal 0)\n",
                    (AllocationCount() - sceneBefore) / 10.0);
    }
    return 0;
}
