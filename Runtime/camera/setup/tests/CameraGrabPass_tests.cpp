// Grab passes drawn inside a camera render on the OpenGL ES devices over
// Mesa: the frame beneath is copied into a pooled texture the next pass
// samples (checked against values worked out by hand from the background),
// named grabs are shared within the render, and every grab texture is back
// in the pool once the camera is done.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/grab/CameraGrabPass.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/DeviceMatrixState.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/shaders/passes/GrabPass.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using cameradevicetest::CameraDeviceTest;

// The background: columns 0-3 one colour, 4-15 another, so a mirrored read
// is told apart from a straight one.
constexpr int kSplitColumn = 4;
const int kLeft[3] = {200, 40, 10};
const int kRight[3] = {20, 100, 240};

std::function<void()> g_GrabStageBody;

void GrabForward(RenderLoop&, RenderQueue&, const RenderRangeSettings& settings)
{
    if (settings.opaque && g_GrabStageBody)
        g_GrabStageBody();
}

/// Passes that each draw 1 - colour of the grab, mirrored left to right,
/// every one after a grab pass whose texture name is grabName ("" default).
std::string GrabMirrorShaderText(const std::string& grabName, int pairs)
{
    std::string text = cameradevicetest::ReadAsset("Shaders/Internal-BlitCopy.shader");
    // The material must not carry a texture of its own under the grab's name.
    const size_t properties = text.find("Properties {");
    text.erase(properties, text.find("\n}\n", properties) + 3 - properties);
    const std::string sampled = grabName.empty() ? "_GrabTexture" : grabName;
    for (size_t at = text.find("_MainTex"); at != std::string::npos; at = text.find("_MainTex", at))
        text.replace(at, 8, sampled);
    const std::string es2 = "gl_FragData[0] = texture2D(" + sampled + ", v_uv);";
    const std::string es3 = "_glesFragColor = texture(" + sampled + ", v_uv);";
    text.replace(text.find(es2), es2.size(),
                 "lowp vec4 c = texture2D(" + sampled +
                     ", vec2(1.0 - v_uv.x, v_uv.y)); gl_FragData[0] = vec4(1.0 - c.rgb, c.a);");
    text.replace(text.find(es3), es3.size(),
                 "mediump vec4 c = texture(" + sampled +
                     ", vec2(1.0 - v_uv.x, v_uv.y)); _glesFragColor = vec4(1.0 - c.rgb, c.a);");
    const size_t passStart = text.find("    Pass {");
    const size_t passEnd = text.find("\n}\nFallback");
    const std::string pass = text.substr(passStart, passEnd - passStart) + "\n";
    const std::string grab = grabName.empty() ? "    GrabPass { }\n" : "    GrabPass { \"" + grabName + "\" }\n";
    std::string passes;
    for (int i = 0; i < pairs; ++i)
        passes += grab + pass;
    text.replace(passStart, passEnd - passStart, passes);
    text.replace(text.find("Hidden/BlitCopy"), 15, "Tests/GrabMirror");
    return text;
}

void DrawUnitQuad()
{
    GfxDevice& device = GetGfxDevice();
    DeviceMatrixState matrices(device);
    LoadOrthoUnit(-1.0f, 100.0f, false, device);
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

ColorRGBAf ColorOf(const int rgb[3])
{
    return ColorRGBAf(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
}

/// The background colour of column x, mirrored and inverted `times` times.
std::vector<int> Expected(int x, int times)
{
    for (int i = 0; i < times; ++i)
        x = CameraDeviceTest::kSize - 1 - x;
    const int* rgb = x < kSplitColumn ? kLeft : kRight;
    const bool inverted = times % 2 == 1;
    std::vector<int> pixel;
    for (int c = 0; c < 3; ++c)
        pixel.push_back(inverted ? 255 - rgb[c] : rgb[c]);
    pixel.push_back(255);
    return pixel;
}

class CameraGrabPassTest : public CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallCameraGrabPassHooks();
        RenderLoopStages stages;
        stages.forward = GrabForward;
        m_Saved = SetRenderLoopStages(stages);
        g_GrabStageBody = nullptr;
        camera = &cameratest::MakeCamera(Vector3f(0, 0, 0));
        camera->SetRenderingPath(kRenderPathForward);
        camera->SetClearFlags(kCameraClearNothing);
        target = MakeTarget();
        camera->SetTargetTexture(target);
    }
    void TearDown() override
    {
        g_GrabStageBody = nullptr;
        SetRenderLoopStages(m_Saved);
        if (camera != nullptr)
            cameratest::DestroyCamera(*camera);
        RemoveCameraGrabPassHooks();
        CameraDeviceTest::TearDown();
    }
    void DrawBackground()
    {
        Camera::ClearRect(kGfxClearColor, Rectf(0, 0, kSplitColumn, kSize), ColorOf(kLeft));
        Camera::ClearRect(kGfxClearColor, Rectf(kSplitColumn, 0, kSize - kSplitColumn, kSize), ColorOf(kRight));
    }
    void Render()
    {
        CullingOutput culling;
        CullCamera(*camera, culling);
        camera->Render(culling, kRenderFlagSetTarget);
    }
    GfxDeviceTests::Pixels ReadTarget()
    {
        RenderTexture::SetActive(target);
        return ReadBack();
    }

    Camera* camera = nullptr;
    RenderTexture* target = nullptr;

private:
    RenderLoopStages m_Saved;
};

TEST_P(CameraGrabPassTest, APassAfterAGrabDrawsTheFrameBeneathAndTheGrabGoesBackToThePool)
{
    Material* material = MaterialOf(GrabMirrorShaderText("", 1));
    ASSERT_EQ(material->GetPassCount(), 2);
    RenderBufferManager& pool = GetRenderBufferManager();
    size_t takenDuring = 0;
    g_GrabStageBody = [&] {
        DrawBackground();
        material->SetPass(0);
        takenDuring = pool.GetTakenCount();
        material->SetPass(1);
        DrawUnitQuad();
    };
    Render();
    EXPECT_EQ(takenDuring, 1u);
    EXPECT_EQ(pool.GetTakenCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(), 1u);

    const GfxDeviceTests::Pixels pixels = ReadTarget();
    for (int y : {0, 7, 15})
        for (int x = 0; x < kSize; ++x)
            EXPECT_EQ(At(pixels, x, y), Expected(x, 1)) << "ES" << Level() << " at " << x << "," << y;

    // A second render takes the same pooled texture again.
    Render();
    EXPECT_EQ(pool.GetCreatedCount(), 1);
    EXPECT_EQ(pool.GetTakenCount(), 0u);
}

TEST_P(CameraGrabPassTest, DefaultGrabsGrabAgainAndNamedGrabsAreSharedWithinARender)
{
    struct Case
    {
        const char* grabName;
        int timesApplied; // mirror-inversions the final frame shows
        size_t takenAfterSecondGrab;
    } const cases[] = {
        // The second default grab sees the first pass's output: two inversions cancel.
        {"", 2, 1u},
        // The named texture keeps the untouched background for both passes.
        {"_Behind", 1, 1u},
    };
    RenderBufferManager& pool = GetRenderBufferManager();
    for (const Case& c : cases)
    {
        Material* material = MaterialOf(GrabMirrorShaderText(c.grabName, 2));
        ASSERT_EQ(material->GetPassCount(), 4);
        size_t taken = 0;
        g_GrabStageBody = [&] {
            DrawBackground();
            for (int pass = 0; pass < 4; ++pass)
            {
                material->SetPass(pass);
                if (pass == 2)
                    taken = pool.GetTakenCount();
                if (pass % 2 == 1)
                    DrawUnitQuad();
            }
        };
        Render();
        EXPECT_EQ(taken, c.takenAfterSecondGrab) << "'" << c.grabName << "'";
        EXPECT_EQ(pool.GetTakenCount(), 0u) << "'" << c.grabName << "'";
        const GfxDeviceTests::Pixels pixels = ReadTarget();
        for (int x = 0; x < kSize; ++x)
            EXPECT_EQ(At(pixels, x, 5), Expected(x, c.timesApplied))
                << "ES" << Level() << " '" << c.grabName << "' column " << x;
    }
}

TEST_P(CameraGrabPassTest, AGrabOutsideACameraRenderTakesNothing)
{
    Material* material = MaterialOf(GrabMirrorShaderText("", 1));
    GetRenderManager().SetCurrentCamera(nullptr);
    material->SetPass(0);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
    EXPECT_EQ(GetRenderBufferManager().GetCreatedCount(), 0);
}

TEST_P(CameraGrabPassTest, EmptyingThePoolForgetsTheGrabTexturesItDestroyed)
{
    Material* material = MaterialOf(GrabMirrorShaderText("_Behind", 1));
    RenderBufferManager& pool = GetRenderBufferManager();
    // A grab left held when the pool is emptied, as at shutdown.
    GetRenderManager().SetCurrentCamera(camera);
    RenderTexture::SetActive(target);
    material->SetPass(0);
    ASSERT_EQ(pool.GetTakenCount(), 1u);
    GetRenderManager().SetCurrentCamera(nullptr);
    pool.Cleanup();

    testsupport::LogCapture log;
    Tintora::ReleaseGrabTextures();
    EXPECT_EQ(pool.GetFreeCount(), 0u) << "a destroyed texture must not come back to the pool";
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraGrabPassTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
