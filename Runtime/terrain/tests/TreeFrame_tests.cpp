// Trees drawn on the OpenGL ES devices over Mesa through the camera's own
// cull and the built-in tree shaders, without wind: a near tree's
// silhouette, the imposter's images read back from its texture and a far
// tree's billboard, each against tree_frames_reference.py, which projects
// the kind's mesh (a pyramid) itself from the cameras' matrices and the
// rules of the images and billboards; and a row of near trees of one kind
// drawn as one batch, covering the pixels their draws one by one cover.

#include "Classes/tests/ProcessRun.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/batching/DynamicBatching.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/terrain/manager/TerrainNative.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"
#include "Runtime/terrain/trees/TreeImposter.h"
#include "Runtime/terrain/trees/TreeStore.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace
{
constexpr int kFrame = 128;

/// A square pyramid: base corners (+-1, 0, +-1), apex (0, 4, 0).
const Vector3f kPyramid[5] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 4, 0}};

} // namespace

class TreeFrame : public cameradevicetest::CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        RecreateDevice(Level(), kFrame, kFrame, true);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kFrame, kFrame));
        SetPassThroughState(kFrame, kFrame);
        for (const char* file : {"Shaders/Diffuse.shader", "Shaders/TerrainTrees-Billboard.shader",
                                 "Shaders/TerrainTrees-Bark.shader", "Shaders/TerrainTrees-Leaves.shader"})
        {
            Shader* shader = Keep(ProduceObject<Shader>());
            ASSERT_TRUE(shader->SetScript(cameradevicetest::ReadAsset(file))) << file;
            ASSERT_TRUE(shader->IsSupported()) << file << " on ES " << Level();
            m_Mapper->AddShader(shader, shader->GetShaderName());
        }
        RenderLoopStages stages;
        stages.forward = RunForwardLoop;
        m_SavedStages = SetRenderLoopStages(stages);
    }
    void TearDown() override
    {
        SetRenderLoopStages(m_SavedStages);
        CameraDeviceTest::TearDown();
    }

    Mesh* MakePyramid()
    {
        Mesh* mesh = Keep(ProduceObject<Mesh>());
        mesh->Reset();
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        mesh->ResizeVertices(5, (1u << kVertexChannelPosition) | (1u << kVertexChannelTexCoord0));
        mesh->SetVertices(kPyramid, 5);
        const Vector2f uvs[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
        mesh->SetUV(0, uvs, 5);
        const UInt16 indices[18] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4, 0, 2, 1, 0, 3, 2};
        EXPECT_TRUE(mesh->SetIndices(indices, 18, 0, kPrimitiveTriangles, kSetIndices16Bit));
        mesh->RecalculateBounds();
        return mesh;
    }

    /// The camera's frame over a magenta clear colour: true where it is not magenta.
    std::vector<int> DrawSilhouette(Camera& camera)
    {
        GetRenderManager().SetCurrentCamera(&camera);
        CullingOutput culling;
        CullCamera(camera, culling);
        RenderLoop* loop = CreateRenderLoop(camera);
        m_Device->SetViewport(0, 0, kFrame, kFrame);
        const float magenta[4] = {1, 0, 1, 1};
        m_Device->Clear(kGfxClearAll, magenta, 1.0f, 0);
        camera.SetupRender(kCameraSetupTarget);
        DoRenderLoop(*loop, kRenderPathForward, culling);
        camera.GetIntermediateRenderers().Clear(0);
        DeleteRenderLoop(loop);
        const GfxDeviceTests::Pixels pixels = ReadBack(kFrame, kFrame);
        std::vector<int> mask(size_t(kFrame) * kFrame);
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = !(pixels[4 * i] > 250 && pixels[4 * i + 1] < 5 && pixels[4 * i + 2] > 250);
        return mask;
    }

    /// A green pyramid kind on the bark shader, the data's only kind.
    GameObject& MakePyramidKind(TerrainData& data)
    {
        GameObject& prefab = *CreateGameObjectWithTransform("pyramid");
        auto* filter =
            static_cast<MeshFilter*>(GetComponentServices().AddComponent(prefab, ClassID(MeshFilter), nullptr, nullptr));
        filter->SetSharedMesh(MakePyramid());
        auto* meshRenderer = static_cast<MeshRenderer*>(
            GetComponentServices().AddComponent(prefab, ClassID(MeshRenderer), nullptr, nullptr));
        Material* bark = Keep(Material::CreateMaterial(m_Mapper->FindShader("Nature/Tree Bark"), 0));
        bark->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(0.1f, 0.8f, 0.2f, 1.0f));
        meshRenderer->SetMaterialCount(1);
        meshRenderer->SetMaterial(bark, 0);
        std::vector<TreePrototype> kinds(1);
        kinds[0].prefab = &prefab;
        data.GetTreeStore().SetTreePrototypes(kinds);
        return prefab;
    }

    RenderLoopStages m_SavedStages;
};

namespace
{
/// A flat 256 x 256 terrain of pyramid trees that draws only its trees.
struct TreesOnlyTerrain
{
    TreesOnlyTerrain(TerrainData& data, GameObject& prefab)
        : data(data), prefab(prefab), owner(*CreateGameObjectWithTransform("terrain")), terrain(owner)
    {
        terrain.SetTerrainData(&data);
        terrain.m_EditorRenderFlags = 2;
        GetITerrainManager()->AddTerrain(terrain);
    }
    ~TreesOnlyTerrain()
    {
        GetITerrainManager()->RemoveTerrain(terrain);
        terrain.Flush();
        TerrainNative::DestroyRetiredRenderers();
        data.GetTreeStore().SetTreePrototypes({});
        terraintest::DestroyListeningObject(owner);
        terraintest::DestroyListeningObject(prefab);
    }
    TreesOnlyTerrain(const TreesOnlyTerrain&) = delete;
    TreesOnlyTerrain& operator=(const TreesOnlyTerrain&) = delete;
    TerrainData& data;
    GameObject& prefab;
    GameObject& owner;
    TerrainNative terrain;
};

void PlantTree(TerrainData& data, const Vector3f& at, float widthScale, float heightScale)
{
    TreeInstance tree;
    tree.position = Vector3f(at.x / 256.0f, 0.0f, at.z / 256.0f);
    tree.widthScale = widthScale;
    tree.heightScale = heightScale;
    data.GetTreeStore().GetInstances().push_back(tree);
}
} // namespace

namespace
{
nlohmann::json CameraRecord(Camera& camera)
{
    const Matrix4x4f& clip = camera.GetWorldToClipMatrix();
    return {{"worldToClip", std::vector<float>(clip.GetPtr(), clip.GetPtr() + 16)}};
}
} // namespace

TEST_P(TreeFrame, ANearTreeItsImagesAndAFarBillboardStandWherePythonProjectsThem)
{
    // A flat 64 x 64 terrain drawing only its trees; one green pyramid kind.
    terraintest::TerrainDataHolder data;
    data->GetHeightmap().SetResolution(65);
    data->GetHeightmap().SetSize(Vector3f(256.0f, 8.0f, 256.0f));
    // Near: 12 ahead of the first camera; far: 60 ahead of the second, past the billboard distance.
    const Vector3f trees[2] = {{128.0f, 0.0f, 112.0f}, {140.0f, 0.0f, 180.0f}};
    for (const Vector3f& at : trees)
        PlantTree(*data, at, 1.25f, 1.5f);
    TreesOnlyTerrain forest(*data, MakePyramidKind(*data));
    TerrainNative& terrain = forest.terrain;

    nlohmann::json out = {{"size", kFrame}, {"pyramid", nlohmann::json::array()}};
    for (const Vector3f& v : kPyramid)
        out["pyramid"].push_back({v.x, v.y, v.z});
    for (const Vector3f& at : trees)
        out["trees"].push_back({{"root", {at.x, at.y, at.z}}, {"widthScale", 1.25f}, {"heightScale", 1.5f}});

    // The near tree, seen turned 20 degrees to the side and 5 down.
    Camera& camera = cameratest::MakeCamera(Vector3f(131.0f, 3.0f, 100.0f));
    camera.GetGameObject().GetTransformPtr()->SetLocalEulerAngles(Vector3f(5.0f, -14.0f, 0.0f));
    camera.SetNear(0.3f);
    camera.SetFar(500.0f);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
    out["near"] = CameraRecord(camera);
    out["near"]["euler"] = {5.0f, -14.0f};
    out["near"]["mask"] = DrawSilhouette(camera);

    // The images, as the near frame's imposter rendered them.
    TreeCameraRenderer* renderer = terrain.GetCurrentTreeRenderer(camera);
    ASSERT_NE(renderer, nullptr);
    TreeImposter& imposter = *renderer->GetImposter();
    RenderTexture* images = imposter.GetRenderTexture();
    ASSERT_TRUE(images != nullptr && images->IsCreated());
    const int width = images->GetDataWidth(), height = images->GetDataHeight();
    RenderTexture::SetActive(images);
    const GfxDeviceTests::Pixels texels = ReadBack(width, height);
    RenderTexture::SetActive(nullptr);
    const Matrix4x4f& pose = imposter.GetCameraToWorld();
    out["imposter"] = {{"width", width}, {"height", height}, {"cameraToWorld", std::vector<float>(pose.GetPtr(), pose.GetPtr() + 16)},
                       {"area", {imposter.GetAreas()[0].x, imposter.GetAreas()[0].y, imposter.GetAreas()[0].z, imposter.GetAreas()[0].w}},
                       {"texels", std::vector<int>(texels.begin(), texels.end())}};
    const PreparedTreePrototype& kind = *data->GetTreeStore().GetPreparedPrototypes()[0];
    out["kind"] = {{"height", kind.height}, {"width", kind.width}, {"top", kind.top}, {"aspect", kind.aspect},
                   {"centerY", kind.bounds.GetCenter().y}};

    // The far tree alone in a narrow view: a billboard (the near one is behind).
    camera.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(150.0f, 4.0f, 120.0f));
    camera.GetGameObject().GetTransformPtr()->SetLocalEulerAngles(Vector3f(0.0f, -9.0f, 0.0f));
    camera.SetFieldOfView(15.0f);
    out["far"] = CameraRecord(camera);
    out["far"]["euler"] = {0.0f, -9.0f};
    out["far"]["mask"] = DrawSilhouette(camera);
    ASSERT_EQ(renderer->GetFrameBillboards(), std::vector<int>{1});
    const Matrix4x4f& farPose = imposter.GetCameraToWorld();
    out["far"]["imagesCameraToWorld"] = std::vector<float>(farPose.GetPtr(), farPose.GetPtr() + 16);

    testsupport::TempFolder folder;
    const std::string path = folder / "tree-frames.json";
    std::ofstream(path) << out.dump();
    const ShellTests::RunResult python =
        ShellTests::RunCommand(std::string(VELTO_PYTHON) + " " + VELTO_TREE_FRAMES_REFERENCE + " " + path + " 2>&1");
    EXPECT_EQ(python.exitCode, 0) << python.output;

    cameratest::DestroyCamera(camera);
}

// Five near trees of one kind and colour, of three sizes, the farthest
// inside the cross-fade (squashed): their scale, bend and squash are in
// their world matrices, so the camera draws them as one batch, which covers
// the pixels their draws one by one (dynamic batching off) cover.
TEST_P(TreeFrame, NearTreesOfOneKindAreDrawnAsOneBatchCoveringTheirOwnPixels)
{
    terraintest::TerrainDataHolder data;
    data->GetHeightmap().SetResolution(65);
    data->GetHeightmap().SetSize(Vector3f(256.0f, 8.0f, 256.0f));
    const struct
    {
        float x, z, width, height;
    } rows[] = {{121, 120, 1.0f, 1.2f}, {124, 130, 0.8f, 1.5f}, {131, 125, 1.25f, 1.25f},
                {138, 140, 1.0f, 1.2f}, {128, 152, 1.1f, 1.4f}};
    for (const auto& row : rows)
        PlantTree(*data, Vector3f(row.x, 0.0f, row.z), row.width, row.height);
    TreesOnlyTerrain forest(*data, MakePyramidKind(*data));
    // 54 from the farthest tree: billboards start at 50 and fade over 5.
    forest.terrain.m_TreeBillboardDistance = 50.0f;
    forest.terrain.m_TreeCrossFadeLength = 5.0f;

    Camera& camera = cameratest::MakeCamera(Vector3f(128.0f, 3.0f, 98.0f));
    camera.SetNear(0.3f);
    camera.SetFar(500.0f);
    camera.SetFieldOfView(40.0f);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(1, 0, 1, 1));
    // The first frame renders the imposter's images; the measured ones are steady.
    DrawSilhouette(camera);
    std::vector<int> masks[2];
    int draws[2] = {};
    for (int batching = 1; batching >= 0; --batching)
    {
        SetDynamicBatchingQuery(batching != 0 ? nullptr : +[] { return false; });
        const int before = m_Device->GetFrameStats().drawCalls;
        masks[batching] = DrawSilhouette(camera);
        draws[batching] = m_Device->GetFrameStats().drawCalls - before;
    }
    SetDynamicBatchingQuery(nullptr);
    EXPECT_EQ(draws[0], 5) << "one draw a tree without batching";
    EXPECT_EQ(draws[1], 1) << "the five trees in one batch";
    int covered = 0, differ = 0;
    for (size_t i = 0; i < masks[0].size(); ++i)
    {
        covered += masks[0][i];
        differ += masks[0][i] != masks[1][i];
    }
    EXPECT_GT(covered, 400) << "the trees fill part of the frame";
    // Vertices moved on the processor round apart from the device's: an edge pixel may flip.
    EXPECT_LE(differ, 6) << "of " << covered << " covered pixels";
    cameratest::DestroyCamera(camera);
}

INSTANTIATE_TEST_SUITE_P(Levels, TreeFrame, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
