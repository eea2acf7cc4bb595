// The detail renderer for one camera: the patch meshes it queues for
// cameras inside, above and beside a terrain, with and without collecting,
// against detail_patches_reference.py, which works the patch range, the
// distance and the frustum out again from the camera's pose and lens; the
// values every queued renderer gets; densities out of 0..1 and NaN; a
// billboard shader the device cannot run; rebuilt patches after a change;
// a still frame's heap calls.

#include "Classes/tests/ProcessRun.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/core/memory/tests/HeapCallHook.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/details/DetailCameraRenderer.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <cstring>
#include <tuple>

namespace
{
using terraintest::TerrainDataHolder;

const char* const kShaderNames[3] = {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                     "Hidden/TerrainEngine/Details/Vertexlit",
                                     "Hidden/TerrainEngine/Details/WavingDoublePass"};
const Vector3f kTerrainPosition(10.0f, -2.0f, -20.0f);

std::string DetailShader(const char* name)
{
    return std::string("Shader \"") + name + R"(" { Properties { _MainTex ("Atlas", 2D) = "white" {}
        _Cutoff ("Cutoff", Float) = 0.5 } SubShader { Pass { } } })";
}

/// A camera at a world position turned by yaw about y, then pitch down about x.
struct CameraPose
{
    Vector3f position;
    float yawDegrees, pitchDegrees;
};
} // namespace

/// A 65 x 65 heightmap of 128 x 10 x 128 at kTerrainPosition, details of 8 x
/// 8 patches of 8 samples, a textured layer of each render kind painted in
/// bands that leave some patches empty.
class DetailCameraRendererTest : public ShaderAssetTests::ShaderAssetTest
{
protected:
    void SetUp() override
    {
        ShaderAssetTest::SetUp();
        for (const char* name : kShaderNames)
            mapper->AddShader(MakeShader(DetailShader(name)), name);
        owner = CreateGameObjectWithTransform("terrain");
        owner->GetTransformPtr()->SetPosition(kTerrainPosition);
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(65);
        heightmap.SetSize(Vector3f(128.0f, 10.0f, 128.0f));
        std::vector<float> heights(65 * 65);
        for (int z = 0; z < 65; ++z)
            for (int x = 0; x < 65; ++x)
                heights[size_t(z * 65 + x)] = 0.4f + 0.3f * std::sin(0.2f * float(x)) * std::cos(0.15f * float(z));
        heightmap.SetHeights(0, 0, 65, 65, heights.data(), false);
        texture = Keep(ProduceObject<Texture2D>());
        texture->Reset();
        ASSERT_TRUE(texture->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1));
        std::vector<DetailPrototype> prototypes(3);
        for (int kind = 0; kind < 3; ++kind)
        {
            prototypes[size_t(kind)].prototypeTexture = texture;
            prototypes[size_t(kind)].renderMode = kind;
        }
        details().SetDetailResolution(64, 8);
        details().SetDetailPrototypes(prototypes);
        for (int layer = 0; layer < 3; ++layer)
        {
            std::vector<int> counts(64 * 64);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    counts[size_t(y * 64 + x)] = ((x / 8 + 2 * (y / 8) + layer) % 4 != 0 && (x + y) % 3 == 0) ? 1 : 0;
            details().SetLayers(0, 0, 64, 64, layer, counts.data());
        }
    }
    void TearDown() override
    {
        cameratest::DestroyWithComponents(*owner);
        ShaderAssetTest::TearDown();
    }

    DetailDatabase& details() { return data->GetDetailDatabase(); }
    Camera& MakeCamera(const CameraPose& pose)
    {
        Camera& camera = cameratest::MakeCamera(pose.position);
        const Quaternionf yaw = AxisHalfAngleToQuaternion(Vector3f(0, 1, 0), pose.yawDegrees * float(M_PI) / 360.0f);
        const Quaternionf pitch =
            AxisHalfAngleToQuaternion(Vector3f(1, 0, 0), pose.pitchDegrees * float(M_PI) / 360.0f);
        camera.GetGameObject().GetTransformPtr()->SetRotation(yaw * pitch);
        camera.SetFieldOfView(60.0f);
        camera.SetAspect(1.5f);
        camera.SetNear(0.3f);
        camera.SetFar(1000.0f);
        return camera;
    }
    /// (kind, x, y) of every mesh in the camera's list, found in the caches.
    std::vector<std::tuple<int, int, int>> Queued(Camera& camera, const DetailCameraRenderer& renderer)
    {
        std::vector<std::tuple<int, int, int>> out;
        const IntermediateRenderers& list = camera.GetIntermediateRenderers();
        for (int i = 0; i < list.GetCount(); ++i)
        {
            const Mesh* mesh = static_cast<const MeshIntermediateRenderer*>(list.GetNodes()[i].renderer)->GetMesh();
            bool found = false;
            for (int kind = 0; kind < 3 && !found; ++kind)
                for (const auto& [key, entry] : renderer.GetCache(DetailRenderKind(kind)))
                    if (entry.mesh == mesh && mesh != nullptr)
                    {
                        out.emplace_back(kind, entry.patchX, entry.patchY);
                        found = true;
                        break;
                    }
            EXPECT_TRUE(found) << "renderer " << i << " draws a mesh no cache holds";
        }
        return out;
    }
    int QueuedVertices(Camera& camera)
    {
        int vertices = 0;
        const IntermediateRenderers& list = camera.GetIntermediateRenderers();
        for (int i = 0; i < list.GetCount(); ++i)
            vertices += int(static_cast<const MeshIntermediateRenderer*>(list.GetNodes()[i].renderer)
                                ->GetMesh()
                                ->GetVertexCount());
        return vertices;
    }

    TerrainDataHolder data;
    GameObject* owner = nullptr;
    Texture2D* texture = nullptr;
};

TEST_F(DetailCameraRendererTest, TheQueuedPatchesAreThosePythonsRangeDistanceAndFrustumRulesGive)
{
    const struct
    {
        const char* name;
        CameraPose pose;
        float distance;
        bool collect;
    } cases[] = {
        {"inside, looking north-east, collecting", {{50.0f, 12.0f, 20.0f}, 45.0f, 20.0f}, 30.0f, true},
        {"inside, looking north-east, keeping all", {{50.0f, 12.0f, 20.0f}, 45.0f, 20.0f}, 30.0f, false},
        {"high above the middle, looking down", {{74.0f, 60.0f, 44.0f}, 0.0f, 90.0f}, 80.0f, true},
        {"south of the terrain, looking north", {{74.0f, 15.0f, -50.0f}, 0.0f, 15.0f}, 70.0f, false},
        {"in a corner, looking west, short reach", {{130.0f, 8.0f, 100.0f}, -90.0f, 10.0f}, 12.0f, true},
        {"in a corner, looking west, far reach", {{130.0f, 8.0f, 100.0f}, -90.0f, 10.0f}, 200.0f, false},
    };
    nlohmann::json out;
    out["patchCount"] = details().GetPatchCount();
    out["size"] = {128.0f, 10.0f, 128.0f};
    out["position"] = {kTerrainPosition.x, kTerrainPosition.y, kTerrainPosition.z};
    // Every patch's meshes as the renderer builds them: the oracle's boxes.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int kind = 0; kind < 3; ++kind)
                if (Mesh* mesh = details().BuildMesh(x, y, data->GetHeightmap().GetSize(), -1, DetailRenderKind(kind),
                                                     1.0f))
                {
                    const AABB& b = mesh->GetBounds();
                    out["meshes"].push_back({{"kind", kind},
                                             {"patch", {x, y}},
                                             {"bounds",
                                              {b.GetCenter().x, b.GetCenter().y, b.GetCenter().z, b.GetExtent().x,
                                               b.GetExtent().y, b.GetExtent().z}}});
                    DestroyObjectAndFree(mesh);
                }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DetailCameraRenderer renderer(data.data, kTerrainPosition, -1);
        Camera& camera = MakeCamera(c.pose);
        renderer.Render(camera, c.distance, 0, 1.0f, c.collect);
        const Transform& transform = *camera.GetGameObject().GetTransformPtr();
        const Quaternionf q = transform.GetRotation();
        nlohmann::json entry = {{"name", c.name},
                                {"distance", c.distance},
                                {"collect", c.collect},
                                {"billboards", true},
                                {"camera",
                                 {{"position", {c.pose.position.x, c.pose.position.y, c.pose.position.z}},
                                  {"rotation", {q.x, q.y, q.z, q.w}},
                                  {"fov", 60.0f},
                                  {"aspect", 1.5f},
                                  {"near", 0.3f},
                                  {"far", 1000.0f}}}};
        entry["queued"] = nlohmann::json::array();
        for (const auto& [kind, x, y] : Queued(camera, renderer))
            entry["queued"].push_back({kind, x, y});
        entry["cached"] = nlohmann::json::array();
        for (int kind = 0; kind < 3; ++kind)
            for (const auto& [key, cached] : renderer.GetCache(DetailRenderKind(kind)))
                entry["cached"].push_back({kind, cached.patchX, cached.patchY});
        out["cases"].push_back(entry);
        camera.GetIntermediateRenderers().Clear(0);
        cameratest::DestroyCamera(camera);
    }
    testsupport::TempFolder folder;
    const std::string path = folder / "patches.json";
    std::ofstream(path) << out.dump();
    const ShellTests::RunResult python = ShellTests::RunCommand(std::string(VELTO_PYTHON) + " " +
                                                                VELTO_DETAIL_PATCHES_REFERENCE + " " + path + " 2>&1");
    EXPECT_EQ(python.exitCode, 0) << python.output;
}

// The waving amount reaches the grass kinds only; the distance and the
// camera's terrain-local place reach all three; the wave's phase moves with
// the clock.
TEST_F(DetailCameraRendererTest, EveryQueuedRendererTakesItsKindsWavingAndDistanceValues)
{
    details().SetWavingGrassAmount(0.25f);
    details().SetWavingGrassSpeed(2.0f);
    details().SetWavingGrassTint(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    DetailCameraRenderer renderer(data.data, kTerrainPosition, -1);
    Camera& camera = MakeCamera({{74.0f, 60.0f, 44.0f}, 0.0f, 90.0f});
    renderer.Render(camera, 80.0f, 0, 1.0f, true);
    const ShaderPropertyID wave = Tintora::GetPropertyID("_WaveAndDistance");
    const ShaderPropertyID position = Tintora::GetPropertyID("_CameraPosition");
    const ShaderPropertyID tint = Tintora::GetPropertyID("_WavingTint");
    const ShaderPropertyID up = Tintora::GetPropertyID("_CameraUp");
    const float amounts[3] = {1.5f, 0.0f, 1.5f};
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        const RendererPropertyBlock& block = renderer.GetPropertyBlock(DetailRenderKind(kind));
        const float* w = block.Find(wave, 1, 4);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w[0], 0.0f) << "no clock: the wave stands";
        EXPECT_FLOAT_EQ(w[1], 0.8f);
        EXPECT_FLOAT_EQ(w[2], amounts[kind]);
        EXPECT_FLOAT_EQ(w[3], 6400.0f);
        const float* c = block.Find(position, 1, 4);
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c[0], 64.0f);
        EXPECT_FLOAT_EQ(c[1], 62.0f);
        EXPECT_FLOAT_EQ(c[2], 64.0f);
        EXPECT_FLOAT_EQ(c[3], 1.0f / 6400.0f);
        const float* t = block.Find(tint, 1, 4);
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t[3], 0.4f);
        // Looking straight down, the world's up has no screen direction left.
        const float* u = block.Find(up, 1, 4);
        ASSERT_NE(u, nullptr);
        EXPECT_NEAR(std::fabs(u[0]) + std::fabs(u[1]) + std::fabs(u[2]), 0.0f, 1e-6f);
        EXPECT_NE(renderer.GetMaterial(DetailRenderKind(kind)), nullptr);
    }
    const IntermediateRenderers& list = camera.GetIntermediateRenderers();
    ASSERT_GT(list.GetCount(), 0);
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const auto* queued = static_cast<const MeshIntermediateRenderer*>(list.GetNodes()[i].renderer);
        ASSERT_NE(queued->GetCustomProperties(), nullptr);
        EXPECT_NE(queued->GetCustomProperties()->Find(wave, 1, 4), nullptr);
    }
    camera.GetIntermediateRenderers().Clear(0);

    // With a clock the phase moves by the frame's time x strength x 0.05 a frame.
    auto* time = static_cast<TimeManager*>(CreateGameManagerFromCode(ClassID(TimeManager)));
    ASSERT_NE(time, nullptr);
    SetManagerInSlot(kTimeManagerSlot, time);
    time->SetCaptureFramerate(50);
    time->Update();
    details().SetWavingGrassStrength(0.75f);
    const float step = time->GetDeltaTime() * 0.75f * 0.05f;
    EXPECT_GT(step, 0.0f);
    for (int frame = 0; frame < 2; ++frame)
    {
        renderer.Render(camera, 80.0f, 0, 1.0f, true);
        camera.GetIntermediateRenderers().Clear(0);
    }
    EXPECT_FLOAT_EQ(renderer.GetWaveTime(), step + step);
    EXPECT_FLOAT_EQ(renderer.GetPropertyBlock(kWavingGrassMesh).Find(wave, 1, 4)[0], step + step);
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    DestroyObjectAndFree(time);
    cameratest::DestroyCamera(camera);
}

// Densities are clamped to 0..1 and a NaN draws nothing: what each queues
// against the density's clamped twin.
TEST_F(DetailCameraRendererTest, DensitiesOutsideZeroToOneAndNaNDrawAsTheirClampedValue)
{
    Camera& camera = MakeCamera({{74.0f, 60.0f, 44.0f}, 0.0f, 90.0f});
    const auto drawn = [&](float density) {
        DetailCameraRenderer renderer(data.data, kTerrainPosition, -1);
        renderer.Render(camera, 200.0f, 0, density, true);
        const int vertices = QueuedVertices(camera);
        camera.GetIntermediateRenderers().Clear(0);
        return vertices;
    };
    const int full = drawn(1.0f);
    EXPECT_GT(full, 0);
    EXPECT_EQ(drawn(1.7f), full);
    EXPECT_EQ(drawn(-1.0f), 0);
    EXPECT_EQ(drawn(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(details().BuildMesh(0, 0, data->GetHeightmap().GetSize(), -1, kWavingGrassMesh,
                                  std::numeric_limits<float>::quiet_NaN()),
              nullptr);
    cameratest::DestroyCamera(camera);
}

// Every one of the 64 patches in reach, more than a short sort handles in
// place: once its meshes are built, a still camera's frame takes nothing
// from the heap.
TEST_F(DetailCameraRendererTest, AStillFrameOverEveryPatchTakesNothingFromTheHeap)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the address sanitizer owns the heap functions";
    Camera& camera = MakeCamera({{74.0f, 60.0f, 44.0f}, 0.0f, 90.0f});
    DetailCameraRenderer renderer(data.data, kTerrainPosition, -1);
    const auto frame = [&] {
        renderer.Render(camera, 400.0f, 0, 1.0f, true);
        camera.GetIntermediateRenderers().Clear(0);
    };
    frame();
    frame();
    EXPECT_EQ(heapcalls::CallsDuring([&] {
                  for (int i = 0; i < 10; ++i)
                      frame();
              }),
              0);
    renderer.Cleanup();
    cameratest::DestroyCamera(camera);
}

TEST_F(DetailCameraRendererTest, WithoutARunnableBillboardShaderNoBillboardPatchIsBuilt)
{
    Shader* broken = MakeShader(R"(Shader "Tests/Unrunnable" { SubShader { Tags { "Nothing"="Here" } } })");
    ASSERT_FALSE(broken->IsSupported());
    mapper->AddShader(broken, kShaderNames[0]);
    DetailCameraRenderer renderer(data.data, kTerrainPosition, -1);
    Camera& camera = MakeCamera({{74.0f, 60.0f, 44.0f}, 0.0f, 90.0f});
    renderer.Render(camera, 200.0f, 0, 1.0f, false);
    EXPECT_TRUE(renderer.GetCache(kBillboardGrass).empty());
    EXPECT_FALSE(renderer.GetCache(kWavingGrassMesh).empty());
    camera.GetIntermediateRenderers().Clear(0);
    cameratest::DestroyCamera(camera);
}

// A patch that leaves the range goes at once and comes back as it was; a
// patch painted again loses its meshes, the others keep theirs.
TEST_F(DetailCameraRendererTest, PatchesLeavingTheRangeGoAndComeBackTheSameAndRepaintedOnesAreRebuilt)
{
    DetailCameraRenderer renderer(data.data, kTerrainPosition, -1);
    Camera& camera = MakeCamera({{20.0f, 12.0f, -15.0f}, 45.0f, 10.0f});
    Transform& transform = *camera.GetGameObject().GetTransformPtr();
    const auto key = [](int x, int y) { return x + y * 8; };
    renderer.Render(camera, 10.0f, 0, 1.0f, true);
    camera.GetIntermediateRenderers().Clear(0);
    const DetailCameraRenderer::PatchCache& near = renderer.GetCache(kWavingGrassMesh);
    ASSERT_TRUE(near.count(key(1, 0)));
    std::vector<Vector3f> before(near.at(key(1, 0)).mesh->GetVertexCount());
    near.at(key(1, 0)).mesh->GetVertices(before.data());

    transform.SetPosition(Vector3f(130.0f, 12.0f, 100.0f));
    renderer.Render(camera, 10.0f, 0, 1.0f, true);
    // Nothing queued of the patches left behind: every queued mesh is a kept one's.
    for (const auto& [kind, x, y] : Queued(camera, renderer))
        EXPECT_GE(x + y, 12) << "kind " << kind << " patch " << x << ", " << y;
    camera.GetIntermediateRenderers().Clear(0);
    EXPECT_FALSE(renderer.GetCache(kWavingGrassMesh).count(key(1, 0)));

    transform.SetPosition(Vector3f(20.0f, 12.0f, -15.0f));
    renderer.Render(camera, 10.0f, 0, 1.0f, true);
    camera.GetIntermediateRenderers().Clear(0);
    ASSERT_TRUE(near.count(key(1, 0)));
    std::vector<Vector3f> after(near.at(key(1, 0)).mesh->GetVertexCount());
    near.at(key(1, 0)).mesh->GetVertices(after.data());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(0, std::memcmp(after.data(), before.data(), after.size() * sizeof(Vector3f)));

    // Painted again: the patch is marked changed only while the asset's
    // users hear of it, and the renderer drops its meshes then.
    static DetailCameraRenderer* s_Listening;
    s_Listening = &renderer;
    GameObject& listener = terraintest::MakeListeningObject();
    data->AddUser(&listener);
    listener.QueryComponentExact<TerrainChangeRecorder>()->m_During = [](TerrainChangeRecorder&, int flags) {
        if ((flags & kDetailsChanged) != 0)
            s_Listening->RemoveDirtyPatches();
    };
    const Mesh* kept = near.at(key(0, 0)).mesh;
    ASSERT_NE(kept, nullptr);
    const std::vector<int> counts(64, 3);
    details().SetLayers(8, 0, 8, 8, 2, counts.data());
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_FALSE(renderer.GetCache(DetailRenderKind(kind)).count(key(1, 0))) << kind;
    ASSERT_TRUE(near.count(key(0, 0)));
    EXPECT_EQ(near.at(key(0, 0)).mesh, kept);
    renderer.Render(camera, 10.0f, 0, 1.0f, true);
    camera.GetIntermediateRenderers().Clear(0);
    ASSERT_TRUE(near.count(key(1, 0)));
    EXPECT_EQ(int(near.at(key(1, 0)).mesh->GetVertexCount()), 64 * 3 * 4) << "three quads on every sample";
    data->RemoveUser(&listener);
    terraintest::DestroyListeningObject(listener);
    cameratest::DestroyCamera(camera);
}

// A resolution set again tells the asset's users nothing: meshes cached
// over the old grid would stand for patches it no longer has, or for other
// patches under the same keys. The renderer drops them and draws the new
// grid's patches alone.
TEST_F(DetailCameraRendererTest, MeshesOfAnOlderPatchGridAreDroppedWhenTheResolutionIsSetAgain)
{
    const struct
    {
        int resolution, perPatch, patches;
        bool collect;
    } cases[] = {{64, 8, 8, false}, {64, 8, 8, true}, {32, 8, 4, false}, {32, 16, 2, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.resolution << " at " << c.perPatch << (c.collect ? ", collecting" : ""));
        details().SetDetailResolution(64, 8);
        const std::vector<int> ones(64 * 64, 1);
        details().SetLayers(0, 0, 64, 64, 2, ones.data());
        DetailCameraRenderer renderer(data.data, kTerrainPosition, -1);
        Camera& camera = MakeCamera({{74.0f, 60.0f, 44.0f}, 0.0f, 90.0f});
        renderer.Render(camera, 300.0f, 0, 1.0f, c.collect);
        camera.GetIntermediateRenderers().Clear(0);
        ASSERT_GT(renderer.GetCache(kWavingGrassMesh).size(), 16u);

        details().SetDetailResolution(c.resolution, c.perPatch);
        renderer.RemoveDirtyPatches();
        renderer.Render(camera, 300.0f, 0, 1.0f, c.collect);
        EXPECT_EQ(camera.GetIntermediateRenderers().GetCount(), 0) << "the new grid is empty";
        camera.GetIntermediateRenderers().Clear(0);

        // One sample painted on the new grid's middle patch: its mesh alone.
        const int one = 1, middle = c.resolution / 2;
        details().SetLayers(middle, middle, 1, 1, 2, &one);
        renderer.RemoveDirtyPatches();
        renderer.Render(camera, 300.0f, 0, 1.0f, c.collect);
        const std::vector<std::tuple<int, int, int>> expected = {{2, c.patches / 2, c.patches / 2}};
        EXPECT_EQ(Queued(camera, renderer), expected);
        camera.GetIntermediateRenderers().Clear(0);
        cameratest::DestroyCamera(camera);
    }
}

// Distances and places past what an int holds: the patch range is the whole
// grid for a huge distance, none for a NaN one (nothing is within it), and a
// camera far away draws nothing.
TEST_F(DetailCameraRendererTest, HugeAndNaNDistancesAndFarCamerasKeepThePatchRangeWithinTheGrid)
{
    const auto queued = [&](const Vector3f& position, float distance) {
        DetailCameraRenderer renderer(data.data, kTerrainPosition, -1);
        Camera& camera = MakeCamera({position, 0.0f, 90.0f});
        camera.SetFar(1e6f);
        renderer.Render(camera, distance, 0, 1.0f, true);
        const size_t count = Queued(camera, renderer).size();
        camera.GetIntermediateRenderers().Clear(0);
        cameratest::DestroyCamera(camera);
        return count;
    };
    const size_t all = queued(Vector3f(74.0f, 60.0f, 44.0f), 1000.0f);
    EXPECT_GT(all, 20u);
    EXPECT_EQ(queued(Vector3f(74.0f, 60.0f, 44.0f), 1e30f), all);
    EXPECT_EQ(queued(Vector3f(74.0f, 60.0f, 44.0f), std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(queued(Vector3f(3e9f, 60.0f, -3e9f), 1000.0f), 0u);
}

// The engine's end destroys every listed object in an order that knows
// nothing of owners: the renderer's materials and patch meshes may go before
// the renderer, which then must not free them again; the renderer going
// first takes them along. Either way each goes once and leaves the table.
TEST_F(DetailCameraRendererTest, ItsMaterialsAndMeshesGoOnceWhetherTheEnginesEndTakesThemBeforeOrAfterIt)
{
    for (bool objectsFirst : {true, false})
    {
        SCOPED_TRACE(objectsFirst ? "the objects first" : "the renderer first");
        auto renderer = std::make_unique<DetailCameraRenderer>(data.data, kTerrainPosition, -1);
        Camera& camera = MakeCamera({{74.0f, 60.0f, 44.0f}, 0.0f, 90.0f});
        renderer->Render(camera, 200.0f, 0, 1.0f, false);
        camera.GetIntermediateRenderers().Clear(0);
        cameratest::DestroyCamera(camera);
        std::vector<int> ids;
        for (int kind = 0; kind < 3; ++kind)
        {
            ASSERT_NE(renderer->GetMaterial(DetailRenderKind(kind)), nullptr);
            ids.push_back(renderer->GetMaterial(DetailRenderKind(kind))->GetInstanceID());
            for (const auto& [key, entry] : renderer->GetCache(DetailRenderKind(kind)))
                if (entry.mesh != nullptr)
                    ids.push_back(entry.mesh->GetInstanceID());
        }
        ASSERT_GT(ids.size(), 3u) << "some patch meshes were built";
        if (objectsFirst)
        {
            for (int id : ids)
                DestroyObjectAndFree(Object::FindObjectByInstanceID(id));
        }
        renderer.reset();
        for (int id : ids)
            EXPECT_EQ(Object::FindObjectByInstanceID(id), nullptr) << "object " << id;
    }
}

// Every sample painted full on every kind: the grid's meshes (64 patches of
// three kinds, each at the mesh's vertex limit) hold far more than one
// camera's budget. The cached meshes keep within it, the patch under the
// camera has all its kinds, and the patches built are the nearest: none lies
// farther than a painted patch of the same kind left out. The camera goes
// from the middle to a corner, whose nearest patches replace the middle's.
TEST_F(DetailCameraRendererTest, FullPatchesShareOneVertexBudgetNearestFirst)
{
    const std::vector<int> full(64 * 64, 255);
    for (int layer = 0; layer < 3; ++layer)
        details().SetLayers(0, 0, 64, 64, layer, full.data());
    const struct
    {
        const char* name;
        bool collect;
        Vector3f local;
    } cases[] = {{"collecting, over the middle", true, {64.0f, 20.0f, 64.0f}},
                 {"collecting, then over a corner", true, {4.0f, 20.0f, 124.0f}},
                 {"keeping all, over the middle", false, {64.0f, 20.0f, 64.0f}},
                 {"keeping all, then over a corner", false, {4.0f, 20.0f, 124.0f}}};
    std::unique_ptr<DetailCameraRenderer> renderer;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (std::strstr(c.name, "then") == nullptr)
            renderer = std::make_unique<DetailCameraRenderer>(data.data, kTerrainPosition, -1);
        Camera& camera = MakeCamera({c.local + kTerrainPosition, 0.0f, 90.0f});
        renderer->Render(camera, 300.0f, 0, 1.0f, c.collect);
        camera.GetIntermediateRenderers().Clear(0);
        cameratest::DestroyCamera(camera);

        const auto distance = [&](int x, int y) {
            const float dx = (float(x) + 0.5f) * 16.0f - c.local.x, dz = (float(y) + 0.5f) * 16.0f - c.local.z;
            return dx * dx + dz * dz;
        };
        long long cached = 0;
        for (int kind = 0; kind < 3; ++kind)
        {
            float farthestBuilt = 0.0f, nearestLeft = std::numeric_limits<float>::infinity();
            const auto& cache = renderer->GetCache(DetailRenderKind(kind));
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    const auto entry = cache.find(x + 8 * y);
                    if (entry != cache.end() && entry->second.mesh != nullptr)
                    {
                        cached += entry->second.mesh->GetVertexCount();
                        farthestBuilt = std::max(farthestBuilt, distance(x, y));
                    }
                    else
                        nearestLeft = std::min(nearestLeft, distance(x, y));
                }
            const int underX = int(c.local.x / 16.0f), underY = int(c.local.z / 16.0f);
            const auto under = cache.find(underX + 8 * underY);
            EXPECT_TRUE(under != cache.end() && under->second.mesh != nullptr) << "kind " << kind;
            EXPECT_LE(farthestBuilt, nearestLeft) << "kind " << kind;
            EXPECT_LT(nearestLeft, std::numeric_limits<float>::infinity()) << "kind " << kind << ": the budget left none out";
        }
        EXPECT_LE(cached, DetailCameraRenderer::kMaxDetailVertices);
        EXPECT_GT(cached, DetailCameraRenderer::kMaxDetailVertices - 3 * DetailDatabase::kMaxPatchMeshVertices);
    }
}
