// One camera's tree cull of 100,000 trees on a 2,000-unit terrain, the
// camera in the middle: the trees classified (meshes, single billboards,
// cells drawn from their cached billboard meshes), the billboards queued and
// the near trees' values set, against a bare loop computing every tree's
// horizontal distance and class over a flat array of their positions. Far
// cells are skipped or drawn from their meshes without visiting their
// trees, so the cull should cost at most half that loop. The still frame's
// heap calls are counted. And a frame of 500 near trees through the camera
// (their renderers made once, handed to the camera's cull) against 500 plain
// mesh renderers of the same mesh and material at the same places.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/terrain/RegisterTerrain.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/manager/TerrainNative.h"
#include "Runtime/terrain/trees/TreeCameraRenderer.h"
#include "Runtime/terrain/trees/TreeStore.h"
#include "bench/BenchCameraEngine.h"
#include "bench/BenchHeapCalls.h"
#include "bench/BenchRatios.h"
#include "bench/BenchRawQuads.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The store's tree positions are fractions of the terrain, so this side turns them into world
// units: 0.25 lies at 500.
constexpr int kTrees = 100000;
constexpr float kSide = 2000.0f;
constexpr float kBillboardDistance = 50.0f;
constexpr float kTreeDistance = 600.0f;
constexpr float kCrossFade = 5.0f;

constexpr int kNearTrees = 500;
constexpr int kTreeLayer = 4;
constexpr int kPlainLayer = 5;

// Benchmark functions receive only their State, so RunBenchmarks leaves what they work on here
// before it runs them. The renderer and both grove cameras live only for its inner block.
TreeStore* g_Store = nullptr;
Camera* g_TreeCamera = nullptr;
Camera* g_PlainCamera = nullptr;
TreeCameraRenderer* g_Renderer = nullptr;
Camera* g_Camera = nullptr;

// Runs one cull without drawing. The camera's intermediate renderers are cleared afterwards so
// that those of one frame do not pile up into the next.
void TreeFrame()
{
    g_Renderer->Render(*g_Camera, {}, kBillboardDistance, kTreeDistance, kCrossFade, 0);
    g_Camera->GetIntermediateRenderers().Clear(0);
}

void BM_TreeCull(benchmark::State& state)
{
    for (auto _ : state)
        TreeFrame();
    // Read after the timed loop, so the counters describe the last frame's cull and add nothing to
    // its time.
    state.counters["meshes"] = double(g_Renderer->GetMeshTrees().size());
    state.counters["cells"] = double(g_Renderer->GetBillboardCells().size());
    state.counters["billboards"] = double(g_Renderer->GetFrameBillboards().size());
}
BENCHMARK(BM_TreeCull)->Unit(benchmark::kMicrosecond);

/// Every tree's horizontal distance and class from a flat array of world positions.
void BM_TreeCull_BareDistanceLoop(benchmark::State& state)
{
    // Must match the heightmap size RunBenchmarks sets, or this loop would classify trees at other
    // places than the cull does.
    const Vector3f size(kSide, 50.0f, kSide);
    std::vector<Vector3f> positions;
    for (const TreeInstance& tree : g_Store->GetInstances())
        positions.push_back(Scale(tree.position, size));
    // Sized before timing starts, so the loop itself allocates nothing.
    std::vector<unsigned char> classes(positions.size());
    const Vector3f camera = g_Camera->GetPosition();
    // Squared limits spare a square root per tree. The mesh limit includes the cross-fade: 55 * 55
    // = 3025, against 600 * 600 = 360000 for the farthest tree.
    const float sqrMesh = (kBillboardDistance + kCrossFade) * (kBillboardDistance + kCrossFade);
    const float sqrTree = kTreeDistance * kTreeDistance;
    for (auto _ : state)
    {
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const float dx = positions[i].x - camera.x, dz = positions[i].z - camera.z;
            const float s = dx * dx + dz * dz;
            // 0 is out of range, 1 a mesh, 2 a billboard. A tree 30 units away gives 900 and class
            // 1, one at 100 gives 10000 and class 2, and one at exactly 600 gives 0, because the
            // outer limit is exclusive.
            classes[i] = s >= sqrTree ? 0 : (s < sqrMesh ? 1 : 2);
        }
        // Makes the classes count as used, so the compiler cannot drop the loop that fills them.
        benchmark::DoNotOptimize(classes.data());
    }
}
BENCHMARK(BM_TreeCull_BareDistanceLoop)->Unit(benchmark::kMicrosecond);

/// The player's frame with only this camera on screen.
void OnlyCameraFrame(Camera& camera)
{
    // The camera of the large cull is switched off too, so neither grove frame pays for it. The
    // switching is inside the timed loop of both benchmarks and so weighs on both alike.
    g_Camera->SetEnabled(false);
    g_TreeCamera->SetEnabled(&camera == g_TreeCamera);
    g_PlainCamera->SetEnabled(&camera == g_PlainCamera);
    EngineCameraFrame();
}

void BM_NearTreesFrame(benchmark::State& state)
{
    // One frame before timing takes the switch of cameras and any work done only on first use.
    OnlyCameraFrame(*g_TreeCamera);
    for (auto _ : state)
        OnlyCameraFrame(*g_TreeCamera);
}
BENCHMARK(BM_NearTreesFrame)->Unit(benchmark::kMicrosecond);

void BM_NearTreesFrame_PlainMeshRenderers(benchmark::State& state)
{
    // Warmed up in the same way as the tree frame, so the two times compare like with like.
    OnlyCameraFrame(*g_PlainCamera);
    for (auto _ : state)
        OnlyCameraFrame(*g_PlainCamera);
}
BENCHMARK(BM_NearTreesFrame_PlainMeshRenderers)->Unit(benchmark::kMicrosecond);

/// A 25 x 20 grid of the kind 6 to 44 units ahead of the cameras, as near
/// trees of a terrain on one layer and as plain renderers on another.
struct NearGrove
{
    // The prefab, mesh and material are borrowed: the caller must keep them alive longer than the
    // grove, and frees them itself.
    NearGrove(GameObject& prefab, Mesh& mesh, Material& material)
        : data(ProduceObject<TerrainData>()), owner(*CreateGameObjectWithTransform("grove")), terrain(owner)
    {
        data->GetHeightmap().SetResolution(65);
        data->GetHeightmap().SetSize(Vector3f(100.0f, 10.0f, 100.0f));
        std::vector<TreePrototype> kinds(1);
        kinds[0].prefab = &prefab;
        data->GetTreeStore().SetTreePrototypes(kinds);
        for (int i = 0; i < kNearTrees; ++i)
        {
            // Column i % 25 and row i / 25, two units apart: tree 0 stands at (30, 6), tree 26 at
            // (32, 8) and tree 499 at (78, 44).
            const Vector3f at(30.0f + 2.0f * float(i % 25), 0.0f, 6.0f + 2.0f * float(i / 25));
            TreeInstance tree;
            // The same place as a fraction of the 100-unit terrain: (32, 8) becomes (0.32, 0.08).
            // A change to the terrain's size must change these divisors too, or the two sets part.
            tree.position = Vector3f(at.x / 100.0f, 0.0f, at.z / 100.0f);
            data->GetTreeStore().GetInstances().push_back(tree);
            GameObject* plain = CreateGameObjectWithTransform("plain");
            plain->SetLayer(kPlainLayer);
            plain->GetTransformPtr()->SetPosition(at);
            static_cast<MeshFilter*>(GetComponentServices().AddComponent(*plain, ClassID(MeshFilter), nullptr, nullptr))
                ->SetSharedMesh(&mesh);
            auto* renderer = static_cast<MeshRenderer*>(
                GetComponentServices().AddComponent(*plain, ClassID(MeshRenderer), nullptr, nullptr));
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(&material, 0);
            plains.push_back(plain);
        }
        // The two sets stand on the same spots, so only their layers keep each camera from drawing
        // both.
        owner.SetLayer(kTreeLayer);
        terrain.SetTerrainData(data);
        terrain.m_EditorRenderFlags = 2;
        GetITerrainManager()->AddTerrain(terrain);
    }
    // The terrain leaves the manager first, so no later frame reaches it while it is taken apart.
    // The data goes last, since the terrain refers to it until its renderers are gone.
    ~NearGrove()
    {
        GetITerrainManager()->RemoveTerrain(terrain);
        terrain.Flush();
        TerrainNative::DestroyRetiredRenderers();
        data->GetTreeStore().SetTreePrototypes({});
        DestroyObjectAndFree(data);
    }
    // Members are constructed in the order declared here, and the terrain is built from the owner,
    // so the owner must stay above it.
    TerrainData* data;
    GameObject& owner;
    TerrainNative terrain;
    std::vector<GameObject*> plains;
};

// Both grove cameras get the same place, clear and far plane, and differ only in the one layer
// they see: layer 4 gives mask 16, layer 5 gives 32. The caller destroys the camera.
Camera& MakeGroveCamera(int layer)
{
    Camera& camera = cameratest::MakeCamera(Vector3f(55.0f, 8.0f, -10.0f));
    camera.SetCullingMask(1u << layer);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetFar(200.0f);
    camera.ResetAspect();
    return camera;
}

// Handed to the engine's constructor in main. The terrain set up here is taken down by
// CleanupTerrain there.
void RegisterClasses()
{
    RegisterRendererClasses();
    RegisterPlayerClasses();
    InitializeTerrain();
}

// Builds the one mesh shared by the tree prefab and the plain renderers; the caller frees it.
Mesh* MakePyramid()
{
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // A 2 by 2 base at height 0 with the tip at 4, so the pyramid stands on the point where its
    // tree is placed.
    const Vector3f corners[5] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 4, 0}};
    mesh->ResizeVertices(5, (1u << kVertexChannelPosition) | (1u << kVertexChannelTexCoord0));
    mesh->SetVertices(corners, 5);
    // Six triangles: four sides meeting at corner 4, then two that close the base.
    const UInt16 indices[18] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 0, 2, 1, 0, 3, 2};
    mesh->SetIndices(indices, 18, 0, kPrimitiveTriangles, kSetIndices16Bit);
    // Bounds come from the vertices, so this has to follow SetVertices.
    mesh->RecalculateBounds();
    return mesh;
}

void ReportStillFrameHeapCalls()
{
    // An uncounted frame first settles the tree renderer after the other benchmarks.
    TreeFrame();
    const int before = benchheap::LiveBlocks();
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    constexpr int kFrames = 100;
    for (int frame = 0; frame < kFrames; ++frame)
        TreeFrame();
    // Counting stops before the printf, whose own heap calls would otherwise be included. 50 calls
    // over the 100 frames would print as 0.50.
    benchheap::g_Counting = false;
    std::printf("ratio terrain_trees_still_frame_heap_calls: %.2f (goal 0; C heap calls per still frame over %d "
                "frames, live engine blocks %+d)\n",
                double(benchheap::g_HeapCalls.load()) / kFrames, kFrames, benchheap::LiveBlocks() - before);
}

// Returns the exit code: 1 when a shader cannot be made or the benchmark arguments are refused,
// otherwise 0.
int RunBenchmarks(BenchCameraEngine& engine, int argc, char** argv)
{
    ScriptMapper* mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ClassID(ScriptMapper)));
    SetManagerInSlot(kScriptMapperSlot, mapper);
    for (const char* file : {"Diffuse", "TerrainTrees-Billboard", "TerrainTrees-Bark"})
    {
        const std::string path = std::string(VELTO_ASSETS_DIR) + "/Shaders/" + file + ".shader";
        Shader* shader = engine.MakeShaderFromFile(path.c_str(), file);
        if (shader == nullptr)
            return 1;
        mapper->AddShader(shader, shader->GetShaderName());
    }
    TerrainData* data = ProduceObject<TerrainData>();
    data->GetHeightmap().SetResolution(65);
    data->GetHeightmap().SetSize(Vector3f(kSide, 50.0f, kSide));
    Mesh* pyramid = MakePyramid();
    GameObject* prefab = CreateGameObjectWithTransform("pyramid");
    static_cast<MeshFilter*>(GetComponentServices().AddComponent(*prefab, ClassID(MeshFilter), nullptr, nullptr))
        ->SetSharedMesh(pyramid);
    auto* renderer = static_cast<MeshRenderer*>(
        GetComponentServices().AddComponent(*prefab, ClassID(MeshRenderer), nullptr, nullptr));
    Material* bark = Material::CreateMaterial(mapper->FindShader("Nature/Tree Bark"), 0);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(bark, 0);
    std::vector<TreePrototype> kinds(1);
    kinds[0].prefab = prefab;
    TreeStore& store = data->GetTreeStore();
    store.SetTreePrototypes(kinds);
    // A fixed scatter (a linear congruential generator), every tree the one kind.
    UInt32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays
        // below 1: the largest is 16777215 / 16777216.
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kTrees; ++i)
    {
        TreeInstance tree;
        tree.position = Vector3f(next(), 0.0f, next());
        // Widths run from 0.8 to about 1.2 and heights from 0.8 to about 1.4, so the trees differ
        // in size.
        tree.widthScale = 0.8f + 0.4f * next();
        tree.heightScale = 0.8f + 0.6f * next();
        store.GetInstances().push_back(tree);
    }
    g_Store = &store;
    GetRenderManager().SetWindowRect(Rectf(0, 0, 256, 256));
    // At (1000, 1000) the 600-unit tree range lies wholly inside the terrain. With an even
    // scatter, it holds about 28% of the trees, some 28,000, and the 55-unit mesh range about 240,
    // before any culling by view.
    g_Camera = &cameratest::MakeCamera(Vector3f(0.5f * kSide, 12.0f, 0.5f * kSide));
    g_Camera->SetFar(1000.0f);
    GetRenderManager().SetCurrentCamera(g_Camera);
    {
        // This block ends the grove and the tree renderer before the store, material and mesh they
        // use are destroyed below.
        NearGrove grove(*prefab, *pyramid, *bark);
        g_TreeCamera = &MakeGroveCamera(kTreeLayer);
        g_PlainCamera = &MakeGroveCamera(kPlainLayer);
        // With the terrain at the origin, a scaled tree position is already its world position, as
        // the bare loop assumes.
        TreeCameraRenderer trees(store, Vector3f(0.0f, 0.0f, 0.0f), -1);
        g_Renderer = &trees;
        // The first frame makes the images and the cells' meshes; the measured ones are steady.
        TreeFrame();
        if (!InitializeBenchmarks(argc, argv))
            return 1;
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double cull = reporter.Time("BM_TreeCull"), bare = reporter.Time("BM_TreeCull_BareDistanceLoop");
        // Both times must be above zero, so no ratio is made from a benchmark without a result. 40
        // against 100 gives 0.4, within the goal.
        if (cull > 0.0 && bare > 0.0)
            PrintRatio("terrain_trees_cull_100000_vs_bare_distance_loop", cull, bare,
                       reporter.Unit("BM_TreeCull"), "at most 0.5");
        const double near = reporter.Time("BM_NearTreesFrame");
        const double plain = reporter.Time("BM_NearTreesFrame_PlainMeshRenderers");
        if (near > 0.0 && plain > 0.0)
            PrintRatio("terrain_trees_500_near_vs_plain_mesh_renderers", near, plain, reporter.Unit("BM_NearTreesFrame"),
                       "at most 1.2");
        ReportStillFrameHeapCalls();
        g_Renderer = nullptr;
        cameratest::DestroyCamera(*g_TreeCamera);
        cameratest::DestroyCamera(*g_PlainCamera);
    }
    // The manager lets go of the camera before it is destroyed.
    GetRenderManager().SetCurrentCamera(nullptr);
    cameratest::DestroyCamera(*g_Camera);
    store.SetTreePrototypes({});
    DestroyObjectAndFree(data);
    DestroyObjectAndFree(bark);
    DestroyObjectAndFree(pyramid);
    // The slot is emptied first so that it never points at a freed mapper.
    SetManagerInSlot(kScriptMapperSlot, nullptr);
    DestroyObjectAndFree(mapper);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Stays 1 if the engine does not become ready, so the program then reports failure.
    int result = 1;
    {
        BenchCameraEngine engine(&RegisterClasses);
        if (engine.IsReady())
            result = RunBenchmarks(engine, argc, argv);
        // Runs inside the block, while the engine still exists; its destructor follows at the
        // closing brace.
        CleanupTerrain();
    }
    return result;
}
