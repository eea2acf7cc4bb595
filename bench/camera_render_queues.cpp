// A camera's render queues over 5,000 visible renderers on the OpenGL ES 3
// device on Mesa, processor time, three repetitions, medians:
// - building the queues (one entry a material slot, distances and sorting
//   keys copied in) against a bare loop copying the same fields out of the
//   same records;
// - sorting the forward loop's 5,000 pass items in its opaque order (layer,
//   order, queue, material, distance ...) against std::sort of the same
//   items by one integer key;
// - a whole steady forward frame of the render loop over them (renderers
//   that draw nothing), informative;
// and the heap blocks a steady frame takes, counted on the allocators of the
// labels the loops use (the queues' and loops' arrays, global new, the
// default heap) at the frame's first draw, while every working array is
// alive, and after it. A steady frame should take none; the first frame's
// count shows the storage it keeps.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/RenderQueueSort.h"
#include "Runtime/shaders/asset/tests/ColorShaderText.h"
#include "Runtime/shaders/material/Material.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchLiveBlocks.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int kRenderers = 5000;
constexpr int kMaterials = 8;

/// Set before a frame: the first draw of the frame samples the live blocks.
bool g_SampleAtDraw = false;
LiveBlocks g_AtDraw;

/// A renderer with one material slot and a sorting key; its draws only
/// sample the live blocks when asked to.
class QueueRenderer : public cameratest::BoxSceneRenderer
{
public:
    QueueRenderer(Material* material, UInt32 sortingKey)
        : BoxSceneRenderer(Vector3f(0, 0, 0), 0), m_Material(material), m_SortingKey(sortingKey)
    {
    }
    int GetSceneRendererType() const override { return kSceneRendererMesh; }
    int GetMaterialCount() const override { return 1; }
    Material* GetRenderMaterial(int) const override { return m_Material; }
    UInt32 GetRenderSortingKey() const override { return m_SortingKey; }
    void RenderSubset(int, const ChannelAssigns&) override
    {
        if (g_SampleAtDraw)
        {
            g_AtDraw = CountLiveBlocks();
            g_SampleAtDraw = false;
        }
    }

private:
    Material* m_Material;
    UInt32 m_SortingKey;
};

struct QueueScene
{
    Camera* camera = nullptr;
    std::vector<Material*> materials;
    std::vector<std::unique_ptr<QueueRenderer>> renderers;
    CullingOutput culling;
    /// The forward loop's items over the opaque queue: one pass each.
    std::vector<RenderPassItem> items;
};

QueueScene* g_Scene = nullptr;

void BuildScene(QueueScene& scene, Shader* shader)
{
    scene.camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
    for (int m = 0; m < kMaterials; ++m)
    {
        scene.materials.push_back(Material::CreateMaterial(shader, 0));
        // A few materials in a later opaque queue, so the queue key decides too.
        if (m % 4 == 3)
            scene.materials.back()->SetCustomRenderQueue(2450);
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-50.0f, 50.0f);
    std::uniform_real_distribution<float> depth(1.0f, 200.0f);
    for (int i = 0; i < kRenderers; ++i)
    {
        // Sorting layers 0-2 and orders 0-3 in the packed key.
        const UInt32 key = static_cast<UInt32>(i % 3) | static_cast<UInt32>((i / 3) % 4) << 16;
        scene.renderers.push_back(
            std::make_unique<QueueRenderer>(scene.materials[static_cast<size_t>(random() % kMaterials)], key));
        VisibleRenderer visible;
        visible.renderer = scene.renderers.back().get();
        const Vector3f center(spread(random), spread(random), depth(random));
        visible.transformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        visible.transformInfo.worldMatrix.SetTranslate(center);
        visible.transformInfo.invScale = 1.0f;
        scene.culling.visibleRenderers.push_back(visible);
    }
    scene.culling.valid = true;
    RenderLoop& loop = scene.camera->GetRenderLoop();
    loop.Prepare(false);
    loop.BuildRenderQueues(scene.culling);
    const RenderQueue& opaque = loop.GetRenderQueue(0);
    for (size_t i = 0; i < opaque.size(); ++i)
        scene.items.push_back(RenderPassItem{static_cast<UInt32>(i), 1u << 24});
}

void BM_BuildQueues(benchmark::State& state)
{
    RenderLoop& loop = g_Scene->camera->GetRenderLoop();
    for (auto _ : state)
    {
        loop.Prepare(false);
        loop.BuildRenderQueues(g_Scene->culling);
        benchmark::DoNotOptimize(loop.GetRenderQueue(0).data());
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

/// The same per-slot fields copied out of the same records into a kept array.
void BM_BareFieldCopy(benchmark::State& state)
{
    RenderQueue copy;
    const Matrix4x4f toView = g_Scene->camera->GetWorldToCameraMatrix();
    for (auto _ : state)
    {
        copy.clear();
        for (const VisibleRenderer& visible : g_Scene->culling.visibleRenderers)
        {
            RenderQueueEntry& entry = copy.push_back();
            const RendererSceneClient& renderer = *visible.renderer;
            entry.material = renderer.GetRenderMaterial(0);
            entry.shader = entry.material->GetShader();
            entry.renderQueue = static_cast<SInt16>(entry.material->GetCustomRenderQueue());
            const UInt32 key = renderer.GetRenderSortingKey();
            entry.sortingLayerValue = static_cast<SInt16>(key & 0xFFFF);
            entry.sortingOrder = static_cast<SInt16>(key >> 16);
            entry.viewDepth = -ViewSpaceZ(toView, visible.transformInfo.worldAABB.GetCenter());
            entry.visibleRenderer = &visible;
        }
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

void BM_SortPassItems(benchmark::State& state)
{
    const RenderQueue& opaque = g_Scene->camera->GetRenderLoop().GetRenderQueue(0);
    std::vector<RenderPassItem> items = g_Scene->items;
    for (auto _ : state)
    {
        std::copy(g_Scene->items.begin(), g_Scene->items.end(), items.begin());
        SortRenderPassItems(items.data(), items.size(), opaque.data(), kSortForwardOpaque, 1u << 24);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()));
}

/// The same items sorted by one key that is already in them.
void BM_StdSortByOneKey(benchmark::State& state)
{
    std::vector<RenderPassItem> source = g_Scene->items;
    std::mt19937 random(5);
    for (RenderPassItem& item : source)
        item.passKey = random();
    std::vector<RenderPassItem> items = source;
    for (auto _ : state)
    {
        std::copy(source.begin(), source.end(), items.begin());
        std::sort(items.begin(), items.end(),
                  [](const RenderPassItem& a, const RenderPassItem& b) { return a.passKey < b.passKey; });
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()));
}

void RenderFrame()
{
    DoRenderLoop(g_Scene->camera->GetRenderLoop(), kRenderPathForward, g_Scene->culling);
}

void BM_ForwardFrame(benchmark::State& state)
{
    for (auto _ : state)
        RenderFrame();
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

BENCHMARK(BM_BuildQueues)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFieldCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortPassItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortByOneKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForwardFrame)->Unit(benchmark::kMicrosecond);

/// Blocks the frame holds at its first draw and after it, over the ones before it.
void ReportFrameBlocks(const char* which, const char* goal)
{
    const LiveBlocks before = CountLiveBlocks();
    g_SampleAtDraw = true;
    RenderFrame();
    const LiveBlocks after = CountLiveBlocks();
    for (int i = 0; i < kCountedLabelCount; ++i)
        std::printf("ratio render_queue_heap_blocks_%s_frame_%s: at the first draw %d, after %d (%s)\n", which,
                    kCountedLabelNames[i], g_AtDraw.counts[i] - before.counts[i], after.counts[i] - before.counts[i],
                    goal);
}
} // namespace

int main(int argc, char** argv)
{
    BenchCameraEngine engine(nullptr);
    if (!engine.IsReady())
        return 1;
    Shader* shader = engine.MakeShader(ShaderAssetTests::ColorShaderText(false), "colour");
    if (shader == nullptr)
        return 1;
    QueueScene scene;
    g_Scene = &scene;
    BuildScene(scene, shader);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 16, 16));

    // The first frame sizes what the loops keep; the next one is steady.
    ReportFrameBlocks("first", "the storage kept from here on");
    ReportFrameBlocks("steady", "goal 0");

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("ratio build_5k_queue_entries_vs_bare_field_copy: %.2f (%.1f ns an entry)\n",
                Ratio(reporter.Time("BM_BuildQueues"), reporter.Time("BM_BareFieldCopy")),
                reporter.Time("BM_BuildQueues") * 1000.0 / kRenderers);
    std::printf("ratio sort_5k_forward_opaque_items_vs_std_sort_one_key: %.2f (%.1f ns an item)\n",
                Ratio(reporter.Time("BM_SortPassItems"), reporter.Time("BM_StdSortByOneKey")),
                reporter.Time("BM_SortPassItems") * 1000.0 / kRenderers);
    std::printf("ratio forward_frame_5k_entries_vs_build_queues: %.2f (%.1f us a frame, informative)\n",
                Ratio(reporter.Time("BM_ForwardFrame"), reporter.Time("BM_BuildQueues")),
                reporter.Time("BM_ForwardFrame"));

    cameratest::DestroyCamera(*scene.camera);
    for (Material* material : scene.materials)
        DestroyObjectAndFree(material);
    return 0;
}
