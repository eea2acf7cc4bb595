// The forward loop on the OpenGL ES devices over Mesa: a quad facing the
// camera, lit by one directional light through a base pass that adds the
// light's N.L term to the ambient term of the harmonics, read back and
// compared with the same lighting worked out by hand here.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/camera/visiblelights/LightCulling.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/core/math/QuaternionOperations.h"

#include <cmath>

namespace
{
using cameradevicetest::CameraDeviceTest;

// Lit per vertex: the quad's normal is the same at every corner.
const char* const kForwardLitShader = R"(Shader "Tests/ForwardLit" {
SubShader { Pass { Tags { "LightMode"="ForwardBase" } Cull Off
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex Bind "normal" Normal Matrix 0 [glstate_matrix_mvp]
Vector 4 [_WorldSpaceLightPos0] Vector 5 [_LightColor0] Vector 6 [velto_SHAr] Vector 7 [velto_SHAg]
Vector 8 [velto_SHAb] "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
varying mediump vec3 v_color;
void main ()
{
  mediump float ndotl = max(0.0, dot(normalize(_glesNormal), _WorldSpaceLightPos0.xyz));
  v_color = vec3(velto_SHAr.w, velto_SHAg.w, velto_SHAb.w) + _LightColor0.rgb * ndotl;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
varying mediump vec3 v_color;
void main ()
{
  gl_FragData[0] = vec4(v_color, 1.0);
}
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex Bind "normal" Normal Matrix 0 [glstate_matrix_mvp]
Vector 4 [_WorldSpaceLightPos0] Vector 5 [_LightColor0] Vector 6 [velto_SHAr] Vector 7 [velto_SHAg]
Vector 8 [velto_SHAb] "!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
uniform mediump vec4 velto_SHAr;
uniform mediump vec4 velto_SHAg;
uniform mediump vec4 velto_SHAb;
out mediump vec3 v_color;
void main ()
{
  mediump float ndotl = max(0.0, dot(normalize(_glesNormal), _WorldSpaceLightPos0.xyz));
  v_color = vec3(velto_SHAr.w, velto_SHAg.w, velto_SHAb.w) + _LightColor0.rgb * ndotl;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
in mediump vec3 v_color;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4(v_color, 1.0);
}
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } }
Fallback Off })";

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

    Camera* camera = nullptr;
    RenderLoop* loop = nullptr;
    RenderSettings* settings = nullptr;
    std::unique_ptr<lighttest::LightSet> m_Lights = std::make_unique<lighttest::LightSet>();

private:
    RenderLoopStages m_SavedStages;
};

TEST_P(ForwardLoopOnDevice, ADirectionalLightLightsTheQuadByItsAngleOverTheAmbient)
{
    settings->SetAmbientLight(ColorRGBAf(0.2f, 0.1f, 0.05f, 1.0f));
    // Turned about y so that it shines along (0.6, 0, 0.8): towards the light
    // is (-0.6, 0, -0.8), and with the quad's normal (0, 0, -1), N.L = 0.8.
    lighttest::LightSpec spec;
    spec.type = kLightTypeDirectional;
    spec.rotation = AxisHalfAngleToQuaternion(Vector3f(0, 1, 0), std::asin(0.6f) * 0.5f);
    spec.color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    spec.intensity = 0.8f;
    Light& sun = m_Lights->Add(spec);

    QuadRenderer quad;
    quad.material = MaterialOf(kForwardLitShader);
    ASSERT_TRUE(quad.material->GetShader()->IsSupported()) << "the lit shader runs on ES " << Level();

    CullingOutput culling;
    FillVisibleDirectionalLight(culling.visibleLights, sun);
    culling.visibleLights.hasMainLight = 1;
    VisibleRenderer visible;
    visible.renderer = &quad;
    visible.transformInfo.worldAABB = quad.GetSceneWorldBounds();
    visible.transformInfo.invScale = 1.0f;
    culling.visibleRenderers.push_back(visible);
    culling.objectLightIndices = {0};
    culling.objectLightOffsets = {0, 1};

    m_Device->SetViewport(0, 0, kSize, kSize);
    const float red[4] = {1, 0, 0, 1};
    m_Device->Clear(kGfxClearAll, red, 1.0f, 0);
    camera->SetupRender(kCameraSetupTarget);
    DoRenderLoop(*loop, kRenderPathForward, culling);
    ASSERT_EQ(quad.draws, 1);

    // ambient + colour x intensity x N.L, by hand:
    // r 0.2 + 1 x 0.8 x 0.8 = 0.84, g 0.1 + 0.5 x 0.64 = 0.42, b 0.05 + 0.25 x 0.64 = 0.21.
    const int expected[3] = {static_cast<int>(std::lround(0.84 * 255)), static_cast<int>(std::lround(0.42 * 255)),
                             static_cast<int>(std::lround(0.21 * 255))};
    const GfxDeviceTests::Pixels pixels = ReadBack();
    for (const auto& at : {std::pair<int, int>{8, 8}, {1, 1}, {14, 13}})
    {
        const std::vector<int> pixel = At(pixels, at.first, at.second);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], expected[c], 2) << "channel " << c << " at " << at.first << "," << at.second;
        EXPECT_EQ(pixel[3], 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ForwardLoopOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
