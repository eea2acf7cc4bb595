// The forward loop over shader assets on the made-up program device, with
// renderer doubles that log every draw together with the pass it was drawn
// with and the light values the device held then: the pass chosen per
// object and per pixel light, the fallback to vertex-lit subshaders, unlit
// passes, the per-pass setup skipped between equal draws, and Renderables
// between the entries.

#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/ForwardShadows.h"
#include "Runtime/camera/renderloop/tests/LoopTestRenderers.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace forwardlooptest
{
using namespace looptest;

// Each pass sets a colour of its own only so that the texts differ.
const char* const kLitText = R"(Shader "Forward/Lit" {
    SubShader {
        Pass { Tags { "LightMode"="ForwardBase" } Color (1,0,0,1) }
        Pass { Tags { "LightMode"="ForwardAdd" } Color (0,1,0,1) }
    } })";
const char* const kBaseOnlyText = R"(Shader "Forward/BaseOnly" {
    SubShader { Pass { Tags { "LightMode"="ForwardBase" } Color (1,0,0,1) } } })";
// With no ForwardBase or ForwardAdd pass here, the forward loop has to take the vertex-lit route.
// It draws pass 0 for an object without a lightmap and pass 1 for a lightmapped one, which the
// logs show as "VertexLit 0" and "VertexLit 1".
const char* const kVertexLitText = R"(Shader "Forward/VertexLit" {
    SubShader {
        Pass { Tags { "LightMode"="Vertex" } Color (1,0,0,1) }
        Pass { Tags { "LightMode"="VertexLM" } Color (0,1,0,1) }
    } })";
// Neither the forward route nor the vertex-lit one finds a LightMode it can use here, so an object
// with this shader yields no draw and no lightmap setup.
const char* const kPrePassOnlyText = R"(Shader "Forward/PrePassOnly" {
    SubShader { Pass { Tags { "LightMode"="PrePassBase" } Color (1,0,0,1) } } })";
// Both passes are drawn whatever the lights are, but the second depends on the SoftVegetation
// option. One object thus gives one draw or two, depending on g_SoftVegetation.
const char* const kUnlitText = R"(Shader "Forward/Unlit" {
    SubShader {
        Pass { Tags { "LightMode"="Always" } Color (1,1,0,1) }
        Pass { Tags { "LightMode"="Always" "RequireOptions"="SoftVegetation" } Color (0,1,1,1) }
    } })";

// The service callbacks capture nothing and read these globals when they are called, so a test can
// change a setting between two renders of the same loop.
int g_PixelLights = 2;
bool g_SoftVegetation = false;
int g_QualityShadows = 0;
bool g_InShadowRange = true;
bool g_MapsFail = false;
// Gets one entry per call of the lightmap service, such as "3 vertex" or "255 forward". Its length
// therefore counts how often a renderer was set up rather than reused from the draw before.
std::vector<std::string> g_LightmapSetups;
// Filled in the same callback as g_LightmapSetups, so equal indices in the two vectors belong to
// the same call.
std::vector<Vector4f> g_LightmapTilings;

// Writes its name into the log that also takes the draws, so one comparison of g_Log shows where
// it came among them.
class LoggedRenderable : public Renderable
{
public:
    explicit LoggedRenderable(std::string name) : m_Name(std::move(name)) {}
    void RenderRenderable(const CullingOutput&) override { g_Log.push_back(m_Name); }

private:
    std::string m_Name;
};

/// Reads how many bytes of light records the loop holds when it is drawn.
class LightBufferProbe : public Renderable
{
public:
    explicit LightBufferProbe(RenderLoop& loop) : m_Loop(loop) {}
    void RenderRenderable(const CullingOutput&) override { lightBytes = m_Loop.GetLoopObjects().lightBuffer.size(); }
    // Starts at the largest size_t instead of 0. If the probe were never drawn, the case that
    // expects no light records would fail rather than pass on an untouched value.
    size_t lightBytes = ~size_t(0);

private:
    RenderLoop& m_Loop;
};

class ForwardLoopTest : public LoopTest
{
protected:
    // The settings are globals that outlive a test, so each test begins by putting them back.
    // Reset clears the logs but leaves the settings alone; a table test must therefore set those
    // that its cases vary.
    void SetUp() override
    {
        RenderLoopStages stages;
        stages.forward = RunForwardLoop;
        RenderLoopServices services;
        services.pixelLightCount = [] { return g_PixelLights; };
        services.softVegetation = [] { return g_SoftVegetation; };
        services.shadows = [] { return g_QualityShadows; };
        services.shadowDistance = [] { return 50.0f; };
        // Logs the call instead of binding a lightmap. The suffix tells whether the loop came
        // through a vertex-lit pass or a forward one, which the index alone would not show.
        services.setupRendererLightmap = [](int index, const Vector4f& tiling, bool vertexLit) {
            g_LightmapSetups.push_back(std::to_string(index) + (vertexLit ? " vertex" : " forward"));
            g_LightmapTilings.push_back(tiling);
        };
        SetUpLoop(stages, services);
        Reset();
        g_PixelLights = 2;
        g_SoftVegetation = false;
        g_QualityShadows = 0;
        g_InShadowRange = true;
        g_MapsFail = false;
    }
    void Render() { DoRenderLoop(*loop, kRenderPathForward, culling); }
    // Table tests call this at the start of each case and then add lights and renderers again. The
    // lightmap logs must go together with the draws, or the counts of one case would run into the
    // next.
    void Reset()
    {
        ResetDraws();
        g_LightmapSetups.clear();
        g_LightmapTilings.clear();
    }
    std::vector<std::string> Passes() const { return DrawnPasses(); }
};

// Leaves the type at LightSpec's default, which the tests rely on being a point light. The render
// mode decides whether the light competes for the pixel light budget (auto) or gets a pixel pass
// regardless (important).
lighttest::LightSpec Point(const Vector3f& position, const ColorRGBAf& color, float intensity, int renderMode)
{
    lighttest::LightSpec description;
    description.position = position;
    description.color = color;
    description.intensity = intensity;
    description.renderMode = renderMode;
    return description;
}

// Position and render mode keep the defaults of LightSpec. A test that needs another mode, or
// shadows, changes the returned spec before it adds the light.
lighttest::LightSpec Directional(const ColorRGBAf& color, float intensity)
{
    lighttest::LightSpec description;
    description.type = kLightTypeDirectional;
    description.color = color;
    description.intensity = intensity;
    return description;
}

void ExpectVector(const Vector4f& got, const Vector4f& expected, const std::string& what)
{
    EXPECT_NEAR(got.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-5f) << what;
    EXPECT_NEAR(got.w, expected.w, 1e-5f) << what;
}
} // namespace forwardlooptest

using namespace forwardlooptest;

TEST_F(ForwardLoopTest, EachPixelLightBeyondTheMainOneDrawsTheAdditivePassWithItsLightSetUp)
{
    // The main directional light, two important point lights (always pixel
    // lights, never faded) and an auto one that the budget of two leaves to
    // the vertex lights.
    Light& sun = AddLight(Directional(ColorRGBAf(1, 0, 0, 1), 0.5f));
    Light& left = AddLight(Point(Vector3f(-2, 0, 5), ColorRGBAf(0, 1, 0, 1), 1.0f, kLightRenderImportant));
    Light& right = AddLight(Point(Vector3f(2, 0, 5), ColorRGBAf(0, 0, 1, 1), 1.0f, kLightRenderImportant));
    AddLight(Point(Vector3f(0, 2, 5), ColorRGBAf(1, 1, 1, 1), 0.2f, kLightRenderAuto));
    // The tests that set this flag add their directional light first, so the main light is the one
    // at index 0. The index lists given to AddVisible count lights in the order they were added.
    culling.visibleLights.hasMainLight = 1;

    DrawRenderer lit("lit", {MaterialOf(kLitText, "Lit")});
    AddVisible(lit, 5, {0, 1, 2, 3});
    Render();

    // One base draw and two additive ones: the auto light, index 3, adds no draw. This has to be
    // an ASSERT, because the lines below index g_Draws up to 2.
    ASSERT_EQ(Passes(), (std::vector<std::string>{"lit: Lit 0", "lit: Lit 1", "lit: Lit 1"}));
    const Vector4f sunColor(sun.GetFinalColor().r, sun.GetFinalColor().g, sun.GetFinalColor().b,
                            sun.GetFinalColor().a);
    ExpectVector(g_Draws[0].lightColor, sunColor, "the base pass carries the main light");
    EXPECT_EQ(g_Draws[0].lightPosition.w, 0.0f) << "a direction";
    // The additive draws in the record's order, each at its light's position.
    std::vector<Vector4f> positions = {g_Draws[1].lightPosition, g_Draws[2].lightPosition};
    // Both point lights have the same intensity and distance, so the test does not fix which comes
    // first. The left one is at x = -2 and the right one at x = 2; a positive x in the first
    // additive draw means the pair must be swapped.
    std::vector<Light*> lights = {&left, &right};
    if (positions[0].x > 0)
        std::swap(lights[0], lights[1]);
    for (int i = 0; i < 2; ++i)
    {
        const Draw& draw = g_Draws[1 + i];
        const Vector3f p = lights[i]->GetWorldPosition();
        // A w of 1 marks a position, where the main light's w of 0 above marks a direction.
        ExpectVector(draw.lightPosition, Vector4f(p.x, p.y, p.z, 1), "additive light position");
        const ColorRGBAf& c = lights[i]->GetFinalColor();
        ExpectVector(draw.lightColor, Vector4f(c.r, c.g, c.b, c.a), "additive light colour, unfaded");
        // The object was added at depth 5, so its matrix puts the origin at z = 5. An additive
        // pass that kept no matrix of the object would miss this.
        EXPECT_FLOAT_EQ(draw.worldOrigin.z, 5.0f) << "drawn with the object's matrix";
    }
}

TEST_F(ForwardLoopTest, TheLastAutoPixelLightIsDrawnAtItsFade)
{
    // Three white auto point lights at the object's centre and the main light:
    // sorted scores 0.8, 0.6, 0.5 (the main light), 0.2. With two pixel
    // lights, the second fills the budget: its fade is
    // (0.6 - 0.5) / (0.8 - 0.5 + 0.001).
    AddLight(Directional(ColorRGBAf(1, 1, 1, 1), 0.5f));
    AddLight(Point(Vector3f(0, 0, 5), ColorRGBAf(1, 1, 1, 1), 0.8f, kLightRenderAuto));
    // Kept by reference because the expected colour is computed from this light's final colour: it
    // is the last one that fits into the budget of two.
    Light& second = AddLight(Point(Vector3f(0, 0, 5), ColorRGBAf(1, 1, 1, 1), 0.6f, kLightRenderAuto));
    AddLight(Point(Vector3f(0, 0, 5), ColorRGBAf(1, 1, 1, 1), 0.2f, kLightRenderAuto));
    culling.visibleLights.hasMainLight = 1;
    DrawRenderer lit("lit", {MaterialOf(kLitText, "Lit")});
    AddVisible(lit, 5, {0, 1, 2, 3});
    Render();

    // The base pass and the additive passes of the 0.8 and 0.6 lights. The 0.2 light is over the
    // budget and gets no pass.
    ASSERT_EQ(g_Draws.size(), 3u);
    // This is 0.1 / 0.301, about 0.332. The fade falls towards 0 as the last pixel light's score
    // nears that of the next light down, so a light that drops out of the budget does not vanish
    // at once. The 0.001 keeps the divisor above zero when the scores are equal.
    const float fade = (0.6f - 0.5f) / (0.8f - 0.5f + 0.001f);
    const ColorRGBAf& c = second.GetFinalColor();
    // The faded light is the second in score order, hence the last draw. The fade scales alpha as
    // well as the three colour channels.
    ExpectVector(g_Draws[2].lightColor, Vector4f(c.r * fade, c.g * fade, c.b * fade, c.a * fade),
                 "the last additive light at its fade");
}

TEST_F(ForwardLoopTest, PassesAreChosenByLightModeLightmapAndOptions)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* shader;
        // 255 stands for no lightmap, and a lower value is a lightmap index. With the vertex-lit
        // shader, 255 selects the Vertex pass and 3 the VertexLM pass.
        UInt8 lightmap;
        bool softVegetation;
        bool pointLight;
        std::vector<std::string> passes;
        // One entry per pass that was set up, so the unlit shader with its option on expects two,
        // both for the same object.
        std::vector<std::string> lightmapSetups;
    } const cases[] = {
        {"no additional lights: the base pass only", kLitText, "Lit", 255, false, false, {"o: Lit 0"},
         {"255 forward"}},
        {"a shader without the additive pass", kBaseOnlyText, "BaseOnly", 255, false, true, {"o: BaseOnly 0"},
         {"255 forward"}},
        {"vertex-lit fallback, no lightmap", kVertexLitText, "VertexLit", 255, false, false, {"o: VertexLit 0"},
         {"255 vertex"}},
        {"vertex-lit fallback, lightmapped", kVertexLitText, "VertexLit", 3, false, false, {"o: VertexLit 1"},
         {"3 vertex"}},
        {"an unlit pass without its option", kUnlitText, "Unlit", 255, false, false, {"o: Unlit 0"},
         {"255 forward"}},
        {"an unlit pass with its option", kUnlitText, "Unlit", 255, true, false, {"o: Unlit 0", "o: Unlit 1"},
         {"255 forward", "255 forward"}},
        {"neither a forward nor a vertex-lit subshader", kPrePassOnlyText, "PrePassOnly", 255, false, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        Reset();
        g_SoftVegetation = c.softVegetation;
        AddLight(Directional(ColorRGBAf(1, 1, 1, 1), 1.0f));
        if (c.pointLight)
            AddLight(Point(Vector3f(0, 0, 5), ColorRGBAf(1, 1, 1, 1), 1.0f, kLightRenderImportant));
        culling.visibleLights.hasMainLight = 1;
        DrawRenderer renderer("o", {MaterialOf(c.text, c.shader)});
        renderer.lightmap = c.lightmap;
        // The object's list must name the point light as well: adding it to the scene alone gives
        // the object no additive pass. In the BaseOnly case the light is listed, yet there is
        // still one draw, as the shader has no pass for it.
        AddVisible(renderer, 5, c.pointLight ? std::vector<int>{0, 1} : std::vector<int>{0});
        Render();
        EXPECT_EQ(Passes(), c.passes) << c.name;
        EXPECT_EQ(g_LightmapSetups, c.lightmapSetups) << c.name;
    }
}

// Renderers of one material in a row share its subshader but not always its
// passes: a lightmap or an additional light between two that have none
// gets the passes of its own.
TEST_F(ForwardLoopTest, RenderersOfOneMaterialInARowEachGetThePassesOfTheirLightmapAndLights)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* shader;
        UInt8 middleLightmap;
        bool middlePointLight;
        std::vector<std::string> passes;
    } const cases[] = {
        {"a lightmapped one between two unlightmapped", kVertexLitText, "VertexLit", 3, false,
         {"a: VertexLit 0", "b: VertexLit 1", "c: VertexLit 0"}},
        {"one with an additional light between two without", kLitText, "Lit", 255, true,
         {"a: Lit 0", "b: Lit 0", "b: Lit 1", "c: Lit 0"}},
    };
    for (const Case& c : cases)
    {
        Reset();
        AddLight(Directional(ColorRGBAf(1, 1, 1, 1), 1.0f));
        // Added in both cases, but it reaches an object only through the index lists below, where
        // at most b names index 1.
        AddLight(Point(Vector3f(0, 0, 5), ColorRGBAf(1, 1, 1, 1), 1.0f, kLightRenderImportant));
        culling.visibleLights.hasMainLight = 1;
        Material* material = MaterialOf(c.text, c.shader);
        // The three share one material pointer and one depth, which lets them follow each other as
        // a run. That is the situation in which passes worked out for a could wrongly be kept for
        // b, or those of b for c.
        DrawRenderer a("a", {material}), b("b", {material}), cc("c", {material});
        b.lightmap = c.middleLightmap;
        AddVisible(a, 5, {0});
        AddVisible(b, 5, c.middlePointLight ? std::vector<int>{0, 1} : std::vector<int>{0});
        AddVisible(cc, 5, {0});
        Render();
        std::vector<std::string> passes = Passes();
        // Sorting takes the draw order out of the check. An order such as a 0, b 0, c 0, b 1
        // becomes a 0, b 0, b 1, c 0, the form in which the cases are written.
        std::sort(passes.begin(), passes.end());
        EXPECT_EQ(passes, c.passes) << c.name;
    }
}

// Renders of one loop, as two cameras in a frame: what one worked out for a
// material, the lights and the quality's options is not kept for the next
// once they changed.
TEST_F(ForwardLoopTest, ASecondRenderSeesTheMaterialAndLightsChangedSinceTheFirst)
{
    Material* material = MaterialOf(kLitText, "Lit");
    // These materials are made just for their shaders, which are later put on the one material
    // that both renderers keep.
    Shader* vertexLit = MaterialOf(kVertexLitText, "VertexLit")->GetShader();
    Shader* unlit = MaterialOf(kUnlitText, "Unlit")->GetShader();
    DrawRenderer a("a", {material}), b("b", {material});
    // Rebuilds lights and visible objects for each render while the loop, the renderers and the
    // material stay the same. Whatever differs between two results comes from what was changed in
    // between, not from new objects.
    const auto render = [&](bool pointLight) {
        Reset();
        AddLight(Directional(ColorRGBAf(1, 1, 1, 1), 1.0f));
        AddLight(Point(Vector3f(0, 0, 5), ColorRGBAf(1, 1, 1, 1), 1.0f, kLightRenderImportant));
        culling.visibleLights.hasMainLight = 1;
        AddVisible(a, 5, pointLight ? std::vector<int>{0, 1} : std::vector<int>{0});
        AddVisible(b, 5, pointLight ? std::vector<int>{0, 1} : std::vector<int>{0});
        Render();
        std::vector<std::string> passes = Passes();
        std::sort(passes.begin(), passes.end());
        return passes;
    };
    EXPECT_EQ(render(true), (std::vector<std::string>{"a: Lit 0", "a: Lit 1", "b: Lit 0", "b: Lit 1"}));
    EXPECT_EQ(render(false), (std::vector<std::string>{"a: Lit 0", "b: Lit 0"})) << "the point light went";
    // The material's address stays the same while its shader changes, so a choice of subshader
    // remembered by material pointer alone would still draw the Lit passes here.
    material->SetShader(vertexLit);
    EXPECT_EQ(render(false), (std::vector<std::string>{"a: VertexLit 0", "b: VertexLit 0"})) << "the shader changed";
    // The quality's pass options change between renders, the entries' own flags do not.
    material->SetShader(unlit);
    EXPECT_EQ(render(false), (std::vector<std::string>{"a: Unlit 0", "b: Unlit 0"}));
    // Nothing but the service's answer changes here: same material, same shader, same lights. The
    // second pass of the unlit shader must appear for both renderers.
    g_SoftVegetation = true;
    EXPECT_EQ(render(false), (std::vector<std::string>{"a: Unlit 0", "a: Unlit 1", "b: Unlit 0", "b: Unlit 1"}))
        << "the option came on";
}

TEST_F(ForwardLoopTest, BasePassesCarryTheHarmonicsAndUnlitPassesNone)
{
    DrawRenderer lit("lit", {MaterialOf(kLitText, "Lit")});
    DrawRenderer unlit("unlit", {MaterialOf(kUnlitText, "Unlit")});
    lighttest::LightSpec sky = Directional(ColorRGBAf(1, 1, 1, 1), 1.0f);
    // Not important, and hasMainLight is not set in this test, so the light gets no pixel pass and
    // has to reach the base pass through the harmonics.
    sky.renderMode = kLightRenderNotImportant;
    AddLight(sky);
    AddVisible(lit, 5, {0});
    AddVisible(unlit, 6, {0});
    Render();
    ASSERT_EQ(g_Draws.size(), 2u);
    // Picks the draws by renderer name, so the test does not depend on which of the two objects is
    // drawn first.
    const Draw& base = g_Draws[0].renderer == "lit" ? g_Draws[0] : g_Draws[1];
    const Draw& always = g_Draws[0].renderer == "lit" ? g_Draws[1] : g_Draws[0];
    // A directional light that is not important goes into the harmonics.
    EXPECT_NE(base.shA.x * base.shA.x + base.shA.y * base.shA.y + base.shA.z * base.shA.z, 0.0f);
    // Both objects list the same light, so a zero here comes from the kind of pass and not from a
    // lack of light. It also shows that harmonics set for the lit object do not stay behind for
    // the unlit one.
    ExpectVector(always.shA, Vector4f(0, 0, 0, 0), "an unlit pass sees no harmonics");
}

TEST_F(ForwardLoopTest, EqualConsecutiveDrawsSkipTheirSetupAndBatch)
{
    const std::vector<std::string> batched = {"batch a b"};
    const std::vector<std::string> apart = {"draw a", "draw b"};
    struct Case
    {
        const char* name;
        void (*change)(DrawRenderer& second);
        // Counted through the lightmap service, which runs once per renderer setup. A value of 1
        // for two draws means the second reused the setup of the first.
        size_t setups;
        /// What reached the device: runs the batch drew at once, or draws alone.
        std::vector<std::string> log;
    } const cases[] = {
        {"equal", [](DrawRenderer&) {}, 1, batched},
        {"another property block", [](DrawRenderer& r) { r.propertyHash = 7; }, 2, apart},
        {"another lightmap tiling", [](DrawRenderer& r) { r.tiling = Vector4f(0.5f, 1, 0, 0); }, 2, apart},
        {"another tiling, statically batched",
         [](DrawRenderer& r) {
             r.tiling = Vector4f(0.5f, 1, 0, 0);
             r.staticBatch = 1;
         },
         1, batched},
    };
    for (const Case& c : cases)
    {
        Reset();
        Material* material = MaterialOf(kLitText, "Lit");
        AddLight(Directional(ColorRGBAf(1, 1, 1, 1), 1.0f));
        culling.visibleLights.hasMainLight = 1;
        DrawRenderer first("a", {material});
        DrawRenderer second("b", {material});
        // Both statically batched or neither: the sort keeps batches apart.
        c.change(second);
        // Has to follow c.change, which may have set the batch on the second renderer. Copied
        // earlier, the two would differ and the sort would part them.
        first.staticBatch = second.staticBatch;
        if (first.staticBatch != 0)
            first.tiling = Vector4f(0.25f, 1, 0, 0);
        // Both have to be batchable, so that "draw a", "draw b" in a case comes from the property
        // under test and not from a renderer that could not batch at all.
        first.batchable = second.batchable = true;
        AddVisible(first, 5, {0});
        AddVisible(second, 5, {0});
        Render();
        // A batched run still records one entry per object in g_Draws, so the count stays 2 in
        // each case. What tells a batch from separate draws is g_Log.
        EXPECT_EQ(g_Draws.size(), 2u) << c.name;
        // In the static case the tilings differ, 0.25 against 0.5, and yet one setup is enough:
        // the loop hands the service (1, 1, 0, 0) for a static batch, so the renderers' own values
        // do not matter.
        EXPECT_EQ(g_LightmapSetups.size(), c.setups) << c.name;
        EXPECT_EQ(g_Log, c.log) << c.name;
        if (first.staticBatch != 0 && !g_LightmapTilings.empty())
            ExpectVector(g_LightmapTilings[0], Vector4f(1, 1, 0, 0), "a static batch's tiling is in its vertices");
        for (const Draw& draw : g_Draws)
            EXPECT_EQ(draw.pass, "Lit 0") << c.name << ": the kept binding draws the second";
    }
}

TEST_F(ForwardLoopTest, ObjectsLitByOtherLightsBatchWhenTheirPassesReadNoLights)
{
    // Each object is lit by a point light of its own: the records differ.
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<std::string> log;
        bool lightRecords;
    } const cases[] = {
        {"unlit passes", kUnlitText, {"batch a b"}, false},
        {"a base pass reads the lights", kBaseOnlyText, {"draw a", "draw b"}, true},
    };
    for (const Case& c : cases)
    {
        Reset();
        // With no pixel lights both auto lights stay out of additive passes. The light records are
        // then the one thing that differs between a and b.
        g_PixelLights = 0;
        Material* material = MaterialOf(c.text, c.name);
        AddLight(Point(Vector3f(-2, 0, 5), ColorRGBAf(1, 0, 0, 1), 1.0f, kLightRenderAuto));
        AddLight(Point(Vector3f(2, 0, 5), ColorRGBAf(0, 0, 1, 1), 1.0f, kLightRenderAuto));
        DrawRenderer a("a", {material});
        DrawRenderer b("b", {material});
        a.batchable = b.batchable = true;
        // Index 0 for a and index 1 for b. Since BaseOnly reads the lights, these different lists
        // part the draws; the unlit shader does not read them, and the two still batch.
        AddVisible(a, 5, {0});
        AddVisible(b, 5, {1});
        // Drawn after both, while the range's records are still there.
        LightBufferProbe probe(*loop);
        GetRenderManager().AddRenderable(2100, &probe);
        Render();
        // The manager was given the address of a local object, so it has to be taken out before
        // the probe goes out of scope at the end of the case.
        GetRenderManager().RemoveRenderable(&probe);
        EXPECT_EQ(g_Log, c.log) << c.name;
        // Lights are chosen only for objects whose passes read them.
        EXPECT_EQ(probe.lightBytes != 0, c.lightRecords) << c.name;
    }
}

TEST_F(ForwardLoopTest, EqualDrawsStillEndTheRunWhereBatchingIsRestrictedUnlessStaticallyBatched)
{
    // The pre-pass hands its leftovers to the forward loop with batching restricted.
    RenderLoopStages leftovers;
    // Wraps the normal loop and changes a single setting. The settings arrive as a const
    // reference, so the change is made on a copy.
    leftovers.forward = [](RenderLoop& loop, RenderQueue& queue, const RenderRangeSettings& settings) {
        RenderRangeSettings restricted = settings;
        restricted.restrictBatching = true;
        RunForwardLoop(loop, queue, restricted);
    };
    struct Case
    {
        const char* name;
        bool restricted;
        bool softVegetation;
        int staticBatch;
        std::vector<std::string> log;
    } const cases[] = {
        {"the pre-pass leftovers", true, false, 0, {"draw a", "draw b"}},
        {"the pre-pass leftovers, statically batched", true, false, 1, {"batch a b"}},
        // Each object's second unlit pass comes after both first ones.
        {"two passes each", false, true, 0, {"draw a", "draw b", "draw a", "draw b"}},
        {"two passes each, statically batched", false, true, 1, {"batch a b", "batch a b"}},
    };
    Material* material = MaterialOf(kUnlitText, "Unlit");
    for (const Case& c : cases)
    {
        Reset();
        // Starts from the installed stages and replaces just the forward one. It is written in
        // each case, so the restricted wrapper from the first two does not stay in place for the
        // last two.
        RenderLoopStages stages = GetRenderLoopStages();
        stages.forward = c.restricted ? leftovers.forward : RunForwardLoop;
        SetRenderLoopStages(stages);
        g_SoftVegetation = c.softVegetation;
        DrawRenderer a("a", {material});
        DrawRenderer b("b", {material});
        AddBatchablePair(a, b, c.staticBatch);
        Render();
        EXPECT_EQ(g_Log, c.log) << c.name;
    }
}

TEST_F(ForwardLoopTest, RenderablesAreDrawnBetweenTheEntriesOfTheirQueue)
{
    Material* early = MaterialOf(kBaseOnlyText, "BaseOnly");
    // A second material on the same shader, so that moving b to queue 2400 leaves a where it was.
    // Both objects are at depth 5, which leaves the queue to decide their order.
    Material* late = Keep(Material::CreateMaterial(early->GetShader(), 0));
    late->SetCustomRenderQueue(2400);
    DrawRenderer a("a", {early});
    DrawRenderer b("b", {late});
    AddVisible(a, 5);
    AddVisible(b, 5);
    // 2100 falls between the two entries, 2450 comes after the last opaque one, and 3000 belongs
    // to a range that has no entries here. The last two show that Renderables are still drawn when
    // no entry follows them.
    LoggedRenderable between("renderable 2100"), after("renderable 2450"), transparent("renderable 3000");
    GetRenderManager().AddRenderable(2100, &between);
    GetRenderManager().AddRenderable(2450, &after);
    GetRenderManager().AddRenderable(3000, &transparent);
    Render();
    GetRenderManager().RemoveRenderable(&between);
    GetRenderManager().RemoveRenderable(&after);
    GetRenderManager().RemoveRenderable(&transparent);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"draw a", "renderable 2100", "draw b", "renderable 2450",
                                               "renderable 3000"}));
}

namespace
{
// Differs from the Lit shader in the ShadowSupport tag on the additive pass, which lets that pass
// read the shadow map of an additional light.
const char* const kShadowedLitText = R"(Shader "Forward/ShadowedLit" {
    SubShader {
        Pass { Tags { "LightMode"="ForwardBase" } Color (1,0,0,1) }
        Pass { Tags { "LightMode"="ForwardAdd" "ShadowSupport"="True" } Color (0,1,0,1) }
    } })";

const char* LightKind(const VisibleLight& light)
{
    return light.type == kLightTypeDirectional ? "sun" : "lamp";
}

/// Shadow code that logs what the loop asks of it.
ForwardShadowHooks LoggingShadowHooks()
{
    ForwardShadowHooks hooks;
    hooks.supportsShadows = [] { return true; };
    hooks.isInShadowRange = [](const CullingOutput&, const AABB&) { return g_InShadowRange; };
    hooks.renderLightShadowMap = [](RenderLoop&, const ShadowMapRequest& request, ShadowMapResult& result) {
        // Holds the light kind and the x extent of the receivers' box, rounded to two decimals so
        // that small float differences do not change the text.
        char text[64];
        std::snprintf(text, sizeof(text), "map %s %.2f..%.2f", LightKind(*request.light), request.receiverBounds.min.x,
                      request.receiverBounds.max.x);
        g_Log.push_back(text);
        // Supplies a non-null address that serves as a token for a map. No render texture lies
        // behind it, so it must not be dereferenced; the hooks here ignore the pointer they are
        // handed back.
        static int fakeTexture;
        result.shadowMap = g_MapsFail ? nullptr : reinterpret_cast<RenderTexture*>(&fakeTexture);
    };
    hooks.setupShadowReceiverParams = [](RenderLoop&, const VisibleLight& light, const ShadowMapResult&, bool) {
        g_Log.push_back(std::string("receiver ") + LightKind(light));
    };
    hooks.setShadowKeywordsForLight = [](const VisibleLight&, bool screenSpace) {
        g_Log.push_back(screenSpace ? "keywords screen" : "keywords hard");
    };
    hooks.setNoShadowKeywords = [] { g_Log.push_back("keywords off"); };
    // Logged for maps that were really made. The "no map made" case has a "map" entry but no
    // "release", because there the result was null.
    hooks.releaseShadowMap = [](RenderTexture*) { g_Log.push_back("release"); };
    return hooks;
}

/// Culling's mark of a light that casts shadows for the camera.
int g_ShadowEntry = 0;
} // namespace

TEST_F(ForwardLoopTest, ShadowMapsAreMadeBeforeDrawingAndReadByTheirReceivers)
{
    const ForwardShadowHooks hooks = LoggingShadowHooks();
    // The loop is given a pointer to a local object, so the hooks must be cleared at the end of
    // the test, before that object is gone.
    SetForwardShadowHooks(&hooks);
    lighttest::LightSpec sunSpec = Directional(ColorRGBAf(1, 1, 1, 1), 1.0f);
    sunSpec.shadows = kShadowHard;
    // Each range ends with the keywords off; the transparent one follows the
    // opaque one. A base pass is set up with its keywords, which go off once
    // its draw is handed to the batch; the batch draws it at the next flush.
    const std::vector<std::string> shadowed = {
        "map sun -0.51..0.51", "keywords off", "receiver sun", "keywords hard", "keywords off", "draw o",
        "keywords off", "release", "keywords off"};
    // In order: the base pass set up without shadows, its draw at the flush, the end of the opaque
    // range and the end of the empty transparent range.
    const std::vector<std::string> unshadowed = {"keywords off", "draw o", "keywords off", "keywords off"};
    struct Case
    {
        const char* name;
        int qualityShadows;
        bool inRange;
        bool receives;
        int queue;
        bool mapsFail;
        std::vector<std::string> log;
    } const cases[] = {
        {"a receiver under a shadowed main light", 2, true, true, -1, false, shadowed},
        {"shadows off in the quality level", 0, true, true, -1, false, unshadowed},
        {"out of shadow range", 2, false, true, -1, false, unshadowed},
        {"a renderer that receives none", 2, true, false, -1, false, unshadowed},
        {"the transparent range", 2, true, true, 3000, false,
         {"keywords off", "keywords off", "draw o", "keywords off"}},
        {"no map made", 2, true, true, -1, true,
         {"map sun -0.51..0.51", "keywords off", "keywords off", "draw o", "keywords off", "keywords off"}},
    };
    for (const Case& c : cases)
    {
        Reset();
        g_QualityShadows = c.qualityShadows;
        g_InShadowRange = c.inRange;
        g_MapsFail = c.mapsFail;
        AddLight(sunSpec);
        // Has to come after AddLight, which creates the entry at index 0. The light counts as a
        // shadow caster through this mark together with the shadows field of its spec.
        culling.visibleLights.lights[0].shadowLightEntry = &g_ShadowEntry;
        culling.visibleLights.hasMainLight = 1;
        Material* material = MaterialOf(kLitText, "Lit");
        // A queue of -1 leaves the material in the queue of its shader, in the opaque range, while
        // 3000 moves it to the transparent one.
        material->SetCustomRenderQueue(c.queue);
        DrawRenderer renderer("o", {material});
        renderer.receiveShadows = c.receives;
        AddVisible(renderer, 5, {0});
        Render();
        EXPECT_EQ(g_Log, c.log) << c.name;
    }
    // The checks in the loop above are EXPECTs, which do not leave the function, so a failed case
    // still gets here and clears the hooks.
    SetForwardShadowHooks(nullptr);
}

TEST_F(ForwardLoopTest, AnExtraShadowedLightGetsAMapUnlessItIsBeyondTheShadowDistance)
{
    const ForwardShadowHooks hooks = LoggingShadowHooks();
    SetForwardShadowHooks(&hooks);
    g_QualityShadows = 1;
    struct Case
    {
        const char* name;
        Vector3f lampPosition;
        std::vector<std::string> log;
    } const cases[] = {
        // The lamp's record holds the object's box; its pass reads its map.
        // The base draw waits in the batch until the additive pass flushes it.
        {"near", Vector3f(0, 0, 8),
         {"map lamp -0.51..0.51", "keywords off", "keywords off", "draw o", "receiver lamp", "keywords hard",
          "draw o", "keywords off", "keywords off", "release", "keywords off"}},
        // 100 deep with range 10: its nearest reach, 90, lies past 50.
        {"beyond the shadow distance", Vector3f(0, 0, 100),
         {"keywords off", "draw o", "draw o", "keywords off", "keywords off"}},
    };
    for (const Case& c : cases)
    {
        Reset();
        lighttest::LightSpec lamp = Point(c.lampPosition, ColorRGBAf(1, 1, 1, 1), 1.0f, kLightRenderImportant);
        lamp.shadows = kShadowHard;
        AddLight(lamp);
        culling.visibleLights.lights[0].shadowLightEntry = &g_ShadowEntry;
        DrawRenderer renderer("o", {MaterialOf(kShadowedLitText, "ShadowedLit")});
        AddVisible(renderer, 5, {0});
        Render();
        EXPECT_EQ(g_Log, c.log) << c.name;
    }
    SetForwardShadowHooks(nullptr);
}

TEST_F(ForwardLoopTest, OnlyARendererFadingBetweenLevelsDrawsWithTheLODFadeKeyword)
{
    Material* material = MaterialOf(kBaseOnlyText, "BaseOnly");
    DrawRenderer alone("alone", {material});
    DrawRenderer fading("fading", {material});
    // Culling's value for a renderer in no LOD group, and a group's fade.
    AddVisible(alone, 5);
    // The empty list stands for no lights and is spelled out so that the fade can follow it. A
    // fade of 0.5 puts this renderer halfway between two levels.
    AddVisible(fading, 6, {}, 0.5f);
    Render();
    ASSERT_EQ(g_Draws.size(), 2u);
    // Compares by renderer name, so the check holds in either draw order, including the one where
    // the keyword must go off again after the fading object.
    for (const Draw& draw : g_Draws)
        EXPECT_EQ(draw.lodFadeKeyword, draw.renderer == "fading") << draw.renderer;
}

TEST(ForwardLoopScale, TheObjectScaleCarriesTheLODFadeAndItsKeyword)
{
    // Declared before the first call of SetObjectScaleAndLODFade, as the scale and fade are read
    // back from this device's values.
    ShaderTests::ProgramTestDevice device;
    const int keyword = ShaderKeywords::GetOrCreate("ENABLE_LOD_FADE");
    struct Case
    {
        float fade;
        bool keywordOn;
    } const cases[] = {{0.999f, false}, {0.5f, true}, {0.0f, true}, {0.9991f, true}};
    for (const Case& c : cases)
    {
        SetObjectScaleAndLODFade(0.25f, c.fade);
        // The fade goes into z and the object scale of 0.25 into w, while x and y stay 0.
        ExpectVector(device.GetBuiltinParamValues().GetInstanceVectorParam(), Vector4f(0, 0, c.fade, 0.25f),
                     "velto_Scale");
        EXPECT_EQ(GlobalShaderKeywords().IsEnabled(keyword), c.keywordOn) << c.fade;
    }
    // The global keyword set outlives this test, and the last case leaves the fade keyword on, so
    // it is cleared for the tests that follow.
    GlobalShaderKeywords().Reset();
}
