// Materials drawn by the OpenGL ES devices on Mesa and read back: a colour
// given in gamma space reaching the target in linear space, shaders that
// cannot run here drawing the error shader's magenta, and a property block
// overriding its material's colour for one draw, a colour drawn into an
// sRGB render texture coming back in gamma space, and a GLSL program whose
// text names other locations than the linked program's drawing with its own.

#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/RenderSurfaceGLES20.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/shaders/asset/tests/ColorShaderText.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/material/MaterialPropertyBlock.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/runtime/tests/ConsoleCapture.h"
#include "Runtime/textures/base/TextureServices.h"

#include <string>
#include <vector>

namespace
{
const char kErrorText[] = R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass {
    Cull Off ZTest Always ZWrite Off Color (1, 0, 1, 1) } } })";

using ShaderAssetTests::ColorShaderText;

int g_DrawnColorSpace = 0;
Shader* g_DrawnErrorShader = nullptr;

class DrawnMaterial : public GfxDeviceTests::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        Tintora::InitializeRuntime();
        GlobalShaderKeywords().Reset();
        g_DrawnErrorShader = Keep(ProduceObject<Shader>());
        ASSERT_TRUE(g_DrawnErrorShader->SetScript(kErrorText));
        ShaderServices services;
        services.findBuiltinResource = [](int, const char*) -> Object* { return g_DrawnErrorShader; };
        SetShaderServices(&services);
        ASSERT_EQ(Shader::GetDefault(), g_DrawnErrorShader);
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = [] { return g_DrawnColorSpace; };
        SetTextureServices(&textures);
        g_DrawnColorSpace = 0;
    }
    void TearDown() override
    {
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        {
            if (*object != g_DrawnErrorShader)
                DestroyObjectAndFree(*object);
        }
        Shader::StaticCleanup();
        DestroyObjectAndFree(g_DrawnErrorShader);
        m_Objects.clear();
        SetShaderServices(nullptr);
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = nullptr;
        SetTextureServices(&textures);
        DeviceTest::TearDown();
    }

    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    Material* MaterialOf(const std::string& text)
    {
        Shader* shader = Keep(ProduceObject<Shader>());
        shader->SetScript(text);
        return Keep(Material::CreateMaterial(shader, 0));
    }
    void DrawQuadWith(Material& material, int width = kSize, int height = kSize)
    {
        SetPassThroughState(width, height);
        material.SetPass(0);
        static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        m_Device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : kCorners)
            m_Device->ImmediateVertex(corner[0], corner[1], 0.0f);
        m_Device->ImmediateEnd();
    }
    /// A quad over the whole height, from left to right in clip space.
    void DrawStrip(float left, float right)
    {
        const float corners[4][2] = {{left, -1}, {right, -1}, {right, 1}, {left, 1}};
        m_Device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
            m_Device->ImmediateVertex(corner[0], corner[1], 0.0f);
        m_Device->ImmediateEnd();
    }
    static std::vector<int> PixelAt(const GfxDeviceTests::Pixels& pixels, int x, int y)
    {
        const size_t at = (static_cast<size_t>(y) * kSize + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    std::vector<int> Centre() { return PixelAt(ReadBack(), kSize / 2, kSize / 2); }

    std::vector<Object*> m_Objects;
};

TEST_P(DrawnMaterial, AGammaColourReachesTheTargetInLinearSpace)
{
    struct Case
    {
        int colorSpace;
        int drawn;
    };
    // Gamma 0.5 is sRGB-decoded to 0.21404 (Python), 55 of 255 in a plain
    // target; in gamma space it goes through as 128.
    const Case cases[] = {{1, 55}, {0, 128}};
    for (const Case& c : cases)
    {
        g_DrawnColorSpace = c.colorSpace;
        Material* material = MaterialOf(ColorShaderText(true));
        ASSERT_TRUE(material->GetShader()->IsSupported());
        const ShaderPropertyID color = Tintora::GetPropertyID("_Color");
        material->SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
        EXPECT_NEAR(material->GetColor(color).r, 0.5f, 1e-4f) << "answered in gamma space";
        DrawQuadWith(*material);
        const std::vector<int> centre = Centre();
        EXPECT_NEAR(centre[0], c.drawn, 1) << "colour space " << c.colorSpace;
        EXPECT_NEAR(centre[2], c.drawn, 1);
        EXPECT_EQ(centre[3], 255) << "alpha is never converted";
    }
}

TEST_P(DrawnMaterial, AShaderThatCannotRunDrawsTheErrorShadersColour)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool unsupportedHere;
    };
    const Case cases[] = {
        {"a UsePass that finds nothing", R"(Shader "Drawn/Missing" { SubShader { UsePass "Missing/PASS" } })", true},
        {"only the ES 3 program", ColorShaderText(false), Level() == 2},
        {"both programs", ColorShaderText(true), false},
    };
    for (const Case& c : cases)
    {
        ShaderTests::ConsoleCapture console;
        Material* material = MaterialOf(c.text);
        material->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(0, 1, 0, 1));
        EXPECT_EQ(material->GetShader()->IsSupported(), !c.unsupportedHere) << c.what;
        EXPECT_EQ(console.Contains("' - Setting to default shader.\n"), c.unsupportedHere) << c.what;
        DrawQuadWith(*material);
        const std::vector<int> expected =
            c.unsupportedHere ? std::vector<int>{255, 0, 255, 255} : std::vector<int>{0, 255, 0, 255};
        EXPECT_EQ(Centre(), expected) << c.what;
    }
}

TEST_P(DrawnMaterial, APropertyBlockOverridesTheMaterialForItsOneDraw)
{
    Material* material = MaterialOf(ColorShaderText(true));
    ASSERT_TRUE(material->GetShader()->IsSupported());
    const ShaderPropertyID color = Tintora::GetPropertyID("_Color");
    material->SetColor(color, ColorRGBAf(0, 1, 0, 1));
    MaterialPropertyBlock block;
    block.AddFloat(Tintora::GetPropertyID("_Unused"), 3.0f);
    block.AddColor(color, ColorRGBAf(1, 0, 0.5f, 1));

    // One pass set, three strips: the block rides on the middle one only.
    SetPassThroughState();
    material->SetPass(0);
    DrawStrip(-1.0f, -1.0f / 3);
    m_Device->SetMaterialProperties(block.GetDeviceData());
    block.Clear();
    DrawStrip(-1.0f / 3, 1.0f / 3);
    DrawStrip(1.0f / 3, 1.0f);

    const GfxDeviceTests::Pixels pixels = ReadBack();
    const std::vector<int> materials = {0, 255, 0, 255};
    EXPECT_EQ(PixelAt(pixels, kSize / 6, kSize / 2), materials);
    const std::vector<int> middle = PixelAt(pixels, kSize / 2, kSize / 2);
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[1], 0);
    EXPECT_NEAR(middle[2], 128, 1);
    EXPECT_EQ(PixelAt(pixels, kSize * 5 / 6, kSize / 2), materials) << "the block was that draw's alone";
    EXPECT_EQ(material->GetColor(color).g, 1.0f) << "the material keeps its own colour";
}

TEST_P(DrawnMaterial, AColourDrawnIntoAnSRGBRenderTextureComesBackInGammaSpace)
{
    g_DrawnColorSpace = 1;
    Material* material = MaterialOf(ColorShaderText(true));
    ASSERT_TRUE(material->GetShader()->IsSupported());
    material->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    // Both devices' targets are the ES 2 device's.
    const RenderTargetsGLES20& targets = static_cast<GfxDeviceGLES20&>(*m_Device).GetRenderTargets();
    const int incomplete = targets.GetIncompleteFramebufferCount();
    const TextureID texture = m_Device->AllocTextureID();
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(texture, kSize, kSize, 1, kTextureDimension2D,
                                                                   kRTFormatARGB32, kSurfaceCreateSRGB);
    ASSERT_NE(color, nullptr);
    m_Device->SetRenderTargets(1, &color, nullptr, 0, -1);
    m_Device->SetSRGBWrite(true);
    DrawQuadWith(*material);
    const std::vector<int> centre = Centre();
    // The shader writes 0.5 decoded to linear (55 of 255, Python); an sRGB
    // target encodes it back to 128. Without sRGB targets (an ES 2 context
    // lacking the extension) the texture is a plain one and keeps 55.
    const bool srgbTargets = Level() == 3 || GetGraphicsCaps().gles.hasSRGB;
    EXPECT_NEAR(centre[0], srgbTargets ? 128 : 55, 1);
    EXPECT_NEAR(centre[1], srgbTargets ? 128 : 55, 1);
    EXPECT_EQ(centre[3], 255);
    m_Device->SetSRGBWrite(false);
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    m_Device->DestroyRenderSurface(color);
    m_Device->DeleteTexture(texture);
    // Neither the target nor what stands in for it once it is gone.
    EXPECT_EQ(targets.GetIncompleteFramebufferCount(), incomplete);
}

TEST_P(DrawnMaterial, AGlslProgramDrawsWithItsLinkedLocationsWhateverItsParameterLinesSay)
{
    // Registered in this order, so the second uniform's values are uploaded
    // after the first's: lines sending the second to every low location
    // would overwrite the first wherever it was linked. The matrix line
    // names a location the program does not have.
    Tintora::GetPropertyID("_LinkedFirst");
    Tintora::GetPropertyID("_LinkedSecond");
    const bool es3 = Level() == 3;
    const std::string lines = "Bind \"vertex\" Vertex Matrix 3 [glstate_matrix_mvp] Vector 0 [_LinkedSecond] "
                              "Vector 1 [_LinkedSecond] Vector 2 [_LinkedSecond] ";
    const std::string program =
        std::string(es3 ? "SubProgram \"gles3 \" { " : "SubProgram \"gles \" { ") + lines +
        (es3 ? "\"!!GLES3\n#version 300 es\n#ifdef VERTEX\nin highp vec4 _glesVertex;\n"
             : "\"!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\n") +
        "uniform highp mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
        "uniform highp vec4 _LinkedFirst;\nuniform highp vec4 _LinkedSecond;\n" +
        (es3 ? "out highp vec4 _glesFragColor;\nvoid main() { _glesFragColor = _LinkedFirst + _LinkedSecond; }\n"
             : "void main() { gl_FragColor = _LinkedFirst + _LinkedSecond; }\n") +
        "#endif\n\" }";
    const std::string text = R"(Shader "Drawn/LinkedLocations" {
Properties { _LinkedFirst ("First", Color) = (0, 0, 0, 0) _LinkedSecond ("Second", Color) = (0, 0, 0, 0) }
SubShader { Pass { Cull Off ZTest Always ZWrite Off Program "vp" { )" +
                             program +
                             R"( } Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";
    Material* material = MaterialOf(text);
    ASSERT_TRUE(material->GetShader()->IsSupported());
    material->SetColor(Tintora::GetPropertyID("_LinkedFirst"), ColorRGBAf(1, 0, 0, 0));
    material->SetColor(Tintora::GetPropertyID("_LinkedSecond"), ColorRGBAf(0, 0, 1, 1));
    DrawQuadWith(*material);
    // The device's MVP at the linked location draws the quad over the
    // target, and each uniform keeps its own value: red plus blue.
    EXPECT_EQ(Centre(), (std::vector<int>{255, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Levels, DrawnMaterial, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
