// Passes built from small texts: light modes, validation against the device
// and the removal rules, vertex channels, texture combiners, grab passes.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/shaders/passes/GrabPass.h"
#include "Runtime/shaders/passes/LightModes.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/runtime/tests/ConsoleCapture.h"
#include "Runtime/shaders/runtime/tests/RuntimeShaderFixture.h"

#include <string>
#include <vector>

using namespace Tintora;
using ShaderTests::ConsoleCapture;
using ShaderTests::RuntimeShaderTest;

namespace
{
// Wraps a pass body in the smallest complete shader. The raw literal opens the shader, subshader
// and pass, and the plain literal after the body closes those three braces, so the body must be
// balanced in itself.
std::string OnePass(const std::string& passBody)
{
    return R"(Shader "one" { SubShader { Pass { )" + passBody + " } } }";
}

// Text to paste into a pass body to give it both programs. The vertex entry carries the GLSL for
// both stages under VERTEX and FRAGMENT, and the fragment entry holds only the marker.
const char* kGlslProgram = R"(Program "vp" { SubProgram "gles " { Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
void main() { gl_Position = vec4(0.0); }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } })";
} // namespace

// Builds a one-pass shader for each row and reads the light mode back both as a plain value and
// packed into the pass's bits.
TEST_F(RuntimeShaderTest, LightModesComeFromTheTagInAnyCase)
{
    struct Case
    {
        const char* body;
        int mode;
        // Expected low bit of the packed light mode word, set by the RequireOptions tag and
        // independent of the mode.
        int softVegetation;
        bool error;
    };
    // Without a LightMode tag the mode follows Lighting: On gives Vertex, Off gives Always. The
    // last row shows a tag winning over Lighting On, and an unknown option leaving the low bit
    // clear. An unknown mode name still builds, falling back to Always with a logged message.
    const Case cases[] = {
        {R"(Tags { "LightMode"="ShAdOwCaStEr" })", kLightModeShadowCaster, 0, false},
        {R"(Tags { "LightMode"="forwardadd" })", kLightModeForwardAdd, 0, false},
        {R"(Tags { "LightMode"="Forwardbasex" })", kLightModeAlways, 0, true},
        {"Lighting On", kLightModeVertex, 0, false},
        {"Lighting Off", kLightModeAlways, 0, false},
        {R"(Tags { "RequireOptions"="softvegetation" })", kLightModeAlways, 1, false},
        {R"(Lighting On Tags { "LightMode"="Always" "RequireOptions"="Other" })", kLightModeAlways, 0, false},
    };
    for (const Case& c : cases)
    {
        // A fresh capture per row, so the message logged for the misspelled mode cannot leak into
        // the rows that expect none.
        testsupport::LogCapture log;
        RuntimeShader* shader = Build(OnePass(c.body));
        ASSERT_NE(shader, nullptr) << c.body << Messages();
        RuntimePass& pass = *shader->GetSubShader(0).passes[0];
        EXPECT_EQ(pass.GetLightMode(), c.mode) << c.body;
        // The mode sits above bit 16 and the soft vegetation flag in bit 0. The shift binds
        // tighter than the or, so the RequireOptions row expects (kLightModeAlways << 16) | 1.
        EXPECT_EQ(pass.GetLightModeBits(), c.mode << 16 | c.softVegetation) << c.body;
        // Comparing with the flag tests both directions: the bad row must log the message and the
        // other rows must not.
        EXPECT_EQ(log.Contains("Invalid lightMode: Forwardbasex"), c.error) << c.body;
    }
}

// Each row puts its passes in a first subshader and follows it with a plain fallback subshader.
// The shader therefore builds even when the first one is dropped, and the subshader count tells
// which of the two happened.
TEST_F(RuntimeShaderTest, UnsupportedPassesFollowTheRemovalRules)
{
    // Min blending is what this device lacks.
    PassDeviceSupport support;
    support.blendMinMax = false;
    UseDeviceSupport(support);
    // Spliced into the second pass of a row to make that pass unsupported; the row's text leaves
    // the pass open until after it.
    const char* bad = "BlendOp Min";
    struct Case
    {
        const char* name;
        std::string subShader;
        int subShaders;
        const char* passes;  // of subshader 0
        // Number of usable passes, which can be smaller than the pass list. It also marks the row
        // without an unsupported pass: only there is it 2, and only there must the console stay
        // free of the state message.
        int passCount;
        int shadowCasterPass;
    };
    // Pass names come back in upper case, so "a" is expected as "A". When the subshader is
    // dropped, the fallback moves to index 0 and its name is the one read. The unsupported caster
    // keeps its place in the list, but the count stops at 1 and no shadow caster index is set.
    const Case cases[] = {
        {"an RGBM lightmap pass goes quietly",
         std::string(R"(Pass { Name "a" } Pass { Name "rgbm" Tags { "LightMode"="VertexLMRGBM" } )") + bad + " }",
         2, "A", 1, -1},
        {"any other drops the subshader", std::string(R"(Pass { Name "a" } Pass { Name "b" )") + bad + " }", 1,
         "FALLBACK", 1, -1},
        {"a shadow caster at the end stays listed, uncounted",
         std::string(R"(Pass { Name "a" } Pass { Name "caster" Tags { "LightMode"="ShadowCaster" } )") + bad + " }",
         2, "A,CASTER", 1, -1},
        {"a supported shadow caster is found",
         R"(Pass { Name "a" } Pass { Name "caster" Tags { "LightMode"="ShadowCaster" } })", 2, "A,CASTER", 2, 1},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        RuntimeShader* shader =
            Build("Shader \"r\" { SubShader { " + c.subShader + " } SubShader { Pass { Name \"fallback\" } } }");
        ASSERT_NE(shader, nullptr) << c.name;
        ASSERT_EQ(shader->GetSubShaderCount(), c.subShaders) << c.name;
        const RuntimeSubShader& first = shader->GetSubShader(0);
        std::string names;
        // Walks the whole list rather than the first passCount entries, since an uncounted shadow
        // caster must show up in the names too.
        for (const RuntimePass* pass : first.passes)
            names += (names.empty() ? "" : ",") + pass->GetName();
        EXPECT_EQ(names, c.passes) << c.name;
        EXPECT_EQ(first.passCount, c.passCount) << c.name;
        EXPECT_EQ(first.shadowCasterPass, c.shadowCasterPass) << c.name;
        // The pass says why it cannot run; its removal is not reported.
        EXPECT_EQ(console.Contains("shader state not supported"), c.passCount != 2) << c.name;
        EXPECT_FALSE(console.Contains("removed")) << c.name;
    }
}

// With fixed function switched off, a pass without programs cannot run. The rows vary what is left
// beside such a pass, which decides whether the subshader is dropped or kept and what is printed.
TEST_F(RuntimeShaderTest, WithoutFixedFunctionPassesNeedBothProgramsAndRemovalsAreReported)
{
    PassDeviceSupport support;
    support.fixedFunction = false;
    UseDeviceSupport(support);
    struct Case
    {
        const char* name;
        std::string subShader;
        int subShaders;
        bool needsDefaultPass;
        // Text the console must contain; null means that nothing at all may be printed.
        const char* printed;
    };
    const std::string programs = kGlslProgram;
    // A remaining ordinary programmable pass does not save the subshader, but a remaining shadow
    // pass does, with needsDefaultPass set. The row that loses all its passes expects three
    // adjoining lines in one string, so their order is tested as well.
    const Case cases[] = {
        {"programs in every pass", "Pass { " + programs + " }", 2, false, nullptr},
        {"all passes removed", R"(Pass { Name "ff" })", 1, false,
         "WARNING: Shader Unsupported: 'r' - Pass 'FF' has no shader programs (Fixed-Function not supported)\n"
         "WARNING: Shader Unsupported: 'r' - Pass 'FF' removed.\n"
         "WARNING: Shader Unsupported: 'r' - All passes removed\n"},
        {"a programmable pass remains", R"(Pass { Name "ff" } Pass { )" + programs + " }", 1, false,
         "Unsupported: 'r' - Has unsupported passes\n"},
        {"only a shadow pass remains",
         R"(Pass { Name "ff" } Pass { Tags { "LightMode"="ShadowCollector" } )" + programs + " }", 2, true,
         "Unsupported: 'r' - Pass 'FF' removed.\n"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        // The fallback subshader needs programs of its own here, because a bare pass would be
        // unsupported too and Build would have nothing to return.
        RuntimeShader* shader =
            Build("Shader \"r\" { SubShader { " + c.subShader + " } SubShader { Pass { " + programs + " } } }");
        ASSERT_NE(shader, nullptr) << c.name << Messages();
        EXPECT_EQ(shader->GetSubShaderCount(), c.subShaders) << c.name;
        // In the rows that expect one subshader, index 0 is the fallback, whose single pass has
        // programs and so needs no default pass.
        EXPECT_EQ(shader->GetSubShader(0).needsDefaultPass, c.needsDefaultPass) << c.name;
        if (c.printed == nullptr)
            EXPECT_EQ(console.Printed(), "") << c.name;
        else
            EXPECT_TRUE(console.Contains(c.printed)) << c.name << "\n" << console.Printed();
    }
}

// The empty pass in the second subshader is refused along with the SetTexture one, so no subshader
// is left and Build returns null.
TEST_F(RuntimeShaderTest, ARefusedTextureCombinerMakesThePassUnsupported)
{
    // Has to be set before Build, because the combiners are requested while the passes are being
    // built.
    device.refuseCombiners = true;
    ConsoleCapture console;
    RuntimeShader* shader = Build(R"(Shader "c" { SubShader { Pass { SetTexture [_MainTex] { combine texture } } }
                                    SubShader { Pass { } } })");
    ASSERT_EQ(shader, nullptr) << "both subshaders need combiners";
    EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'c' - Invalid texture combiner\n"))
        << console.Printed();
}

// Uses one texture per kind of coordinate source: a reflected cube, a plain 2D texture and an
// object-linear one. The stage number picks the texture coordinate target, so stages 0, 1 and 2
// are looked up at kVertexCompTexCoord0 plus 0, 1 and 2.
TEST_F(RuntimeShaderTest, TextureStagesBindTheChannelsTheirTexGenReads)
{
    RuntimeShader* shader = Build(R"(Shader "s" {
        Properties { _Cube ("Cube", Cube) = "" { TexGen CubeReflect } _Main ("Main", 2D) = "white" { }
                     _Obj ("Obj", 2D) = "white" { TexGen ObjectLinear } }
        SubShader { Pass { Material { Diffuse (1,1,1,1) } Lighting Off ColorMaterial AmbientAndDiffuse
            SetTexture [_Cube] { combine texture } SetTexture [_Main] { combine texture * previous }
            SetTexture [_Obj] { constantColor [_Tint] combine texture * constant } } } })");
    ASSERT_NE(shader, nullptr) << Messages();
    const RuntimePass& pass = *shader->GetSubShader(0).passes[0];
    const ChannelAssigns& channels = pass.GetChannels();
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompVertex), kShaderChannelVertex);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompNormal), kShaderChannelNormal) << "cube reflect reads normals";
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompColor), kShaderChannelColor) << "colour material";
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord0), -1) << "no coordinates for the cube";
    // Stage 1 has its own target but still reads the mesh's first coordinate set: the target
    // follows the stage, the source does not.
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord0 + 1), kShaderChannelTexCoord0);
    EXPECT_EQ(channels.GetSourceForTarget(kVertexCompTexCoord0 + 2), -1) << "object-linear reads nothing";
    // One bit per mesh channel that is read. The two stages without coordinates add no texture
    // coordinate bit, leaving vertex, normal, colour and the first coordinate set.
    EXPECT_EQ(shader->GetSubShader(0).requiredChannels,
              (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                  (1u << kShaderChannelTexCoord0));

    // The device got the stages and the constant colour's property.
    ASSERT_EQ(device.lastCombiners.size(), 3u);
    EXPECT_EQ(device.lastCombiners[0].texGen, kTexGenCubeReflect);
    // _Tint is missing from the Properties block and appears only in constantColor, yet the stage
    // still refers to it by property ID.
    EXPECT_EQ(device.lastCombiners[2].constantColorPropertyID, GetPropertyID("_Tint"));
    EXPECT_TRUE(device.lastVertexColorOrLighting) << "colour material reads vertex colour";
    EXPECT_TRUE(pass.GetUsedProperties().count(GetPropertyID("_Tint")));
    EXPECT_TRUE(pass.GetUsedProperties().count(GetPropertyID("_Cube")));
}

// UsePass takes over the pass object itself rather than a copy, so what one shader does to the
// pass is visible in the other.
TEST_F(RuntimeShaderTest, PassesShareTheirStateAcrossSubShadersAndReleaseTheirCombiners)
{
    // Registered before Build so that UsePass can find the shader by name. The pass is written "p"
    // and requested as "P", matching the upper-cased pass names.
    library->texts["Base"] = R"(Shader "Base" { SubShader { Pass { Name "p" SetTexture [_A] { combine texture } } } })";
    RuntimeShader* shader = Build(R"(Shader "user" { SubShader { UsePass "Base/P" } })");
    ASSERT_NE(shader, nullptr) << Messages();
    RuntimePass* pass = shader->GetSubShader(0).passes[0];
    EXPECT_EQ(pass, library->built["Base"]->GetSubShader(0).passes[0]);
    // One reference for each of the two subshaders that list the pass.
    EXPECT_EQ(pass->GetRefCount(), 2);
    EXPECT_TRUE(pass->GetTextureCombiners().IsValid());
    // Releasing through the using shader also empties the combiners that the Base shader sees, and
    // the device must count exactly one deletion.
    shader->ReleaseResources();
    EXPECT_FALSE(pass->GetTextureCombiners().IsValid());
    EXPECT_EQ(device.combinersDeleted, 1);
}

TEST_F(RuntimeShaderTest, TheProgramValueHashFollowsTheValuesItsVariantsRead)
{
    RuntimeShader* shader = Build(R"(Shader "h" { SubShader { Pass {
        Program "vp" { SubProgram "gles " { Vector 0 [_Tint] "!!GLES
#ifdef VERTEX
void main() { gl_Position = vec4(0.0); }
#endif
" } } } } })");
    ASSERT_NE(shader, nullptr) << Messages();
    const RuntimePass& pass = *shader->GetSubShader(0).passes[0];
    // Two separate sheets with equal contents must hash alike, which shows that the hash depends
    // on values and not on which sheet holds them.
    PropertySheet a, b;
    a.SetVectorComponents(GetPropertyID("_Tint"), 1, 0, 0, 1);
    b.SetVectorComponents(GetPropertyID("_Tint"), 1, 0, 0, 1);
    EXPECT_EQ(pass.HashProgramValues(0, a), pass.HashProgramValues(0, b));
    // _Tint is the one parameter the variant declares, so changing it has to change the hash.
    b.SetVectorComponents(GetPropertyID("_Tint"), 0, 1, 0, 1);
    EXPECT_NE(pass.HashProgramValues(0, a), pass.HashProgramValues(0, b));
    EXPECT_NE(pass.HashProgramValues(0, a), pass.HashProgramValues(1, a)) << "the keyword words count";
}

namespace
{
// The camera's side of grab passes: numbered textures and what was done with them.
struct GrabRecorder
{
    // The hook lambdas capture nothing, so they reach the recorded state through this single
    // static instance, which outlives a test.
    static GrabRecorder& Get()
    {
        static GrabRecorder recorder;
        return recorder;
    }
    bool camera = true;
    int width = 64, height = 32;
    // Counts the textures handed out and doubles as the number of the latest one.
    int made = 0;
    std::vector<int> released, grabbed;
    std::vector<std::pair<int, ShaderPropertyID>> published;
    std::vector<int> formats;
};

// Builds hooks that do no rendering: each answers from the recorder or notes its call there, so a
// test can compare the exact order of grabs, releases and publications.
GrabPassHooks RecordingGrabHooks()
{
    GrabPassHooks hooks;
    hooks.hasCurrentCamera = [] { return GrabRecorder::Get().camera; };
    hooks.grabSize = [](int* w, int* h) {
        *w = GrabRecorder::Get().width;
        *h = GrabRecorder::Get().height;
    };
    hooks.cameraRendersHDR = [] { return true; };
    // A handle is just a counter cast to a pointer type and is not dereferenced here. Incrementing
    // first makes the first handle 1, so none of them is null.
    hooks.getTemporary = [](int, int, int format) -> GrabTextureHandle {
        GrabRecorder::Get().formats.push_back(format);
        return reinterpret_cast<GrabTextureHandle>(static_cast<intptr_t>(++GrabRecorder::Get().made));
    };
    hooks.releaseTemporary = [](GrabTextureHandle t) {
        GrabRecorder::Get().released.push_back(static_cast<int>(reinterpret_cast<intptr_t>(t)));
    };
    hooks.grab = [](GrabTextureHandle t) {
        GrabRecorder::Get().grabbed.push_back(static_cast<int>(reinterpret_cast<intptr_t>(t)));
    };
    hooks.publish = [](GrabTextureHandle t, ShaderPropertyID id) {
        GrabRecorder::Get().published.emplace_back(static_cast<int>(reinterpret_cast<intptr_t>(t)), id);
        // Creates the property's global texture entry, which the test later looks up to inspect
        // the texgen mode and matrix.
        GetGlobalProperties()->GetOrCreateTexEnv(id);
    };
    // With an identity projection, the offset tested in the final matrix can only come from the
    // conversion to texture space.
    hooks.projectionMatrix = [] {
        Matrix4x4f m;
        m.SetIdentity();
        return m;
    };
    return hooks;
}
} // namespace

TEST_F(RuntimeShaderTest, NamedGrabPassesGrabOncePerCameraRenderAndDefaultOnesEveryTime)
{
    // The expected lists name textures by number, so the recorder starts over and the first
    // texture is 1 again.
    GrabRecorder::Get() = GrabRecorder();
    const GrabPassHooks hooks = RecordingGrabHooks();
    SetGrabPassHooks(&hooks);
    PassDeviceSupport support;
    support.npotRenderTextures = support.renderTextures = true;
    UseDeviceSupport(support);
    RuntimeShader* shader = Build(R"(Shader "g" { SubShader {
        GrabPass { "_Behind" } GrabPass { "_Behind" } GrabPass { } GrabPass { } } })");
    ASSERT_NE(shader, nullptr) << Messages();
    const RuntimeSubShader& sub = shader->GetSubShader(0);
    ASSERT_EQ(sub.passCount, 4);
    // Applied in order, the passes grab 1 for the name, reuse 1, grab 2 for the default, then
    // release 2 and grab 3. A grab pass sets up no programs to draw with, hence the null result.
    for (RuntimePass* pass : sub.passes)
        EXPECT_EQ(pass->ApplyPass(0, shader->GetDefaultProperties(), nullptr), nullptr);

    GrabRecorder& r = GrabRecorder::Get();
    EXPECT_EQ(r.grabbed, (std::vector<int>{1, 2, 3})) << "the named texture once, each default one anew";
    EXPECT_EQ(r.released, (std::vector<int>{2})) << "the second default grab returns the first";
    const ShaderPropertyID behind = GetPropertyID("_Behind");
    const ShaderPropertyID grab = GetPropertyID("_GrabTexture");
    // The second named pass publishes texture 1 again even though it does not grab, so
    // publications outnumber grabs by four to three.
    const std::vector<std::pair<int, ShaderPropertyID>> published = {{1, behind}, {1, behind}, {2, grab}, {3, grab}};
    EXPECT_EQ(r.published, published);
    EXPECT_EQ(r.formats[0], device.GetDefaultHDRRTFormat()) << "an HDR camera grabs into the HDR format";
    const TexEnv* env = GetGlobalProperties()->FindTexEnv(grab);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->GetTexGenMode(), kTexGenEyeLinear);
    EXPECT_FLOAT_EQ(env->GetMatrix()[12], 0.5f) << "clip space to texture space";

    ReleaseGrabTextures();
    // Texture 2 was already returned earlier. The release adds the current default texture 3, then
    // the named texture 1, and leaves nothing to be reused.
    EXPECT_EQ(r.released, (std::vector<int>{2, 3, 1}));
    sub.passes[0]->ApplyPass(0, shader->GetDefaultProperties(), nullptr);
    EXPECT_EQ(r.grabbed.back(), 4) << "a new camera render grabs the named texture again";

    r.camera = false;
    // Applies a default grab pass, which would otherwise request a new texture every time, so an
    // unchanged count proves the camera check.
    sub.passes[2]->ApplyPass(0, shader->GetDefaultProperties(), nullptr);
    EXPECT_EQ(r.made, 4) << "outside camera rendering nothing happens";
    ResetGrabTextures();
    // The installed hooks are a local of this test, so they are withdrawn before it goes out of
    // scope.
    SetGrabPassHooks(nullptr);
}

// Render textures are supported and only arbitrary sizes are missing, so the size requirement
// alone decides. The ordinary pass beside the grab pass does not keep the subshader alive.
TEST_F(RuntimeShaderTest, GrabPassesNeedRenderTexturesOfAnySize)
{
    PassDeviceSupport support;
    support.renderTextures = true;
    support.npotRenderTextures = false;
    UseDeviceSupport(support);
    RuntimeShader* shader = Build(R"(Shader "g" { SubShader { GrabPass { } Pass { } } SubShader { Pass { } } })");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetSubShaderCount(), 1) << "the subshader with the grab pass is dropped";
}
