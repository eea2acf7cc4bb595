// The forward loop on the OpenGL ES devices over Mesa: a quad facing the
// camera, lit by one directional light through a base pass that adds the
// light's N.L term to the ambient term of the harmonics, and by an extra
// pixel light through an additive pass kept to the light's screen rect; read
// back and compared with the same lighting worked out by hand here.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/camera/visiblelights/LightCulling.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/core/math/QuaternionOperations.h"

#include <cmath>
#include <string>

namespace
{
using cameradevicetest::CameraDeviceTest;

// A pass's programs for both devices: the quad lit per vertex (its normal is
// the same at every corner) by colour, a GLSL expression over the light and
// harmonics values.
std::string LitPass(const std::string& state, const std::string& color)
{
    const std::string bindings = R"(Bind "vertex" Vertex Bind "normal" Normal Matrix 0 [glstate_matrix_mvp]
Vector 4 [_WorldSpaceLightPos0] Vector 5 [_LightColor0] Vector 6 [velto_SHAr] Vector 7 [velto_SHAg]
Vector 8 [velto_SHAb] )";
    const std::string uniforms = R"(uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
)";
    const std::string body = R"(void main ()
{
  mediump float ndotl = max(0.0, dot(normalize(_glesNormal), _WorldSpaceLightPos0.xyz));
  v_color = )" + color + R"(;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
)";
    return "Pass { " + state + "\nProgram \"vp\" {\nSubProgram \"gles \" { " + bindings + R"("!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
)" + uniforms + "varying mediump vec3 v_color;\n" + body + R"(varying mediump vec3 v_color;
void main ()
{
  gl_FragData[0] = vec4(v_color, 1.0);
}
#endif
" }
SubProgram "gles3 " { )" + bindings + R"("!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
)" + uniforms + "out mediump vec3 v_color;\n" + body + R"(in mediump vec3 v_color;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4(v_color, 1.0);
}
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } }
)";
}

/// The base pass: ambient from the harmonics plus the main light by N.L.
const char* const kBaseColor = "vec3(velto_SHAr.w, velto_SHAg.w, velto_SHAb.w) + _LightColor0.rgb * ndotl";

std::string ForwardLitShader(bool additive)
{
    std::string text = "Shader \"Tests/ForwardLit\" {\nSubShader {\n" +
                       LitPass("Tags { \"LightMode\"=\"ForwardBase\" } Cull Off", kBaseColor);
    // Each extra light adds its colour unlit, so its area shows where it drew.
    if (additive)
        text += LitPass("Tags { \"LightMode\"=\"ForwardAdd\" } Cull Off ZWrite Off Blend One One",
                        "_LightColor0.rgb");
    return text + "}\nFallback Off }";
}

/// A quad across the view at z = 5, facing the camera.
class QuadRenderer : public RendererSceneClient
{
public:
    AABB GetSceneWorldBounds() override { return AABB(Vector3f(0, 0, 5), Vector3f(4, 4, 0)); }
    int GetSceneLayer() const override { return 0; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int) override {}
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    int GetSceneRendererType() const override { return kSceneRendererMesh; }
    int GetMaterialCount() const override { return 1; }
    Material* GetRenderMaterial(int) const override { return material; }
    void RenderSubset(int, const ChannelAssigns&) override
    {
        GfxDevice& device = GetGfxDevice();
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
        for (const auto& corner : corners)
        {
            device.ImmediateNormal(0, 0, -1);
            device.ImmediateVertex(corner[0], corner[1], 5);
        }
        device.ImmediateEnd();
        ++draws;
    }

    Material* material = nullptr;
    int draws = 0;

private:
    RendererTransformInfo m_Info;
};

class ForwardLoopOnDevice : public CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        loop = CreateRenderLoop(*camera);
        RenderLoopStages stages;
        stages.forward = RunForwardLoop;
        m_SavedStages = SetRenderLoopStages(stages);
        settings = &GetRenderSettings();
    }
    void TearDown() override
    {
        SetRenderLoopStages(m_SavedStages);
        if (loop != nullptr)
            DeleteRenderLoop(loop);
        if (camera != nullptr)
            cameratest::DestroyCamera(*camera);
        if (settings != nullptr)
        {
            SetManagerInSlot(kRenderSettingsSlot, nullptr);
            DestroyObjectAndFree(settings);
        }
        m_Lights.reset();
        CameraDeviceTest::TearDown();
    }

    /// The camera's target cleared to red first, so anything not drawn shows.
    void Render(CullingOutput& culling)
    {
        m_Device->SetViewport(0, 0, kSize, kSize);
        const float red[4] = {1, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, red, 1.0f, 0);
        camera->SetupRender(kCameraSetupTarget);
        DoRenderLoop(*loop, kRenderPathForward, culling);
    }
    static void ExpectPixel(const std::vector<int>& pixel, const double expected[3], std::pair<int, int> at)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], std::lround(expected[c] * 255), 2)
                << "channel " << c << " at " << at.first << "," << at.second;
        EXPECT_EQ(pixel[3], 255);
    }

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    RenderSettings* settings = nullptr;
    std::unique_ptr<lighttest::LightSet> m_Lights = std::make_unique<lighttest::LightSet>();

private:
    RenderLoopStages m_SavedStages;
};

/// The sun as the main light: turned about y so that it shines along
/// (0.6, 0, 0.8); towards the light is (-0.6, 0, -0.8), and with the quad's
/// normal (0, 0, -1), N.L = 0.8.
void AddSun(lighttest::LightSet& lights, CullingOutput& culling)
{
    lighttest::LightSpec description;
    description.type = kLightTypeDirectional;
    description.rotation = AxisHalfAngleToQuaternion(Vector3f(0, 1, 0), std::asin(0.6f) * 0.5f);
    description.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    description.intensity = 0.8f;
    FillVisibleDirectionalLight(culling.visibleLights, lights.Add(description));
    culling.visibleLights.hasMainLight = 1;
}

/// The quad as the one visible renderer, lit by every visible light.
void AddQuad(QuadRenderer& quad, CullingOutput& culling)
{
    VisibleRenderer visible;
    visible.renderer = &quad;
    visible.transformInfo.worldAABB = quad.GetSceneWorldBounds();
    visible.transformInfo.invScale = 1.0f;
    culling.visibleRenderers.push_back(visible);
    culling.objectLightIndices.clear();
    for (size_t i = 0; i < culling.visibleLights.lights.size(); ++i)
        culling.objectLightIndices.push_back(static_cast<int>(i));
    culling.objectLightOffsets = {0, static_cast<int>(culling.objectLightIndices.size())};
}

// ambient + colour x intensity x N.L, by hand:
// r 0.2 + 1 x 0.8 x 0.8 = 0.84, g 0.1 + 0.5 x 0.64 = 0.42, b 0.05 + 0.25 x 0.64 = 0.21.
constexpr double kSunLit[3] = {0.84, 0.42, 0.21};

TEST_P(ForwardLoopOnDevice, ADirectionalLightLightsTheQuadByItsAngleOverTheAmbient)
{
    settings->SetAmbientLight(ColorRGBAf(0.2f, 0.1f, 0.05f, 1.0f));
    CullingOutput culling;
    AddSun(*m_Lights, culling);
    QuadRenderer quad;
    quad.material = MaterialOf(ForwardLitShader(false));
    ASSERT_TRUE(quad.material->GetShader()->IsSupported()) << "the lit shader runs on ES " << Level();
    AddQuad(quad, culling);

    Render(culling);
    ASSERT_EQ(quad.draws, 1);
    const GfxDeviceTests::Pixels pixels = ReadBack();
    for (const auto& at : {std::pair<int, int>{8, 8}, {1, 1}, {14, 13}})
        ExpectPixel(At(pixels, at.first, at.second), kSunLit, at);
}

TEST_P(ForwardLoopOnDevice, AnExtraPixelLightAddsItsPassInsideItsScreenRectOnly)
{
    settings->SetAmbientLight(ColorRGBAf(0.2f, 0.1f, 0.05f, 1.0f));
    CullingOutput culling;
    AddSun(*m_Lights, culling);
    // An important point light, so a pixel light whatever the budget; culling
    // would have given it the left half of the screen.
    lighttest::LightSpec description;
    description.position = Vector3f(-2, 0, 4);
    description.color = ColorRGBAf(0.0f, 0.5f, 0.0f, 1.0f);
    description.renderMode = kLightRenderImportant;
    Light& point = m_Lights->Add(description);
    LightCullingView view;
    FillVisibleLight(culling.visibleLights, point, Sphere(point.GetWorldPosition(), point.GetRange()),
                     Rectf(0.0f, 0.0f, 0.5f, 1.0f), true, 1.0f, view);
    QuadRenderer quad;
    quad.material = MaterialOf(ForwardLitShader(true));
    ASSERT_TRUE(quad.material->GetShader()->IsSupported()) << "the lit shader runs on ES " << Level();
    AddQuad(quad, culling);

    Render(culling);
    ASSERT_EQ(quad.draws, 2) << "the base pass and one additive pass";
    EXPECT_FALSE(m_Device->IsScissorEnabled()) << "the scissor is put back";
    const GfxDeviceTests::Pixels pixels = ReadBack();
    // The light's colour added where its rect lies: g 0.42 + 0.5 = 0.92.
    const double inside[3] = {0.84, 0.92, 0.21};
    for (const auto& at : {std::pair<int, int>{2, 8}, {7, 1}})
        ExpectPixel(At(pixels, at.first, at.second), inside, at);
    for (const auto& at : {std::pair<int, int>{8, 8}, {14, 13}})
        ExpectPixel(At(pixels, at.first, at.second), kSunLit, at);
}

INSTANTIATE_TEST_SUITE_P(Levels, ForwardLoopOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
