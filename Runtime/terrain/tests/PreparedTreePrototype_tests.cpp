// The tree kinds prepared from their prefabs: the mesh's size for the
// billboards (a flat mesh's billboard square), per material an owned copy
// and a copy on the shader's billboard shader with the colour and cutoff
// read out, and a report for each prefab that cannot give them.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

class PreparedTreePrototypeTest : public ShaderAssetTests::ShaderAssetTest
{
protected:
    /// A prefab of a mesh with these bounds under a renderer of the materials.
    GameObject& MakePrefab(const AABB& bounds, const std::vector<Material*>& materials, bool withMesh = true)
    {
        GameObject& prefab = *CreateGameObjectWithTransform("pine");
        m_Prefabs.push_back(&prefab);
        if (withMesh)
        {
            Mesh* mesh = Keep(ProduceObject<Mesh>());
            mesh->SetBounds(bounds);
            auto* filter = static_cast<MeshFilter*>(
                GetComponentServices().AddComponent(prefab, ClassID(MeshFilter), nullptr, nullptr));
            filter->SetSharedMesh(mesh);
        }
        auto* renderer = static_cast<MeshRenderer*>(
            GetComponentServices().AddComponent(prefab, ClassID(MeshRenderer), nullptr, nullptr));
        // The slots have to exist before the materials are set into them by index.
        renderer->SetMaterialCount(int(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i)
            renderer->SetMaterial(materials[i], int(i));
        return prefab;
    }
    // The prefabs are destroyed before the base class takes down its own state.
    void TearDown() override
    {
        for (GameObject* prefab : m_Prefabs)
            terraintest::DestroyListeningObject(*prefab);
        ShaderAssetTest::TearDown();
    }
    // Plain pointers to what MakePrefab created; TearDown is what destroys them.
    std::vector<GameObject*> m_Prefabs;
};

TEST_F(PreparedTreePrototypeTest, PrefabsGiveTheirMeshSizeAndMaterialCopies)
{
    Shader* billboard = MakeShader(R"(Shader "Tests/Billboard" { SubShader { Pass { } } })");
    // Registered under its name because the bark shader's dependency refers to it by that string.
    mapper->AddShader(billboard, "Tests/Billboard");
    Shader* bark = MakeShader(R"(Shader "Tests/Bark" {
        Properties { _Color ("Colour", Color) = (1, 1, 1, 1) _Cutoff ("Cutoff", Float) = 0.5 }
        SubShader { Pass { } } Dependency "BillboardShader" = "Tests/Billboard" })");
    Shader* plain = MakeShader(R"(Shader "Tests/Plain" { SubShader { Pass { } } })");
    Material* barkMaterial = Keep(Material::CreateMaterial(bark, 0));
    barkMaterial->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    barkMaterial->SetFloat(Tintora::GetPropertyID("_Cutoff"), 0.25f);
    // This shader has neither a colour, a cutoff nor a billboard dependency, so it shows the
    // fallback for all three.
    Material* plainMaterial = Keep(Material::CreateMaterial(plain, 0));

    terraintest::TerrainDataHolder data;
    // Centre (0.5, 2, -0.25), extent (1, 2, 0.5): the farthest face 1.5 from the pivot.
    GameObject& tall = MakePrefab(AABB(Vector3f(0.5f, 2.0f, -0.25f), Vector3f(1.0f, 2.0f, 0.5f)),
                                  {barkMaterial, plainMaterial});
    GameObject& flat = MakePrefab(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 1.0f)), {barkMaterial});
    GameObject& bare = MakePrefab(AABB::zero, {barkMaterial}, false);
    // One prototype for each outcome: whole, flat, without a mesh and without a prefab.
    std::vector<TreePrototype> prototypes(4);
    prototypes[0].prefab = &tall;
    prototypes[0].bendFactor = 0.3f;
    prototypes[1].prefab = &flat;
    prototypes[2].prefab = &bare;
    // prototypes[3] has no prefab.

    testsupport::LogCapture log;
    // The list of heard changes is shared between tests, so what earlier ones left is dropped
    // first.
    terraintest::HeardChanges().clear();
    GameObject& user = terraintest::MakeListeningObject();
    data->AddUser(&user);
    data->GetTreeStore().SetTreePrototypes(prototypes);
    // Setting four prototypes at once tells the user one time, not once for each.
    EXPECT_EQ(terraintest::HeardChanges(),
              (std::vector<terraintest::HeardChange>{{user.GetInstanceID(), kRebuildAll}}));
    const auto& prepared = data->GetTreeStore().GetPreparedPrototypes();
    // Prototypes that fail keep their place, so an index means the same kind in both lists.
    ASSERT_EQ(prepared.size(), 4u);

    const PreparedTreePrototype& pine = *prepared[0];
    // The height is twice the extent, 2 * 2 = 4, and the top is centre plus extent, 2 + 2 = 4.
    EXPECT_FLOAT_EQ(pine.height, 4.0f);
    EXPECT_FLOAT_EQ(pine.top, 4.0f);
    // The x face is farthest from the pivot, at 0.5 + 1 = 1.5, against 0.25 + 0.5 = 0.75 along z.
    // The width is thus 1.9 * 1.5 = 2.85, and the aspect 2.85 / 4 = 0.7125.
    EXPECT_FLOAT_EQ(pine.width, 1.9f * 1.5f);
    EXPECT_FLOAT_EQ(pine.aspect, 1.9f * 1.5f / 4.0f);
    EXPECT_FLOAT_EQ(pine.bendFactor, 0.3f);
    ASSERT_EQ(pine.materials.size(), 2u);
    EXPECT_NE(pine.materials[0], barkMaterial) << "a copy, not the prefab's own";
    EXPECT_EQ(pine.materials[0]->GetShader(), bark);
    EXPECT_EQ(pine.materials[0]->GetHideFlags(), 13);
    EXPECT_EQ(pine.imposterMaterials[0]->GetShader(), billboard);
    EXPECT_EQ(pine.imposterMaterials[1]->GetShader(), plain) << "no billboard shader: its own kept";
    EXPECT_EQ(pine.materialColors[0], ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    // A shader without the colour property reads as white.
    EXPECT_EQ(pine.materialColors[1], ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // 0.5 / 0.25 = 2. The plain shader has no cutoff and gets 1, the same as a cutoff of 0.5 would
    // give.
    EXPECT_FLOAT_EQ(pine.halfOverCutoff[0], 2.0f);
    EXPECT_FLOAT_EQ(pine.halfOverCutoff[1], 1.0f);
    // The flat mesh has height 0, so width over height has no usable value and 1 takes its place.
    EXPECT_FLOAT_EQ(prepared[1]->aspect, 1.0f) << "a flat mesh's billboard is square";
    EXPECT_EQ(prepared[2]->materials.size(), 0u);
    EXPECT_TRUE(prepared[3]->mesh.IsNull());

    EXPECT_TRUE(log.Contains("must use the Nature/Soft Occlusion shader")) << "the plain material";
    EXPECT_TRUE(log.Contains("couldn't be instanced because the prefab contains no valid mesh renderer"));
    EXPECT_TRUE(log.Contains("A tree couldn't be loaded because the prefab is missing."));
    // The user is taken off the terrain before it is destroyed, so the terrain keeps no link to a
    // dead object.
    data->RemoveUser(&user);
    terraintest::DestroyListeningObject(user);
}

// The engine's end destroys every listed object in an order that knows no
// owners: a tree kind's material copies may go before the terrain asset
// that made them, which then must not free them again; the asset going
// first takes them along. Either way each goes once and leaves the table.
TEST_F(PreparedTreePrototypeTest, MaterialCopiesGoOnceWhetherTheEnginesEndTakesThemBeforeOrAfterTheirAsset)
{
    Shader* bark = MakeShader(R"(Shader "Tests/Bark" { SubShader { Pass { } } })");
    Material* barkMaterial = Keep(Material::CreateMaterial(bark, 0));
    std::vector<TreePrototype> prototypes(1);
    // The one material fills both slots, and the prepared tree must still list a copy for each.
    prototypes[0].prefab = &MakePrefab(AABB(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)),
                                       {barkMaterial, barkMaterial});
    for (bool copiesFirst : {true, false})
    {
        SCOPED_TRACE(copiesFirst ? "the copies first" : "the asset first");
        // Made without the holder the other tests use, because here the test itself decides when
        // the asset is destroyed.
        TerrainData* data = ProduceObject<TerrainData>();
        testsupport::LogCapture log;
        data->GetTreeStore().SetTreePrototypes(prototypes);
        ASSERT_EQ(data->GetTreeStore().GetPreparedPrototypes().size(), 1u);
        const PreparedTreePrototype& tree = *data->GetTreeStore().GetPreparedPrototypes()[0];
        ASSERT_EQ(tree.materials.size(), 2u);
        // Kept as IDs because the pointers, and the prepared tree that lists them, are no longer
        // valid once the objects are gone. An ID can still be looked up.
        std::vector<int> ids;
        for (const auto* copies : {&tree.materials, &tree.imposterMaterials})
        {
            for (const Material* copy : *copies)
            {
                ASSERT_NE(copy, nullptr);
                ids.push_back(copy->GetInstanceID());
            }
        }
        if (copiesFirst)
        {
            // The asset is still alive here and its prepared tree still lists these copies, so its
            // own destruction below has to cope with copies that are already gone.
            for (int id : ids)
                DestroyObjectAndFree(Object::FindObjectByInstanceID(id));
        }
        DestroyObjectAndFree(data);
        // Must hold in both orders: in the second round nothing but the asset's destruction can
        // have removed the copies.
        for (int id : ids)
            EXPECT_EQ(Object::FindObjectByInstanceID(id), nullptr) << "object " << id;
    }
}
