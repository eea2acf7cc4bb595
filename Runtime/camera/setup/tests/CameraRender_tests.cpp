// A camera rendered on the OpenGL ES devices over Mesa through a forward
// stage that records what it was handed: re-entrant renders refused, the
// rendering path the device allows, standalone renders of a disabled camera
// with the state put back, cube-map renders face by face, and a filter
// chain's textures handed back when its last stage never runs.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
using cameradevicetest::CameraDeviceTest;
using testsupport::LogCapture;

struct ForwardCall
{
    bool opaque;
    Matrix4x4f worldToCamera;
    int cubeFace;
};
std::vector<ForwardCall> g_ForwardCalls;
std::function<void(RenderLoop&)> g_DuringForward;

void RecordingForward(RenderLoop& loop, RenderQueue&, const RenderRangeSettings& settings)
{
    g_ForwardCalls.push_back({settings.opaque, loop.GetWorldToCameraMatrix(), loop.GetCamera().GetCurrentCubeFace()});
    if (g_DuringForward)
        g_DuringForward(loop);
}

class CameraRenderTest : public CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        RenderLoopStages stages;
        stages.forward = RecordingForward;
        m_Saved = SetRenderLoopStages(stages);
        g_ForwardCalls.clear();
        g_DuringForward = nullptr;
        camera = &cameratest::MakeCamera(Vector3f(1, 2, 3));
        camera->SetRenderingPath(kRenderPathForward);
    }
    void TearDown() override
    {
        g_DuringForward = nullptr;
        SetRenderLoopStages(m_Saved);
        if (camera != nullptr)
            cameratest::DestroyCamera(*camera);
        CameraDeviceTest::TearDown();
    }
    Camera* camera = nullptr;

private:
    RenderLoopStages m_Saved;
};

TEST_P(CameraRenderTest, ACameraRenderingAlreadyIsRefusedWithAWarning)
{
    LogCapture log;
    int inner = 0;
    g_DuringForward = [&](RenderLoop& loop) {
        if (!loop.GetCullingOutput() || inner++ > 0)
            return;
        CullingOutput again;
        CullCamera(*camera, again);
        camera->Render(again, 0);
    };
    CullingOutput culling;
    CullCamera(*camera, culling);
    camera->Render(culling, kRenderFlagSetTarget);
    // The opaque and transparent ranges of the one render that ran.
    EXPECT_EQ(g_ForwardCalls.size(), 2u);
    EXPECT_TRUE(log.Contains("Attempting to render from a camera that is currently rendering. Create a copy of the "
                             "camera (Camear.CopyFrom) if you wish to do this."));
    EXPECT_FALSE(camera->IsRendering());
}

TEST_P(CameraRenderTest, TheRenderingPathIsWhatTheDeviceCanDraw)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    struct Case
    {
        int setting;
        bool prePass;
        int shaderCaps;
        bool orthographic;
        int path;
    } const cases[] = {
        {-1, false, 30, false, kRenderPathForward},   {0, false, 30, false, kRenderPathVertexLit},
        {2, false, 30, false, kRenderPathForward},    {2, true, 30, false, kRenderPathPrePass},
        {2, true, 30, true, kRenderPathForward},      {1, false, 10, false, kRenderPathVertexLit},
        {2, false, 10, false, kRenderPathVertexLit},
    };
    for (const Case& c : cases)
    {
        caps.hasPrePassRenderLoop = c.prePass;
        caps.shaderCaps = c.shaderCaps;
        camera->SetRenderingPath(c.setting);
        camera->SetOrthographic(c.orthographic);
        EXPECT_EQ(camera->GetRenderingPath(), c.path) << c.setting << " " << c.prePass << " " << c.shaderCaps;
    }
    caps = saved;
}

TEST_P(CameraRenderTest, AStandaloneRenderDrawsADisabledCameraAndPutsTheStateBack)
{
    camera->SetEnabled(false);
    m_Device->SetViewport(1, 2, 3, 4);
    camera->StandaloneRender(kRenderFlagSetTarget, nullptr, std::string());
    EXPECT_EQ(g_ForwardCalls.size(), 2u);
    int viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{1, 2, 3, 4}));
}

TEST_P(CameraRenderTest, CubeMapRendersGoFaceByFaceAndLeaveTheCameraAsItWas)
{
    LogCapture log;
    EXPECT_FALSE(camera->RenderToCubemap(MakeTarget(), 0x3F));
    EXPECT_TRUE(log.Contains("Render texture must be a cubemap"));

    RenderTexture* cube = Keep(ProduceObject<RenderTexture>());
    cube->SetWidth(kSize);
    cube->SetHeight(kSize);
    cube->SetDimension(kTextureDimensionCube);
    cube->SetColorFormat(kRTFormatARGB32);
    cube->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    camera->SetFieldOfView(50.0f);

    // No face asked for: nothing rendered, nothing changed.
    EXPECT_FALSE(camera->RenderToCubemap(cube, 0));
    EXPECT_TRUE(g_ForwardCalls.empty());

    ASSERT_TRUE(camera->RenderToCubemap(cube, (1 << 1) | (1 << 4)));
    ASSERT_EQ(g_ForwardCalls.size(), 4u);
    // Face 1 (-X) looks along -x: its view's third row is (1, 0, 0), the
    // translation minus the camera's position in that frame.
    const ForwardCall& negativeX = g_ForwardCalls[0];
    EXPECT_EQ(negativeX.cubeFace, 1);
    EXPECT_FLOAT_EQ(negativeX.worldToCamera.Get(2, 0), 1.0f);
    EXPECT_FLOAT_EQ(negativeX.worldToCamera.Get(2, 3), -1.0f);
    EXPECT_FLOAT_EQ(negativeX.worldToCamera.Get(0, 2), 1.0f);
    EXPECT_FLOAT_EQ(negativeX.worldToCamera.Get(0, 3), -3.0f);
    const ForwardCall& positiveZ = g_ForwardCalls[2];
    EXPECT_EQ(positiveZ.cubeFace, 4);
    EXPECT_FLOAT_EQ(positiveZ.worldToCamera.Get(2, 2), -1.0f);
    EXPECT_FLOAT_EQ(positiveZ.worldToCamera.Get(2, 3), 3.0f);

    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 50.0f);
    EXPECT_EQ(camera->GetTargetTexture().Resolve(), nullptr);
    EXPECT_EQ(camera->GetCurrentCubeFace(), -1);
    EXPECT_TRUE(camera->IsImplicitWorldToCameraMatrix());
}

TEST_P(CameraRenderTest, AFilterChainWhoseLastStageNeverRunsHandsItsTexturesBack)
{
    // A filter that is never called: the camera stops being enabled while it
    // renders (as a script may turn it off), so the end-of-render stage is
    // skipped, which would have handed the chain's two textures back.
    struct NeverCalled : ImageFilterInvoker
    {
        void RenderImage(Object&, RenderTexture*, RenderTexture*) override { ++calls; }
        int calls = 0;
    } invoker;
    camera->GetImageFilters().AddImageFilter({camera, &invoker, false, false});
    size_t takenWhileDrawing = 0;
    g_DuringForward = [&](RenderLoop&) {
        takenWhileDrawing = GetRenderBufferManager().GetTakenCount();
        camera->SetEnabled(false);
    };
    CullingOutput culling;
    CullCamera(*camera, culling);
    camera->Render(culling, kRenderFlagSetTarget);
    EXPECT_EQ(takenWhileDrawing, 2u) << "the chain's source and its opaque stage's output";
    EXPECT_EQ(invoker.calls, 0);
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
    EXPECT_EQ(camera->GetImageFilters().GetTextureA(), nullptr);
    camera->GetImageFilters().RemoveImageFilter(camera, &invoker);
    camera->SetEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraRenderTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
