// The scene's fog and ambient light as the shaders draw them on Mesa, in
// gamma and in linear space: a program that draws the ambient colour, and a
// coloured quad at a known depth under linear fog. Expected bytes are worked
// out from the fixture by hand (see each case).

#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/textures/base/TextureServices.h"

#include <string>
#include <vector>

namespace
{
// The fixture returns this shader for every built-in resource lookup. Its magenta differs from all
// the colours the cases expect.
const char kFogErrorText[] = R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass {
    Cull Off ZTest Always ZWrite Off Color (1, 0, 1, 1) } } })";

// Each sub-program holds both stages in one string, split by VERTEX and FRAGMENT, so the "fp"
// program has only its header line. Positions pass through without a matrix, which makes the
// quad's corners clip coordinates.
const char kAmbientText[] = R"(Shader "Drawn/Ambient" { SubShader { Pass { Cull Off ZTest Always ZWrite Off
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex Vector 0 [glstate_lightmodel_ambient] "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp vec4 glstate_lightmodel_ambient;
void main() { gl_FragColor = glstate_lightmodel_ambient; }
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex Vector 0 [glstate_lightmodel_ambient] "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp vec4 glstate_lightmodel_ambient;
out highp vec4 _glesFragColor;
void main() { _glesFragColor = glstate_lightmodel_ambient; }
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";

// Blue from constants alone: the quad's colour needs no uniform of its own.
const char kBlueText[] = R"(Shader "Drawn/Blue" { SubShader { Pass { Cull Off ZTest Always ZWrite Off
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
out highp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(0.0, 0.0, 1.0, 1.0); }
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";

// A tint from the material, placed by the model-view-projection matrix: the
// programs of its fog variants need their own uniform locations.
const char kTintText[] = R"(Shader "Drawn/Tint" { Properties { _Color ("Tint", Color) = (0, 0.5, 1, 1) }
SubShader { Pass { Cull Off ZTest Always ZWrite Off
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Color;
out highp vec4 _glesFragColor;
void main() { _glesFragColor = _Color; }
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";

// The colour space callback captures nothing, so it reads the value from here: 0 is gamma and 1 is
// linear. A test sets it before it pushes a colour, because the conversion happens at the push.
int g_FogColorSpace = 0;
Shader* g_FogErrorShader = nullptr;

// Runs a real device with one RenderSettings in the manager slot. A test sets fog or ambient
// through m_Settings, builds a material from shader text and compares the centre pixel of a
// full-target quad. Shaders and materials made on the way are owned by m_Objects.
class DrawnFogAmbient : public GfxDeviceTests::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be tested again here before the device is used.
        if (HasFatalFailure())
            return;
        Tintora::InitializeRuntime();
        // Global keywords outlive a test; one left on by an earlier test could select another
        // shader variant.
        GlobalShaderKeywords().Reset();
        g_FogErrorShader = ProduceObject<Shader>();
        ASSERT_TRUE(g_FogErrorShader->SetScript(kFogErrorText));
        ShaderServices services;
        services.findBuiltinResource = [](int, const char*) -> Object* { return g_FogErrorShader; };
        SetShaderServices(&services);
        // The table is copied, changed in one entry and set again, so the other texture services
        // stay as they were. TearDown does the same in reverse.
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = [] { return g_FogColorSpace; };
        SetTextureServices(&textures);
        g_FogColorSpace = 0;
        m_Settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(ClassID(RenderSettings)));
        SetManagerInSlot(kRenderSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        // The slot is emptied before the object goes, so the manager table does not keep a pointer
        // to freed memory.
        SetManagerInSlot(kRenderSettingsSlot, nullptr);
        // Null when SetUp stopped at an assertion before making the settings.
        if (m_Settings != nullptr)
            DestroyObjectAndFree(m_Settings);
        // Newest first: MaterialOf stores the shader before its material, so each material is
        // destroyed before the shader it uses.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DestroyObjectAndFree(*object);
        m_Objects.clear();
        Shader::StaticCleanup();
        DestroyObjectAndFree(g_FogErrorShader);
        SetShaderServices(nullptr);
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = nullptr;
        SetTextureServices(&textures);
        DeviceTest::TearDown();
    }
    // The fixture keeps both objects until TearDown; callers must not destroy the material.
    Material* MaterialOf(const std::string& text)
    {
        Shader* shader = ProduceObject<Shader>();
        m_Objects.push_back(shader);
        shader->SetScript(text);
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        return material;
    }
    /// A quad over the target at clip depth z, drawn with the material.
    std::vector<int> DrawCentre(Material& material, float z)
    {
        // The pass is set before the vertices are sent, after the test has pushed its fog or
        // ambient values, so the draw uses those.
        material.SetPass(0);
        static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        m_Device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : kCorners)
            m_Device->ImmediateVertex(corner[0], corner[1], z);
        m_Device->ImmediateEnd();
        const GfxDeviceTests::Pixels pixels = ReadBack();
        // Byte offset of the middle pixel at four bytes a pixel: row kSize / 2 times the row
        // length, plus column kSize / 2. A size of 64 would give (32 x 64 + 32) x 4 = 8320.
        const size_t centre = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
        return {pixels[centre], pixels[centre + 1], pixels[centre + 2], pixels[centre + 3]};
    }

    RenderSettings* m_Settings = nullptr;
    std::vector<Object*> m_Objects;
};

TEST_P(DrawnFogAmbient, TheAmbientColourReachesTheShaderHalvedAndInTheColourSpace)
{
    struct Case
    {
        int colorSpace;
        int want[4];
    };
    // Ambient (0.5, 0.5, 0.5, 1): gamma 0.5 x 0.5 = 0.25 -> 63.75, 64; linear
    // ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.21404 (Python) x 0.5 -> 27.29, 27;
    // alpha 1 x 0.5 -> 127.5, 128 in both.
    const Case cases[] = {{0, {64, 64, 64, 128}}, {1, {27, 27, 27, 128}}};
    for (const Case& c : cases)
    {
        g_FogColorSpace = c.colorSpace;
        SetPassThroughState();
        m_Settings->SetAmbientLight(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
        // The ambient colour is pushed by hand here, after both the colour space and the colour
        // are set.
        m_Settings->ApplyAmbient();
        Material* material = MaterialOf(kAmbientText);
        ASSERT_TRUE(material->GetShader()->IsSupported());
        const std::vector<int> centre = DrawCentre(*material, 0.0f);
        // One step of tolerance covers how a driver rounds values such as 127.5.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(centre[i], c.want[i], 1) << "colour space " << c.colorSpace << " channel " << i;
    }
}

TEST_P(DrawnFogAmbient, LinearFogBlendsTheFogColourByDepth)
{
    struct Case
    {
        int colorSpace;
        bool fog;
        int want[3];
    };
    // Fog from 0 to 2 on clip depth 0.5 leaves 1 - 0.5 / 2 = 0.75 of the
    // blue quad and adds 0.25 of the fog colour (0.5, 0, 0): 0.125 -> 32 in
    // gamma space; linear 0.21404 x 0.25 = 0.0535 -> 14. Without fog: blue.
    const Case cases[] = {
        {0, true, {32, 0, 191}},
        {1, true, {14, 0, 191}},
        {0, false, {0, 0, 255}},
    };
    // Blue is 0.75 x 255 = 191.25, so 191 in both colour spaces: the shader writes it as a
    // constant and only the fog colour goes through the curve.
    for (const Case& c : cases)
    {
        // The colour space must be chosen before SetFogColor, which pushes the fog colour already
        // converted.
        g_FogColorSpace = c.colorSpace;
        SetPassThroughState();
        m_Settings->SetFogMode(kFogLinear);
        m_Settings->SetFogStart(0.0f);
        m_Settings->SetFogEnd(2.0f);
        m_Settings->SetFogColor(ColorRGBAf(0.5f, 0.0f, 0.0f, 1.0f));
        // The shader text says nothing of fog, so this switch alone decides whether the same
        // program text draws blended or pure blue.
        m_Settings->SetUseFog(c.fog);
        Material* material = MaterialOf(kBlueText);
        const std::vector<int> centre = DrawCentre(*material, 0.5f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(centre[i], c.want[i], 1) << "colour space " << c.colorSpace << " fog " << c.fog << " channel " << i;
    }
}

TEST_P(DrawnFogAmbient, AFoggedProgramDrawsWithItsOwnUniforms)
{
    struct Case
    {
        int fogMode;
        int want[3];
    };
    // The tint (0, 0.5, 1) under fog colour (0.5, 0, 0) at clip depth 0.5:
    // linear fog 0 to 2 keeps 0.75, so (0.125, 0.375, 0.75) -> (32, 96, 191);
    // exponential squared fog of density 0.5 keeps exp(-0.0625) = 0.93941
    // (Python), so (0.0303, 0.4697, 0.9394) -> (8, 120, 240). Once the fogged
    // programs had no uniforms at all and drew nothing.
    const Case cases[] = {{kFogLinear, {32, 96, 191}}, {kFogExp2, {8, 120, 240}}, {kFogLinear, {32, 96, 191}}};
    // One material serves all the cases, so its shader has to move from the linear variant to the
    // exponential squared one and back. The third case repeats the first to show that the earlier
    // variant still finds its uniforms after the other was used.
    Material* material = MaterialOf(kTintText);
    ASSERT_TRUE(material->GetShader()->IsSupported());
    for (const Case& c : cases)
    {
        SetPassThroughState();
        // This shader multiplies by the model-view-projection matrix. With identity matrices the
        // corners stay clip coordinates and the depth stays 0.5, the distance the expected values
        // are worked out from.
        m_Device->SetWorldMatrix(Matrix4x4f::identity);
        m_Device->SetViewMatrix(Matrix4x4f::identity);
        m_Device->SetProjectionMatrix(Matrix4x4f::identity);
        // Cleared for each case, so a quad that fails to draw reads as black and not as the
        // previous case's colour.
        const float black[4] = {0, 0, 0, 0};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        m_Settings->SetFogMode(c.fogMode);
        m_Settings->SetFogStart(0.0f);
        m_Settings->SetFogEnd(2.0f);
        // Exponential squared fog takes (0.5 x 0.5) squared = 0.0625 as its exponent. The range
        // and the density are both set in every case, though each mode uses only its own.
        m_Settings->SetFogDensity(0.5f);
        m_Settings->SetFogColor(ColorRGBAf(0.5f, 0.0f, 0.0f, 1.0f));
        m_Settings->SetUseFog(true);
        const std::vector<int> centre = DrawCentre(*material, 0.5f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(centre[i], c.want[i], 1) << "fog mode " << c.fogMode << " channel " << i;
    }
}

// Runs every test at levels 2 and 3, named ES2 and ES3; the shader texts carry a "gles" and a
// "gles3" sub-program for them.
INSTANTIATE_TEST_SUITE_P(Levels, DrawnFogAmbient, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
