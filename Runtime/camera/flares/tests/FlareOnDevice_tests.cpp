// A lens flare seen by a camera with a flare layer, drawn with the built-in
// flare shader on the OpenGL ES 2 and ES 3 devices over Mesa: render after
// render its centre brightens, then dims once something hides it, byte for
// byte as flare_ramp_reference.py works out, whatever world matrix was left
// on the device before; outside its quad nothing is drawn.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/flares/Flare.h"
#include "Runtime/camera/flares/FlareLayer.h"
#include "Runtime/camera/flares/FlareManager.h"
#include "Runtime/camera/flares/LensFlare.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/renderers/meshrenderer/tests/DrawnComponentsFixture.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
constexpr int kSide = 64;

class FlareOnDevice : public componenttest::DrawnComponents
{
protected:
    FlareOnDevice() : DrawnComponents(kSide) {}
    void TearDown() override
    {
        DestroyFlareManager();
        SetFlareRaycastFunction(nullptr);
        SetCameraSetupServices(nullptr);
        if (m_Mapper != nullptr)
        {
            SetManagerInSlot(kScriptMapperSlot, nullptr);
            DestroyObjectAndFree(m_Mapper);
        }
        DrawnComponents::TearDown();
    }
    /// The built-in flare shader, found by its name as the manager looks for it.
    void InstallFlareShader()
    {
        Shader* shader = Keep(ProduceObject<Shader>());
        ASSERT_TRUE(shader->SetScript(componenttest::ReadTextFile(VELTO_ASSETS_DIR "/Shaders/Internal-Flare.shader")));
        ASSERT_TRUE(shader->IsSupported());
        m_Mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ClassID(ScriptMapper)));
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        m_Mapper->AddShader(shader, "Hidden/Internal-Flare");
    }
    Texture2D* WhiteTexture()
    {
        Texture2D* texture = Keep(ProduceObject<Texture2D>());
        texture->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1);
        const std::vector<ColorRGBA32> texels(16, ColorRGBA32(255, 255, 255, 255));
        texture->SetPixels32(0, texels.data(), 16);
        texture->Apply(false, false);
        return texture;
    }

    ScriptMapper* m_Mapper = nullptr;
};

std::vector<int> Bytes(const std::string& line)
{
    std::istringstream in(line);
    std::vector<int> values;
    for (int v; in >> v;)
        values.push_back(v);
    return values;
}

TEST_P(FlareOnDevice, AFlaresBrightnessRampsUpWhileSeenAndDownOnceHidden)
{
    InstallFlareShader();
    CameraSetupServices services;
    services.deltaTime = [] { return 0.1f; };
    SetCameraSetupServices(&services);

    Flare* flare = Keep(ProduceObject<Flare>());
    flare->Reset();
    flare->m_FlareTexture = WhiteTexture();
    flare->m_UseFog = false;
    FlareElement& element = flare->m_Elements[0];
    element.m_Size = 20.0f;
    element.m_Color = ColorRGBAf(1, 1, 1, 1);
    element.m_Zoom = false;

    GetRenderManager().SetWindowRect(Rectf(0, 0, kSide, kSide));
    Camera& camera = cameratest::MakeCamera(Vector3f(0, 0, 0));
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 0));
    camera.ResetAspect();
    ASSERT_NE(GetComponentServices().AddComponent(camera.GetGameObject(), ClassID(FlareLayer), nullptr, nullptr),
              nullptr);
    componenttest::TestObject source({ClassID(LensFlare)});
    source.gameObject->GetTransformPtr()->SetPosition(Vector3f(0, 0, 10));
    LensFlare& lens = *source.Get<LensFlare>();
    lens.SetColor(ColorRGBAf(1, 1, 1, 1));
    lens.SetFadeSpeed(1.0f);
    lens.SetBrightness(0.8f);
    lens.SetFlare(PPtr<Flare>(flare));

    const std::vector<int> expected = Bytes(GfxDeviceTests::RunPythonScript(
        "../../camera/flares/tests/flare_ramp_reference.py", {"1", "0.1", "0.8", "12", "7"}));
    ASSERT_EQ(expected.size(), 19u) << "the reference did not run";
    for (size_t render = 0; render + 1 < expected.size(); ++render)
    {
        if (render == 12)
            SetFlareRaycastFunction([](const Vector3f&, const Vector3f&, float, UInt32) { return true; });
        GetRenderManager().RenderOnscreenCameras();
        const GfxDeviceTests::Pixels drawn = ReadBack(kSide, kSide);
        const size_t centre = (static_cast<size_t>(kSide / 2) * kSide + kSide / 2) * 4;
        EXPECT_NEAR(drawn[centre], expected[render], 1) << "render " << render;
        EXPECT_NEAR(drawn[centre + 1], expected[render], 1) << "render " << render;
        // The quad's half size is 20 x 10 x 0.01 = 2 units at 10 in front: about 11 pixels.
        EXPECT_EQ(drawn[(4 * kSide + 4) * 4], 0) << "render " << render;
    }
    // Whatever drew last may have left its world matrix on the device; the
    // flares are written in view space and must not take it.
    GetRenderManager().SetCurrentCamera(&camera);
    camera.SetupRender(0);
    const float black[4] = {0, 0, 0, 0};
    m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    Matrix4x4f elsewhere;
    elsewhere.SetTranslate(Vector3f(-8, 6, 0));
    m_Device->SetWorldMatrix(elsewhere);
    GetFlareManager().RenderFlares();
    const GfxDeviceTests::Pixels drawn = ReadBack(kSide, kSide);
    EXPECT_NEAR(drawn[(static_cast<size_t>(kSide / 2) * kSide + kSide / 2) * 4], expected.back(), 1);
    EXPECT_EQ(m_Device->GetWorldMatrix().Get(0, 3), -8.0f) << "and the matrix is put back";
    cameratest::DestroyCamera(camera);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
    CleanupRenderBufferManager();
}

INSTANTIATE_TEST_SUITE_P(Levels, FlareOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace
