// The pre-pass path against the forward path on the OpenGL ES devices over
// Mesa: one small scene (a wall, a floor and a turned panel in the shipped
// lit shader, under a sun, point lights and ambient light) is culled and
// rendered by a camera once per path into a render texture, read back, and
// the two pictures must agree within a PSNR bound. The forward picture is
// the oracle: its loop lights each object with the same lights by its own,
// independent passes. GL textures made are counted at the library boundary
// (this program's glGenTextures passes each call on to the driver).

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/prepass/PrePassRenderLoop.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/renderloop/ReplacementRenderLoop.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/camera/visiblelights/tests/LightTestSupport.h"
#include "Runtime/core/math/QuaternionOperations.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/shaders/passes/PassRenderHooks.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
int g_GLTexturesMade = 0;
} // namespace

extern "C" void glGenTextures(GLsizei n, GLuint* names)
{
    static auto real = reinterpret_cast<void (*)(GLsizei, GLuint*)>(dlsym(RTLD_NEXT, "glGenTextures"));
    g_GLTexturesMade += n;
    real(n, names);
}

namespace
{
using cameradevicetest::CameraDeviceTest;
constexpr int kPictureSize = 64;

/// A flat quad across centre +- u +- v, facing along u x v, in world space.
class PanelRenderer : public RendererSceneClient
{
public:
    PanelRenderer(const Vector3f& center, const Vector3f& u, const Vector3f& v, Material* material, int layer)
        : m_Center(center), m_U(u), m_V(v), m_Normal(Normalize(Cross(u, v))), m_Material(material), m_Layer(layer)
    {
        const Vector3f extent(std::fabs(u.x) + std::fabs(v.x), std::fabs(u.y) + std::fabs(v.y),
                              std::fabs(u.z) + std::fabs(v.z));
        m_Info.worldAABB = AABB(center, extent + Vector3f(0.01f, 0.01f, 0.01f));
        m_Info.localAABB = m_Info.worldAABB;
        m_Info.invScale = 1.0f;
    }
    AABB GetSceneWorldBounds() override { return m_Info.worldAABB; }
    int GetSceneLayer() const override { return m_Layer; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int handle) override { m_Handle = handle; }
    int GetSceneHandle() const override { return m_Handle; }
    void RendererBecameVisible() override {}
    void RendererBecameInvisible() override {}
    int GetMaterialCount() const override { return 1; }
    Material* GetRenderMaterial(int) const override { return m_Material; }
    void RenderSubset(int, const ChannelAssigns&) override
    {
        GfxDevice& device = GetGfxDevice();
        // Corners whose winding faces along the normal.
        const Vector3f corners[4] = {m_Center - m_U - m_V, m_Center + m_U - m_V, m_Center + m_U + m_V,
                                     m_Center - m_U + m_V};
        device.ImmediateBegin(kPrimitiveQuads);
        for (const Vector3f& corner : corners)
        {
            device.ImmediateNormal(m_Normal.x, m_Normal.y, m_Normal.z);
            device.ImmediateVertex(corner.x, corner.y, corner.z);
        }
        device.ImmediateEnd();
    }

private:
    Vector3f m_Center, m_U, m_V, m_Normal;
    Material* m_Material;
    int m_Layer;
    int m_Handle = -1;
    RendererTransformInfo m_Info;
};

/// The light shapes: a box around the unit sphere (or the pyramid), under
/// the shape's matrix. Any closed shape around the light's reach will do:
/// the lighting shader attenuates to nothing at the range.
void DrawEnclosingBox(const char*, const Matrix4x4f& matrix, const ChannelAssigns&)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f saved = device.GetWorldMatrix();
    device.SetWorldMatrix(matrix);
    device.ImmediateBegin(kPrimitiveQuads);
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (int i = 0; i < 3; ++i)
        for (const float side : {-1.0f, 1.0f})
        {
            const Vector3f center = axes[i] * side;
            Vector3f u = axes[(i + 1) % 3], v = axes[(i + 2) % 3];
            if (side < 0.0f)
                std::swap(u, v);
            for (const Vector3f& corner : {center - u - v, center + u - v, center + u + v, center - u + v})
                device.ImmediateVertex(corner.x, corner.y, corner.z);
        }
    device.ImmediateEnd();
    device.SetWorldMatrix(saved);
}

const Tintora::PassRenderHooks kHooks = {nullptr, &PrePassAllowsShaderStencil};

/// Peak signal to noise of two RGB pictures, in dB (alpha left out).
double PSNR(const GfxDeviceTests::Pixels& a, const GfxDeviceTests::Pixels& b)
{
    double squared = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (i % 4 == 3)
            continue;
        const double d = static_cast<double>(a[i]) - b[i];
        squared += d * d;
        ++count;
    }
    const double mse = squared / static_cast<double>(count);
    return mse == 0.0 ? 100.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

class PrePassLoopOnDevice : public CameraDeviceTest
{
protected:
    /// ES 3 always can; an ES 2 driver needs two extensions (Mesa has them).
    bool DeviceRunsPrePass() const
    {
        const bool runs = GetGraphicsCaps().hasPrePassRenderLoop;
        EXPECT_TRUE(runs || Level() == 2) << "ES 3 runs the pre-pass path";
        return runs;
    }
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const auto& [asset, name] : {std::pair<const char*, const char*>{"Shaders/Internal-PrePassLighting.shader",
                                                                              "Hidden/Internal-PrePassLighting"},
                                          {"Shaders/Internal-CombineDepthNormals.shader",
                                           "Hidden/Internal-CombineDepthNormals"},
                                          {"Shaders/Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"}})
        {
            Shader* shader = Keep(ProduceObject<Shader>());
            ASSERT_TRUE(shader->SetScript(cameradevicetest::ReadAsset(asset)));
            ASSERT_TRUE(shader->IsSupported()) << name << " runs on ES " << Level();
            m_Mapper->AddShader(shader, name);
        }
        m_Lit = Keep(ProduceObject<Shader>());
        ASSERT_TRUE(m_Lit->SetScript(cameradevicetest::ReadAsset("Shaders/Lit.shader")));
        ASSERT_TRUE(m_Lit->IsSupported()) << "the lit shader runs on ES " << Level();
        InitBuiltinTextures();

        RenderLoopStages stages;
        stages.forward = RunForwardLoop;
        stages.prePass = RunPrePassLoop;
        stages.depthTexturesForEntries = RenderDepthTexturesForEntriesStage;
        stages.renderNodesWithReplacement = RenderNodesWithReplacement;
        m_SavedStages = SetRenderLoopStages(stages);
        Tintora::SetPassRenderHooks(&kHooks);
        RenderLoopServices services;
        services.pixelLightCount = [] { return 4; };
        services.drawBuiltinMesh = &DrawEnclosingBox;
        SetRenderLoopServices(&services);

        settings = &GetRenderSettings();
        settings->SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.25f, 1.0f));
        target = MakeTarget(kPictureSize, kPictureSize);
        camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0.1f, 0.0f, 0.1f, 1.0f));
        camera->SetNear(0.3f);
        camera->SetFar(20.0f);
        camera->SetTargetTexture(target);
    }
    void TearDown() override
    {
        for (auto& panel : m_Panels)
            GetRendererScene().RemoveRenderer(panel->GetSceneHandle());
        m_Panels.clear();
        m_Lights.reset();
        if (camera != nullptr)
            cameratest::DestroyCamera(*camera);
        if (settings != nullptr)
        {
            SetManagerInSlot(kRenderSettingsSlot, nullptr);
            DestroyObjectAndFree(settings);
        }
        CleanupPrePassLoop();
        ReleaseBuiltinTextures();
        SetRenderLoopServices(nullptr);
        Tintora::SetPassRenderHooks(nullptr);
        SetRenderLoopStages(m_SavedStages);
        CameraDeviceTest::TearDown();
    }

    Material* LitMaterial(const ColorRGBAf& color)
    {
        Material* material = Keep(Material::CreateMaterial(m_Lit, 0));
        material->SetColor(Tintora::GetPropertyID("_Color"), color);
        return material;
    }
    void AddPanel(const Vector3f& center, const Vector3f& u, const Vector3f& v, const ColorRGBAf& color, int layer = 0)
    {
        m_Panels.push_back(std::make_unique<PanelRenderer>(center, u, v, LitMaterial(color), layer));
        m_Panels.back()->SetSceneHandle(GetRendererScene().AddRenderer(*m_Panels.back()));
    }
    /// The wall, the floor (in layer 8) and a panel turned towards the right.
    void AddScene()
    {
        AddPanel(Vector3f(0, 0, 8), Vector3f(0, 5, 0), Vector3f(5, 0, 0), ColorRGBAf(0.8f, 0.8f, 0.8f, 1));
        AddPanel(Vector3f(0, -2, 5), Vector3f(0, 0, 3), Vector3f(4, 0, 0), ColorRGBAf(0.6f, 0.7f, 0.9f, 1), 8);
        AddPanel(Vector3f(-1.5f, 0.5f, 5), Vector3f(0, 1, 0), Vector3f(0.7f, 0, 0.7f),
                 ColorRGBAf(0.9f, 0.5f, 0.4f, 1));
    }
    Light& AddLight(lighttest::LightSpec lightDesc)
    {
        lightDesc.renderMode = kLightRenderImportant;
        return m_Lights->Add(lightDesc);
    }
    /// The camera's picture along that path.
    GfxDeviceTests::Pixels Render(int path, int* actualPath = nullptr)
    {
        camera->SetRenderingPath(path);
        CullingOutput culling;
        CullCamera(*camera, culling);
        if (actualPath != nullptr)
            *actualPath = culling.renderingPath;
        camera->Render(culling, kRenderFlagSetTarget);
        RenderTexture::SetActive(target);
        GfxDeviceTests::Pixels pixels = ReadBack(kPictureSize, kPictureSize);
        RenderTexture::SetActive(nullptr);
        return pixels;
    }
    /// Both paths' pictures, the pre-pass one drawn by its own loop.
    void RenderBoth(GfxDeviceTests::Pixels& forward, GfxDeviceTests::Pixels& prePass)
    {
        forward = Render(kRenderPathForward);
        int path = -1;
        prePass = Render(kRenderPathPrePass, &path);
        ASSERT_EQ(path, kRenderPathPrePass) << "the device runs the pre-pass path on ES " << Level();
    }

    Camera* camera = nullptr;
    RenderTexture* target = nullptr;
    RenderSettings* settings = nullptr;
    std::unique_ptr<lighttest::LightSet> m_Lights = std::make_unique<lighttest::LightSet>();

private:
    Shader* m_Lit = nullptr;
    std::vector<std::unique_ptr<PanelRenderer>> m_Panels;
    RenderLoopStages m_SavedStages;
};

lighttest::LightSpec Sun()
{
    lighttest::LightSpec sun;
    sun.type = kLightTypeDirectional;
    sun.rotation = AxisHalfAngleToQuaternion(Vector3f(1, 0, 0), 0.35f);
    sun.color = ColorRGBAf(1.0f, 0.9f, 0.8f, 1.0f);
    sun.intensity = 0.4f;
    return sun;
}

lighttest::LightSpec PointLight(const Vector3f& position, float range, const ColorRGBAf& color, float intensity)
{
    lighttest::LightSpec point;
    point.type = kLightTypePoint;
    point.position = position;
    point.range = range;
    point.color = color;
    point.intensity = intensity;
    return point;
}

TEST_P(PrePassLoopOnDevice, TheSceneThroughThePrePassPathMatchesTheForwardPath)
{
    if (!DeviceRunsPrePass())
        GTEST_SKIP() << "no packed depth and stencil or depth textures on this ES 2 driver";
    struct Case
    {
        const char* what;
        std::vector<lighttest::LightSpec> lights;
    };
    lighttest::LightSpec excluding = PointLight(Vector3f(0, -1, 4), 4.0f, ColorRGBAf(1.0f, 0.4f, 0.2f, 1), 0.5f);
    excluding.cullingMask = ~(1u << 8);
    const Case cases[] = {
        {"ambient light only: the stand-in light buffer", {}},
        {"the sun", {Sun()}},
        {"the sun and a point light drawn as its volume",
         {Sun(), PointLight(Vector3f(1, 0, 6), 4.0f, ColorRGBAf(0.3f, 0.6f, 1.0f, 1), 0.4f)}},
        {"a point light around the camera, seen from inside",
         {PointLight(Vector3f(0, 0.5f, 1), 9.0f, ColorRGBAf(0.8f, 0.8f, 0.6f, 1), 0.35f)}},
        {"a point light that leaves out the floor's layer", {Sun(), excluding}},
    };
    AddScene();
    for (const Case& c : cases)
    {
        m_Lights = std::make_unique<lighttest::LightSet>();
        for (const lighttest::LightSpec& lightDesc : c.lights)
            AddLight(lightDesc);
        GfxDeviceTests::Pixels forward, prePass;
        RenderBoth(forward, prePass);
        if (HasFatalFailure())
            return;
        // Something was drawn: the centre is not the background.
        const std::vector<int> centre = At(prePass, kPictureSize / 2, kPictureSize / 2, kPictureSize);
        EXPECT_NE(centre[0], 26) << c.what;
        EXPECT_GE(PSNR(forward, prePass), 40.0) << c.what << " on ES " << Level();
    }
}

TEST_P(PrePassLoopOnDevice, ALightLeavesOutTheLayerItsMaskExcludes)
{
    if (!DeviceRunsPrePass())
        GTEST_SKIP() << "no packed depth and stencil or depth textures on this ES 2 driver";
    AddScene();
    // A strong red light over the floor that leaves the floor's layer out.
    lighttest::LightSpec red = PointLight(Vector3f(0, -1, 4), 4.0f, ColorRGBAf(1, 0, 0, 1), 1.0f);
    red.cullingMask = ~(1u << 8);
    AddLight(red);
    int path = -1;
    const GfxDeviceTests::Pixels lit = Render(kRenderPathPrePass, &path);
    ASSERT_EQ(path, kRenderPathPrePass);
    m_Lights = std::make_unique<lighttest::LightSet>();
    const GfxDeviceTests::Pixels dark = Render(kRenderPathPrePass);
    // The floor right under the light (bottom middle of the picture) stays as
    // without it; the turned panel beside it (left of the middle) takes its red.
    const std::vector<int> floorLit = At(lit, kPictureSize / 2, 6, kPictureSize);
    const std::vector<int> floorDark = At(dark, kPictureSize / 2, 6, kPictureSize);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(floorLit[channel], floorDark[channel], 1) << "channel " << channel;
    const std::vector<int> panelLit = At(lit, 15, 37, kPictureSize);
    const std::vector<int> panelDark = At(dark, 15, 37, kPictureSize);
    EXPECT_GT(panelLit[0], panelDark[0] + 20);
}

// An HDR camera lights into a half-float light buffer. On ES 3 that buffer
// once came out an incomplete framebuffer (an unsized half-float texture)
// and the picture black; a device without half-float targets draws in LDR.
TEST_P(PrePassLoopOnDevice, AnHDRCameraLightsAsAnLDROne)
{
    if (!DeviceRunsPrePass())
        GTEST_SKIP() << "no packed depth and stencil or depth textures on this ES 2 driver";
    AddScene();
    AddLight(Sun());
    AddLight(PointLight(Vector3f(1, 0, 6), 4.0f, ColorRGBAf(0.3f, 0.6f, 1.0f, 1), 0.4f));
    const GfxDeviceTests::Pixels ldr = Render(kRenderPathPrePass);
    camera->SetHDR(true);
    const GfxDeviceTests::Pixels hdr = Render(kRenderPathPrePass);
    EXPECT_EQ(camera->GetUsesHDRNow(), GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf]);
    if (Level() == 3)
    {
        EXPECT_TRUE(camera->GetUsesHDRNow()) << "Mesa's ES 3 renders into half floats";
    }
    const std::vector<int> centre = At(hdr, kPictureSize / 2, kPictureSize / 2, kPictureSize);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 60) << "the HDR picture is not black";
    EXPECT_GE(PSNR(ldr, hdr), 40.0) << "on ES " << Level();
}

// The pooled buffers of a render are handed out again to the next one as
// they are: a render like the last makes no GL texture.
TEST_P(PrePassLoopOnDevice, ARenderLikeTheLastMakesNoGLTexture)
{
    if (!DeviceRunsPrePass())
        GTEST_SKIP() << "no packed depth and stencil or depth textures on this ES 2 driver";
    AddScene();
    AddLight(Sun());
    AddLight(PointLight(Vector3f(1, 0, 6), 4.0f, ColorRGBAf(0.3f, 0.6f, 1.0f, 1), 0.4f));
    const GfxDeviceTests::Pixels first = Render(kRenderPathPrePass);
    const int madeByTheFirst = g_GLTexturesMade;
    const GfxDeviceTests::Pixels second = Render(kRenderPathPrePass);
    const GfxDeviceTests::Pixels third = Render(kRenderPathPrePass);
    EXPECT_EQ(g_GLTexturesMade, madeByTheFirst) << "on ES " << Level();
    EXPECT_EQ(third, first);
}

INSTANTIATE_TEST_SUITE_P(Levels, PrePassLoopOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
