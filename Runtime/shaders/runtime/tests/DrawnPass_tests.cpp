// Runtime shaders drawn by the OpenGL ES devices on Mesa and read back: a
// GLSL pass whose program reads a colour property, through the text's
// "!!GLES" program on ES 2 and its "!!GLES3" program on ES 3, and a
// fixed-function pass blending a texture with the vertex colour over a known
// background, against Python's blend; the variant a keyword chooses.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/gfxdevice/programs/GpuProgram.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/passes/PassRenderHooks.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/programs/SubProgram.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/ShaderBuilder.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include <cstdlib>
#include <sstream>
#include <vector>
#include <string>

using namespace Tintora;

namespace
{
// Both devices' programs in one text; each device keeps the one it can run.
const char kColorShader[] = R"(Shader "Drawn/Color" {
Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
SubShader { Pass { Cull Off ZTest Always ZWrite Off
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex Vector 0 [_Color] "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex Vector 0 [_Color] "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
out lowp vec4 _glesFragColor;
void main() { _glesFragColor = _Color; }
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";

// Holds one built shader and its property sheet for a test. Build fills both members and TearDown
// frees them, so a test that builds repeatedly must free the earlier pair itself.
class DrawnPass : public GfxDeviceTests::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // A fatal failure in the base SetUp merely returns from that function, so it has to be
        // checked before going on without a device.
        if (HasFatalFailure())
            return;
        InitializeRuntime();
        // Keywords are process-wide; one left on by an earlier test could choose another variant
        // here.
        GlobalShaderKeywords().Reset();
    }
    void TearDown() override
    {
        // Either member may be null, after a failed build or when the test has freed them already.
        if (m_Sheet != nullptr)
            m_Sheet->Release(kMemShader);
        if (m_Shader != nullptr)
            VELTO_DELETE(m_Shader, kMemShader);
        // Comes after the shader and sheet are gone, because it destroys the global sheet and the
        // name tables.
        CleanupRuntime();
        DeviceTest::TearDown();
    }

    RuntimeShader* Build(const char* text)
    {
        std::unique_ptr<ParserShader> tree;
        // The platform follows the level under test, so the build keeps programs this device can
        // run.
        const int platform = Level() == 2 ? kShaderPlatformOpenGLES20 : kShaderPlatformOpenGLES30;
        // The texts here name no other shaders, so no dependencies are passed. The parse tree goes
        // away on return, while the shader stays in use.
        m_Shader = ParseShaderAndBuild(text, std::strlen(text), nullptr, tree, m_Errors, platform);
        if (m_Shader != nullptr)
        {
            // The build leaves the selection to its caller, and the tests read GetSubShader(0)
            // right after this.
            m_Shader->UpdateSubShaderSelection();
            m_Sheet = m_Shader->CreateMaterialProperties();
        }
        return m_Shader;
    }
    std::string Messages() const
    {
        std::string all;
        for (const ShaderError& error : m_Errors.GetErrors())
            all += error.message + "\n";
        return all;
    }
    // Draws over the whole target: the vertex programs pass positions through unchanged, so
    // corners at -1 and 1 are the edges of clip space.
    void DrawQuadWith(RuntimePass& pass)
    {
        SetPassThroughState();
        // Applied on every draw, so keywords, fog mode and sheet values changed since the last
        // draw take effect.
        pass.ApplyPass(0, *m_Sheet, nullptr);
        static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        m_Device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : kCorners)
            m_Device->ImmediateVertex(corner[0], corner[1], 0.0f);
        m_Device->ImmediateEnd();
    }

    RuntimeShader* m_Shader = nullptr;
    PropertySheet* m_Sheet = nullptr;
    ShaderErrors m_Errors;
};

TEST_P(DrawnPass, AGlslPassDrawsTheColourPropertyOnEitherDevice)
{
    ASSERT_NE(Build(kColorShader), nullptr) << Messages();
    RuntimePass& pass = *m_Shader->GetSubShader(0).passes[0];
    ASSERT_NE(pass.GetState().GetProgram(1), nullptr);
    // The text has a "gles" and a "gles3" program in this stage; just the one for the device may
    // remain.
    ASSERT_EQ(pass.GetState().GetProgram(1)->GetSubProgramCount(), 1) << "one program per device";
    m_Sheet->SetVectorComponents(GetPropertyID("_Color"), 1.0f, 0.5f, 0.25f, 1.0f);

    DrawQuadWith(pass);
    const GfxDeviceTests::Pixels pixels = ReadBack();
    // Byte offset of the middle pixel: row times width plus column, times 4 bytes for RGBA. A size
    // of 64 would give (32 * 64 + 32) * 4 = 8320.
    const size_t centre = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    EXPECT_EQ(pixels[centre + 0], 255);
    // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75, so 128 and 64 are expected, with one step left
    // for rounding.
    EXPECT_NEAR(pixels[centre + 1], 128, 1);
    EXPECT_NEAR(pixels[centre + 2], 64, 1);
    EXPECT_EQ(pixels[centre + 3], 255);
}

TEST_P(DrawnPass, AProgramOnlyTheOtherDeviceRunsLeavesNoSubShader)
{
    // Only the ES 3 program: the ES 2 device has nothing to draw it with.
    std::string text = kColorShader;
    // The "{ Bind" in the search text matches the vertex stage's entries and not the short
    // fragment ones. Erasing from the first match to the second removes the whole ES 2 program.
    const size_t es2 = text.find("SubProgram \"gles \" { Bind");
    const size_t es3 = text.find("SubProgram \"gles3 \" { Bind");
    text.erase(es2, es3 - es2);
    RuntimeShader* shader = Build(text.c_str());
    if (Level() == 2)
    {
        // The shader comes back null instead of empty, and the reason is in the error list.
        EXPECT_EQ(shader, nullptr);
        EXPECT_NE(Messages().find("No subshaders can run on this graphics card"), std::string::npos) << Messages();
    }
    else
        EXPECT_NE(shader, nullptr) << Messages();
}

TEST_P(DrawnPass, AFixedFunctionPassBlendsTextureAndVertexColourOverTheBackground)
{
    const char* text = R"(Shader "Drawn/Blend" { Properties { _MainTex ("Base", 2D) = "white" { } }
        SubShader { Pass { Cull Off ZTest Always ZWrite Off Blend SrcAlpha OneMinusSrcAlpha
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord0 }
            SetTexture [_MainTex] { combine texture * primary } } } })";
    ASSERT_NE(Build(text), nullptr) << Messages();

    constexpr int kSide = 2;
    // Four RGBA texels whose alphas 255, 128, 64 and 0 run from opaque to fully transparent, so
    // the blend is tested at both ends and between.
    const std::vector<uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 128, 40, 80, 200, 64, 255, 255, 255, 0};
    const TextureID texture = m_Device->AllocTextureID();
    m_Device->UploadTexture2D(texture, kTextureDimension2D, texels.data(), static_cast<int>(texels.size()), kSide,
                              kSide, TextureFormat::RGBA32, 1, 0, 0, 0, 0);
    m_Device->SetTextureParams(texture, kTextureDimension2D, 0, 1, 1, false);
    // The sheet gets the texture's size and also its inverse, here 2 and 0.5.
    m_Sheet->SetTextureID(GetPropertyID("_MainTex"), texture, kSide, kSide, 1.0f / kSide, 1.0f / kSide, 1, 1);

    const float background[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    const float vertex[4] = {0.8f, 0.6f, 1.0f, 0.75f};
    SetPassThroughState();
    // Gives the blend a known destination. Where the red texel is sampled unmixed, source red is 1
    // * 0.8 and alpha 1 * 0.75, so the result is 0.8 * 0.75 + 0.2 * 0.25 = 0.65, about 166 of 255.
    m_Device->Clear(kGfxClearColor, background, 1.0f, 0);
    RuntimePass& pass = *m_Shader->GetSubShader(0).passes[0];
    pass.ApplyPass(0, *m_Sheet, nullptr);
    static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    m_Device->ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : kCorners)
    {
        m_Device->ImmediateColor(vertex[0], vertex[1], vertex[2], vertex[3]);
        // Maps corner -1 to 0 and corner 1 to 1, so the texture covers the quad exactly once.
        m_Device->ImmediateTexCoord(0, (corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f, 0.0f);
        m_Device->ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    m_Device->ImmediateEnd();
    const GfxDeviceTests::Pixels pixels = ReadBack();

    // The script gets its values by position: target size, texture side, texels in hex, then four
    // vertex colour and four background components.
    std::vector<std::string> arguments = {std::to_string(kSize), std::to_string(kSide), Hex(texels)};
    for (float value : vertex)
        arguments.push_back(std::to_string(value));
    for (float value : background)
        arguments.push_back(std::to_string(value));
    std::vector<int> expected;
    std::istringstream in(GfxDeviceTests::RunPythonScript("../../shaders/runtime/tests/blend_reference.py", arguments));
    // Reads whitespace-separated integers until one fails to parse.
    for (int value; in >> value;)
        expected.push_back(value);
    // Must be fatal: the loop and the message below index expected by the pixel count, and a
    // failed script may have printed nothing.
    ASSERT_EQ(expected.size(), pixels.size());
    int wrong = 0;
    // Counts the bytes that are off by more than one step, so a bad blend gives one message and
    // not one per byte.
    for (size_t i = 0; i < pixels.size(); ++i)
        wrong += std::abs(pixels[i] - expected[i]) > 1;
    EXPECT_EQ(wrong, 0) << "first pixel " << int(pixels[0]) << " " << int(pixels[1]) << " " << int(pixels[2]) << " "
                        << int(pixels[3]) << " expected " << expected[0] << " " << expected[1] << " " << expected[2]
                        << " " << expected[3];
    m_Device->DeleteTexture(texture);
}

TEST_P(DrawnPass, AKeywordOnAndThenOffDrawsItsTwoVariants)
{
    // One program per device and keyword set; the colour says which ran.
    auto variant = [](const char* keyword, const char* colour) {
        const std::string keywords = std::string("Keywords { \"") + keyword + "\" } ";
        // A raw string ends at the first parenthesis followed by a quote, so each piece stops
        // after "vec4(" and the next piece supplies the closing parenthesis behind the colour.
        return "SubProgram \"gles \" { " + keywords + R"(Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4()" + colour + R"(); }
#endif
" } SubProgram "gles3 " { )" + keywords + R"(Bind "vertex" Vertex "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
out lowp vec4 _glesFragColor;
void main() { _glesFragColor = vec4()" + colour + R"(); }
#endif
" } )";
    };
    // The keywords stand on the vertex stage's programs, which carry both stages' source; the
    // fragment entries have none.
    const std::string text = R"(Shader "Drawn/Variants" { SubShader { Pass { Cull Off ZTest Always ZWrite Off
        Program "vp" { )" + variant("DRAWN_RED", "1.0, 0.0, 0.0, 1.0") +
                             variant("DRAWN_BLUE", "0.0, 0.0, 1.0, 1.0") + R"( }
        Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";
    ASSERT_NE(Build(text.c_str()), nullptr) << Messages();
    RuntimePass& pass = *m_Shader->GetSubShader(0).passes[0];
    const size_t centre = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;

    // Set before the draw, since the variant is chosen when the pass is applied.
    EnableGlobalShaderKeyword("DRAWN_RED");
    DrawQuadWith(pass);
    GfxDeviceTests::Pixels pixels = ReadBack();
    EXPECT_EQ(pixels[centre + 0], 255);
    EXPECT_EQ(pixels[centre + 2], 0);

    // Red goes off before blue comes on, so that exactly one of the two variants matches at the
    // draw.
    DisableGlobalShaderKeyword("DRAWN_RED");
    EnableGlobalShaderKeyword("DRAWN_BLUE");
    DrawQuadWith(pass);
    pixels = ReadBack();
    EXPECT_EQ(pixels[centre + 0], 0);
    EXPECT_EQ(pixels[centre + 2], 255);
    DisableGlobalShaderKeyword("DRAWN_BLUE");
}

TEST_P(DrawnPass, APassFirstDrawnUnderFogLinksOnlyItsFogVariantAndDrawsAsOneLinkedAtLoad)
{
    // Static, so the hook's lambda can read it without a capture; the test changes it between
    // draws.
    static int s_FogMode = ::kFogLinear;
    PassRenderHooks hooks;
    hooks.currentFogMode = [] { return s_FogMode; };
    SetPassRenderHooks(&hooks);
    const size_t centre = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    // Gives the program of the first pass, or null while there is no subprogram or some are still
    // deferred; null therefore means not built yet.
    const auto drawnProgram = [this]() -> const GpuProgramGL* {
        const Program* program = m_Shader->GetSubShader(0).passes[0]->GetState().GetProgram(1);
        return program->GetSubProgramCount() > 0 && program->GetDeferredCount() == 0
                   ? static_cast<const GpuProgramGL*>(program->GetSubProgram(0).GetGpuProgram())
                   : nullptr;
    };
    const auto drawColour = [this]() {
        m_Sheet->SetVectorComponents(GetPropertyID("_Color"), 1.0f, 0.5f, 0.25f, 1.0f);
        DrawQuadWith(*m_Shader->GetSubShader(0).passes[0]);
        return ReadBack();
    };
    // The tags go in front of the first state command, which places them inside the pass.
    std::string shadowPass = kColorShader;
    shadowPass.insert(shadowPass.find("Cull Off"), "Tags { \"LightMode\"=\"ShadowCaster\" } ");
    // The last brace closes the shader itself, so the extra subshader lands behind the first one
    // and serves as its alternative.
    std::string withAlternative = kColorShader;
    withAlternative.insert(withAlternative.rfind('}'), " SubShader { Pass { Color (1, 1, 1, 1) } } ");
    // linkedAtLoad means the variant without fog is already linked after the build; builtAtLoad
    // means no program is still waiting. A program can be built without being linked, as the
    // second row shows.
    struct Case
    {
        const char* what;
        std::string text;
        bool linkedAtLoad, builtAtLoad;
    };
    // The first row draws as every program drew before any waited.
    const Case cases[] = {
        {"a shadow pass: linked at load", shadowPass, true, true},
        {"another subshader to fall to: compiled at load", withAlternative, false, true},
        {"alone: built on its first draw", kColorShader, false, false},
    };
    GfxDeviceTests::Pixels linkedAtLoad;
    for (const Case& c : cases)
    {
        // Fog is on during the build and the first draw, so an unfogged variant found later must
        // come from loading.
        s_FogMode = ::kFogLinear;
        ASSERT_NE(Build(c.text.c_str()), nullptr) << c.what << Messages();
        ASSERT_EQ(drawnProgram() != nullptr, c.builtAtLoad) << c.what;
        if (c.builtAtLoad)
        {
            EXPECT_EQ(drawnProgram()->GetGLProgram(::kFogDisabled) != 0, c.linkedAtLoad) << c.what;
        }
        const GfxDeviceTests::Pixels fogged = drawColour();
        // The first row's pixels become the reference for the rows after it, so the shadow pass
        // has to stay first.
        if (linkedAtLoad.empty())
            linkedAtLoad = fogged;
        EXPECT_TRUE(fogged == linkedAtLoad) << c.what << ": the same pixels";
        ASSERT_NE(drawnProgram(), nullptr) << c.what;
        EXPECT_NE(drawnProgram()->GetGLProgram(::kFogLinear), 0u) << c.what;
        // The fogged draw must not link the unfogged variant as well: it exists here just where
        // loading had made it.
        EXPECT_EQ(drawnProgram()->GetGLProgram(::kFogDisabled) != 0, c.linkedAtLoad) << c.what << ": only fog so far";

        // Switching fog off must link the missing variant on this draw and still give the plain
        // colour.
        s_FogMode = ::kFogDisabled;
        const GfxDeviceTests::Pixels unfogged = drawColour();
        EXPECT_NE(drawnProgram()->GetGLProgram(::kFogDisabled), 0u) << c.what;
        EXPECT_EQ(unfogged[centre + 0], 255) << c.what;
        EXPECT_NEAR(unfogged[centre + 1], 128, 1) << c.what;
        EXPECT_NEAR(unfogged[centre + 2], 64, 1) << c.what;
        // Build overwrites both members, so each row frees its own pair; the nulls keep TearDown
        // from freeing them again.
        m_Sheet->Release(kMemShader);
        VELTO_DELETE(m_Shader, kMemShader);
        m_Sheet = nullptr;
        m_Shader = nullptr;
    }
    // The static outlives this run, and the test runs once per level.
    s_FogMode = ::kFogLinear;
    // hooks is a local variable, so its address must be withdrawn before the function returns.
    SetPassRenderHooks(nullptr);
}

// Runs each test at level 2 and level 3, with names ending in ES2 and ES3.
INSTANTIATE_TEST_SUITE_P(Levels, DrawnPass, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
