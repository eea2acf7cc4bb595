// A frame of 1,000 shadow-casting cubes on a plane under a directional light
// with hard shadows, through a forward camera on the OpenGL ES 3 device on
// Mesa, against the same frame with the quality level's shadows off (no
// map, no caster draws). Processor time, three repetitions, medians; wall
// time beside it. The device's counts of one frame of each are printed too:
// its draws and batches, and the caster items drawn into the map (every
// cube and the plane once, batched by mesh and material), where the forward
// loop draws shadow casters one by one while a shadowed main light is on.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchRatios.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using componenttest::TestObject;

namespace
{
constexpr int kCasters = 1000;
// Cubes per row; the ground's size and the camera's place derive from it too. The 1,000 cubes fill
// 31 rows of 32, and the last row holds 8.
constexpr int kColumns = 32;

// The shadow setting for the next frame, 1 for on and 0 for off. The render loop gets it through
// the shadows callback installed in main, so writing it here is enough to switch modes between
// frames.
int g_QualityShadows = 1;

/// A unit cube about the origin, four vertices a face with the face's normal.
Mesh* MakeCube(float halfX, float halfY, float halfZ)
{
    std::vector<Vector3f> positions, normals;
    std::vector<UInt16> indices;
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    const Vector3f half(halfX, halfY, halfZ);
    for (int axis = 0; axis < 3; ++axis)
    {
        for (float sign : {-1.0f, 1.0f})
        {
            const Vector3f n = axes[axis] * sign;
            const Vector3f u = axes[(axis + 1) % 3];
            // Deriving v from n makes it flip along with the sign, so u x v equals n on both faces
            // of an axis. The single corner order below therefore winds counter-clockwise about
            // the outward normal everywhere, and no face needs its indices reversed.
            const Vector3f v = Cross(n, u);
            const UInt16 first = static_cast<UInt16>(positions.size());
            static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : kCorners)
            {
                const Vector3f p = n + u * corner[0] + v * corner[1];
                // The scale applies to the position alone. The normal stays a unit axis, which is
                // still right for a box stretched along its axes.
                positions.push_back(Vector3f(p.x * half.x, p.y * half.y, p.z * half.z));
                normals.push_back(n);
            }
            // Two triangles, 0-1-2 and 0-2-3, offset by the face's first vertex; the second face
            // starts at 4 and yields 4-5-6 and 4-6-7.
            indices.insert(indices.end(), {first, UInt16(first + 1), UInt16(first + 2), first, UInt16(first + 2),
                                           UInt16(first + 3)});
        }
    }
    Mesh* mesh = ProduceObject<Mesh>();
    // The vertex and normal channels are declared first, then filled by the two setters below with
    // equally long arrays.
    mesh->ResizeVertices(static_cast<UInt32>(positions.size()), (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
    mesh->SetVertices(positions.data(), static_cast<UInt32>(positions.size()));
    mesh->SetNormals(normals.data(), static_cast<UInt32>(normals.size()));
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(indices.data(), static_cast<UInt32>(indices.size()), 0, kPrimitiveTopologyTriangles,
                     kSetIndices16Bit);
    mesh->RecalculateBounds();
    return mesh;
}

// Owns the scene's objects for one scope. The meshes and the material are borrowed, so the field
// has to be gone before main destroys them.
struct CubeField
{
    CubeField(Mesh* cube, Mesh* ground, Material* material)
    {
        // The ground is 0.1 thick and centred at y = -0.05, so its top lies at y = 0, where the
        // cubes' undersides rest (centre 0.5, half height 0.5).
        Add(ground, material, Vector3f(kColumns / 2.0f, -0.05f, kColumns / 2.0f));
        // Column is i % 32 and row is i / 32: cube 33 lands at x = 1.5, z = 1.5. Cells are one
        // unit wide and cubes 0.8, which leaves gaps of 0.2 for light to reach the ground.
        for (int i = 0; i < kCasters; ++i)
            Add(cube, material, Vector3f(static_cast<float>(i % kColumns) + 0.5f, 0.5f,
                                         static_cast<float>(i / kColumns) + 0.5f));
        Renderer::ProcessUpdateList();
    }
    void Add(Mesh* mesh, Material* material, const Vector3f& position)
    {
        objects.push_back(std::make_unique<TestObject>(
            std::initializer_list<int>{ClassID(MeshFilter), ClassID(MeshRenderer)}));
        objects.back()->Get<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        MeshRenderer& renderer = *objects.back()->Get<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(PPtr<Material>(material), 0);
        objects.back()->gameObject->GetTransformPtr()->SetPosition(position);
    }
    std::vector<std::unique_ptr<TestObject>> objects;
};

// One complete frame as both the counts and the timings use it. The closing glFinish blocks until
// the GL work is done, so the cost of drawing falls inside the iteration that issued it rather
// than in a later one.
void EngineFrame()
{
    Renderer::ProcessUpdateList();
    GetRenderManager().RenderOnscreenCameras();
    CollectTemporaryRenderTextures(RenderBufferManager::kUnusedFramesBeforeDestroy);
    glFinish();
}

void BM_Frame(benchmark::State& state)
{
    g_QualityShadows = static_cast<int>(state.range(0));
    // An untimed frame after the switch, so that work done once for the new shadow setting stays
    // out of the measured loop.
    EngineFrame();
    for (auto _ : state)
        EngineFrame();
    // Items are cubes; the ground is not counted.
    state.SetItemsProcessed(state.iterations() * kCasters);
}
// Argument 1 runs with shadows and 0 without. Process-wide processor time is used so that work on
// the driver's own threads is included. These options shape the reported names that main looks up.
BENCHMARK(BM_Frame)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// CountsOfAFrame fills this by position, so the order of the fields has to match its return
// statement.
struct FrameCounts
{
    int draws = 0;
    int batches = 0;
    int batchedDraws = 0;
    int shadowCasters = 0;
};

FrameCounts CountsOfAFrame(int shadows)
{
    g_QualityShadows = shadows;
    // The first frame lets the new setting settle; the statistics are then reset and the second
    // frame alone is counted.
    EngineFrame();
    GfxDevice& device = GetGfxDevice();
    device.ResetFrameStats();
    EngineFrame();
    const GfxDeviceStats& stats = device.GetFrameStats();
    // The numbers are copied out here, since the next call resets the device's statistics.
    return {stats.drawCalls, stats.batches, stats.batchedDrawCalls, stats.shadowCasters};
}
} // namespace

int main(int argc, char** argv)
{
    BenchCameraEngine engine(&RegisterRendererClasses);
    if (!engine.IsReady())
        return 1;
    Shader* shader = engine.MakeShaderFromFile(VELTO_LIT_SHADOWED_SHADER, "shadowed lit");
    if (shader == nullptr)
        return 1;
    InitializeRenderBufferManager();
    // Lives on main's stack while the render loop holds its address, hence the reset to nullptr
    // before main returns.
    RenderLoopServices services;
    services.pixelLightCount = [] { return 1; };
    // Reads the global at each call, so changing the mode needs no new services object.
    services.shadows = [] { return g_QualityShadows; };
    // Covers the whole field: the farthest ground corner, near (34, 0, 34), is about 50 units from
    // the camera at (16, 20, -8). The camera's far plane of 100 leaves it in view as well.
    services.shadowDistance = [] { return 60.0f; };
    services.shadowResolution = [] { return 2; };
    services.shadowProjection = [] { return 0; };
    services.shadowCascades = [] { return 1; };
    SetRenderLoopServices(&services);

    Material* material = Material::CreateMaterial(shader, 0);
    Mesh* cube = MakeCube(0.4f, 0.5f, 0.4f);
    // Half extent 18 about x = z = 16 spans -2 to 34, a margin of two units around the 32 by 32
    // grid.
    Mesh* ground = MakeCube(kColumns / 2.0f + 2.0f, 0.05f, kColumns / 2.0f + 2.0f);
    lighttest::LightSpec sun;
    sun.type = kLightTypeDirectional;
    sun.rotation = EulerToQuaternion(Vector3f(0.8f, 0.6f, 0.0f));
    sun.shadows = kShadowHard;
    sun.renderMode = kLightRenderImportant;
    Light& light = lighttest::MakeLight(sun);

    GetRenderManager().SetWindowRect(Rectf(0, 0, 256, 256));
    Camera& camera = cameratest::MakeCamera(Vector3f(kColumns / 2.0f, 20.0f, -8.0f));
    camera.GetGameObject().GetTransformPtr()->SetRotation(EulerToQuaternion(Vector3f(0.7f, 0.0f, 0.0f)));
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetFar(100.0f);
    camera.ResetAspect();

    int status = 0;
    {
        CubeField field(cube, ground, material);
        // Counted ahead of the benchmarks, so the counts and the check below do not depend on
        // which benchmarks a filter selects.
        const FrameCounts shadowed = CountsOfAFrame(1);
        const FrameCounts plain = CountsOfAFrame(0);

        if (!InitializeBenchmarks(argc, argv))
            return 1;
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // The names have to match the registration, argument first and then the suffix that
        // MeasureProcessCPUTime adds.
        const std::string on = "BM_Frame/1/process_time";
        const std::string off = "BM_Frame/0/process_time";
        std::printf("a frame of %d casters, processor time: shadows %.0f us, no shadows %.0f us (wall %.0f us and "
                    "%.0f us)\n",
                    kCasters, reporter.Time(on), reporter.Time(off), reporter.WallTime(on), reporter.WallTime(off));
        std::printf("ratio shadow_frame_%d_casters_vs_no_shadows: %.2f (goal: informative, what the map adds)\n",
                    kCasters, Ratio(reporter.Time(on), reporter.Time(off)));
        std::printf("counts: shadows %d device draws (%d batches of %d draws) and %d caster items, no shadows %d "
                    "device draws (%d batches of %d draws) and %d caster items\n",
                    shadowed.draws, shadowed.batches, shadowed.batchedDraws, shadowed.shadowCasters, plain.draws,
                    plain.batches, plain.batchedDraws, plain.shadowCasters);
        std::printf("ratio shadow_frame_draws_vs_no_shadows: %.2f (goal: informative; the forward loop draws shadow "
                    "casters one by one under a shadowed main light, the map's casters batch)\n",
                    Ratio(shadowed.draws, plain.draws));
        // Each cube and the ground must be drawn into the map once, 1,001 items in all, and none
        // with shadows off. A mismatch means the two runs did not compare what the ratios claim,
        // so it sets a failing exit status, yet still goes through the teardown below.
        if (shadowed.shadowCasters != kCasters + 1 || plain.shadowCasters != 0)
        {
            std::fprintf(stderr, "expected %d caster draws with shadows and none without\n", kCasters + 1);
            status = 1;
        }
    }
    // The field's objects are already destroyed when this runs, so the meshes and material they
    // used can follow, with the render buffer manager last of the rendering parts.
    SetRenderLoopServices(nullptr);
    lighttest::DestroyLight(light);
    cameratest::DestroyCamera(camera);
    DestroyObjectAndFree(cube);
    DestroyObjectAndFree(ground);
    DestroyObjectAndFree(material);
    CleanupRenderBufferManager();
    benchmark::Shutdown();
    return status;
}
