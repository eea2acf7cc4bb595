// A camera rendered on the OpenGL ES devices over Mesa through a forward
// stage that records what it was handed: re-entrant renders refused, the
// rendering path the device allows, standalone renders of a disabled camera
// with the state put back, cube-map renders face by face (into a cube render
// texture, and into a cubemap texture read back against the render
// texture's faces), the two eyes of a stereo pair, and a filter chain's
// textures handed back when its last stage never runs.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/textures/cubemap/Cubemap.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
using cameradevicetest::CameraDeviceTest;
using testsupport::LogCapture;

// Renders a real camera with RecordingForward installed as the forward stage, and judges the
// render by the calls that stage received. A normal render makes two calls, opaque then
// transparent, so the expected counts are twice the number of views drawn. Each call is recorded
// before g_DuringForward runs, which lets a test act in the middle of a render by starting
// another, disabling the camera or painting a picture. The list and the hook are globals shared by
// the whole file, and SetUp empties both before each test.
struct ForwardCall
{
    bool opaque;
    Matrix4x4f worldToCamera;
    int cubeFace;
    Matrix4x4f projection;
    int intermediateRenderers;
};
std::vector<ForwardCall> g_ForwardCalls;
std::function<void(RenderLoop&)> g_DuringForward;

void RecordingForward(RenderLoop& loop, RenderQueue&, const RenderRangeSettings& settings)
{
    Camera& camera = loop.GetCamera();
    // The matrices are copied into the record, because the camera moves on to another face or eye
    // before the test looks at them.
    g_ForwardCalls.push_back({settings.opaque, loop.GetWorldToCameraMatrix(), camera.GetCurrentCubeFace(),
                              camera.GetProjectionMatrix(), camera.GetIntermediateRenderers().GetCount()});
    if (g_DuringForward)
        g_DuringForward(loop);
}

class CameraRenderTest : public CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        // A fatal failure in the base SetUp just returns from that function, so without this check
        // the camera would be set up on a device that may not be there.
        if (HasFatalFailure())
            return;
        RenderLoopStages stages;
        stages.forward = RecordingForward;
        m_Saved = SetRenderLoopStages(stages);
        g_ForwardCalls.clear();
        g_DuringForward = nullptr;
        // Three different coordinates, so a swapped axis shows up in the view translations checked
        // later.
        camera = &cameratest::MakeCamera(Vector3f(1, 2, 3));
        camera->SetRenderingPath(kRenderPathForward);
    }
    void TearDown() override
    {
        // The hooks capture locals of the test body by reference, and those are gone by now, so
        // the hook is dropped before anything else happens.
        g_DuringForward = nullptr;
        SetRenderLoopStages(m_Saved);
        // Still null if SetUp returned early, since TearDown runs in that case too.
        if (camera != nullptr)
            cameratest::DestroyCamera(*camera);
        CameraDeviceTest::TearDown();
    }
    /// A cube render texture of the back buffer's size.
    RenderTexture* MakeCubeTarget()
    {
        RenderTexture* cube = Keep(ProduceObject<RenderTexture>());
        cube->SetWidth(kSize);
        cube->SetHeight(kSize);
        cube->SetDimension(kTextureDimensionCube);
        cube->SetColorFormat(kRTFormatARGB32);
        cube->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return cube;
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
        // The counter lets the hook start one inner render. Without it, an inner render that was
        // not refused would call the hook again and recurse.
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
    // The refused inner call must not leave the camera marked as rendering once the outer one has
    // finished.
    EXPECT_FALSE(camera->IsRendering());
}

TEST_P(CameraRenderTest, TheRenderingPathIsWhatTheDeviceCanDraw)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The caps are shared and edited in place, so a copy is kept. The checks below are non-fatal,
    // which means the line that puts the copy back is reached even when a case fails.
    const GraphicsCaps saved = caps;
    // Setting 2 walks down the fallbacks: pre-pass when the device has it and the camera is
    // perspective, forward when either is missing, and vertex lit when shaderCaps is 10. Setting
    // -1 resolves to forward here.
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
    // Four different values, so a field that is swapped or left unrestored is noticed.
    m_Device->SetViewport(1, 2, 3, 4);
    camera->StandaloneRender(kRenderFlagSetTarget, nullptr, std::string());
    // Two ranges were drawn although the camera is disabled.
    EXPECT_EQ(g_ForwardCalls.size(), 2u);
    int viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(std::vector<int>(viewport, viewport + 4), (std::vector<int>{1, 2, 3, 4}));
}

TEST_P(CameraRenderTest, CubeMapRendersGoFaceByFaceAndLeaveTheCameraAsItWas)
{
    LogCapture log;
    // An ordinary render texture is refused before any drawing; the check for an empty call list
    // further down covers this attempt as well.
    EXPECT_FALSE(camera->RenderToCubemap(MakeTarget(), 0x3F));
    EXPECT_TRUE(log.Contains("Render texture must be a cubemap"));

    RenderTexture* cube = MakeCubeTarget();
    // A cube face spans 90 degrees, so 50 makes it visible if the camera is left with the faces'
    // angle.
    camera->SetFieldOfView(50.0f);

    // No face asked for: nothing rendered, nothing changed.
    EXPECT_FALSE(camera->RenderToCubemap(cube, 0));
    EXPECT_TRUE(g_ForwardCalls.empty());

    // Faces 1 and 4 with two ranges each give four calls, so calls 0 and 2 are the opaque ones of
    // each face.
    ASSERT_TRUE(camera->RenderToCubemap(cube, (1 << 1) | (1 << 4)));
    ASSERT_EQ(g_ForwardCalls.size(), 4u);
    // Face 1 (-X) looks along -x: its view's third row is (1, 0, 0), the
    // translation minus the camera's position in that frame.
    const ForwardCall& negativeX = g_ForwardCalls[0];
    EXPECT_EQ(negativeX.cubeFace, 1);
    EXPECT_FLOAT_EQ(negativeX.worldToCamera.Get(2, 0), 1.0f);
    // The camera stands at (1, 2, 3), so row (1, 0, 0) gives -1. The first row is (0, 0, 1) and
    // gives -3.
    EXPECT_FLOAT_EQ(negativeX.worldToCamera.Get(2, 3), -1.0f);
    EXPECT_FLOAT_EQ(negativeX.worldToCamera.Get(0, 2), 1.0f);
    EXPECT_FLOAT_EQ(negativeX.worldToCamera.Get(0, 3), -3.0f);
    const ForwardCall& positiveZ = g_ForwardCalls[2];
    EXPECT_EQ(positiveZ.cubeFace, 4);
    // Third row (0, 0, -1) against z = 3 gives a translation of -(-1 * 3) = 3.
    EXPECT_FLOAT_EQ(positiveZ.worldToCamera.Get(2, 2), -1.0f);
    EXPECT_FLOAT_EQ(positiveZ.worldToCamera.Get(2, 3), 3.0f);

    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 50.0f);
    EXPECT_EQ(camera->GetTargetTexture().Resolve(), nullptr);
    EXPECT_EQ(camera->GetCurrentCubeFace(), -1);
    // The view set for each face must not stay behind as a custom matrix, or the camera would stop
    // following its transform.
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
    // Runs for both ranges. The count is read before the camera is disabled, while the chain still
    // holds its textures.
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
    // The chain must also forget its texture, as the pool may hand it to someone else.
    EXPECT_EQ(camera->GetImageFilters().GetTextureA(), nullptr);
    // The invoker is a local of this test while the camera lives until TearDown, so it is unhooked
    // before it goes out of scope.
    camera->GetImageFilters().RemoveImageFilter(camera, &invoker);
    camera->SetEnabled(true);
}

/// The face a view looks along, from the third row of its rotation (which
/// points away from the viewing direction): +X, -X, +Y, -Y, +Z, -Z.
int FaceOfView(const Matrix4x4f& view)
{
    // Picks the axis with the largest magnitude; on a tie the earlier axis stays.
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(view.Get(2, i)) > std::fabs(view.Get(2, axis)))
            axis = i;
    // The row points backwards, so a negative entry means the positive face. Row (0, 0, -1) gives
    // 2 * 2 + 0 = 4, and row (1, 0, 0) gives 0 + 1 = 1.
    return 2 * axis + (view.Get(2, axis) < 0.0f ? 0 : 1);
}

// Indexed by face number. The colours all differ, so a picture that lands on the wrong face is
// caught.
const ColorRGBAf kFaceColors[6] = {
    ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 1, 0, 1),       ColorRGBAf(0, 0, 1, 1),
    ColorRGBAf(1, 1, 0, 1), ColorRGBAf(0, 1, 1, 1),       ColorRGBAf(1, 0, 1, 1),
};
// Half of 255 is 127.5, which eight bits cannot hold; stored as 127 or 128 it is about 0.002 off,
// inside the 0.01 allowed below.
const ColorRGBAf kUpperHalf(0.5f, 0.5f, 0.5f, 1);

// Each face's picture: its own colour, the upper rows of the target grey.
void DrawFacePicture(RenderLoop& loop)
{
    if (!loop.GetCullingOutput())
        return;
    // Taken from the view matrix and not from the camera's current face number, so the picture
    // follows where the camera really looks.
    const int face = FaceOfView(loop.GetWorldToCameraMatrix());
    const float size = static_cast<float>(GfxDeviceTests::DeviceTest::kSize);
    // The full clear comes first, since it would wipe out the grey half if the order were
    // reversed.
    Camera::ClearRect(kGfxClearAll, Rectf(0, 0, size, size), kFaceColors[face]);
    Camera::ClearRect(kGfxClearColor, Rectf(0, size / 2, size, size / 2), kUpperHalf);
}

TEST_P(CameraRenderTest, ACubemapTextureTakesEachFaceAsTheCubeRenderTextureShowsIt)
{
    LogCapture log;
    EXPECT_FALSE(camera->RenderToCubemapTexture(nullptr, 0x3F));
    EXPECT_TRUE(log.Contains("Cubemap is null"));
    Cubemap* alpha = Keep(ProduceObject<Cubemap>());
    ASSERT_TRUE(alpha->InitTexture(kSize, kSize, TextureFormat::Alpha8, 0, 6));
    EXPECT_FALSE(camera->RenderToCubemapTexture(alpha, 0x3F));
    EXPECT_TRUE(log.Contains("Unsupported cubemap format - needs to be ARGB32 or RGB24"));

    Cubemap* cubemap = Keep(ProduceObject<Cubemap>());
    ASSERT_TRUE(cubemap->InitTexture(kSize, kSize, TextureFormat::ARGB32, 0, 6));
    cubemap->SetIsReadable(true);
    // Every face but 3, to show that a face left out of the mask keeps its old pixels.
    const int faceMask = 0x3F & ~(1 << 3);
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                cubemap->SetPixel(face, x, y, ColorRGBAf(0, 0, 0, 0));
    // Checked while no hook is set and the call list is still empty, so any drawing at all would
    // show.
    EXPECT_FALSE(camera->RenderToCubemapTexture(cubemap, 0)) << "no face asked for";
    EXPECT_TRUE(g_ForwardCalls.empty());

    g_DuringForward = DrawFacePicture;
    camera->SetFieldOfView(50.0f);
    ASSERT_TRUE(camera->RenderToCubemapTexture(cubemap, faceMask));
    EXPECT_EQ(g_ForwardCalls.size(), 10u) << "five faces, two ranges each";
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u) << "the temporary goes back to the pool";
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 50.0f);
    EXPECT_EQ(camera->GetTargetTexture().Resolve(), nullptr);
    EXPECT_TRUE(camera->IsImplicitWorldToCameraMatrix());

    // The same faces through a cube render texture, read back by GL itself.
    RenderTexture* cube = MakeCubeTarget();
    // DrawFacePicture is still hooked in, so both targets receive the same pictures.
    ASSERT_TRUE(camera->RenderToCubemap(cube, faceMask));
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        // Makes one face the active target, so that ReadBack returns that face's pixels.
        RenderTexture::SetActive(cube, 0, face);
        const GfxDeviceTests::Pixels shown = ReadBack();
        RenderTexture::SetActive(nullptr);
        int differing = 0;
        int wrongPicture = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const ColorRGBAf taken = cubemap->GetPixel(face, x, y);
                // Rows are tightly packed with four bytes to a pixel, so pixel (x, y) starts at (y
                // * kSize + x) * 4.
                const uint8_t* gl = &shown[(static_cast<size_t>(y) * kSize + x) * 4];
                const float channels[3] = {taken.r, taken.g, taken.b};
                // Counts channels that differ by more than one step, leaving room for the grey to
                // round either way. Alpha is not compared.
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(std::lround(channels[c] * 255)) - int(gl[c])) > 1)
                        ++differing;
                // A face outside the mask must still hold the zeros written at the start.
                // Otherwise rows from kSize / 2 up are grey and the rest have the face's colour.
                const ColorRGBAf expected = (faceMask & (1 << face)) == 0 ? ColorRGBAf(0, 0, 0, 0)
                                            : y >= kSize / 2                ? kUpperHalf
                                                                            : kFaceColors[face];
                if (std::fabs(taken.r - expected.r) > 0.01f || std::fabs(taken.g - expected.g) > 0.01f ||
                    std::fabs(taken.b - expected.b) > 0.01f)
                    ++wrongPicture;
            }
        // Face 3 of the render texture was not drawn in this test, so there is nothing to compare
        // it with.
        if ((faceMask & (1 << face)) != 0)
        {
            EXPECT_EQ(differing, 0) << "the texture's face equals the render texture's";
        }
        EXPECT_EQ(wrongPicture, 0) << "the face's own picture, upper rows on top; a face not asked for untouched";
    }
}

TEST_P(CameraRenderTest, AStereoPairDrawsEachEyeMovedAndSkewedAndPutsTheCameraBack)
{
    camera->SetStereoSeparation(0.5f);
    camera->SetStereoConvergence(4.0f);
    camera->SetFieldOfView(90.0f);
    camera->SetAspect(2.0f);
    camera->SetNear(0.5f);
    // Both matrices are taken before any stereo render, as the baseline that each eye is measured
    // against.
    const Matrix4x4f view = camera->GetWorldToCameraMatrix();
    const Matrix4x4f projection = camera->GetProjectionMatrix();
    // Kept for the right eye, cleared after it.
    cameratest::BoxSceneRenderer queued(Vector3f(1, 2, 8), 0);
    // The count recorded in each call shows whether the queue survived the first eye; clearing it
    // too early would give the second eye 0.
    camera->GetIntermediateRenderers().Add(queued, 0);

    camera->RenderStereo(kRenderFlagSetTarget);
    ASSERT_EQ(g_ForwardCalls.size(), 4u) << "two ranges for each eye";
    // -(n s / 2 / c) / (a n tan(f / 2)) = -(0.5 0.25 / 4) / (2 0.5 1) = -1/32, by eye side.
    const float skew = -1.0f / 32.0f;
    for (int eye = 0; eye < 2; ++eye)
    {
        SCOPED_TRACE(eye);
        const float side = eye == 0 ? -1.0f : 1.0f;
        // Each eye makes two calls, so 2 * eye picks its opaque one.
        const ForwardCall& call = g_ForwardCalls[static_cast<size_t>(2 * eye)];
        // Half the separation of 0.5 goes to each eye: the x translation is 0.25 lower for eye 0
        // and 0.25 higher for eye 1.
        EXPECT_NEAR(call.worldToCamera.Get(0, 3), view.Get(0, 3) + 0.25f * side, 1e-6f);
        EXPECT_NEAR(call.worldToCamera.Get(1, 3), view.Get(1, 3), 1e-6f);
        EXPECT_NEAR(call.projection.Get(0, 2), projection.Get(0, 2) + skew * side, 1e-6f);
        // The skew shifts the frustum sideways without changing its width, so the horizontal scale
        // stays the same.
        EXPECT_NEAR(call.projection.Get(0, 0), projection.Get(0, 0), 1e-6f);
        EXPECT_EQ(call.intermediateRenderers, 1);
    }
    EXPECT_EQ(camera->GetIntermediateRenderers().GetCount(), 0);
    EXPECT_TRUE(camera->IsImplicitWorldToCameraMatrix());
    EXPECT_TRUE(camera->IsImplicitProjectionMatrix());

    // A custom projection comes back as it was.
    Matrix4x4f custom = projection;
    // 0.125 differs from the entry the camera would work out itself and is exact in binary, so a
    // recomputed matrix cannot pass for the custom one.
    custom.Get(0, 2) = 0.125f;
    camera->SetProjectionMatrix(custom);
    camera->RenderStereo(kRenderFlagSetTarget);
    EXPECT_FALSE(camera->IsImplicitProjectionMatrix());
    EXPECT_FLOAT_EQ(camera->GetProjectionMatrix().Get(0, 2), 0.125f);
}

TEST_P(CameraRenderTest, TheRenderManagerDrawsAStereoPairOnlyForAScreenThatShowsOne)
{
    InstallCameraRenderer();
    struct Case
    {
        bool stereoScreen;
        bool targetTexture;
        size_t forwardCalls;
    } const cases[] = {{false, false, 2}, {true, false, 4}, {true, true, 2}};
    // A pair needs a stereo screen and no target texture: 4 calls in that case and 2 in the
    // others. With both set, the target texture wins.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stereoScreen << " " << c.targetTexture);
        CameraSetupServices services;
        if (c.stereoScreen)
            services.stereoEnabled = [] { return true; };
        SetCameraSetupServices(&services);
        camera->SetTargetTexture(c.targetTexture ? MakeTarget() : nullptr);
        EXPECT_EQ(camera->GetStereoEnabled(), c.stereoScreen && !c.targetTexture);
        g_ForwardCalls.clear();
        // Both passes run, so the count includes the camera whichever of them draws it.
        GetRenderManager().RenderOffscreenCameras();
        GetRenderManager().RenderOnscreenCameras();
        EXPECT_EQ(g_ForwardCalls.size(), c.forwardCalls);
    }
    camera->SetTargetTexture(nullptr);
    // Undoes InstallCameraRenderer, since the render manager outlives this test.
    GetRenderManager().SetCameraRenderer(nullptr);
}

// Runs each test once per ES level; the lambda makes the names end in ES2 or ES3.
INSTANTIATE_TEST_SUITE_P(Levels, CameraRenderTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
