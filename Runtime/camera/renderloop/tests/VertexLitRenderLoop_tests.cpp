// The vertex-lit loop over shader assets on the made-up program device: the
// vertex or lightmapped pass by whether the scene really holds the object's
// lightmap, a replacement's fixed subshader, the object's fixed-function
// lights, and setup skipped and draws batched between equal draws.

#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/renderloop/VertexLitRenderLoop.h"
#include "Runtime/camera/renderloop/tests/LoopTestRenderers.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <string>
#include <vector>

namespace vertexlittest
{
using namespace looptest;

// The pass index tells the two apart in the results: 0 is the plain vertex pass, 1 the lightmapped
// one.
const char* const kVertexText = R"(Shader "VL/Vertex" {
    SubShader {
        Pass { Tags { "LightMode"="Vertex" } Color (1,0,0,1) }
        Pass { Tags { "LightMode"="VertexLM" } Color (0,1,0,1) }
    } })";
// Both passes are drawn for an object without a lightmap, which gives the batching test a material
// with several passes.
const char* const kTwoPassText = R"(Shader "VL/TwoPass" {
    SubShader {
        Pass { Tags { "LightMode"="Always" } Color (1,1,0,1) }
        Pass { Tags { "LightMode"="Vertex" } Color (0,0,1,1) }
    } })";
const char* const kGlassText = R"(Shader "VL/Glass" {
    SubShader { Tags { "RenderType"="Glass" } Pass { Tags { "LightMode"="Vertex" } Color (1,0,0,1) } } })";
// Subshader 0 has a real vertex-lit pass and subshader 1 only an "Always" pass. A loop that chose
// its own subshader would take 0, so drawing 1 proves that the tag decided.
const char* const kReplaceText = R"(Shader "VL/Replace" {
    SubShader { Tags { "RenderType"="Opaque" } Pass { Tags { "LightMode"="Vertex" } Color (1,0,0,1) } }
    SubShader { Tags { "RenderType"="Glass" } Pass { Tags { "LightMode"="Always" } Color (0,1,0,1) } } })";

// One entry for each lightmap setup the loop asks for, as "index vertex" or "index forward". Its
// length therefore also counts how often setup was not skipped.
std::vector<std::string> g_Setups;

// Runs the render loop with only the vertex-lit stage filled in and with a lightmap service that
// records its calls. A LightmapSettings object of its own stands in the manager slot, so each test
// decides which lightmaps the scene holds.
class VertexLitLoopTest : public LoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopStages stages;
        stages.vertexLit = RunVertexLitLoop;
        RenderLoopServices services;
        // The lambda captures nothing and writes to the global list, where the tests read the
        // calls back.
        services.setupRendererLightmap = [](int index, const Vector4f&, bool vertexLit) {
            g_Setups.push_back(std::to_string(index) + (vertexLit ? " vertex" : " forward"));
        };
        SetUpLoop(stages, services);
        m_Lightmaps = static_cast<LightmapSettings*>(CreateGameManagerFromCode(ClassID(LightmapSettings)));
        SetManagerInSlot(kLightmapSettingsSlot, m_Lightmaps);
        Reset();
    }
    void TearDown() override
    {
        // The slot is emptied before the object is destroyed, so no lookup through the slot can
        // reach the freed manager.
        SetManagerInSlot(kLightmapSettingsSlot, nullptr);
        DestroyObjectAndFree(m_Lightmaps);
        LoopTest::TearDown();
    }
    // Clears the recorded draws and setups together. Tests that run several cases call it first in
    // each, or the entries of the previous case would be counted again.
    void Reset()
    {
        ResetDraws();
        g_Setups.clear();
    }
    /// The scene's lightmaps: one entry per flag, with a texture where it is set.
    void SetLightmaps(const std::vector<bool>& present)
    {
        std::vector<LightmapData> lightmaps(present.size());
        for (size_t i = 0; i < present.size(); ++i)
            if (present[i])
                lightmaps[i].m_Lightmap = Keep(ProduceObject<Texture2D>());
        m_Lightmaps->SetLightmaps(lightmaps);
    }
    void Render() { DoRenderLoop(*loop, kRenderPathVertexLit, culling); }

private:
    LightmapSettings* m_Lightmaps = nullptr;
};
} // namespace vertexlittest

using namespace vertexlittest;

TEST_F(VertexLitLoopTest, TheLightmappedPassNeedsTheSceneToHoldTheLightmap)
{
    struct Case
    {
        const char* name;
        // 255 is the value the first case uses for an object without a lightmap; the others are
        // positions in the scene's list.
        UInt8 lightmapIndex;
        std::vector<bool> lightmaps;
        const char* pass;
    } const cases[] = {
        {"no lightmap index", 255, {true}, "o: Vertex 0"},
        {"a lightmap the scene holds", 0, {true}, "o: Vertex 1"},
        {"an index past the scene's lightmaps", 1, {true}, "o: Vertex 0"},
        {"an entry without its texture", 0, {false}, "o: Vertex 0"},
    };
    Material* material = MaterialOf(kVertexText, "Vertex");
    for (const Case& c : cases)
    {
        Reset();
        SetLightmaps(c.lightmaps);
        DrawRenderer renderer("o", {material});
        renderer.lightmap = c.lightmapIndex;
        AddVisible(renderer, 5);
        Render();
        EXPECT_EQ(DrawnPasses(), std::vector<std::string>{c.pass}) << c.name;
        // Setup is expected once in each case and receives the object's index unchanged, even
        // where the scene holds no such lightmap: index 1 gives "1 vertex" although the plain pass
        // is drawn.
        EXPECT_EQ(g_Setups, std::vector<std::string>{std::to_string(c.lightmapIndex) + " vertex"}) << c.name;
    }
}

TEST_F(VertexLitLoopTest, AReplacementsFixedSubshaderIsDrawnAsItIs)
{
    Shader* replacement = MakeShader(kReplaceText);
    NamePasses(*replacement, "Replace");
    DrawRenderer glass("glass", {MaterialOf(kGlassText, "Glass")});
    AddVisible(glass, 5);
    // The shader, the tag and the flag are set together to describe the replacement. The
    // material's "Glass" value then matches subshader 1, recorded as "1.0" for subshader 1, pass
    // 0.
    culling.replacementShader = replacement;
    culling.replacementTag = Tintora::GetShaderTagID("RenderType");
    culling.hasReplacementTag = true;
    Render();
    // Its own vertex-lit subshader would be the first.
    EXPECT_EQ(DrawnPasses(), std::vector<std::string>{"glass: Replace 1.0"});
}

TEST_F(VertexLitLoopTest, TheObjectsLightsAreItsFixedFunctionLights)
{
    lighttest::LightSpec description;
    description.position = Vector3f(0, 0, 5);
    description.color = ColorRGBAf(1, 0, 0, 1);
    AddLight(description);
    // As many fixed-function lights as both devices have.
    GetGraphicsCaps().gles.maxLights = 4;
    Material* material = MaterialOf(kVertexText, "Vertex");
    DrawRenderer lit("lit", {material});
    // The list holds the indices of the lights that reach the object; 0 is the one light added
    // above.
    AddVisible(lit, 5, {0});
    Render();
    // Fatal on purpose, since the checks below read the first element.
    ASSERT_EQ(g_Draws.size(), 1u);
    EXPECT_GT(g_Draws[0].vertexLight0.x, 0.0f) << "the red light is light 0";
    EXPECT_EQ(g_Draws[0].vertexLight0.y, 0.0f);
    EXPECT_EQ(g_Draws[0].vertexLight0.z, 0.0f);
}

// Expected setups follow from the batching. One pass lets b reuse the setup of a, giving 1. Two
// passes without static batching set up each object for each pass, giving 4 single draws. With
// static batching each pass needs one setup for the pair, giving 2. In all cases pass 0 of both
// objects comes before pass 1 of either.
TEST_F(VertexLitLoopTest, EqualDrawsSkipSetupAndBatchUnlessAnUnbatchedObjectHasSeveralPasses)
{
    struct Case
    {
        const char* name;
        const char* text;
        int staticBatch;
        std::vector<std::string> passes;
        size_t setups;
        /// What reached the device: runs the batch drew at once, or draws alone.
        std::vector<std::string> log;
    } const cases[] = {
        {"one pass each", kVertexText, 0, {"a: Vertex 0", "b: Vertex 0"}, 1, {"batch a b"}},
        {"two passes, unbatched", kTwoPassText, 0, {"a: TwoPass 0", "b: TwoPass 0", "a: TwoPass 1", "b: TwoPass 1"},
         4, {"draw a", "draw b", "draw a", "draw b"}},
        {"two passes, statically batched", kTwoPassText, 1,
         {"a: TwoPass 0", "b: TwoPass 0", "a: TwoPass 1", "b: TwoPass 1"}, 2, {"batch a b", "batch a b"}},
    };
    for (const Case& c : cases)
    {
        Reset();
        // This compares pointers, not text, which works because the table stores the same
        // constants.
        Material* material = MaterialOf(c.text, c.text == kVertexText ? "Vertex" : "TwoPass");
        DrawRenderer a("a", {material});
        DrawRenderer b("b", {material});
        AddBatchablePair(a, b, c.staticBatch);
        Render();
        EXPECT_EQ(DrawnPasses(), c.passes) << c.name;
        EXPECT_EQ(g_Setups.size(), c.setups) << c.name;
        // The pass list names a and b separately even when they were drawn as one batch, so this
        // log is what shows whether batching took place.
        EXPECT_EQ(g_Log, c.log) << c.name;
    }
}
