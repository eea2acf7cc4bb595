// A detail patch's mesh: BuildMesh of a 16 x 16-sample patch holding three
// waving layers (two objects a sample each, 6,144 vertices) against a plain
// loop placing the same objects through the same heightmap and noise calls
// into bare arrays, and the detail renderer's steady frame (every patch
// cached, the camera still) with its C heap calls.

#include "bench/BenchEngine.h"
#include "bench/BenchHeapCalls.h"
#include "bench/BenchRatios.h"
#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/core/math/PerlinNoise.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/QuaternionRotation.h"
#include "Runtime/core/math/XorShift128.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/terrain/RegisterTerrain.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/details/DetailCameraRenderer.h"
#include "Runtime/textures/RegisterTextures.h"

#include <cmath>
#include <vector>

namespace
{
// These sizes fix the work: 16 * 16 samples, 2 objects, 3 layers and 4 corners make 6,144 vertices
// for one patch, and the 4 patches a side make a detail map of 64 samples a side.
constexpr int kSamples = 16;
constexpr int kPatches = 4;
constexpr int kLayers = 3;
constexpr int kPerSample = 2;

// Both sides of the comparison and the heap count build this same terrain, so they place objects
// on the same ground with the same prototypes. The fixture owns the data and the texture and
// destroys both.
struct DetailFixture
{
    DetailFixture()
    {
        data = ProduceObject<TerrainData>();
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(65);
        heightmap.SetSize(Vector3f(64.0f, 8.0f, 64.0f));
        std::vector<float> heights(65 * 65);
        for (int z = 0; z < 65; ++z)
            for (int x = 0; x < 65; ++x)
                heights[size_t(z * 65 + x)] = 0.5f + 0.3f * std::sin(0.3f * float(x)) * std::cos(0.2f * float(z));
        heightmap.SetHeights(0, 0, 65, 65, heights.data(), false);
        texture = ProduceObject<Texture2D>();
        texture->Reset();
        texture->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1);
        // The layers share one texture and differ only in noise spread: 0.1, 0.3 and 0.5.
        std::vector<DetailPrototype> prototypes(kLayers);
        for (int l = 0; l < kLayers; ++l)
        {
            prototypes[size_t(l)].prototypeTexture = texture;
            prototypes[size_t(l)].renderMode = kWavingGrassMesh;
            prototypes[size_t(l)].noiseSpread = 0.1f + 0.2f * float(l);
        }
        DetailDatabase& details = data->GetDetailDatabase();
        // The resolution and the prototypes are set before the layers, because the counts below
        // are sized by the first and numbered by the second. 64 samples at 16 a patch give the 4
        // patches a side.
        details.SetDetailResolution(kPatches * kSamples, kSamples);
        details.SetDetailPrototypes(prototypes);
        const int side = kPatches * kSamples;
        // 4,096 entries of 2, handed over once for each layer, so no sample is empty and every
        // patch has the full number of objects.
        const std::vector<int> counts(size_t(side) * size_t(side), kPerSample);
        for (int l = 0; l < kLayers; ++l)
            details.SetLayers(0, 0, side, side, l, counts.data());
    }
    ~DetailFixture()
    {
        DestroyObjectAndFree(data);
        DestroyObjectAndFree(texture);
    }
    TerrainData* data;
    Texture2D* texture;
};

void BM_DetailPatchBuildMesh(benchmark::State& state)
{
    DetailFixture fixture;
    DetailDatabase& details = fixture.data->GetDetailDatabase();
    const Vector3f size = fixture.data->GetHeightmap().GetSize();
    int vertices = 0;
    for (auto _ : state)
    {
        // Patch (1, 2) is the one the bare loop places too. The mesh belongs to the caller, so
        // each pass also destroys it and that cost is part of the time; its vertex count has to be
        // read before then.
        Mesh* mesh = details.BuildMesh(1, 2, size, -1, kWavingGrassMesh, 1.0f);
        vertices = int(mesh->GetVertexCount());
        DestroyObjectAndFree(mesh);
    }
    state.counters["vertices"] = vertices;
}
BENCHMARK(BM_DetailPatchBuildMesh)->Unit(benchmark::kMicrosecond);

/// The same objects: per sample the seeded jitter, height, noise, colour,
/// yaw and scale, four quad corners each into plain arrays, and their box.
void BM_DetailPatchBuildMesh_BareLoop(benchmark::State& state)
{
    DetailFixture fixture;
    const Heightmap& heightmap = fixture.data->GetHeightmap();
    const std::vector<DetailPrototype>& prototypes = fixture.data->GetDetailDatabase().GetDetailPrototypes();
    const Vector3f size = heightmap.GetSize();
    // Room for the whole patch: 6,144 vertices and, at six indices for every four vertices, 9,216
    // indices. The highest index is 6,143, which fits 16 bits. The arrays are made once, outside
    // the timing.
    constexpr int kMost = kSamples * kSamples * kPerSample * kLayers * 4;
    std::vector<Vector3f> positions(kMost), normals(kMost);
    std::vector<ColorRGBA32> colours(kMost);
    std::vector<Vector2f> uv0(kMost), uv1(kMost);
    std::vector<UInt16> indices(kMost / 4 * 6);
    const int px = 1, py = 2, r = kPatches * kSamples;
    for (auto _ : state)
    {
        int n = 0, i = 0;
        // The box starts inside out, so the first point sets both of its corners.
        Vector3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
        for (int l = 0; l < kLayers; ++l)
        {
            const DetailPrototype& prototype = prototypes[size_t(l)];
            for (int y = 0; y < kSamples; ++y)
                for (int x = 0; x < kSamples; ++x)
                {
                    XorShift128 random;
                    // Each sample of each layer has a seed of its own. For this patch the base is
                    // (4 * 1 + 2) * 1013 = 6078, and layer 1, y 2, x 3 adds (16 + 2) * 16 + 3 =
                    // 291, giving 6369. The added part ends at 767, below 1013, so two patches
                    // never share a seed.
                    random.x = UInt32((kPatches * px + py) * 1013 + ((l * kSamples + y) * kSamples + x));
                    // The other three words are derived from the seed in unsigned arithmetic that
                    // wraps. The added 1 means that even a zero seed gives a state that is not all
                    // zero, from which an xorshift generator would never leave.
                    random.y = random.x * 1812433253u + 1u;
                    random.z = random.y * 1812433253u + 1u;
                    random.w = random.z * 1812433253u + 1u;
                    for (int object = 0; object < kPerSample; ++object)
                    {
                        // The order of the draws is part of the result: u, then v, then the turn,
                        // and the sample's second object goes on in the same sequence. For x = 3
                        // and a draw of 0.5, u is (16 + 3 + 0.5) / 64 = 0.3047, which is 19.5
                        // units along the terrain.
                        const float u = (float(px * kSamples + x) + XorShift128::ToUnit(random.Next())) / float(r);
                        const float v = (float(py * kSamples + y) + XorShift128::ToUnit(random.Next())) / float(r);
                        const Vector3f root(size.x * u, heightmap.GetInterpolatedHeight(u, v), size.z * v);
                        // The noise is taken at the object's place, so neighbours get similar
                        // values. The one value f steers colour and size together: at 1 the
                        // healthy colour and the largest size, at 0 the dry colour and the
                        // smallest.
                        const float f = PerlinNoise2DNormalized(prototype.noiseSpread * root.x,
                                                                prototype.noiseSpread * root.z);
                        const ColorRGBA32 c =
                            (prototype.healthyColor * f + prototype.dryColor * (1.0f - f)).ToColorRGBA32();
                        // This is half the yaw: it covers 0 to pi, and the doubled angle used for
                        // the corners covers the full circle.
                        const float turn = 3.14159265f * XorShift128::ToUnit(random.Next());
                        const float sine = std::sin(turn), cosine = std::cos(turn);
                        const float width = prototype.minWidth * (1.0f - f) + prototype.maxWidth * f;
                        const float height = prototype.minHeight * (1.0f - f) + prototype.maxHeight * f;
                        const Vector3f ground = heightmap.GetInterpolatedNormal(u, v);
                        for (int j = 0; j < 4; ++j)
                        {
                            const Vector3f& corner = prototype.vertices[size_t(j)];
                            const float cx = corner.x * width, cz = corner.z * width;
                            // A turn by 2 * turn about y, as the yaw quaternion gives.
                            const float s2 = 2.0f * sine * cosine, c2 = cosine * cosine - sine * sine;
                            // Only x and z turn; y is just scaled. With turn at a quarter of pi,
                            // s2 is 1 and c2 is 0, so a corner at cx = 1, cz = 0 lands at root.z -
                            // 1 with x unchanged.
                            const Vector3f p(root.x + c2 * cx + s2 * cz, root.y + corner.y * height,
                                             root.z - s2 * cx + c2 * cz);
                            positions[size_t(n + j)] = p;
                            low = Min(low, p);
                            high = Max(high, p);
                            // All four corners take the ground's normal at the root, so the quad
                            // is lit like the terrain under it and not by the way it faces.
                            normals[size_t(n + j)] = ground;
                            // Adding 1 before the shift makes 255 leave the base colour unchanged:
                            // 200 * 256 >> 8 is 200. A tint of 127 gives 200 * 128 >> 8 = 100, and
                            // 0 gives 0.
                            const ColorRGBA32& base = prototype.colors[size_t(j)];
                            colours[size_t(n + j)] =
                                ColorRGBA32(UInt8((base.r * (c.r + 1)) >> 8), UInt8((base.g * (c.g + 1)) >> 8),
                                            UInt8((base.b * (c.b + 1)) >> 8), UInt8((base.a * (c.a + 1)) >> 8));
                            uv0[size_t(n + j)] = prototype.uvs[size_t(j)];
                            // The second coordinates hold the object's place on the terrain, the
                            // same for its four corners.
                            uv1[size_t(n + j)] = Vector2f(u, v);
                        }
                        // The prototype's indices count from its own first corner, so n is added
                        // before it moves on to the next object. The index array has room for six
                        // per object.
                        for (UInt16 index : prototype.triangles)
                            indices[size_t(i++)] = UInt16(index + n);
                        n += 4;
                    }
                }
        }
        // The results are handed to the benchmark library so the compiler has to produce them.
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(colours.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
    }
}
BENCHMARK(BM_DetailPatchBuildMesh_BareLoop)->Unit(benchmark::kMicrosecond);

/// A still camera above the middle, every patch within reach and cached
/// after the first frame: the frames after it only test and queue.
void ReportSteadyFrameHeapCalls()
{
    DetailFixture fixture;
    Camera* camera = &cameratest::MakeCamera(Vector3f(32.0f, 40.0f, 32.0f));
    // A quarter turn about x, which points the camera's forward z axis straight down. From 40
    // units above the middle, the farthest ground corner is about 60 units away, well within the
    // 200 passed to Render.
    camera->GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0.7071068f, 0.0f, 0.0f, 0.7071068f));
    DetailCameraRenderer renderer(fixture.data, Vector3f(0.0f, 0.0f, 0.0f), -1);
    // The camera's own list collects the queued meshes and is emptied after each frame, so every
    // frame starts from the same state.
    const auto frame = [&] {
        renderer.Render(*camera, 200.0f, 0, 1.0f, true);
        camera->GetIntermediateRenderers().Clear(0);
    };
    // This frame builds and caches the patch meshes, which must not be counted as steady work.
    frame();
    const int before = benchheap::LiveBlocks();
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    constexpr int kFrames = 100;
    for (int i = 0; i < kFrames; ++i)
        frame();
    benchheap::g_Counting = false;
    int queued = 0;
    // Each render kind has a cache of its own. The entries still marked visible after the last
    // frame give the number of meshes queued, which shows that the counted frames had something to
    // do.
    for (int kind = 0; kind < DetailCameraRenderer::kRenderKinds; ++kind)
        for (const auto& [key, entry] : renderer.GetCache(DetailRenderKind(kind)))
            queued += entry.visible;
    std::printf("ratio terrain_details_steady_frame_heap_calls: %.2f (goal 0; C heap calls per still frame of %d "
                "queued patch meshes over %d frames, live engine blocks %+d)\n",
                double(benchheap::g_HeapCalls.load()) / kFrames, queued, kFrames, benchheap::LiveBlocks() - before);
    // The renderer lets go of its meshes while the terrain data and the camera still exist; the
    // fixture, declared first, is destroyed last.
    renderer.Cleanup();
    cameratest::DestroyCamera(*camera);
}
} // namespace

int main(int argc, char** argv)
{
    // The modules start before RegisterAllClasses, and the clean-up at the end takes them down in
    // the reverse order, with the engine last.
    StartBenchEngineCore();
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterRendererClasses();
    RegisterPlayerClasses();
    InitializeTerrain();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double runtime = reporter.Time("BM_DetailPatchBuildMesh");
    const double baseline = reporter.Time("BM_DetailPatchBuildMesh_BareLoop");
    // A benchmark that was filtered out has no positive time, so the ratio needs both. The heap
    // count below runs either way.
    if (runtime > 0.0 && baseline > 0.0)
        PrintRatio("terrain_detail_patch_16_samples_3_layers_vs_bare_placement_loop", runtime, baseline,
                   reporter.Unit("BM_DetailPatchBuildMesh"), "at most 1.3");
    ReportSteadyFrameHeapCalls();
    CleanupTerrain();
    CleanupCamera();
    CleanupShaders();
    CleanupTextures();
    StopBenchEngine();
    return 0;
}
