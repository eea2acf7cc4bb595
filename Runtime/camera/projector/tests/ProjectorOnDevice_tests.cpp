// A tilted perspective projector over a grey plane seen by an orthographic
// camera, drawn on the OpenGL ES 2 and ES 3 devices over Mesa: its material
// halves the colour where "_Projector" and "_ProjectorClip" put the plane
// inside its frustum, and the read-back is darker exactly where
// projector_reference.py finds the plane inside, untouched elsewhere.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/projector/Projector.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/line/tests/RibbonCoverage.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
// Side of the grey quad in world units and of the read-back in pixels, so 64 * 64 = 4096 pixels
// are compared.
constexpr int kPlaneSide = 64;

// Multiplies what is there by 0.5 inside the projector's frustum, by 1 outside.
const char kHalveInsideText[] = R"(Shader "Drawn/HalveInsideProjector" {
SubShader { Tags { "Queue"="Transparent" } Pass { Cull Off ZTest Always ZWrite Off Blend DstColor Zero
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex Matrix 0 [glstate_matrix_mvp] Matrix 4 [_Projector] Matrix 8 [_ProjectorClip] "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
uniform highp mat4 _ProjectorClip;
varying highp vec4 v_proj;
varying highp float v_clip;
void main() { v_proj = _Projector * _glesVertex; v_clip = (_ProjectorClip * _glesVertex).x; gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
varying highp vec4 v_proj;
varying highp float v_clip;
void main() {
  highp vec2 uv = v_proj.xy / v_proj.w;
  bool inside = v_proj.w > 0.0 && uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0 && v_clip >= 0.0 && v_clip <= 1.0;
  gl_FragColor = inside ? vec4(0.5) : vec4(1.0);
}
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex Matrix 0 [glstate_matrix_mvp] Matrix 4 [_Projector] Matrix 8 [_ProjectorClip] "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
uniform highp mat4 _ProjectorClip;
out highp vec4 v_proj;
out highp float v_clip;
void main() { v_proj = _Projector * _glesVertex; v_clip = (_ProjectorClip * _glesVertex).x; gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
in highp vec4 v_proj;
in highp float v_clip;
out highp vec4 _glesFragColor;
void main() {
  highp vec2 uv = v_proj.xy / v_proj.w;
  bool inside = v_proj.w > 0.0 && uv.x >= 0.0 && uv.x <= 1.0 && uv.y >= 0.0 && uv.y <= 1.0 && v_clip >= 0.0 && v_clip <= 1.0;
  _glesFragColor = inside ? vec4(0.5) : vec4(1.0);
}
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";

class ProjectorOnDevice : public componenttest::DrawnComponents
{
protected:
    ProjectorOnDevice() : DrawnComponents(kPlaneSide) {}
};

TEST_P(ProjectorOnDevice, AProjectorDarkensThePlaneOnlyInsideItsFrustum)
{
    // The grey is 200 of 255 and the projector's blend multiplies it by 0.5, giving 100. A
    // darkened pixel and an untouched one are thus far more than the tolerance of 1 apart.
    Material* grey = MaterialOf(componenttest::FlatColorShaderText());
    grey->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1));
    Mesh* quad = Keep(componenttest::MakeQuadMesh(0, 0, kPlaneSide, kPlaneSide));
    componenttest::TestObject plane({ClassID(MeshFilter), ClassID(MeshRenderer)});
    plane.Get<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(quad));
    plane.Get<MeshRenderer>()->SetMaterial(PPtr<Material>(grey), 0);

    // The squares add up to 1.0009, so the four parts are divided by their length before they are
    // used as a rotation.
    const float q[4] = {0.12f, -0.08f, 0.0f, 0.99f};
    const float norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    componenttest::TestObject source({ClassID(Projector)});
    source.gameObject->GetTransformPtr()->SetPosition(Vector3f(30, 34, -20));
    source.gameObject->GetTransformPtr()->SetRotation(
        Quaternionf(q[0] / norm, q[1] / norm, q[2] / norm, q[3] / norm));
    Projector& projector = *source.Get<Projector>();
    projector.m_FieldOfView = 40.0f;
    projector.m_AspectRatio = 1.3f;
    projector.m_NearClipPlane = 1.0f;
    projector.m_FarClipPlane = 30.0f;
    projector.m_Material = MaterialOf(kHalveInsideText);
    // The queue is read from the material when the projector joins the render manager. Switching
    // it off and on after the material is set registers it at the Transparent queue of the halving
    // shader.
    projector.SetEnabled(false);
    projector.SetEnabled(true);
    Renderer::ProcessUpdateList();

    Camera& camera = ribbontest::MakePixelCamera(kPlaneSide);
    GetRenderManager().RenderOnscreenCameras();

    // The arguments repeat the scene as text: side, grey, position, rotation, field of view,
    // aspect, near and far plane. A change to the projector above has to be made here too, or the
    // two pictures no longer describe the same frustum.
    const std::string reference = GfxDeviceTests::RunPythonScript(
        "../../camera/projector/tests/projector_reference.py",
        {std::to_string(kPlaneSide), "200", "30", "34", "-20", "0.12", "-0.08", "0", "0.99", "40", "1.3", "1",
         "30"});
    // Two characters stand for each pixel, 8192 in all. The assertion stops the test before substr
    // below could start past the end of a shorter text.
    ASSERT_GE(reference.size(), static_cast<size_t>(kPlaneSide * kPlaneSide * 2)) << "the reference did not run";
    const GfxDeviceTests::Pixels drawn = ReadBack(kPlaneSide, kPlaneSide);
    int wrong = 0, darkened = 0;
    std::string first;
    for (int at = 0; at < kPlaneSide * kPlaneSide; ++at)
    {
        const std::string byte = reference.substr(static_cast<size_t>(at) * 2, 2);
        // A pixel marked this way by the script is neither compared nor counted as darkened.
        if (byte == "??")
            continue;
        const int expected = std::stoi(byte, nullptr, 16);
        // Counts what the reference expects, not what was drawn, so the two limits at the end test
        // the scene itself.
        darkened += expected < 200 ? 1 : 0;
        // Only the first of a pixel's four bytes is compared. The increment runs only for a
        // mismatch, so the text keeps the first bad pixel while the count covers them all.
        if (std::abs(drawn[static_cast<size_t>(at) * 4] - expected) > 1 && wrong++ == 0)
            first = "pixel " + std::to_string(at % kPlaneSide) + ", " + std::to_string(at / kPlaneSide) + ": " +
                    std::to_string(drawn[static_cast<size_t>(at) * 4]) + " for " + std::to_string(expected);
    }
    EXPECT_EQ(wrong, 0) << first;
    // Here 200 is a number of pixels, not the grey level. Between 201 and 3895 expected pixels
    // must be dark, or the comparison would say little about where the frustum ends. Twenty units
    // ahead, an untilted frustum of 40 degrees and aspect 1.3 spans about 14.6 by 18.9 units, some
    // 275 square units, so a narrower one soon drops below the lower limit.
    EXPECT_GT(darkened, 200) << "the frustum reaches the plane";
    EXPECT_LT(darkened, kPlaneSide * kPlaneSide - 200) << "and leaves some of it alone";

    cameratest::DestroyCamera(camera);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
    CleanupRenderBufferManager();
}

// The body runs once for each level, and the suffix makes the test names end in ES2 or ES3. The
// shader text has a program for each, so a change to the halving belongs in both.
INSTANTIATE_TEST_SUITE_P(Levels, ProjectorOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace
