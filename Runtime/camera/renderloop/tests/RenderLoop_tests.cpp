// The render loop driver: queue entries from visible renderers' material
// slots, the split at 2500, replacement subshaders, the order of the stages
// per rendering path, Renderables between a range's entries, and storage
// kept between renders.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/RenderableRanges.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

using ShaderAssetTests::ShaderAssetTest;

// A named namespace: the test classes derive from the fixture.
namespace renderlooptest
{
// The shader sets no Queue tag, so its materials land at queue 2000 unless they bring a custom
// one.
const char* const kOpaqueText = R"(Shader "Loop/Opaque" {
    SubShader { Tags { "RenderType"="Opaque" } Pass { Color (1,1,1,1) } } })";
// Without a RenderType tag there is no value to look up, which is the slot a tagged replacement
// has to leave out.
const char* const kUntaggedText = R"(Shader "Loop/Untagged" {
    SubShader { Pass { Color (1,1,1,1) } } })";
const char* const kTransparentText = R"(Shader "Loop/Glass" {
    SubShader { Tags { "Queue"="Transparent" "RenderType"="Transparent" } Pass { Color (1,1,1,1) } } })";
// The two subshaders differ in tag value and in queue, so a test can tell from subShaderIndex (0
// or 1) and from renderQueue (2000 or 4000) which one was picked.
const char* const kReplacementText = R"(Shader "Loop/Replace" {
    SubShader { Tags { "RenderType"="Opaque" } Pass { Color (0,1,0,1) } }
    SubShader { Tags { "RenderType"="Transparent" "Queue"="Overlay" } Pass { Color (1,0,0,1) } } })";

/// Sorting layer value in the low half, sorting order in the high half.
UInt32 MakeSortingKeyForTests(int layerValue, int order)
{
    // Both halves pass through UInt16 first, so a negative value keeps to its 16 bits. Layer -3
    // with order 7 gives 0x0007FFFD; widened straight to 32 bits, the layer's sign bits would
    // overwrite the order.
    return (static_cast<UInt32>(static_cast<UInt16>(order)) << 16) | static_cast<UInt16>(layerValue);
}

/// Material slots at a point, for the queues to read.
class SlotRenderer : public RendererSceneClient
{
public:
    explicit SlotRenderer(std::vector<Material*> materials) : m_Materials(std::move(materials)) {}
    AABB GetSceneWorldBounds() override { return AABB(); }
    int GetSceneLayer() const override { return 0; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int) override {}
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    Material* GetRenderMaterial(int slot) const override
    {
        // Counts each fetch of a material, so a test can see when the loop reused one instead. The
        // counter is mutable because this method is const.
        ++resolves;
        return m_Materials[slot];
    }
    int GetRenderMaterialID(int slot) const override
    {
        // Tells materials apart without adding to resolves, and gives 0 for an empty slot, where
        // GetRenderMaterial returns null.
        return m_Materials[slot] != nullptr ? m_Materials[slot]->GetInstanceID() : 0;
    }
    // The offset of 10 keeps the subset from equalling the slot, so an entry that mixed the two up
    // would show: slot 2 must give subset 12.
    int GetSubsetIndex(int slot) const override { return slot + 10; }
    float GetSortingFudge() const override { return fudge; }
    int GetStaticBatchIndex() const override { return staticBatch; }
    UInt32 GetRenderSortingKey() const override { return sortingKey; }
    UInt8 GetRenderLightmapIndex() const override { return lightmap; }

    float fudge = 0.0f;
    int staticBatch = 0;
    UInt32 sortingKey = 0;
    UInt8 lightmap = 255;
    mutable int resolves = 0;

private:
    std::vector<Material*> m_Materials;
    RendererTransformInfo m_Info;
};

/// What the stages were asked to do, in order.
std::vector<std::string> g_Stages;

// Turns one call into a line such as "forward opaque clear 1". A flag's word appears only when the
// flag is set, and the number is the size of the queue handed over, so one string comparison
// checks the order, the settings and the queue.
void RecordForward(RenderLoop&, RenderQueue& queue, const RenderRangeSettings& settings)
{
    g_Stages.push_back(std::string("forward ") + (settings.opaque ? "opaque" : "transparent") +
                       (settings.clearCamera ? " clear" : "") + (settings.restrictBatching ? " restricted" : "") +
                       " " + std::to_string(queue.size()));
}
// Same form as RecordForward, but restrictBatching is left out of the line, so the vertex-lit
// expectations say nothing about it.
void RecordVertexLit(RenderLoop&, RenderQueue& queue, const RenderRangeSettings& settings)
{
    g_Stages.push_back(std::string("vertexlit ") + (settings.opaque ? "opaque" : "transparent") +
                       (settings.clearCamera ? " clear" : "") + " " + std::to_string(queue.size()));
}
// The stages are plain functions with no object of their own, so a test steers RecordPrePass
// through this global. SetUp puts it back to false.
bool g_PrePassLeavesOne = false;
void RecordPrePass(RenderLoop&, RenderQueue& opaque, bool, PrePassOutput& output)
{
    g_Stages.push_back("prepass " + std::to_string(opaque.size()));
    // A leftover is an entry the pre-pass did not draw. Handing back one makes the driver run the
    // forward stage over it, which adds the "forward opaque restricted 1" and "depth opaque 1"
    // steps.
    if (g_PrePassLeavesOne && !opaque.empty())
        output.leftovers.push_back(opaque[0]);
    // Only a non-null pointer value, not a real texture: the recorders here never read through it,
    // and a stage that did would be reading a vector of strings.
    output.depthTexture = reinterpret_cast<RenderTexture*>(&g_Stages);
}
void RecordDepthTextures(RenderLoop&, RenderQueue& entries, bool afterOpaque, const PrePassOutput&)
{
    g_Stages.push_back(std::string("depth ") + (afterOpaque ? "opaque " : "transparent ") +
                       std::to_string(entries.size()));
}
void RecordSkybox(Camera&)
{
    g_Stages.push_back("skybox");
}

class RenderLoopTest : public ShaderAssetTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the shaders and kept materials below are made
        // through it.
        ShaderAssetTest::SetUp();
        camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
        loop = CreateRenderLoop(*camera);
        opaqueShader = MakeShader(kOpaqueText);
        untaggedShader = MakeShader(kUntaggedText);
        transparentShader = MakeShader(kTransparentText);
        replacementShader = MakeShader(kReplacementText);
        ASSERT_TRUE(opaqueShader->IsSupported() && transparentShader->IsSupported() &&
                    replacementShader->IsSupported());
        RenderLoopStages stages;
        stages.forward = RecordForward;
        stages.vertexLit = RecordVertexLit;
        stages.prePass = RecordPrePass;
        stages.depthTexturesForEntries = RecordDepthTextures;
        stages.skybox = RecordSkybox;
        // The stages are shared by all render loops, not held by this one, so the previous set is
        // kept for TearDown to put back.
        m_SavedStages = SetRenderLoopStages(stages);
        // Both globals outlive a test, so what an earlier one recorded or switched on is cleared
        // here.
        g_Stages.clear();
        g_PrePassLeavesOne = false;
    }
    void TearDown() override
    {
        // Undoes SetUp from the end: the recorders go first, and the loop is deleted before the
        // camera it was created for.
        SetRenderLoopStages(m_SavedStages);
        DeleteRenderLoop(loop);
        cameratest::DestroyCamera(*camera);
        ShaderAssetTest::TearDown();
    }

    // With the default of -1 the material takes the queue of its shader, 2000 for the opaque one
    // and 3000 for the transparent one; any other value passed here replaces it.
    Material* MakeMaterial(Shader* shader, int customQueue = -1)
    {
        Material* material = Keep(Material::CreateMaterial(shader, 0));
        material->SetCustomRenderQueue(customQueue);
        return material;
    }
    /// A visible record of the renderer with its bounds centred at the point.
    void AddVisible(SlotRenderer& renderer, const Vector3f& center, float invScale = 1.0f)
    {
        VisibleRenderer visible;
        // The record holds a plain pointer, so the renderer must outlive every build or render
        // that uses culling.
        visible.renderer = &renderer;
        visible.transformInfo.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        visible.transformInfo.invScale = invScale;
        // Adding a record can move the earlier ones, so tests take the address of a record only
        // once all are added.
        culling.visibleRenderers.push_back(visible);
    }
    // Fills the two queues for tests that read the entries themselves. Prepare is told whether a
    // replacement shader is set, so culling has to be complete before this is called. It can be
    // called again: a second build replaces the entries of the first.
    void Build()
    {
        loop->Prepare(culling.replacementShader != nullptr);
        loop->BuildRenderQueues(culling);
    }

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    CullingOutput culling;
    Shader* opaqueShader = nullptr;
    Shader* untaggedShader = nullptr;
    Shader* transparentShader = nullptr;
    Shader* replacementShader = nullptr;

private:
    RenderLoopStages m_SavedStages;
};
} // namespace renderlooptest

using namespace renderlooptest;

TEST_F(RenderLoopTest, EachMaterialSlotIsAnEntrySplitIntoTheOpaqueAndTransparentQueuesAt2500)
{
    // The first two slots sit on either side of the split, 2500 being the last opaque value and
    // 2501 the first transparent one. The other two take their shader's queue, 2000 and 3000.
    SlotRenderer renderer({MakeMaterial(opaqueShader, 2500), MakeMaterial(opaqueShader, 2501),
                           MakeMaterial(opaqueShader), MakeMaterial(transparentShader)});
    renderer.sortingKey = MakeSortingKeyForTests(-3, 7);
    renderer.lightmap = 4;
    renderer.staticBatch = 6;
    // The fudge is taken off the negated squared distance, so the entry gets -25 - 2 = -27, while
    // viewDepth stays 4.
    renderer.fudge = 2.0f;
    // The point lies off the view axis so that distance and depth differ: 0 + 9 + 16 = 25 squared
    // units, but only 4 deep.
    AddVisible(renderer, Vector3f(0, 3, 4));
    Build();

    RenderQueue& opaque = loop->GetRenderQueue(0);
    RenderQueue& transparent = loop->GetRenderQueue(1);
    ASSERT_EQ(opaque.size(), 2u);
    ASSERT_EQ(transparent.size(), 2u);
    // Building does not sort: slot 0 at 2500 still stands before slot 2 at 2000, in the order the
    // slots were read.
    EXPECT_EQ(opaque[0].renderQueue, 2500);
    EXPECT_EQ(opaque[0].materialSlot, 0);
    EXPECT_EQ(opaque[1].renderQueue, 2000);
    EXPECT_EQ(opaque[1].materialSlot, 2);
    EXPECT_EQ(transparent[0].renderQueue, 2501);
    EXPECT_EQ(transparent[0].materialSlot, 1);
    EXPECT_EQ(transparent[1].renderQueue, 3000);
    EXPECT_EQ(transparent[1].materialSlot, 3);

    const RenderQueueEntry& entry = opaque[1];
    EXPECT_EQ(entry.subsetIndex, 12);
    // -1 means that no replacement shader chose a subshader.
    EXPECT_EQ(entry.subShaderIndex, -1);
    EXPECT_EQ(entry.lightmapIndex, 4);
    EXPECT_EQ(entry.staticBatchIndex, 6);
    // The layer comes back as -3, so the low half of the key is read as a signed 16-bit value.
    EXPECT_EQ(entry.sortingLayerValue, -3);
    EXPECT_EQ(entry.sortingOrder, 7);
    EXPECT_EQ(entry.shader, opaqueShader);
    // The camera looks down +z from the origin: 25 squared units away, 4 deep.
    EXPECT_FLOAT_EQ(entry.sortDistance, -25.0f - 2.0f);
    EXPECT_FLOAT_EQ(entry.viewDepth, 4.0f);
    // The entry points into the culling output rather than copying the record, so the output must
    // stay alive and unmoved while the queues are read.
    EXPECT_EQ(entry.visibleRenderer, &culling.visibleRenderers[0]);
}

TEST_F(RenderLoopTest, RenderersInARowSharingAMaterialResolveItOnceAndEachQueuesItsOwn)
{
    Material* shared = MakeMaterial(opaqueShader);
    Material* other = MakeMaterial(transparentShader);
    // The order matters: shared, shared, other, shared. Only the material just before is
    // remembered, so the second renderer fetches nothing, but the last fetches again because
    // another material came between.
    SlotRenderer first({shared}), second({shared}), between({other}), after({shared});
    for (SlotRenderer* renderer : {&first, &second, &between, &after})
        AddVisible(*renderer, Vector3f(0, 0, 5));
    Build();

    EXPECT_EQ(first.resolves, 1);
    EXPECT_EQ(second.resolves, 0) << "the material before it is taken again";
    EXPECT_EQ(between.resolves, 1);
    EXPECT_EQ(after.resolves, 1);
    const RenderQueue& opaque = loop->GetRenderQueue(0);
    const RenderQueue& transparent = loop->GetRenderQueue(1);
    ASSERT_EQ(opaque.size(), 3u);
    ASSERT_EQ(transparent.size(), 1u);
    for (size_t i = 0; i < opaque.size(); ++i)
    {
        EXPECT_EQ(opaque[i].material, shared) << i;
        EXPECT_EQ(opaque[i].renderQueue, 2000) << i;
    }
    // The third opaque entry belongs to record 3, since record 2 went to the transparent queue.
    EXPECT_EQ(opaque[2].visibleRenderer, &culling.visibleRenderers[3]);
    EXPECT_EQ(transparent[0].material, other);
    EXPECT_EQ(transparent[0].renderQueue, 3000);
    EXPECT_EQ(transparent[0].shader, transparentShader);
}

TEST_F(RenderLoopTest, UnresolvedSlotsDrawTheDefaultMaterialAndZeroScaledRenderersNothing)
{
    SlotRenderer missing({nullptr});
    SlotRenderer flattened({MakeMaterial(opaqueShader)});
    SlotRenderer none({});
    AddVisible(missing, Vector3f(0, 0, 5));
    // An inverse scale of infinity is what a scale of zero yields. NaN, used below for the same
    // renderer, has to be turned away too, and a plain comparison with a limit can let it through.
    AddVisible(flattened, Vector3f(0, 0, 6), std::numeric_limits<float>::infinity());
    AddVisible(none, Vector3f(0, 0, 7));
    AddVisible(flattened, Vector3f(0, 0, 8), std::numeric_limits<float>::quiet_NaN());
    Build();

    const size_t total = loop->GetRenderQueue(0).size() + loop->GetRenderQueue(1).size();
    ASSERT_EQ(total, 1u);
    // The test does not assume which queue the default material belongs to, so it takes the one
    // entry from whichever queue holds it.
    const RenderQueueEntry& entry =
        loop->GetRenderQueue(0).empty() ? loop->GetRenderQueue(1)[0] : loop->GetRenderQueue(0)[0];
    EXPECT_EQ(entry.material, Material::GetDefault());
}

TEST_F(RenderLoopTest, AReplacementShaderPicksTheSubshaderOfTheSlotsTagValue)
{
    // Slot 0 matches subshader 0, slot 1 has no value to match, slot 2 matches subshader 1 and
    // takes its Overlay queue, and slot 3 matches subshader 0 but keeps its own 2100.
    SlotRenderer renderer({MakeMaterial(opaqueShader), MakeMaterial(untaggedShader), MakeMaterial(transparentShader),
                           MakeMaterial(opaqueShader, 2100)});
    AddVisible(renderer, Vector3f(0, 0, 5));

    culling.replacementShader = replacementShader;
    culling.replacementTag = Tintora::GetShaderTagID("RenderType");
    culling.hasReplacementTag = true;
    Build();
    // The untagged slot is not drawn; the others take the subshader of their
    // value and its queue, unless the material sets its own.
    ASSERT_EQ(loop->GetRenderQueue(0).size(), 2u);
    ASSERT_EQ(loop->GetRenderQueue(1).size(), 1u);
    EXPECT_EQ(loop->GetRenderQueue(0)[0].subShaderIndex, 0);
    EXPECT_EQ(loop->GetRenderQueue(0)[0].renderQueue, 2000);
    EXPECT_EQ(loop->GetRenderQueue(0)[0].shader, replacementShader);
    EXPECT_EQ(loop->GetRenderQueue(0)[1].materialSlot, 3);
    EXPECT_EQ(loop->GetRenderQueue(0)[1].renderQueue, 2100);
    EXPECT_EQ(loop->GetRenderQueue(1)[0].subShaderIndex, 1);
    EXPECT_EQ(loop->GetRenderQueue(1)[0].renderQueue, 4000);

    // Without a tag every slot draws the replacement's first subshader.
    culling.hasReplacementTag = false;
    Build();
    // All four slots are opaque now, the transparent one included, because the queue comes from
    // the replacement's subshader and not from the shader it replaces. Four entries rather than
    // seven also show that the first build's were dropped.
    ASSERT_EQ(loop->GetRenderQueue(0).size(), 4u);
    for (const RenderQueueEntry& entry : loop->GetRenderQueue(0))
        EXPECT_EQ(entry.subShaderIndex, 0);
}

TEST_F(RenderLoopTest, TheSortModeChoosesBetweenViewDepthAndCameraDistance)
{
    struct Case
    {
        int sortMode;
        bool orthographic;
        // An explicit mode overrides the camera's projection, as in the second row of pairs, while
        // the default mode follows it. The value 7 is no named mode and gives view depth on an
        // orthographic camera.
        bool byViewDepth;
    } const cases[] = {
        {kTransparencySortDefault, false, false},     {kTransparencySortDefault, true, true},
        {kTransparencySortPerspective, true, false},  {kTransparencySortOrthographic, false, true},
        {7, true, true},
    };
    SlotRenderer renderer({MakeMaterial(transparentShader)});
    // 3 to the side and 4 deep gives a squared distance of 9 + 16 = 25 against a depth of 4, so
    // the sort distance shows which measure was used. Depth is negated but not squared.
    AddVisible(renderer, Vector3f(3, 0, 4));
    for (const Case& c : cases)
    {
        camera->SetTransparencySortMode(c.sortMode);
        camera->SetOrthographic(c.orthographic);
        Build();
        EXPECT_EQ(loop->GetSortByViewDepth(), c.byViewDepth) << c.sortMode << " " << c.orthographic;
        EXPECT_FLOAT_EQ(loop->GetRenderQueue(1)[0].sortDistance, c.byViewDepth ? -4.0f : -25.0f);
    }
}

TEST_F(RenderLoopTest, TheStagesRunInTheirFixedOrderOnEveryPath)
{
    SlotRenderer renderer({MakeMaterial(opaqueShader), MakeMaterial(transparentShader)});
    AddVisible(renderer, Vector3f(0, 0, 5));
    struct Case
    {
        int path;
        bool prePassLeavesOne;
        // Path 9 is no known path and runs as vertex lit. On the pre-pass path the forward opaque
        // stage runs only when there are leftovers; it then comes without "clear", so that it
        // keeps what the pre-pass drew, and with batching restricted.
        std::vector<std::string> stages;
    } const cases[] = {
        {kRenderPathForward, false,
         {"forward opaque clear 1", "skybox", "forward transparent 1"}},
        {kRenderPathVertexLit, false,
         {"vertexlit opaque clear 1", "skybox", "vertexlit transparent 1"}},
        {9, false, {"vertexlit opaque clear 1", "skybox", "vertexlit transparent 1"}},
        {kRenderPathPrePass, false,
         {"prepass 1", "skybox", "forward transparent 1", "depth transparent 1"}},
        {kRenderPathPrePass, true,
         {"prepass 1", "forward opaque restricted 1", "depth opaque 1", "skybox",
          "forward transparent 1", "depth transparent 1"}},
    };
    for (const Case& c : cases)
    {
        g_Stages.clear();
        g_PrePassLeavesOne = c.prePassLeavesOne;
        DoRenderLoop(*loop, c.path, culling);
        EXPECT_EQ(g_Stages, c.stages) << "path " << c.path;
        // The loop lets go of the culling output once the render ends, so it keeps no pointer to
        // an object its caller may destroy.
        EXPECT_EQ(loop->GetCullingOutput(), nullptr);
    }
}

TEST_F(RenderLoopTest, ASteadySceneRendersAgainIntoTheSameQueueStorage)
{
    // Each renderer is allocated on its own because the visible records point at it; renderers
    // held by value would move when the vector grows.
    std::vector<std::unique_ptr<SlotRenderer>> renderers;
    for (int i = 0; i < 40; ++i)
    {
        renderers.push_back(std::make_unique<SlotRenderer>(
            std::vector<Material*>{MakeMaterial(opaqueShader), MakeMaterial(transparentShader)}));
        AddVisible(*renderers.back(), Vector3f(float(i), 0, 5));
    }
    DoRenderLoop(*loop, kRenderPathForward, culling);
    // The first render grows the storage. Its addresses are kept only to compare: the second
    // render has to fill the same blocks again instead of allocating.
    const RenderQueueEntry* opaqueStorage = loop->GetRenderQueue(0).data();
    const RenderQueueEntry* transparentStorage = loop->GetRenderQueue(1).data();
    DoRenderLoop(*loop, kRenderPathForward, culling);
    EXPECT_EQ(loop->GetRenderQueue(0).data(), opaqueStorage);
    EXPECT_EQ(loop->GetRenderQueue(1).data(), transparentStorage);
    // 40 and not 80, so the second render emptied the queue before filling it, yet kept its
    // capacity.
    EXPECT_EQ(loop->GetRenderQueue(0).size(), 40u);
}

namespace
{
// Writes its name to a log it holds by reference, so several renderables and the test can share
// one log that shows their order. The log has to outlive them.
class NamedRenderable : public Renderable
{
public:
    NamedRenderable(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(log) {}
    void RenderRenderable(const CullingOutput&) override { m_Log.push_back(m_Name); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};
} // namespace

TEST(RenderableRangeDrawerTest, RenderablesAreDrawnOnceBeforeTheFirstEntryPastTheirKey)
{
    std::vector<std::string> log;
    NamedRenderable atRangeStart("2501", log), first("3000a", log), second("3000b", log), late("4500", log),
        never("5000", log), opaqueOne("2000", log);
    std::multimap<int, Renderable*> renderables;
    // The keys are added out of order on purpose. The multimap sorts them and keeps equal keys in
    // the order they were added, so "3000a" comes before "3000b".
    renderables.emplace(3000, &first);
    renderables.emplace(5000, &never);
    renderables.emplace(2000, &opaqueOne);
    renderables.emplace(3000, &second);
    renderables.emplace(4500, &late);
    renderables.emplace(2501, &atRangeStart);
    CullingOutput culling;

    struct Case
    {
        std::vector<int> entryQueues;
        std::vector<std::string> expected;
    } const cases[] = {
        // Entries at the range's first value do not pass the last value reached.
        {{2501, 2999, 3000, 3000, 3500},
         {"entry 2501", "flush", "2501", "entry 2999", "flush", "3000a", "3000b", "entry 3000", "entry 3000",
          "entry 3500", "flush", "4500"}},
        {{}, {"flush", "2501", "3000a", "3000b", "4500"}},
        // A queue past the range's end draws only what the range holds.
        {{6000, 6001}, {"flush", "2501", "3000a", "3000b", "4500", "entry 6000", "entry 6001"}},
    };
    for (const Case& c : cases)
    {
        log.clear();
        // A fresh drawer starts each case, since it remembers how far it has got. The callback
        // runs once before each group of renderables, where a loop would submit the entries still
        // pending so that they are drawn first.
        RenderableRangeDrawer drawer(renderables, culling, kTransparentRangeFirst, kTransparentRangeEnd,
                                     [&] { log.push_back("flush"); });
        for (int queue : c.entryQueues)
        {
            drawer.BeforeEntry(queue);
            log.push_back("entry " + std::to_string(queue));
        }
        // Draws the renderables of the range that no entry has reached. After entry 6000 none are
        // left, so it adds nothing, not even a flush.
        drawer.Finish();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(RenderLoopTest, APrePassRenderThatLeavesTheOpaqueRenderablesUndrawnSaysSoOnce)
{
    SlotRenderer renderer({MakeMaterial(opaqueShader)});
    AddVisible(renderer, Vector3f(0, 0, 5));
    std::vector<std::string> drawn;
    NamedRenderable opaque("2000", drawn), transparent("3000", drawn);
    // The render manager is shared and keeps pointers to these locals, so both are removed again
    // before the test ends.
    GetRenderManager().AddRenderable(2000, &opaque);
    GetRenderManager().AddRenderable(3000, &transparent);
    const std::string warning = "Renderables of render queues below 2501 are not drawn by this camera";
    {
        testsupport::LogCapture log;
        // The silent case has to come first. The warning is given once for a camera, so after it
        // had been given, silence would prove nothing.
        g_PrePassLeavesOne = true;
        DoRenderLoop(*loop, kRenderPathPrePass, culling);
        EXPECT_FALSE(log.Contains(warning)) << "the forward loop over the leftovers drew them";
        g_PrePassLeavesOne = false;
        // Without leftovers no forward opaque stage runs, so nothing draws the renderable at 2000.
        // The second render repeats this to show that the warning does not.
        DoRenderLoop(*loop, kRenderPathPrePass, culling);
        DoRenderLoop(*loop, kRenderPathPrePass, culling);
        size_t warnings = 0;
        for (const testsupport::LoggedEntry& entry : log.Entries())
        {
            if (entry.message.find(warning) != std::string::npos)
                ++warnings;
        }
        EXPECT_EQ(warnings, 1u) << "once for the camera, not every frame";
    }
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches these removals.
    GetRenderManager().RemoveRenderable(&opaque);
    GetRenderManager().RemoveRenderable(&transparent);
}
