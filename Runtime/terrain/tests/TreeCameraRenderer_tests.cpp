// The tree renderer: the forest's trees sorted into mesh trees, single
// billboards, cell billboards and trees not drawn for cameras near, over the
// cross-fade, far and overhead, with each near tree's world matrix (its
// scale, bend and squash folded in) and wind, all against tree_classes_reference.py, which works them out
// again in Python from the generator's forest and the cameras' matrices;
// the squash and shadow edges of the cross-fade; the cell tree's growth,
// rebuild and inactive cases; the imposter's turn threshold and pitch
// factors; and the near trees reaching the camera's cull.

#include "Classes/tests/ProcessRun.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/wind/WindZone.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/terrain/manager/TerrainManager.h"
#include "Runtime/terrain/manager/TerrainNative.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"
#include "Runtime/terrain/trees/NearTreeValues.h"
#include "Runtime/terrain/trees/TreeCameraRenderer.h"
#include "Runtime/terrain/trees/TreeImposter.h"
#include "Runtime/terrain/trees/TreeMeshIntermediateRenderer.h"
#include "Runtime/terrain/trees/TreeStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>

namespace
{
Vector3f Vec(const nlohmann::json& v)
{
    return Vector3f(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

ColorRGBA32 Bytes(const nlohmann::json& v)
{
    return ColorRGBA32(UInt8(v[0].get<int>()), UInt8(v[1].get<int>()), UInt8(v[2].get<int>()),
                       UInt8(v[3].get<int>()));
}

enum TreeClass
{
    kNotDrawn = 0,
    kMeshTree = 1,
    kSingleBillboard = 2,
    kCellBillboard = 3,
};
} // namespace

/// Tree kinds made from a description: a mesh of the bounds and submeshes
/// under a renderer of that many materials on a bark shader with or
/// without a billboard shader.
class TreeRendererTest : public ShaderAssetTests::ShaderAssetTest
{
protected:
    void SetUp() override
    {
        ShaderAssetTest::SetUp();
        mapper->AddShader(MakeShader(R"(Shader "Hidden/TerrainEngine/BillboardTree" {
            Properties { _MainTex ("Images", 2D) = "white" {} } SubShader { Pass { } } })"),
                          "Hidden/TerrainEngine/BillboardTree");
        mapper->AddShader(MakeShader(R"(Shader "Tests/TreeBillboard" { SubShader { Pass { } } })"),
                          "Tests/TreeBillboard");
        m_Bark = MakeShader(R"(Shader "Tests/Bark" {
            Properties { _Color ("Colour", Color) = (1, 1, 1, 1) _Cutoff ("Cutoff", Float) = 0.5 }
            SubShader { Pass { } } Dependency "BillboardShader" = "Tests/TreeBillboard" })");
        m_Plain = MakeShader(R"(Shader "Tests/Plain" {
            Properties { _Color ("Colour", Color) = (1, 1, 1, 1) } SubShader { Pass { } } })");
    }
    void TearDown() override
    {
        // The kinds' material copies go before the fixture destroys every material.
        store().SetTreePrototypes({});
        for (GameObject* object : m_Objects)
            terraintest::DestroyListeningObject(*object);
        ShaderAssetTest::TearDown();
    }

    GameObject& MakePrefab(const AABB& bounds, int submeshes, int materials, bool billboardShader)
    {
        GameObject& prefab = *CreateGameObjectWithTransform("tree");
        m_Objects.push_back(&prefab);
        Mesh* mesh = Keep(ProduceObject<Mesh>());
        mesh->SetSubMeshCount(UInt32(submeshes));
        mesh->SetBounds(bounds);
        auto* filter = static_cast<MeshFilter*>(
            GetComponentServices().AddComponent(prefab, ClassID(MeshFilter), nullptr, nullptr));
        filter->SetSharedMesh(mesh);
        auto* renderer = static_cast<MeshRenderer*>(
            GetComponentServices().AddComponent(prefab, ClassID(MeshRenderer), nullptr, nullptr));
        renderer->SetMaterialCount(materials);
        for (int i = 0; i < materials; ++i)
        {
            Material* material = Keep(Material::CreateMaterial(billboardShader ? m_Bark : m_Plain, 0));
            material->SetColor(Tintora::GetPropertyID("_Color"),
                               ColorRGBAf(0.9f - 0.2f * float(i), 0.8f, 0.6f + 0.1f * float(i), 1.0f));
            renderer->SetMaterial(material, i);
        }
        return prefab;
    }

    /// A flat 65 x 65 heightmap of this size.
    void MakeGround(const Vector3f& size)
    {
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(65);
        heightmap.SetSize(size);
    }

    WindZone& MakeWindZone(const nlohmann::json& zone)
    {
        GameObject& object = *CreateGameObjectWithTransform("wind");
        m_Objects.push_back(&object);
        object.GetTransformPtr()->SetPosition(Vec(zone["position"]));
        object.GetTransformPtr()->SetLocalEulerAngles(Vec(zone["euler"]));
        auto* wind =
            static_cast<WindZone*>(GetComponentServices().AddComponent(object, ClassID(WindZone), nullptr, nullptr));
        wind->SetMode(zone["mode"].get<int>());
        wind->SetRadius(zone["radius"].get<float>());
        wind->SetWindMain(zone["windMain"].get<float>());
        wind->SetWindTurbulence(zone["windTurbulence"].get<float>());
        wind->SetWindPulseMagnitude(zone["windPulseMagnitude"].get<float>());
        wind->SetWindPulseFrequency(zone["windPulseFrequency"].get<float>());
        return *wind;
    }

    /// One kind, 1 x 2 x 1 around (0, 1, 0), with a bark material per submesh.
    void OneKind(int submeshes = 1)
    {
        std::vector<TreePrototype> prototypes(1);
        prototypes[0].prefab =
            &MakePrefab(AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f)), submeshes, submeshes, true);
        store().SetTreePrototypes(prototypes);
    }
    /// One tree of OneKind in the middle of a 100 x 100 ground, 10 from a camera at (50, 2, 40).
    void OneTreeMidGround()
    {
        MakeGround(Vector3f(100.0f, 10.0f, 100.0f));
        OneKind();
        store().GetInstances().push_back(TreeAt(0.5f, 0.5f));
    }
    TreeInstance TreeAt(float x, float z)
    {
        TreeInstance tree;
        tree.position = Vector3f(x, 0.0f, z);
        return tree;
    }
    TreeStore& store() { return data->GetTreeStore(); }

    terraintest::TerrainDataHolder data;
    Shader* m_Bark = nullptr;
    Shader* m_Plain = nullptr;
    std::vector<GameObject*> m_Objects;
};

TEST_F(TreeRendererTest, TheForestsTreeClassesAndNearValuesMatchPython)
{
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/forest.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json forest = nlohmann::json::parse(file);
    const nlohmann::json& terrain = forest["terrain"];
    MakeGround(Vec(terrain["size"]));
    std::vector<TreePrototype> prototypes;
    for (const nlohmann::json& kind : forest["prototypes"])
    {
        TreePrototype prototype;
        prototype.prefab = &MakePrefab(AABB(Vec(kind["center"]), Vec(kind["extent"])), kind["submeshes"].get<int>(),
                                       kind["materials"].get<int>(), kind["billboardShader"].get<bool>());
        prototype.bendFactor = kind["bendFactor"].get<float>();
        prototypes.push_back(prototype);
    }
    store().SetTreePrototypes(prototypes);
    for (const nlohmann::json& record : forest["trees"])
    {
        TreeInstance tree;
        tree.position = Vec(record["position"]);
        tree.widthScale = record["widthScale"].get<float>();
        tree.heightScale = record["heightScale"].get<float>();
        tree.color = Bytes(record["color"]);
        tree.lightmapColor = Bytes(record["lightmapColor"]);
        tree.index = record["index"].get<int>();
        store().GetInstances().push_back(tree);
    }
    for (const nlohmann::json& zone : forest["windZones"])
        MakeWindZone(zone);
    ASSERT_EQ(GetActiveWindZones().size(), 2u);

    TreeCameraRenderer renderer(store(), Vec(terrain["position"]), -1);
    ASSERT_TRUE(renderer.IsActive());
    // Three submeshes under two materials: two renderers; no materials: none.
    const std::vector<TreeInstance>& instances = store().GetInstances();
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const int expected = instances[i].index == 2 ? 0 : 2;
        ASSERT_EQ(renderer.GetTreeRenderers()[i].count, expected) << "tree " << i;
    }

    nlohmann::json out;
    out["time"] = GetGameClock().GetTimeSinceLevelLoad();
    // The cells as built: each tree in one leaf.
    std::vector<const TreeCell*> pending = {renderer.GetRoot()};
    while (!pending.empty())
    {
        const TreeCell* cell = pending.back();
        pending.pop_back();
        if (!cell->IsLeaf())
        {
            pending.push_back(cell->positive.get());
            pending.push_back(cell->negative.get());
            continue;
        }
        const Vector3f low = cell->bounds.GetMin(), high = cell->bounds.GetMax();
        out["leaves"].push_back({{"trees", cell->trees}, {"min", {low.x, low.y, low.z}}, {"max", {high.x, high.y, high.z}}});
    }
    const ShaderPropertyID windID = Tintora::GetPropertyID("_Wind");
    int classCounts[4] = {};
    for (const nlohmann::json& view : forest["cameras"])
    {
        Camera& camera = cameratest::MakeCamera(Vec(view["position"]));
        camera.GetGameObject().GetTransformPtr()->SetLocalEulerAngles(Vec(view["euler"]));
        camera.SetFar(2000.0f);
        renderer.Render(camera, {}, terrain["billboardDistance"].get<float>(), terrain["treeDistance"].get<float>(),
                        terrain["crossFadeLength"].get<float>(), 0);
        std::vector<int> classes(instances.size(), kNotDrawn);
        for (int tree : renderer.GetMeshTrees())
            classes[size_t(tree)] = kMeshTree;
        for (int tree : renderer.GetFrameBillboards())
            classes[size_t(tree)] = kSingleBillboard;
        for (const TreeCell* cell : renderer.GetBillboardCells())
            for (int tree : cell->trees)
                classes[size_t(tree)] = kCellBillboard;
        for (int c : classes)
            ++classCounts[c];
        nlohmann::json result = {{"name", view["name"]}, {"classes", classes}};
        const Matrix4x4f& clip = camera.GetWorldToClipMatrix();
        result["worldToClip"] = std::vector<float>(clip.GetPtr(), clip.GetPtr() + 16);
        const Vector3f eye = camera.GetPosition();
        result["eye"] = {eye.x, eye.y, eye.z};
        // The images' pitch factor, which sets the squash plane's distance from the root.
        float first = 0.0f, pitch = 0.0f;
        renderer.GetImposter()->PitchFactors(first, pitch);
        result["pitch"] = pitch;
        for (int tree : renderer.GetMeshTrees())
        {
            const TreeCameraRenderer::TreeRenderers& entry = renderer.GetTreeRenderers()[size_t(tree)];
            if (entry.count == 0)
                continue;
            const auto* first =
                static_cast<const TreeMeshIntermediateRenderer*>(renderer.GetRenderNodes()[size_t(entry.first)].renderer);
            const RendererPropertyBlock* block = first->GetCustomProperties();
            ASSERT_NE(block, nullptr);
            const float* wind = block->Find(windID, 1, 4);
            ASSERT_TRUE(wind != nullptr);
            const Matrix4x4f& matrix = first->GetTransformInfo().worldMatrix;
            result["near"].push_back({{"tree", tree},
                                      {"matrix", std::vector<float>(matrix.GetPtr(), matrix.GetPtr() + 16)},
                                      {"wind", std::vector<float>(wind, wind + 4)},
                                      {"shadows", first->GetCastShadows()}});
        }
        out["cameras"].push_back(result);
        camera.GetIntermediateRenderers().Clear(0);
        cameratest::DestroyCamera(camera);
    }
    for (int c = kMeshTree; c <= kCellBillboard; ++c)
        EXPECT_GT(classCounts[c], 20) << "the cameras see trees of class " << c;

    testsupport::TempFolder folder;
    const std::string path = folder / "forest-classes.json";
    std::ofstream(path) << out.dump();
    const ShellTests::RunResult python =
        ShellTests::RunCommand(std::string(VELTO_PYTHON) + " " + VELTO_TREE_CLASSES_REFERENCE + " " +
                               VELTO_TERRAIN_SCENES + "/forest.json " + path + " 2>&1");
    EXPECT_EQ(python.exitCode, 0) << python.output;
}

// Billboard distance 50, cross-fade 5: a tree 54 away is a mesh squashed to
// 3 * 0.2^2 - 2 * 0.2^3 without shadows, one 50 away unsquashed with them.
// The camera looks along x, so a tree's squash amount is its world
// matrix's x scale.
// Clamped distances: a billboard distance past the tree distance leaves no
// cross-fade (every drawn tree a mesh, none squashed), a negative
// cross-fade counts as none (the tree at 50 a billboard), a long one is cut to what the tree distance leaves.
TEST_F(TreeRendererTest, TheCrossFadeSquashesNearTreesAndDecidesTheirShadows)
{
    MakeGround(Vector3f(1000.0f, 10.0f, 1000.0f));
    OneKind();
    // The camera stands at (0, 2, 500) looking along +x; trees along x.
    const float distances[] = {10.0f, 50.0f, 54.0f, 56.0f, 90.0f};
    for (float d : distances)
        store().GetInstances().push_back(TreeAt(d / 1000.0f, 0.5f));
    TreeCameraRenderer renderer(store(), Vector3f(0, 0, 0), -1);
    Camera& camera = cameratest::MakeCamera(Vector3f(0.0f, 2.0f, 500.0f));
    camera.GetGameObject().GetTransformPtr()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    const struct
    {
        float billboard, treeDistance, fade;
        std::vector<int> meshes;
        std::vector<float> squash;
    } cases[] = {
        {50.0f, 5000.0f, 5.0f, {0, 1, 2}, {1.0f, 1.0f, 0.104f}},
        {6000.0f, 5000.0f, 5.0f, {0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}},
        {50.0f, 5000.0f, -3.0f, {0}, {1.0f}},
        {50.0f, 55.0f, 20.0f, {0, 1, 2}, {1.0f, 1.0f, 0.104f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "billboards at " << c.billboard << ", trees to " << c.treeDistance
                                        << ", fade " << c.fade);
        renderer.Render(camera, {}, c.billboard, c.treeDistance, c.fade, 0);
        std::vector<int> meshes = renderer.GetMeshTrees();
        std::sort(meshes.begin(), meshes.end());
        ASSERT_EQ(meshes, c.meshes);
        for (size_t i = 0; i < meshes.size(); ++i)
        {
            const auto& entry = renderer.GetTreeRenderers()[size_t(meshes[i])];
            const auto* tree =
                static_cast<const TreeMeshIntermediateRenderer*>(renderer.GetRenderNodes()[size_t(entry.first)].renderer);
            const float k = c.squash[i];
            EXPECT_NEAR(tree->GetTransformInfo().worldMatrix.Get(0, 0), k + 0.04f * (1.0f - k), 1e-5f);
            EXPECT_EQ(tree->GetCastShadows(), k >= 1.0f);
            EXPECT_EQ(tree->GetReceiveShadows(), k >= 1.0f);
        }
    }
    camera.GetIntermediateRenderers().Clear(0);
    cameratest::DestroyCamera(camera);
}

// A near tree keeps its values from frame to frame only while they stay:
// a colour painted between two frames reaches its renderer's block in the
// next, as its material colour times the tree's tint.
TEST_F(TreeRendererTest, ANearTreesNewColourReachesItsBlockInTheNextFrame)
{
    OneTreeMidGround();
    TreeCameraRenderer renderer(store(), Vector3f(0, 0, 0), -1);
    Camera& camera = cameratest::MakeCamera(Vector3f(50.0f, 2.0f, 40.0f));
    const ShaderPropertyID colorID = Tintora::GetPropertyID("_Color");
    const auto& tree = *static_cast<const TreeMeshIntermediateRenderer*>(renderer.GetRenderNodes()[0].renderer);
    const ColorRGBAf base(0.9f, 0.8f, 0.6f, 1.0f);
    const ColorRGBA32 paints[] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 0, 127, 255}};
    for (const ColorRGBA32& paint : paints)
    {
        store().GetInstances()[0].color = paint;
        renderer.Render(camera, {}, 50.0f, 500.0f, 5.0f, 0);
        ASSERT_EQ(renderer.GetMeshTrees(), std::vector<int>{0});
        const float* color = tree.GetCustomProperties()->Find(colorID, 1, 4);
        ASSERT_NE(color, nullptr);
        // Under a white lightmap colour the tint is the paint's bytes over 255.
        EXPECT_FLOAT_EQ(color[0], base.r * float(paint.r) / 255.0f) << int(paint.g);
        EXPECT_FLOAT_EQ(color[1], base.g * float(paint.g) / 255.0f) << int(paint.g);
        EXPECT_FLOAT_EQ(color[2], base.b * float(paint.b) / 255.0f) << int(paint.g);
    }
    camera.GetIntermediateRenderers().Clear(0);
    cameratest::DestroyCamera(camera);
}

// The first four lights give the trees their directions (towards the light)
// and colours times intensity; the slots past the lights are black, also
// after a frame that had lights, while their directions stay.
TEST_F(TreeRendererTest, TheTreeLightsTakeTheFirstFourLightsAndBlackenTheRest)
{
    OneTreeMidGround();
    TreeCameraRenderer renderer(store(), Vector3f(0, 0, 0), -1);
    Camera& camera = cameratest::MakeCamera(Vector3f(50.0f, 2.0f, 40.0f));
    lighttest::LightSpec sun;
    sun.type = kLightTypeDirectional;
    // Turned 90 degrees about x: shining straight down.
    sun.rotation = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707963f);
    sun.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    sun.intensity = 0.5f;
    lighttest::LightSet lights({sun, sun});
    Tintora::PropertySheet& globals = *Tintora::GetGlobalProperties();
    auto vector = [&globals](const std::string& name) {
        const Vector4f* value = globals.GetVectorProp(Tintora::GetPropertyID(name));
        return value != nullptr ? *value : Vector4f(-9, -9, -9, -9);
    };
    std::vector<Light*> two = {&lights[0], &lights[1]};
    renderer.Render(camera, two, 50.0f, 500.0f, 5.0f, 0);
    for (int i = 0; i < 2; ++i)
    {
        const Vector4f direction = vector("_TerrainTreeLightDirections" + std::to_string(i));
        EXPECT_NEAR(direction.y, 1.0f, 1e-5f) << "towards the light, above";
        EXPECT_NEAR(direction.w, 0.0f, 1e-6f);
        EXPECT_EQ(vector("_TerrainTreeLightColors" + std::to_string(i)), Vector4f(0.5f, 0.25f, 0.125f, 0.5f));
    }
    for (int i = 2; i < 4; ++i)
        EXPECT_EQ(vector("_TerrainTreeLightColors" + std::to_string(i)), Vector4f(0, 0, 0, 0)) << i;
    renderer.Render(camera, {}, 50.0f, 500.0f, 5.0f, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(vector("_TerrainTreeLightColors" + std::to_string(i)), Vector4f(0, 0, 0, 0)) << i;
    EXPECT_NEAR(vector("_TerrainTreeLightDirections0").y, 1.0f, 1e-5f) << "a direction stays as it was";
    camera.GetIntermediateRenderers().Clear(0);
    cameratest::DestroyCamera(camera);
}

// The trees' renderers do not each join their mesh's users (a hundred
// thousand trees made the list's searches cost seconds); the renderer hears
// of a destroyed kind's mesh once and every tree renderer of it forgets it.
TEST_F(TreeRendererTest, ADestroyedKindsMeshIsForgottenByEveryTreeRenderer)
{
    MakeGround(Vector3f(100.0f, 10.0f, 100.0f));
    GameObject& prefab = *CreateGameObjectWithTransform("tree");
    m_Objects.push_back(&prefab);
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->SetSubMeshCount(2);
    mesh->SetBounds(AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f)));
    static_cast<MeshFilter*>(GetComponentServices().AddComponent(prefab, ClassID(MeshFilter), nullptr, nullptr))
        ->SetSharedMesh(mesh);
    auto* meshRenderer =
        static_cast<MeshRenderer*>(GetComponentServices().AddComponent(prefab, ClassID(MeshRenderer), nullptr, nullptr));
    meshRenderer->SetMaterialCount(2);
    for (int i = 0; i < 2; ++i)
        meshRenderer->SetMaterial(Keep(Material::CreateMaterial(m_Bark, 0)), i);
    std::vector<TreePrototype> kinds(1);
    kinds[0].prefab = &prefab;
    store().SetTreePrototypes(kinds);
    for (int i = 0; i < 3; ++i)
        store().GetInstances().push_back(TreeAt(0.2f * float(i + 1), 0.5f));
    TreeCameraRenderer renderer(store(), Vector3f(0, 0, 0), -1);
    ASSERT_EQ(renderer.GetRenderNodes().size(), 6u);
    const size_t before = mesh->GetObjectUserCount();
    EXPECT_LE(before, 1u) << "one listener for the kind, not one per tree";
    DestroyObjectAndFree(mesh);
    for (const RendererSceneNode& node : renderer.GetRenderNodes())
        EXPECT_EQ(static_cast<const TreeMeshIntermediateRenderer*>(node.renderer)->GetMesh(), nullptr);
    renderer.RebuildTrees();
    EXPECT_TRUE(renderer.GetRenderNodes().empty()) << "the kind's mesh no longer resolves";
}

// A leaf takes trees up to twice its size; a full one makes the whole cell
// tree again, which splits it. Removing every tree drops the cells; a
// terrain whose kinds have no materials gets a renderer that does nothing.
TEST_F(TreeRendererTest, CellsGrowUntilALeafIsFullAndRebuildsFollowTheStore)
{
    MakeGround(Vector3f(100.0f, 10.0f, 100.0f));
    OneKind();
    for (int i = 0; i < 400; ++i)
        store().GetInstances().push_back(TreeAt(0.001f * float(i % 20), 0.001f * float(i / 20)));
    TreeCameraRenderer renderer(store(), Vector3f(0, 0, 0), -1);
    ASSERT_TRUE(renderer.GetRoot()->IsLeaf());
    const TreeCell* leaf = renderer.GetRoot();
    for (int i = 400; i < 1000; ++i)
    {
        store().GetInstances().push_back(TreeAt(0.5f, 0.5f));
        renderer.InsertNewTree();
        ASSERT_EQ(renderer.GetRoot(), leaf) << "tree " << i << " fits the leaf";
    }
    EXPECT_EQ(renderer.GetRoot()->trees.size(), 1000u);
    EXPECT_NEAR(renderer.GetRoot()->bounds.GetMax().x, 50.5f, 1e-4f) << "the box grows by each new tree's";
    store().GetInstances().push_back(TreeAt(0.9f, 0.9f));
    renderer.InsertNewTree();
    ASSERT_FALSE(renderer.GetRoot()->IsLeaf()) << "the full leaf made the tree again, split";
    EXPECT_EQ(renderer.GetTreeRenderers().size(), 1001u);
    EXPECT_EQ(renderer.GetRenderNodes().size(), 1001u);

    store().GetInstances().clear();
    renderer.RebuildTrees();
    EXPECT_EQ(renderer.GetRoot(), nullptr);
    EXPECT_TRUE(renderer.GetRenderNodes().empty());

    terraintest::TerrainDataHolder bare;
    std::vector<TreePrototype> kinds(1);
    kinds[0].prefab = &MakePrefab(AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f)), 1, 0, true);
    bare->GetTreeStore().SetTreePrototypes(kinds);
    bare->GetTreeStore().GetInstances().push_back(TreeAt(0.5f, 0.5f));
    TreeCameraRenderer inactive(bare->GetTreeStore(), Vector3f(0, 0, 0), -1);
    EXPECT_FALSE(inactive.IsActive());
    inactive.RebuildTrees();
    EXPECT_EQ(inactive.GetRoot(), nullptr);
}

// A turn below a tenth of a degree about x or y keeps the images; the
// difference wraps, so 350 degrees against 10 is a turn of 20.
TEST(TreeImposterAngles, TheImagesFollowTurnsOfATenthOfADegree)
{
    const float degree = 3.14159265f / 180.0f;
    const float never = std::numeric_limits<float>::infinity();
    const struct
    {
        float lastX, lastY, x, y;
        bool again;
    } cases[] = {
        {never, never, 0.0f, 0.0f, true},
        {10 * degree, 10 * degree, 10 * degree, 10.05f * degree, false},
        {10 * degree, 10 * degree, 10 * degree, 10.2f * degree, true},
        {10 * degree, 10 * degree, 10.2f * degree, 10 * degree, true},
        {10 * degree, 350 * degree, 10 * degree, 10 * degree, true},
        {0.0f, 359.98f * degree, 0.0f, 0.02f * degree, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TreeImagesNeedUpdate(c.lastX, c.lastY, c.x, c.y), c.again)
            << c.lastY / degree << " to " << c.y / degree;
}

// Images 128, 256 and 256 wide sum to 643 with their gutters: 512 is the
// nearer power of two; one image of 256 fits 256; forty would need 8192,
// past the limit of 2048.
TEST(TreeImposterAngles, TheTextureTakesThePowerOfTwoNearerTheImagesWidth)
{
    const struct
    {
        std::vector<float> widths;
        int texture;
    } cases[] = {{{128.0f, 256.0f, 256.0f}, 512}, {{256.0f}, 256}, {std::vector<float>(40, 256.0f), 2048},
                 {{200.0f, 256.0f, 256.0f, 256.0f}, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(TreeImposterTextureWidth(c.widths, TreeImposter::kMaxTextureWidth), c.texture)
            << c.widths.size() << " images";
}

// Pitch 30: (1 - cos 30, 0.1); 65: the smoothstep of 0.5 is 0.5; 90 gives
// 1; a camera looking up (x near 360) counts as a negative pitch.
TEST(TreeImposterAngles, PitchFactorsRiseFromFortyDegrees)
{
    const float degree = 3.14159265f / 180.0f;
    const struct
    {
        float pitch, first, second;
    } cases[] = {{30.0f, 1.0f - std::cos(30.0f * degree), 0.1f},
                 {65.0f, 1.0f - std::cos(65.0f * degree), 0.5f},
                 {90.0f, 1.0f, 1.0f},
                 {300.0f, 1.0f - std::cos(60.0f * degree), 0.352f}};
    for (const auto& c : cases)
    {
        float first = 0.0f, second = 0.0f;
        TreePitchFactors(c.pitch * degree, first, second);
        EXPECT_NEAR(first, c.first, 1e-5f) << c.pitch;
        EXPECT_NEAR(second, c.second, 1e-5f) << c.pitch;
    }
}

// Through the camera's own cull: the near trees' renderers are the terrain
// node list, on the terrain's layer, and the far trees' billboard mesh joins
// the camera's queued renderers. Trees a script adds (the first makes the
// renderer again) and removes reach the renderer before the next cull.
TEST_F(TreeRendererTest, NearTreesJoinTheCamerasCullOnTheTerrainsLayer)
{
    MakeGround(Vector3f(200.0f, 10.0f, 200.0f));
    OneKind(2);
    GameObject& owner = *CreateGameObjectWithTransform("terrain");
    m_Objects.push_back(&owner);
    owner.SetLayer(4);
    TerrainNative terrain(owner);
    terrain.SetTerrainData(data.data);
    auto& manager = *static_cast<TerrainManager*>(GetITerrainManager());
    manager.AddTerrain(terrain);
    Camera& camera = cameratest::MakeCamera(Vector3f(100.0f, 3.0f, 10.0f));
    // Two trees ahead of the camera: one near, one past the cross-fade.
    for (float z : {0.1f, 0.6f})
        ASSERT_TRUE(terrain.AddTreeInstance(TreeAt(0.5f, z)));

    CullingOutput output;
    CullCamera(camera, output);
    ASSERT_EQ(output.terrainNodes.size(), 2u) << "the near tree's two submeshes";
    EXPECT_EQ(output.visible.lists[kTerrainRenderers].count, 2);
    for (const RendererSceneNode& node : output.terrainNodes)
    {
        EXPECT_EQ(node.layer, 4);
        EXPECT_EQ(static_cast<TreeMeshIntermediateRenderer*>(node.renderer)->GetLayer(), 4);
    }
    TreeCameraRenderer* trees = terrain.GetCurrentTreeRenderer(camera);
    ASSERT_NE(trees, nullptr);
    ASSERT_EQ(trees->GetFrameBillboards(), std::vector<int>{1});
    const int queued = camera.GetIntermediateRenderers().GetCount();
    EXPECT_EQ(static_cast<const MeshIntermediateRenderer*>(
                  camera.GetIntermediateRenderers().GetNodes()[queued - 1].renderer)->GetMesh(),
              trees->GetFrameBillboardMesh())
        << "the billboards are queued last, after the patches";

    ASSERT_TRUE(terrain.AddTreeInstance(TreeAt(0.45f, 0.1f)));
    EXPECT_EQ(terrain.RemoveTrees(Vector2f(0.5f, 0.6f), 0.01f, -1), 1);
    camera.GetIntermediateRenderers().Clear(0);
    ResetCullingOutput(output);
    CullCamera(camera, output);
    EXPECT_EQ(output.terrainNodes.size(), 4u) << "two near trees, the far one gone";
    EXPECT_TRUE(terrain.GetCurrentTreeRenderer(camera)->GetFrameBillboards().empty());

    camera.GetIntermediateRenderers().Clear(0);
    cameratest::DestroyCamera(camera);
    manager.RemoveTerrain(terrain);
    terrain.Flush();
    TerrainNative::DestroyRetiredRenderers();
}

// A tree whose shader reads the per-tree bend, scale and squash keeps its
// root's matrix and gets them in its block; applied as such a shader does,
// they put every vertex where the built-in kind's folded matrix does for a
// twin tree on the same spot, across the cross-fade and in a wind.
TEST_F(TreeRendererTest, AShaderThatReadsTheTreeValuesGetsThemAndDrawsWhereTheFoldedMatrixDoes)
{
    MakeGround(Vector3f(1000.0f, 10.0f, 1000.0f));
    Shader* reader = MakeShader(R"(Shader "Tests/ReadsTreeValues" {
        Properties { _Color ("Colour", Color) = (1, 1, 1, 1) _Scale ("Scale", Vector) = (1, 1, 1, 1)
                     _SquashAmount ("Squash", Float) = 1 }
        SubShader { Pass { } } Dependency "BillboardShader" = "Tests/TreeBillboard" })");
    std::vector<TreePrototype> prototypes(2);
    const AABB bounds(Vector3f(0, 1, 0), Vector3f(0.5f, 1, 0.5f));
    prototypes[0].prefab = &MakePrefab(bounds, 1, 1, true);
    prototypes[1].prefab = &MakePrefab(bounds, 1, 1, true);
    prototypes[1].prefab->QueryComponent<MeshRenderer>()->GetMaterial(0)->SetShader(reader);
    prototypes[0].bendFactor = prototypes[1].bendFactor = 1.0f;
    store().SetTreePrototypes(prototypes);
    const struct
    {
        float distance, width, height;
    } trees[] = {{10.0f, 1.0f, 1.0f}, {30.0f, 1.5f, 0.7f}, {54.0f, 0.8f, 2.0f}};
    for (const auto& t : trees)
        for (int kind = 0; kind < 2; ++kind)
        {
            TreeInstance tree = TreeAt(t.distance / 1000.0f, 0.5f);
            tree.index = kind;
            tree.widthScale = t.width;
            tree.heightScale = t.height;
            store().GetInstances().push_back(tree);
        }
    MakeWindZone({{"position", {0, 0, 0}}, {"euler", {0, 30, 0}}, {"mode", 0}, {"radius", 20},
                  {"windMain", 2.0f}, {"windTurbulence", 1.0f}, {"windPulseMagnitude", 0.5f},
                  {"windPulseFrequency", 0.1f}});
    TreeCameraRenderer renderer(store(), Vector3f(0, 0, 0), -1);
    Camera& camera = cameratest::MakeCamera(Vector3f(0.0f, 2.0f, 500.0f));
    camera.GetGameObject().GetTransformPtr()->SetLocalEulerAngles(Vector3f(0, 90, 0));
    renderer.Render(camera, {}, 50.0f, 5000.0f, 5.0f, 0);
    ASSERT_EQ(renderer.GetMeshTrees().size(), 6u);
    auto rendererOf = [&renderer](size_t tree) {
        const auto& entry = renderer.GetTreeRenderers()[tree];
        return static_cast<const TreeMeshIntermediateRenderer*>(renderer.GetRenderNodes()[size_t(entry.first)].renderer);
    };
    const Vector3f vertices[] = {{0.5f, 0.0f, 0.5f}, {-0.5f, 2.0f, 0.3f}, {0.2f, 1.0f, -0.5f}};
    for (size_t i = 0; i < std::size(trees); ++i)
    {
        SCOPED_TRACE(testing::Message() << "tree at " << trees[i].distance);
        const auto* folded = rendererOf(2 * i);
        const auto* reading = rendererOf(2 * i + 1);
        ASSERT_EQ(folded->GetCustomProperties()->Find(Tintora::GetPropertyID("_Scale"), 1, 4), nullptr);
        const RendererPropertyBlock& block = *reading->GetCustomProperties();
        const float* bend = block.Find(Tintora::GetPropertyID("_TerrainEngineBendTree"), 4, 4);
        const float* scale = block.Find(Tintora::GetPropertyID("_Scale"), 1, 4);
        const float* plane = block.Find(Tintora::GetPropertyID("_SquashPlaneNormal"), 1, 4);
        const float* squash = block.Find(Tintora::GetPropertyID("_SquashAmount"), 1, 1);
        ASSERT_TRUE(bend != nullptr && scale != nullptr && plane != nullptr && squash != nullptr);
        ASSERT_NE(block.Find(Tintora::GetPropertyID("_Wind"), 1, 4), nullptr);
        EXPECT_EQ(std::vector<float>(scale, scale + 4),
                  (std::vector<float>{trees[i].width, trees[i].height, trees[i].width, 1.0f}));
        const Matrix4x4f& world = reading->GetTransformInfo().worldMatrix;
        const Vector3f root = world.GetPosition();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(world.Get(r, c), r == c ? 1.0f : 0.0f);
        for (const Vector3f& v : vertices)
        {
            // As the reading shader does: scale, bend, squash towards the plane, move to the root.
            const Vector3f s(v.x * scale[0], v.y * scale[1], v.z * scale[2]);
            Vector3f b;
            for (int r = 0; r < 3; ++r)
                b[r] = bend[r] * s.x + bend[4 + r] * s.y + bend[8 + r] * s.z;
            const float along = (plane[0] * b.x + plane[1] * b.y + plane[2] * b.z + plane[3]) * (1.0f - squash[0]);
            const Vector3f expected(root.x + b.x - plane[0] * along, root.y + b.y - plane[1] * along,
                                    root.z + b.z - plane[2] * along);
            const Vector3f got = folded->GetTransformInfo().worldMatrix.MultiplyPoint3(v);
            EXPECT_NEAR(got.x, expected.x, 1e-4f);
            EXPECT_NEAR(got.y, expected.y, 1e-4f);
            EXPECT_NEAR(got.z, expected.z, 1e-4f);
        }
    }
    camera.GetIntermediateRenderers().Clear(0);
    cameratest::DestroyCamera(camera);
}
