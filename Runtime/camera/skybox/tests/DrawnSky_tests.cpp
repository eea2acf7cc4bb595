// The sky drawn by the OpenGL ES devices on Mesa and read back: a six-pass
// sky puts one colour on each face of the cube around the eye, a one-pass
// sky draws the cube with the view directions as texture coordinates, and
// both stay behind what was drawn before them; the built-in six-colour sky,
// one pass over the faces' normals, gives the six-pass sky's bytes. The expected pixels come
// from the fixture's geometry alone: the ray through each pixel centre and
// the face of the cube it meets.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/skybox/Skybox.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char kSkyErrorText[] = R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass {
    Cull Off ZTest Always ZWrite Off Color (1, 0, 1, 1) } } })";

// Face i's colour: one byte value per face, easy to tell apart.
const int kFaceColors[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

std::string SixSidedText()
{
    std::string text = R"(Shader "Drawn/SixSided" { SubShader {)";
    for (const auto& color : kFaceColors)
        text += " Pass { ZWrite Off Cull Off Color (" + std::to_string(color[0] / 255) + ", " +
                std::to_string(color[1] / 255) + ", " + std::to_string(color[2] / 255) + ", 1) }";
    return text + " } }";
}

// Colours each fragment with its texture coordinate, the point on the cube
// around the eye, from [-1, 1] to [0, 1].
const char kDirectionsText[] = R"(Shader "Drawn/SkyDirections" { SubShader { Pass { ZWrite Off Cull Off
Program "vp" {
SubProgram "gles " { Bind "vertex" Vertex Bind "texcoord" TexCoord0 Matrix 0 [glstate_matrix_mvp] "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 v_dir;
void main() { v_dir = _glesMultiTexCoord0.xyz; gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
varying highp vec3 v_dir;
void main() { gl_FragColor = vec4(v_dir * 0.5 + 0.5, 1.0); }
#endif
" }
SubProgram "gles3 " { Bind "vertex" Vertex Bind "texcoord" TexCoord0 Matrix 0 [glstate_matrix_mvp] "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 v_dir;
void main() { v_dir = _glesMultiTexCoord0.xyz; gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
in highp vec3 v_dir;
out highp vec4 _glesFragColor;
void main() { _glesFragColor = vec4(v_dir * 0.5 + 0.5, 1.0); }
#endif
" } }
Program "fp" { SubProgram "gles " { "!!GLES" } SubProgram "gles3 " { "!!GLES3" } } } } })";

// Colours whose channels lie a hair under a rounding tie (0.7 x 255 =
// 178.4999..., 0.9 x 255 = 229.4999...): a colour interpolated across the
// face, or worked at half precision, rounds them the other way.
const float kTieColors[6][3] = {{0.36f, 0.55f, 0.84f}, {0.3f, 0.42f, 0.7f}, {0.52f, 0.7f, 0.9f},
                                {0.45f, 0.6f, 0.85f}, {0.62f, 0.78f, 0.95f}, {0.3f, 0.3f, 0.32f}};
const char* const kSixColourNames[6] = {"_FrontColor", "_BackColor", "_RightColor",
                                        "_LeftColor",  "_UpColor",   "_DownColor"};

std::string TieColoursSixPassText()
{
    std::string text = R"(Shader "Drawn/TieColours" { SubShader {)";
    for (const auto& color : kTieColors)
        text += " Pass { ZWrite Off Cull Off Fog { Mode Off } Color (" + std::to_string(color[0]) + ", " +
                std::to_string(color[1]) + ", " + std::to_string(color[2]) + ", 1) }";
    return text + " } }";
}

std::string ReadShaderFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char kOpaqueText[] = R"(Shader "Drawn/Opaque" { SubShader { Pass { Cull Off Color (1, 1, 1, 1) } } })";

Shader* g_SkyErrorShader = nullptr;

/// The eye's ray through a pixel centre, for a camera at the origin looking
/// down +z with a 120 degree field of view on a square target.
Vector3f PixelRay(int x, int y, int size)
{
    const float t = std::tan(3.14159265f / 3.0f);
    const float nx = (x + 0.5f) / (size * 0.5f) - 1.0f;
    const float ny = (y + 0.5f) / (size * 0.5f) - 1.0f;
    return Vector3f(nx * t, ny * t, 1.0f);
}

/// The face the ray meets (0 +z, 1 -z, 2 +x, 3 -x, 4 +y, 5 -y), or -1 when it
/// passes within 3% of an edge, where rasterisation may pick either side.
int FaceOf(const Vector3f& ray)
{
    const float a[3] = {std::fabs(ray.x), std::fabs(ray.y), std::fabs(ray.z)};
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (a[i] > a[axis])
            axis = i;
    for (int i = 0; i < 3; ++i)
        if (i != axis && a[i] > a[axis] * 0.97f)
            return -1;
    const float value = axis == 0 ? ray.x : axis == 1 ? ray.y : ray.z;
    const int byAxis[3][2] = {{2, 3}, {4, 5}, {0, 1}};
    return byAxis[axis][value > 0 ? 0 : 1];
}

class DrawnSky : public GfxDeviceTests::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        RecreateDevice(Level(), kSize, kSize, true);
        Tintora::InitializeRuntime();
        GlobalShaderKeywords().Reset();
        g_SkyErrorShader = ProduceObject<Shader>();
        ASSERT_TRUE(g_SkyErrorShader->SetScript(kSkyErrorText));
        ShaderServices services;
        services.findBuiltinResource = [](int, const char*) -> Object* { return g_SkyErrorShader; };
        SetShaderServices(&services);

        m_GameObject = CreateGameObjectWithTransform("camera");
        m_Camera = static_cast<Camera*>(
            GetComponentServices().AddComponent(*m_GameObject, ClassID(Camera), nullptr, nullptr));
        m_Camera->SetFieldOfView(120.0f);
        m_Camera->SetAspect(1.0f);
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(1000.0f);
    }
    void TearDown() override
    {
        if (m_GameObject != nullptr)
        {
            m_Camera->SetEnabled(false);
            m_GameObject->MarkBeingDestroyed();
            while (m_GameObject->GetComponentCount() > 0)
            {
                const int last = m_GameObject->GetComponentCount() - 1;
                Component* component = m_GameObject->GetComponentPtrAtIndex(last);
                m_GameObject->RemoveComponentAtIndex(last);
                DestroyObjectAndFree(component);
            }
            DestroyObjectAndFree(m_GameObject);
        }
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DestroyObjectAndFree(*object);
        m_Objects.clear();
        Shader::StaticCleanup();
        DestroyObjectAndFree(g_SkyErrorShader);
        SetShaderServices(nullptr);
        DeviceTest::TearDown();
    }
    Material* MaterialOf(const std::string& text)
    {
        Shader* shader = ProduceObject<Shader>();
        m_Objects.push_back(shader);
        EXPECT_TRUE(shader->SetScript(text));
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material);
        return material;
    }
    /// Black with depth 1, the camera's view and projection on the device,
    /// and a white wall at z = 5 over the left half of the view.
    void DrawOpaqueLeftHalf()
    {
        SetPassThroughState();
        const float black[4] = {0, 0, 0, 0};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        m_Device->SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
        m_Device->SetProjectionMatrix(m_Camera->GetProjectionMatrix());
        m_Device->SetWorldMatrix(Matrix4x4f::identity);
        MaterialOf(kOpaqueText)->SetPass(0);
        static const float kWall[4][2] = {{-100, -100}, {0, -100}, {0, 100}, {-100, 100}};
        m_Device->ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : kWall)
            m_Device->ImmediateVertex(corner[0], corner[1], 5.0f);
        m_Device->ImmediateEnd();
    }
    void ExpectMatricesKept(const Matrix4x4f& world, const Matrix4x4f& view, const Matrix4x4f& projection)
    {
        EXPECT_TRUE(CompareApproximately(m_Device->GetWorldMatrix(), world, 1e-9f));
        EXPECT_TRUE(CompareApproximately(m_Device->GetViewMatrix(), view, 1e-9f));
        EXPECT_TRUE(CompareApproximately(m_Device->GetProjectionMatrix(), projection, 1e-9f));
    }

    GameObject* m_GameObject = nullptr;
    Camera* m_Camera = nullptr;
    std::vector<Object*> m_Objects;
};

TEST_P(DrawnSky, ASixPassSkyPutsOneColourOnEachFaceBehindTheWall)
{
    Material* sky = MaterialOf(SixSidedText());
    ASSERT_EQ(sky->GetPassCount(), 6);
    DrawOpaqueLeftHalf();
    const Matrix4x4f world = m_Device->GetWorldMatrix(), view = m_Device->GetViewMatrix(),
                     projection = m_Device->GetProjectionMatrix();
    RenderSkybox(sky, *m_Camera);
    ExpectMatricesKept(world, view, projection);

    const GfxDeviceTests::Pixels pixels = ReadBack();
    int checked = 0;
    bool seen[6] = {};
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            if (x < kSize / 2)
            {
                EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 3 * 255) << "the wall at " << x << ", " << y;
                continue;
            }
            const int face = FaceOf(PixelRay(x, y, kSize));
            if (face < 0)
                continue;
            seen[face] = true;
            ++checked;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(pixel[c], kFaceColors[face][c]) << "face " << face << " at " << x << ", " << y;
        }
    }
    EXPECT_GT(checked, 80);
    // Looking down +z with a wide view, the right half sees +z, +x, +y and -y.
    EXPECT_TRUE(seen[0] && seen[2] && seen[4] && seen[5]);
}

TEST_P(DrawnSky, TheBuiltInSixColourSkyGivesTheSixPassSkysBytesInOneDraw)
{
    // A larger target, the camera turned so the cube's edges cross it
    // slantwise: every pixel must take the face the six-pass sky gives it.
    constexpr int kSide = 96;
    RecreateDevice(Level(), kSide, kSide, true);
    m_GameObject->QueryComponent<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0.35f, 0.6f, 0.2f)));
    auto drawSky = [&](Material* sky) {
        SetPassThroughState(kSide);
        const float black[4] = {0, 0, 0, 0};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        m_Device->SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
        const int drawsBefore = m_Device->GetFrameStats().drawCalls;
        RenderSkybox(sky, *m_Camera);
        const int draws = m_Device->GetFrameStats().drawCalls - drawsBefore;
        return std::make_pair(ReadBack(kSide), draws);
    };
    const auto [sixPass, sixPassDraws] = drawSky(MaterialOf(TieColoursSixPassText()));

    const std::string builtinText = ReadShaderFile(VELTO_SKY_SIX_COLOURS_SHADER);
    ASSERT_FALSE(builtinText.empty()) << VELTO_SKY_SIX_COLOURS_SHADER;
    Material* builtin = MaterialOf(builtinText);
    ASSERT_TRUE(builtin->GetShader()->IsSupported());
    ASSERT_EQ(builtin->GetPassCount(), 1);
    for (int face = 0; face < 6; ++face)
        builtin->SetColor(Tintora::GetPropertyID(kSixColourNames[face]),
                          ColorRGBAf(kTieColors[face][0], kTieColors[face][1], kTieColors[face][2], 1.0f));
    const auto [onePass, onePassDraws] = drawSky(builtin);

    EXPECT_EQ(sixPassDraws, 6);
    EXPECT_EQ(onePassDraws, 1);
    int differing = 0;
    std::set<uint32_t> colours;
    for (size_t pixel = 0; pixel < onePass.size(); pixel += 4)
    {
        colours.insert(onePass[pixel] | onePass[pixel + 1] << 8 | onePass[pixel + 2] << 16);
        if (!std::equal(&onePass[pixel], &onePass[pixel] + 3, &sixPass[pixel]) && ++differing <= 5)
            ADD_FAILURE() << "pixel " << pixel / 4 % kSide << ", " << pixel / 4 / kSide << ": "
                          << int(onePass[pixel]) << " " << int(onePass[pixel + 1]) << " " << int(onePass[pixel + 2])
                          << " against the six passes' " << int(sixPass[pixel]) << " " << int(sixPass[pixel + 1])
                          << " " << int(sixPass[pixel + 2]);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GE(colours.size(), 4u) << "the turned camera sees at least four faces";
}

TEST_P(DrawnSky, AOnePassSkyDrawsTheCubeWithTheDirectionsAsTextureCoordinates)
{
    Material* sky = MaterialOf(kDirectionsText);
    ASSERT_TRUE(sky->GetShader()->IsSupported());
    ASSERT_EQ(sky->GetPassCount(), 1);
    DrawOpaqueLeftHalf();
    RenderSkybox(sky, *m_Camera);

    const GfxDeviceTests::Pixels pixels = ReadBack();
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = kSize / 2; x < kSize; ++x)
        {
            const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            const Vector3f ray = PixelRay(x, y, kSize);
            const float scale = std::max({std::fabs(ray.x), std::fabs(ray.y), std::fabs(ray.z)});
            const float point[3] = {ray.x / scale, ray.y / scale, ray.z / scale};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pixel[c], (point[c] * 0.5f + 0.5f) * 255.0f, 2.0f)
                    << "channel " << c << " at " << x << ", " << y;
        }
        EXPECT_EQ(pixels[static_cast<size_t>(y) * kSize * 4], 255) << "the wall stays in front";
    }
}

TEST_P(DrawnSky, AScriptsOffCentreProjectionShiftsTheSky)
{
    Material* sky = MaterialOf(kDirectionsText);
    ASSERT_EQ(sky->GetPassCount(), 1);
    // The camera's own frustum moved sideways: clip x = m00 x + m02 z, so a
    // pixel at x in normalized device units looks along ((x + m02) / m00, y / m11, 1).
    const float shift = 0.5f;
    Matrix4x4f projection = m_Camera->GetProjectionMatrix();
    projection.Get(0, 2) = shift;
    m_Camera->SetProjectionMatrix(projection);
    SetPassThroughState();
    const float black[4] = {0, 0, 0, 0};
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    m_Device->SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
    RenderSkybox(sky, *m_Camera);

    const GfxDeviceTests::Pixels pixels = ReadBack();
    const float t = std::tan(3.14159265f / 3.0f);
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            const float nx = (x + 0.5f) / (kSize * 0.5f) - 1.0f;
            const float ny = (y + 0.5f) / (kSize * 0.5f) - 1.0f;
            const Vector3f ray((nx + shift) * t, ny * t, 1.0f);
            const float scale = std::max({std::fabs(ray.x), std::fabs(ray.y), std::fabs(ray.z)});
            const float point[3] = {ray.x / scale, ray.y / scale, ray.z / scale};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(pixel[c], (point[c] * 0.5f + 0.5f) * 255.0f, 2.0f)
                    << "channel " << c << " at " << x << ", " << y;
        }
    }
    m_Camera->ResetProjectionMatrix();
}

TEST_P(DrawnSky, AFarPlaneNeverClipsTheSkyAndNoMaterialDrawsNothing)
{
    // The cube's half-size is ten far planes, yet it is drawn whole; an
    // orthographic camera sees the +z face through the identity projection.
    Material* sky = MaterialOf(SixSidedText());
    m_Camera->SetFar(50.0f);
    DrawOpaqueLeftHalf();
    RenderSkybox(sky, *m_Camera);
    GfxDeviceTests::Pixels pixels = ReadBack();
    const size_t centreRight = (static_cast<size_t>(kSize / 2) * kSize + kSize * 3 / 4) * 4;
    EXPECT_EQ(pixels[centreRight], 255);
    EXPECT_EQ(pixels[centreRight + 1], 0);

    m_Camera->SetOrthographic(true);
    SetPassThroughState();
    const float black[4] = {0, 0, 0, 0};
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    m_Device->SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
    RenderSkybox(sky, *m_Camera);
    pixels = ReadBack();
    const size_t centre = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    EXPECT_EQ(pixels[centre], 255) << "the +z face";
    EXPECT_EQ(pixels[centre + 2], 0);

    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    const Matrix4x4f world = m_Device->GetWorldMatrix();
    RenderSkybox(nullptr, *m_Camera);
    EXPECT_TRUE(CompareApproximately(m_Device->GetWorldMatrix(), world, 1e-9f));
    EXPECT_EQ(ReadBack()[centre], 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, DrawnSky, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
