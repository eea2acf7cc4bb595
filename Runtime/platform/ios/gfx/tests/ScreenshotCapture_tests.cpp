// The screenshot capture on a headless GL target: every super-sampled pass
// is drawn in a colour of its own by a stand-in camera render, so the file
// (read back with libpng) shows where each pass's pixels went; the render
// also records what the cameras, textures and anisotropy limits were during
// the pass, and everything is checked to be back afterwards.

#include "Host/OpenGLES/tests/GLTestSupport.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/platform/ios/gfx/ScreenshotCapture.h"
#include "Runtime/platform/ios/gfx/ScreenshotWriter.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/screenshot/ScreenshotRequest.h"
#include "Runtime/textures/base/GLTextureSettings.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace
{
constexpr int kWidth = 8;
constexpr int kHeight = 6;

struct PassRecord
{
    float perspectiveX, perspectiveY; // projection elements 8 and 9
    float orthoX, orthoY;             // elements 12 and 13
    float mipBias, flatBias;
    int anisoMin, anisoMax;
};

struct CaptureScene
{
    Camera* perspective = nullptr;
    Camera* ortho = nullptr;
    Texture2D* mipmapped = nullptr;
    Texture2D* flat = nullptr;
    std::vector<PassRecord> passes;
};
CaptureScene* g_Scene = nullptr;

// Each pass clears the target to a colour that names it: red 10 per pass.
void RenderPassInItsColour()
{
    CaptureScene& scene = *g_Scene;
    PassRecord record{};
    const Matrix4x4f& p = scene.perspective->GetProjectionMatrix();
    const Matrix4x4f& o = scene.ortho->GetProjectionMatrix();
    record.perspectiveX = p[8];
    record.perspectiveY = p[9];
    record.orthoX = o[12];
    record.orthoY = o[13];
    record.mipBias = scene.mipmapped->GetMipMapBias();
    record.flatBias = scene.flat->GetMipMapBias();
    GetAnisotropyLimits(record.anisoMin, record.anisoMax);
    const float red = static_cast<float>(scene.passes.size() * 10) / 255.0f;
    scene.passes.push_back(record);
    glClearColor(red, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

class ScreenshotCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Context = GfxDeviceTests::MakeCurrentContext(3);
        ASSERT_NE(m_Context, nullptr);
        m_Target = std::make_unique<GfxDeviceTests::OffscreenTarget>(kWidth, kHeight);
        ASSERT_TRUE(m_Target->IsComplete());
        glViewport(0, 0, kWidth, kHeight);
        m_Device = std::make_unique<GfxDeviceTests::RecordingGfxDevice>();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        GetPlayerSubsystemHooks().renderOnscreenCameras = &RenderPassInItsColour;
        g_Scene = &m_Scene;
    }

    void TearDown() override
    {
        GetPlayerSubsystemHooks().renderOnscreenCameras = nullptr;
        g_Scene = nullptr;
        for (Camera* camera : {m_Scene.perspective, m_Scene.ortho})
            if (camera != nullptr)
                cameratest::DestroyCamera(*camera);
        for (Texture2D* texture : {m_Scene.mipmapped, m_Scene.flat})
            if (texture != nullptr)
                DestroyObjectAndFree(texture);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
        m_Device.reset();
        m_Target.reset();
        GfxDeviceTests::ReleaseContext(m_Context);
    }

    std::unique_ptr<HostOpenGLES::GLContext> m_Context;
    std::unique_ptr<GfxDeviceTests::OffscreenTarget> m_Target;
    std::unique_ptr<GfxDeviceTests::RecordingGfxDevice> m_Device;
    CaptureScene m_Scene;
};

TEST_F(ScreenshotCaptureTest, PassesInterleaveAtSubPixelOffsetsAndEverythingIsPutBack)
{
    // A perspective camera on its automatic projection and an orthographic
    // one on a script's own, a texture with mip maps and one without.
    m_Scene.perspective = &cameratest::MakeCamera(Vector3f(0, 0, 0), 0.0f);
    m_Scene.ortho = &cameratest::MakeCamera(Vector3f(0, 0, 0), 1.0f);
    m_Scene.ortho->SetOrthographic(true);
    Matrix4x4f custom = m_Scene.ortho->GetProjectionMatrix();
    custom[12] = 0.125f;
    custom[13] = -0.25f;
    m_Scene.ortho->SetProjectionMatrix(custom);
    const Rectf viewport(0.0f, 0.0f, 1.0f, 1.0f);
    m_Scene.mipmapped = ProduceObject<Texture2D>();
    ASSERT_TRUE(m_Scene.mipmapped->InitTexture(4, 4, TextureFormat::RGBA32, kTextureCreateMipmaps, 1));
    m_Scene.mipmapped->SetMipMapBias(0.25f);
    m_Scene.flat = ProduceObject<Texture2D>();
    ASSERT_TRUE(m_Scene.flat->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1));
    m_Scene.flat->SetMipMapBias(0.5f);
    int anisoMin = 0;
    int anisoMax = 0;
    GetAnisotropyLimits(anisoMin, anisoMax);
    const Matrix4x4f automatic = m_Scene.perspective->GetProjectionMatrix();

    const int factor = 3;
    ASSERT_TRUE(RequestScreenshot("passes.png", factor));
    TakePendingScreenshot();
    WaitForScreenshotWriter();
    EXPECT_FALSE(IsScreenshotPending());

    // Row samples outside, column samples inside; offsets of (u / s - 1/2) pixel
    // steps in clip space, added to a perspective projection's third column and
    // taken from an orthographic one's translation.
    ASSERT_EQ(m_Scene.passes.size(), static_cast<size_t>(factor * factor));
    for (int v = 0; v < factor; ++v)
        for (int u = 0; u < factor; ++u)
        {
            SCOPED_TRACE(testing::Message() << "pass u=" << u << " v=" << v);
            const PassRecord& pass = m_Scene.passes[static_cast<size_t>(v * factor + u)];
            const float dx = (static_cast<float>(u) / factor - 0.5f) / (kWidth * 0.5f);
            const float dy = (static_cast<float>(v) / factor - 0.5f) / (kHeight * 0.5f);
            EXPECT_NEAR(pass.perspectiveX, automatic[8] + dx, 1e-6f);
            EXPECT_NEAR(pass.perspectiveY, automatic[9] + dy, 1e-6f);
            EXPECT_NEAR(pass.orthoX, 0.125f - dx, 1e-6f) << "from the script's projection";
            EXPECT_NEAR(pass.orthoY, -0.25f - dy, 1e-6f);
            EXPECT_NEAR(pass.mipBias, 0.25f - 1.0f - std::log2(3.0f), 1e-6f);
            EXPECT_EQ(pass.flatBias, 0.5f) << "without mip maps the bias stays";
            EXPECT_EQ(pass.anisoMin, 16);
            EXPECT_EQ(pass.anisoMax, 16);
        }

    // Result pixel (row v + i s, column u + k s) comes from pass (u, v); the
    // file has its rows from the top.
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(HostOpenGLESTests::ReadPNG(GetDocumentsFolder() + "/passes.png", width, height, pixels));
    ASSERT_EQ(width, static_cast<uint32_t>(kWidth * factor));
    ASSERT_EQ(height, static_cast<uint32_t>(kHeight * factor));
    int wrong = 0;
    for (uint32_t fileRow = 0; fileRow < height; ++fileRow)
        for (uint32_t column = 0; column < width; ++column)
        {
            const int row = static_cast<int>(height - 1 - fileRow);
            const int pass = (row % factor) * factor + static_cast<int>(column) % factor;
            const uint8_t* pixel = &pixels[(static_cast<size_t>(fileRow) * width + column) * 4];
            if (std::abs(pixel[0] - pass * 10) > 1 || std::abs(pixel[1] - 128) > 1 || pixel[2] != 255)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);

    EXPECT_EQ(m_Scene.mipmapped->GetMipMapBias(), 0.25f);
    EXPECT_EQ(m_Scene.flat->GetMipMapBias(), 0.5f);
    int anisoMinAfter = 0;
    int anisoMaxAfter = 0;
    GetAnisotropyLimits(anisoMinAfter, anisoMaxAfter);
    EXPECT_EQ(anisoMinAfter, anisoMin);
    EXPECT_EQ(anisoMaxAfter, anisoMax);
    for (Camera* camera : {m_Scene.perspective, m_Scene.ortho})
    {
        const Rectf& rect = camera->GetNormalizedViewportRect();
        EXPECT_EQ(rect.x, viewport.x);
        EXPECT_EQ(rect.width, viewport.width);
    }
    EXPECT_TRUE(m_Scene.perspective->IsImplicitProjectionMatrix());
    EXPECT_FALSE(m_Scene.ortho->IsImplicitProjectionMatrix()) << "a script's projection survives the capture";
    EXPECT_EQ(m_Scene.ortho->GetProjectionMatrix()[12], 0.125f);
    std::filesystem::remove(GetDocumentsFolder() + "/passes.png");
}

TEST_F(ScreenshotCaptureTest, AFactorBelowTwoReadsTheBoundFrameOnce)
{
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int factor : {0, 1})
    {
        ASSERT_TRUE(RequestScreenshot("once.png", factor));
        TakePendingScreenshot();
        WaitForScreenshotWriter();
        EXPECT_TRUE(m_Scene.passes.empty()) << "nothing is rendered again";
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(HostOpenGLESTests::ReadPNG(GetDocumentsFolder() + "/once.png", width, height, pixels));
        EXPECT_EQ(width, static_cast<uint32_t>(kWidth));
        EXPECT_EQ(height, static_cast<uint32_t>(kHeight));
        EXPECT_EQ(pixels[0], 255);
        EXPECT_EQ(pixels[1], 0);
        std::filesystem::remove(GetDocumentsFolder() + "/once.png");
    }
}

TEST(ScreenshotSuperSize, AFactorIsLoweredUntilItsImageFitsTheBound)
{
    struct Case
    {
        int asked, width, height, kept;
    } cases[] = {
        {16, 750, 1334, 5}, // 4 bytes x 750 x 1334 x 25 is 100 MB, x 36 is 144 MB
        {5, 750, 1334, 5},  {2, 750, 1334, 2}, {16, 8, 6, 16},
        {0, 750, 1334, 0},  {3, 20000, 20000, 1}, // one pass alone is over the bound: no super-sampling
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitScreenshotSuperSize(c.asked, c.width, c.height), c.kept) << c.asked << " " << c.width;
}

} // namespace
