// The script API of the smaller rendering components over their engine
// classes: skinned mesh renderers, lines, trails, projectors, skyboxes,
// lens flares and text meshes, and the class test every receiver passes.
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/camera/flares/FlareManager.h"
#include "Runtime/camera/flares/LensFlare.h"
#include "Runtime/camera/projector/Projector.h"
#include "Runtime/camera/skybox/Skybox.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/line/LineRenderer.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/renderers/textmesh/TextMesh.h"
#include "Runtime/renderers/trail/TrailRenderer.h"

#include <vector>

namespace
{
using ComponentScripts = RenderingScriptsTest;

// The mesh has positions only: no triangle indices, bones or blend shapes. Nothing here records it
// for later cleanup, so whoever calls this must pass it to DestroyObjectAndFree.
Mesh* MakeTriangle()
{
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const Vector3f vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(vertices, 3);
    return mesh;
}
} // namespace

TEST_F(ComponentScripts, ASkinnedMeshRendererKeepsItsBonesMeshQualityAndBounds)
{
    GameObject* body = MakeObject("body", nullptr, {"SkinnedMeshRenderer"});
    GameObject* upper = MakeObject("upper", body, {});
    GameObject* lower = MakeObject("lower", upper, {});
    auto* skin = body->QueryComponent<SkinnedMeshRenderer>();
    Mesh* mesh = MakeTriangle();
    Mesh* doomed = MakeTriangle();
    // The wrapper has to be taken while the mesh still exists. Once the mesh is destroyed, the
    // script is left holding a managed reference to an object that is gone.
    MonoObject* destroyed = Wrapper(doomed);
    DestroyObjectAndFree(doomed);
    EXPECT_EQ(CallText("ComponentProbes", "Skinned",
                       {Wrapper(skin), Wrapper(upper->GetTransformPtr()), Wrapper(lower->GetTransformPtr()),
                        Wrapper(mesh), destroyed}),
              "3 True True True | True True | 3 True True True False | (1, 2, 3) (1, 2, 3) | 0 0 | "
              "0 NullReferenceException '' 0");
    // Without bones or blend shapes there is nothing to bake, and no weight to take.
    EXPECT_EQ(m_Log.Count("Array index (0) is out of bounds (size=0)"), 1) << m_Log.Printed();
    // These checks look at the engine object after the script has returned, so they see only the
    // final state: the bones the script counted are gone again, while quality and mesh stayed.
    EXPECT_EQ(skin->GetQuality(), 3);
    EXPECT_TRUE(skin->GetBones().empty());
    EXPECT_EQ(skin->GetMesh(), mesh);
    // This waits until after the last comparison with the pointer. The other mesh was freed above,
    // so this one is all that is left to destroy.
    DestroyObjectAndFree(mesh);
}

TEST_F(ComponentScripts, AReceiverOfAnotherClassRaisesAnEmptyNullReferenceException)
{
    // Each wrapper names a mesh renderer: a renderer, but of none of these classes.
    GameObject* holder = MakeObject("holder", nullptr, {"MeshFilter", "MeshRenderer"});
    MeshRenderer* renderer = holder->QueryComponent<MeshRenderer>();
    std::vector<MonoObject*> foreign;
    for (int classID : {ClassID(SkinnedMeshRenderer), ClassID(LineRenderer), ClassID(TrailRenderer), ClassID(Projector),
                        ClassID(Skybox), ClassID(LensFlare), ClassID(TextMesh)})
    {
        MonoObject* wrapper = InstantiateScriptingWrapperForClassID(classID);
        ASSERT_NE(wrapper, nullptr) << classID;
        // The instance ID and the cached pointer both name the same living renderer. The receiver
        // is therefore neither null nor destroyed, and only its class is wrong.
        SetScriptingWrapperInstanceID(wrapper, renderer->GetInstanceID());
        StoreScriptingWrapperCachedPtr(wrapper, renderer);
        foreign.push_back(wrapper);
    }
    // One "NullReferenceException ''" for each wrapper, with a space before all but the first. The
    // empty quotes matter: the exception must carry no message.
    std::string expected;
    for (size_t i = 0; i < foreign.size(); ++i)
        expected += std::string(i == 0 ? "" : " ") + "NullReferenceException ''";
    EXPECT_EQ(CallText("ComponentProbes", "Foreign",
                       std::vector<void*>(foreign.begin(), foreign.end())),
              expected);
    // The pointers were stored by hand and are taken out by hand. The wrappers stay on the managed
    // heap until a collection, and would otherwise go on holding the renderer's address after its
    // object is gone.
    for (MonoObject* wrapper : foreign)
        StoreScriptingWrapperCachedPtr(wrapper, nullptr);
}

TEST_F(ComponentScripts, ALineRendererIsInTheSceneFromTwoPointsAndReportsCountsAndIndicesOutOfRange)
{
    GameObject* holder = MakeObject("line", nullptr, {"LineRenderer"});
    auto* line = holder->QueryComponent<LineRenderer>();
    struct Case
    {
        int count;
        size_t positions;
        bool renderable;
        int reported;
    };
    // The rows run in order on one renderer, so state carries over. After -3 the list is empty
    // with one report, one point is stored but not renderable, two points are renderable, and 0
    // then empties the list without a report.
    const Case cases[] = {{-3, 0, false, 1}, {1, 1, false, 0}, {2, 2, true, 0}, {0, 0, false, 0}};
    for (const Case& c : cases)
    {
        // Without this the report from the -3 row would still be counted in the rows after it,
        // which expect none.
        m_Log.Clear();
        // A value argument goes to the script by address, and the row is const, so the call gets a
        // local copy to point at.
        int count = c.count;
        Call("ComponentProbes", "LineCount", {Wrapper(line), &count});
        EXPECT_EQ(line->GetPositions().size(), c.positions) << c.count;
        EXPECT_EQ(line->IsRenderable(), c.renderable) << c.count;
        EXPECT_EQ(m_Log.Count("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"), c.reported)
            << c.count;
    }

    m_Log.Clear();
    EXPECT_EQ(CallText("ComponentProbes", "Line", {Wrapper(line)}), "True False");
    // Index 5 of five points and -1 are refused; the stored copy ignores the later change.
    EXPECT_EQ(m_Log.Count("LineRenderer.SetPosition index out of bounds!"), 2) << m_Log.Printed();
    // This stops the test on a wrong size, because the lines below index the list up to 4.
    ASSERT_EQ(line->GetPositions().size(), 5u);
    EXPECT_EQ(line->GetPositions()[1], Vector3f(1, 2, 3));
    EXPECT_EQ(line->GetPositions()[4], Vector3f(0, 0, 0));
    const LineParameters& parameters = line->GetParameters();
    // The colours are kept as bytes. 128, 64 and 191 are what 0.5, 0.25 and 0.75 give when scaled
    // by 255 and rounded.
    EXPECT_EQ(parameters.m_StartColor, ColorRGBA32(128, 0, 255, 255));
    EXPECT_EQ(parameters.m_EndColor, ColorRGBA32(0, 64, 191, 255));
    EXPECT_EQ(parameters.startWidth, 0.25f);
    // A negative width is kept as it is, not clamped to zero.
    EXPECT_EQ(parameters.endWidth, -0.75f);
    EXPECT_FALSE(line->GetUseWorldSpace());
}

TEST_F(ComponentScripts, TrailProjectorSkyboxAndLensFlareStoreWhatScriptsGiveThem)
{
    GameObject* holder = MakeObject("effects", nullptr, {"TrailRenderer", "Projector", "Skybox", "LensFlare"});
    auto* flare = holder->QueryComponent<LensFlare>();
    EXPECT_EQ(CallText("ComponentProbes", "Effects",
                       {Wrapper(holder->QueryComponent<TrailRenderer>()), Wrapper(holder->QueryComponent<Projector>()),
                        Wrapper(holder->QueryComponent<Skybox>()), Wrapper(flare), Text(kTintShaderText)}),
              "2.5 -1 0.5 True | 0.5 50 30 2 True False 3 -1 True True True True | 2 -5 (0.1, 0.2, 0.3, 0.4) True");
    auto* projector = holder->QueryComponent<Projector>();
    // All 32 bits set is the same mask that a signed int prints as -1 in the text above.
    EXPECT_EQ(projector->m_IgnoreLayers.m_Bits, 0xFFFFFFFFu);
    EXPECT_EQ(projector->m_OrthographicSize, 3.0f);
    EXPECT_EQ(holder->QueryComponent<TrailRenderer>()->m_StartWidth, -1.0f);
    EXPECT_EQ(flare->GetBrightness(), 2.0f);
    EXPECT_EQ(flare->GetColor().b, 0.3f);
    // The enabled lens flare's entry took every value the script set.
    ASSERT_NE(flare->GetHandle(), -1);
    const FlareEntry& entry = GetFlareManager().GetEntries().at(static_cast<size_t>(flare->GetHandle()));
    EXPECT_EQ(entry.brightness, 2.0f);
    EXPECT_EQ(entry.fadeSpeed, -5.0f);
    EXPECT_EQ(entry.color.g, 0.2f);
    EXPECT_EQ(entry.flare, 0);
}

TEST_F(ComponentScripts, ATextMeshRebuildsOnlyOnChangedValuesAndKeepsItsColourInBytes)
{
    GameObject* holder = MakeObject("label", nullptr, {"MeshFilter", "MeshRenderer", "TextMesh"});
    auto* text = holder->QueryComponent<TextMesh>();
    // The count is taken before the call because only the difference matters; rebuilds made while
    // the component was set up must not be counted.
    const int before = text->GetRebuildCount();
    EXPECT_EQ(CallText("ComponentProbes", "Text", {Wrapper(text)}),
              "Hi (0.502, 0.502, 0.502, 1) 1 -1 12 Bold -1 2 1 8 False ''");
    // Changed: text, colour, alignment, anchor, size, style, offset, character
    // size, tab size, rich text, text again. Repeats, the sub-byte colour
    // step, the unchanged line spacing and the null font do nothing.
    EXPECT_EQ(text->GetRebuildCount() - before, 11);
    // Byte 128 reads back as 128/255, the 0.502 in the text above. A colour step too small to move
    // the byte therefore counts as no change.
    EXPECT_EQ(text->GetColor(), ColorRGBA32(128, 128, 128, 255));
    EXPECT_EQ(text->GetAlignment(), 1);
}
