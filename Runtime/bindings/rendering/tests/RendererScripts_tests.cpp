// The renderer script API over mesh renderers: the renderer's own material
// copies (one per slot, destroyed when the slot is replaced), slots,
// sorting in 16 bits, lightmap indices, property blocks and bounds.
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/TagManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

namespace
{
// Each test drives one probe method in script, gets its findings back as a single line of text and
// compares the whole line, then checks in C++ what the script could not see.
class RendererScripts : public RenderingScriptsTest
{
protected:
    // The mesh filter gets no mesh here, so a test that needs geometry sets one itself. The
    // renderer belongs to its game object and is not freed by the caller.
    MeshRenderer* MakeRenderer(const char* name)
    {
        GameObject* gameObject = MakeObject(name, nullptr, {"MeshFilter", "MeshRenderer"});
        return gameObject->QueryComponent<MeshRenderer>();
    }
};

TEST_F(RendererScripts, MaterialGivesOneCopyPerSlotAndReplacingASlotDestroysIt)
{
    MeshRenderer* renderer = MakeRenderer("rock");
    EXPECT_EQ(CallText("RendererProbes", "MaterialCopies", {Wrapper(renderer), Text(kTintShaderText)}),
              "True True Rock (Instance) True True | True True True | True 3 True | 3 True True True True "
              "Hidden/InternalErrorShader (Instance) | 0 True True True | NullReferenceException 'material array is null' "
              "NullReferenceException 'material array is null'");
    // Every copy the renderer made went with the slot that held it.
    std::vector<Object*> materials;
    // The search returns materials of every owner, the probe's own included, so the owner's
    // instance ID picks out the copies. A copy left behind when its slot was replaced would still
    // carry this renderer's ID.
    Object::FindObjectsOfClass(ClassID(Material), &materials, false);
    for (Object* material : materials)
        EXPECT_NE(static_cast<Material*>(material)->GetOwner(), renderer->GetInstanceID()) << material->GetName();
}

TEST_F(RendererScripts, WithoutSlotsMaterialCopiesTheDefaultMaterial)
{
    // Without a shader called "Diffuse" the default material is the error shader's.
    EXPECT_EQ(CallText("RendererProbes", "DefaultMaterial", {Wrapper(MakeRenderer("bare"))}), "True 0 True 1 True");
}

TEST_F(RendererScripts, SortingOrderIsKeptIn16BitsAndLightmapIndicesOutsideAByteMeanNone)
{
    MeshRenderer* renderer = MakeRenderer("sorted");
    // -25536 is what 40000 becomes when its low 16 bits are read as a signed number: 40000 -
    // 65536. The -7 after it fits in 16 bits, stays as it is and is the order the renderer is left
    // with.
    EXPECT_EQ(CallText("RendererProbes", "Settings", {Wrapper(renderer)}),
              "-25536 -7 -1 3 -1 -1 0.5 False True False True True True '' 0 False");
    EXPECT_EQ(m_Log.Count("Lightmap index must be less than 256"), 2) << m_Log.Printed();
    EXPECT_EQ(renderer->GetSortingOrder(), -7);
}

TEST_F(RendererScripts, SortingLayersByNameAndAnUnknownNameIsTheDefaultLayer)
{
    GameManager* tags = CreateGameManagerFromCode(ClassID(TagManager));
    TagManager& manager = *static_cast<TagManager*>(tags);
    // The script is expected to read back 7, the second field, and not 1234. Keeping the two
    // numbers different makes a mix-up of the fields show in the text.
    manager.m_SortingLayers = {{"Default", 0, 0}, {"Foreground", 7, 1234}};
    manager.m_DefaultSortingLayerIndex = 0;
    SetManagerInSlot(kTagManagerSlot, tags);
    MeshRenderer* renderer = MakeRenderer("layered");
    EXPECT_EQ(CallText("RendererProbes", "SortingLayers", {Wrapper(renderer)}), "Foreground 7 '' 0");
    // The slot is emptied before the manager is destroyed, so it does not point at a freed object
    // when the fixture tears down.
    SetManagerInSlot(kTagManagerSlot, nullptr);
    DestroyObjectAndFree(tags);
}

TEST_F(RendererScripts, APropertyBlockIsCopiedIntoTheRendererAndBack)
{
    MeshRenderer* renderer = MakeRenderer("tinted");
    EXPECT_EQ(CallText("RendererProbes", "PropertyBlocks", {Wrapper(renderer)}),
              "0.25 0.5 0 0 NullReferenceException 'dest property block is null'");
    // A null here means that the renderer holds no block of its own once the probe is done.
    EXPECT_EQ(renderer->GetCustomProperties(), nullptr);
}

TEST_F(RendererScripts, SubsetTableGrowsTheSlotsAndBoundsFallBackToTheMesh)
{
    MeshRenderer* renderer = MakeRenderer("batched");
    GameObject* hidden = MakeObject("hidden", nullptr, {"MeshFilter", "MeshRenderer"});
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // The vertices span 0 to 4 in x and 0 to 2 in y, so their middle is (2, 1). With the object
    // moved to x = 10 the centre becomes (12, 1), the last value expected below.
    const Vector3f vertices[3] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}};
    mesh->SetVertices(vertices, 3);
    hidden->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    hidden->GetTransformPtr()->SetPosition(Vector3f(10, 0, 0));
    hidden->SetActive(false);
    EXPECT_EQ(CallText("RendererProbes", "SubsetsAndBounds",
                       {Wrapper(renderer), Wrapper(hidden->QueryComponent<MeshRenderer>())}),
              "6 False (0, 0) (12, 1)");
    // Copied into a plain vector so that the whole table can be compared at once. Its six entries
    // are the 6 that the script counted, and index 2 may appear twice.
    const std::vector<UInt32> subsets(renderer->GetSubsetIndices().begin(), renderer->GetSubsetIndices().end());
    EXPECT_EQ(subsets, (std::vector<UInt32>{0, 1, 2, 3, 4, 2}));
    // The filter only refers to the mesh, so the test that made it destroys it.
    DestroyObjectAndFree(mesh);
}

TEST_F(RendererScripts, RenderWithoutAScriptPassIsReported)
{
    // The missing pass is only logged and raises no exception: the probe still runs to its end and
    // returns its word.
    EXPECT_EQ(CallText("RendererProbes", "DrawWithoutPass", {Wrapper(MakeRenderer("now"))}), "drawn");
    EXPECT_EQ(m_Log.Count("Render requires material.SetPass before!"), 1) << m_Log.Printed();
}

} // namespace
