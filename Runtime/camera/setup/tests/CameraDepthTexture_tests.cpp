// A camera asking for its depth texture on the OpenGL ES devices over Mesa:
// two quads at known depths drawn with the built-in depth shader as the data
// builder ships it, the depth texture sampled into the back buffer and read
// back, and each half compared with the window depth the perspective
// projection gives (worked out here from near, far and the distance).

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/ReplacementRenderLoop.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using cameradevicetest::CameraDeviceTest;

/// Samples the camera's depth texture (a global) into red, one texel to one pixel.
const char* const kShowDepthText = R"(Shader "Tests/ShowDepth" {
SubShader { Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
SubProgram "gles " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
SetTexture 0 [_CameraDepthTexture] 2D 0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 v_uv;
void main () { v_uv = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
varying highp vec2 v_uv;
void main () { gl_FragData[0] = vec4(texture2D(_CameraDepthTexture, v_uv).r, 0.0, 0.0, 1.0); }
#endif
"
}
SubProgram "gles3 " {
Bind "vertex" Vertex
Bind "texcoord" TexCoord0
Matrix 0 [glstate_matrix_mvp]
SetTexture 0 [_CameraDepthTexture] 2D 0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 v_uv;
void main () { v_uv = _glesMultiTexCoord0.xy; gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
in highp vec2 v_uv;
layout(location = 0) out mediump vec4 _glesFragColor;
void main () { _glesFragColor = vec4(texture(_CameraDepthTexture, v_uv).r, 0.0, 0.0, 1.0); }
#endif
"
}
    }
    Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } }
} } })";

// The RenderType tag is what gets an object into the depth pass. The white colour never reaches
// the screen here, because the forward stage is replaced.
const char* const kOpaqueObjectText = R"(Shader "Tests/OpaqueObject" {
    SubShader { Tags { "RenderType"="Opaque" } Pass { Color (1,1,1,1) } } })";

/// A flat rectangle facing the camera, centred on its world position, drawn
/// through the dynamic buffer with the bindings of the pass.
class QuadSceneRenderer : public RendererSceneClient
{
public:
    // The world matrix only translates, so RenderSubset can give its corners around the origin.
    // Both boxes get a thin depth of 0.01 instead of zero: a quad at distance 3 spans 2.99 to
    // 3.01.
    QuadSceneRenderer(const Vector3f& center, float halfWidth, float halfHeight, Material* material)
        : m_HalfWidth(halfWidth), m_HalfHeight(halfHeight), m_Material(material)
    {
        m_Info.worldMatrix.SetTranslate(center);
        m_Info.worldAABB = AABB(center, Vector3f(halfWidth, halfHeight, 0.01f));
        m_Info.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(halfWidth, halfHeight, 0.01f));
        m_Info.invScale = 1.0f;
        m_Info.transformType = 0;
    }
    AABB GetSceneWorldBounds() override { return m_Info.worldAABB; }
    int GetSceneLayer() const override { return 0; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    // One material means one subset, so RenderSubset can ignore its index and a single pass over
    // the object raises draws by one.
    int GetMaterialCount() const override { return 1; }
    Material* GetRenderMaterial(int) const override { return m_Material; }
    void RenderSubset(int, const ChannelAssigns& channels) override
    {
        // Counted before any buffer is requested, so draws tells how often the render loop called,
        // not how many chunks were submitted.
        ++draws;
        DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
        void* vertices = nullptr;
        // The mask asks for positions alone, three floats a vertex, which is the layout of the
        // corner arrays copied in below. The quads need no indices, hence the zero count and the
        // null index pointer.
        if (!vbo.GetChunk(1u << kShaderChannelVertex, 4, 0, kDrawQuads, &vertices, nullptr))
            return;
        // Both windings, so that the face culling of the depth pass cannot hide it.
        const float w = m_HalfWidth, h = m_HalfHeight;
        const float corners[4][3] = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
        std::memcpy(vertices, corners, sizeof(corners));
        vbo.ReleaseChunk(4, 0);
        vbo.DrawChunk(channels);
        if (!vbo.GetChunk(1u << kShaderChannelVertex, 4, 0, kDrawQuads, &vertices, nullptr))
            return;
        // The same four corners starting from the same one but walked the other way round, which
        // flips the facing.
        const float reversed[4][3] = {{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}};
        std::memcpy(vertices, reversed, sizeof(reversed));
        vbo.ReleaseChunk(4, 0);
        vbo.DrawChunk(channels);
    }

    int draws = 0;

private:
    float m_HalfWidth, m_HalfHeight;
    Material* m_Material;
    RendererTransformInfo m_Info;
    int m_Handle = -1;
};

// The stage function below has no parameter for the fixture, so the material reaches it through
// this global. The fixture's Keep list owns it.
Material* g_ShowDepthMaterial = nullptr;

/// The opaque range samples the depth texture the camera made before it.
void ShowDepthInsteadOfForward(RenderLoop&, RenderQueue&, const RenderRangeSettings& settings)
{
    // Ranges other than the opaque one draw nothing, and the opaque one draws no scene objects.
    // The quads' draw counts therefore come from the depth pass alone.
    if (settings.opaque && g_ShowDepthMaterial != nullptr)
        BlitWithMaterial(nullptr, nullptr, g_ShowDepthMaterial, 0, true);
}

/// The window depth (0 near, 1 far) of view distance z under a perspective
/// projection from near to far.
double WindowDepth(double z, double nearClip, double farClip)
{
    // With near 1 and far 10, distance 3 gives 11/9 - 20/27 = 0.481, and the halving below turns
    // that into 0.741. Distance 1 gives -1 and so 0, distance 10 gives 1 and stays 1. A z of zero
    // would divide by zero.
    const double ndc = (farClip + nearClip) / (farClip - nearClip) - 2.0 * farClip * nearClip / ((farClip - nearClip) * z);
    return ndc * 0.5 + 0.5;
}

// Sets up a camera that makes a depth texture, with a forward stage that shows this texture in
// place of the scene.
class CameraDepthTextureTest : public CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp, so it has to be checked
        // here before its mapper is used.
        if (HasFatalFailure())
            return;
        Shader* depthShader = Keep(ProduceObject<Shader>());
        ASSERT_TRUE(depthShader->SetScript(cameradevicetest::ReadAsset("Shaders/Camera-DepthTexture.shader")));
        ASSERT_TRUE(depthShader->IsSupported()) << "the depth shader runs on ES " << Level();
        // Registered by name in the mapper the base fixture made, beside the copy shader.
        m_Mapper->AddShader(depthShader, "Hidden/Camera-DepthTexture");
        g_ShowDepthMaterial = MaterialOf(kShowDepthText);
        ASSERT_TRUE(g_ShowDepthMaterial->GetShader()->IsSupported());

        RenderLoopStages stages;
        // Only these two stages are set. The replacement stage is the engine's own, as it draws
        // the tagged objects with the depth shader, which is the part under test.
        stages.forward = ShowDepthInsteadOfForward;
        stages.renderNodesWithReplacement = RenderNodesWithReplacement;
        m_Saved = SetRenderLoopStages(stages);
        camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
        camera->SetRenderingPath(kRenderPathForward);
        // The near and far planes have to match the 1 and 10 passed to WindowDepth in the test, or
        // the expected values no longer apply.
        camera->SetNear(1.0f);
        camera->SetFar(10.0f);
        camera->SetDepthTextureMode(kDepthTexDepthBit);
    }
    void TearDown() override
    {
        // The scene handle is read from the quad itself, so each one leaves the scene before the
        // clear below frees it.
        for (auto& quad : quads)
            GetRendererScene().RemoveRenderer(quad->GetSceneHandle());
        quads.clear();
        // Cleared before the base's TearDown destroys the material, so the global never outlives
        // it.
        g_ShowDepthMaterial = nullptr;
        SetRenderLoopStages(m_Saved);
        // TearDown also runs after a SetUp that stopped early, when no camera was made yet.
        if (camera != nullptr)
            cameratest::DestroyCamera(*camera);
        CameraDeviceTest::TearDown();
    }
    QuadSceneRenderer& AddQuad(const Vector3f& center, float halfWidth, float halfHeight, Material* material)
    {
        // Each quad has its own allocation, so the references returned for earlier quads stay
        // valid when the vector grows.
        quads.push_back(std::make_unique<QuadSceneRenderer>(center, halfWidth, halfHeight, material));
        quads.back()->SetSceneHandle(GetRendererScene().AddRenderer(*quads.back()));
        return *quads.back();
    }

    Camera* camera = nullptr;
    std::vector<std::unique_ptr<QuadSceneRenderer>> quads;

private:
    RenderLoopStages m_Saved;
};

TEST_P(CameraDepthTextureTest, TwoQuadsLandInTheDepthTextureAtTheirProjectedDepths)
{
    if (!GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "no depth render textures on ES " << Level();
    Material* opaque = MaterialOf(kOpaqueObjectText);
    Material* untagged = MaterialOf(R"(Shader "Tests/Untagged" { SubShader { Pass { Color (1,1,1,1) } } })");
    // The left half of the view at 3 units, the right half at 6; a quad whose
    // shader has no "RenderType" in front of everything is left out.
    QuadSceneRenderer& left = AddQuad(Vector3f(-2.5f, 0, 3), 2.5f, 5.0f, opaque);
    // Twice the size at twice the distance fills the same angle as the left quad: 10/6 equals 5/3.
    // The left one spans x from -5 to 0 and this one from 0 to 10, so they meet in the middle of
    // the view without overlapping.
    QuadSceneRenderer& right = AddQuad(Vector3f(5.0f, 0, 6), 5.0f, 10.0f, opaque);
    // If it were drawn, its distance of 2 would put about 142 in both halves, far from either
    // expected value.
    QuadSceneRenderer& hidden = AddQuad(Vector3f(0, 0, 2), 5.0f, 5.0f, untagged);

    CullingOutput culling;
    CullCamera(*camera, culling);
    camera->Render(culling, kRenderFlagSetTarget);
    // One call each, although a call submits two chunks, one for each winding.
    EXPECT_EQ(left.draws, 1);
    EXPECT_EQ(right.draws, 1);
    EXPECT_EQ(hidden.draws, 0);

    // The back buffer has to be the active target again before it is read.
    RenderTexture::SetActive(nullptr);
    const GfxDeviceTests::Pixels pixels = ReadBack();
    // Depth 0.741 scales to 189 here, and 0.926 at distance 6 to 236 below. The tolerance of 2
    // leaves room for rounding in the depth format and the 8-bit target, and is far smaller than
    // the gap of 47 between the halves.
    const int nearExpected = static_cast<int>(std::lround(WindowDepth(3.0, 1.0, 10.0) * 255.0));
    const int farExpected = static_cast<int>(std::lround(WindowDepth(6.0, 1.0, 10.0) * 255.0));
    for (int y : {2, 8, 13})
    {
        // The sampled columns keep clear of the seam where the quads meet. Only red is compared,
        // since the display shader writes the depth there.
        for (int x : {1, 5})
            EXPECT_NEAR(At(pixels, x, y)[0], nearExpected, 2) << x << "," << y << " ES " << Level();
        for (int x : {10, 14})
            EXPECT_NEAR(At(pixels, x, y)[0], farExpected, 2) << x << "," << y << " ES " << Level();
    }
}

// Draws nothing: it checks that the shader loads on this level and which tag values its
// sub-shaders answer to.
TEST_P(CameraDepthTextureTest, TheDepthNormalsShaderRunsAndDrawsOnlyOpaqueObjects)
{
    Shader* shader = Keep(ProduceObject<Shader>());
    ASSERT_TRUE(shader->SetScript(cameradevicetest::ReadAsset("Shaders/Camera-DepthNormalTexture.shader")));
    EXPECT_TRUE(shader->IsSupported()) << "ES " << Level();
    EXPECT_EQ(shader->GetShaderName(), "Hidden/Camera-DepthNormalTexture");
    const int renderType = Tintora::GetShaderTagID("RenderType");
    // The result is a sub-shader index, so 0 is the first one and -1 in the next check means that
    // none carries the tag value.
    EXPECT_EQ(shader->GetSubShaderWithTagValue(renderType, Tintora::GetShaderTagID("Opaque")), 0);
    EXPECT_EQ(shader->GetSubShaderWithTagValue(renderType, Tintora::GetShaderTagID("Transparent")), -1);
}

// Runs each test once per ES level, with names ending in ES2 or ES3.
INSTANTIATE_TEST_SUITE_P(Levels, CameraDepthTextureTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
