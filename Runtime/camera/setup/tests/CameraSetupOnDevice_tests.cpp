// A camera set up and cleared on the OpenGL ES devices over Mesa: the
// viewport and matrices the device gets, the built-in values the shaders
// read (numbers from Python's float32 arithmetic over the same inputs), and
// the clears read back.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/imagefilters/ImageFilters.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/tests/CameraDeviceFixture.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"

#include <cstring>
#include <vector>

namespace
{
using cameradevicetest::CameraDeviceTest;

// The clock the camera setup reads in these tests. The lambdas in SetUp capture nothing, so the
// values live at file scope. No test resets them, so a test that checks time-based values first
// sets all three.
double g_SetupTime = 0.0;
float g_SetupDelta = 0.0f;
float g_SetupSmoothDelta = 0.0f;

// Reads a built-in vector back from the device's parameter table by shader name. An unknown name
// records a failure and yields zeros, so the table is not indexed with -1. EXPECT is used because
// a gtest ASSERT cannot sit in a function that returns a value.
Vector4f BuiltinVector(const char* name)
{
    int index = -1;
    EXPECT_TRUE(BuiltinShaderParamNames::FindVector(name, &index)) << name;
    return index >= 0 ? GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index) : Vector4f(0, 0, 0, 0);
}

// Compares one component at a time so that a failure names the exact one. The default tolerance
// suits values near 1; callers widen it where the numbers run into the hundreds or thousands.
void ExpectVector(const char* name, const Vector4f& expected, float tolerance = 1e-5f)
{
    const Vector4f got = BuiltinVector(name);
    EXPECT_NEAR(got.x, expected.x, tolerance) << name << ".x";
    EXPECT_NEAR(got.y, expected.y, tolerance) << name << ".y";
    EXPECT_NEAR(got.z, expected.z, tolerance) << name << ".z";
    EXPECT_NEAR(got.w, expected.w, tolerance) << name << ".w";
}

// Gives each test one unrotated camera at (1, 2, 3) whose viewport is the middle half of the
// screen. On the 16-pixel screen that is x = 0.25 * 16 = 4 and width = 0.5 * 16 = 8, so columns 4
// to 11 belong to the camera and the rest lie outside it.
class CameraSetupOnDevice : public CameraDeviceTest
{
protected:
    void SetUp() override
    {
        CameraDeviceTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before a camera is made.
        if (HasFatalFailure())
            return;
        CameraSetupServices services;
        services.shaderTime = [] { return g_SetupTime; };
        services.deltaTime = [] { return g_SetupDelta; };
        services.smoothDeltaTime = [] { return g_SetupSmoothDelta; };
        SetCameraSetupServices(&services);
        camera = &cameratest::MakeCamera(Vector3f(1, 2, 3));
        camera->SetNormalizedViewportRect(Rectf(0.25f, 0.0f, 0.5f, 1.0f));
        camera->SetClearFlags(kCameraClearSolidColor);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp gave up early, and the camera is then still null. The
        // camera goes before the base class tears down its own state.
        if (camera != nullptr)
            cameratest::DestroyCamera(*camera);
        CameraDeviceTest::TearDown();
    }
    void ClearScreen(float r, float g, float b, float a)
    {
        const float color[4] = {r, g, b, a};
        // SetupRender leaves the camera's narrow viewport on the device. It is widened to the
        // whole screen first, so that the pixels outside the camera's columns get the known colour
        // too.
        m_Device->SetViewport(0, 0, kSize, kSize);
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    }
    Camera* camera = nullptr;
};

// Checks both records of the viewport, the device's and the render manager's, after one
// SetupRender.
TEST_P(CameraSetupOnDevice, TheDeviceGetsTheCameraViewportAndMatrices)
{
    camera->SetupRender(kCameraSetupTarget);
    int viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[0], 4);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 8);
    EXPECT_EQ(viewport[3], 16);
    const int* current = GetRenderManager().GetCurrentViewport();
    EXPECT_EQ(current[0], 4);
    EXPECT_EQ(current[2], 8);
    // 64 bytes are the 16 floats of a matrix. The comparison is bitwise, so the device must hold
    // the camera's own matrices with no rounding or conversion on the way.
    EXPECT_EQ(std::memcmp(m_Device->GetProjectionMatrix().GetPtr(), camera->GetProjectionMatrix().GetPtr(), 64), 0);
    EXPECT_EQ(std::memcmp(m_Device->GetViewMatrix().GetPtr(), camera->GetWorldToCameraMatrix().GetPtr(), 64), 0);
    EXPECT_EQ(camera->GetCurrentTargetTexture(), nullptr) << "the screen";
}

// Fixes the clock, runs one setup and compares the built-in vectors component by component. The
// colour space is then switched, and SetCameraShaderProps alone must refresh the values that
// depend on it.
TEST_P(CameraSetupOnDevice, BuiltinValuesFollowTheCameraAndTheClock)
{
    // With t = 2, _Time is t/20, t, 2t, 3t, and _SinTime is the sine of t/8, t/4, t/2 and t.
    // _PiTime holds t, 2t, 3t and 4t, each reduced modulo pi: 2t = 4 becomes 4 - 3.14159 =
    // 0.85841, and 4t = 8 becomes 8 - 6.28319 = 1.71681.
    g_SetupTime = 2.0;
    // Both deltas lie outside the permitted range on purpose: 1.0 is cut to 0.2 and 0.001 is
    // raised to 0.005. Each is followed by its reciprocal, 5 and 200.
    g_SetupDelta = 1.0f;
    g_SetupSmoothDelta = 0.001f;
    camera->SetupRender(kCameraSetupTarget);
    ExpectVector("_WorldSpaceCameraPos", Vector4f(1, 2, 3, 0));
    // The second and third components are the near and far distances, 0.3 and 1000, and the last
    // is 1/far.
    ExpectVector("_ProjectionParams", Vector4f(1.0f, 0.3f, 1000.0f, 0.001f));
    // Width and height of the camera's viewport, not of the screen, then 1 + 1/8 and 1 + 1/16.
    ExpectVector("_ScreenParams", Vector4f(8.0f, 16.0f, 1.125f, 1.0625f));
    // From far/near = 1000/0.3 = 3333.333: x is 1 minus that ratio, y is the ratio itself, and z
    // and w are x and y divided by far.
    ExpectVector("_ZBufferParams", Vector4f(-3332.333251953125f, 3333.333251953125f, -3.3323330879211426f,
                                            3.3333332538604736f), 1e-3f);
    ExpectVector("_Time", Vector4f(0.1f, 2.0f, 4.0f, 6.0f));
    ExpectVector("_SinTime", Vector4f(0.24740396440029144f, 0.4794255495071411f, 0.8414709568023682f,
                                      0.9092974066734314f));
    ExpectVector("_PiTime", Vector4f(2.0f, 0.8584072589874268f, 2.8584072589874268f, 1.7168145179748535f));
    // Delta times are held to 0.005 .. 0.2 seconds.
    ExpectVector("velto_DeltaTime", Vector4f(0.2f, 5.0f, 0.005f, 200.0f), 1e-3f);
    ExpectVector("velto_ColorSpaceGrey", Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    // The fixture hands out its colour space by reference, so assigning here changes what the
    // camera code sees. In linear space the grey's rgb becomes 0.5 decoded from sRGB, while its
    // alpha stays 0.5.
    cameradevicetest::ColorSpace() = 1;
    camera->SetCameraShaderProps();
    ExpectVector("velto_ColorSpaceGrey", Vector4f(0.21404114f, 0.21404114f, 0.21404114f, 0.5f));

    int toWorld = -1;
    // A fatal check, because the index is used directly on the next line.
    ASSERT_TRUE(BuiltinShaderParamNames::FindMatrix("_CameraToWorld", &toWorld));
    const Matrix4x4f& cameraToWorld = m_Device->GetBuiltinParamValues().GetMatrixParam(toWorld);
    // Elements 12 to 14 are the translation column, so they hold the camera's position. Element 10
    // is the z scale of the rotation part.
    EXPECT_FLOAT_EQ(cameraToWorld[12], 1.0f);
    EXPECT_FLOAT_EQ(cameraToWorld[14], 3.0f);
    EXPECT_FLOAT_EQ(cameraToWorld[10], 1.0f) << "no z flip";
}

// Clears through both entry points and reads pixels back. Only the render loop's clear in colour
// space 1 may darken the background; a script's clear writes the colour as given.
TEST_P(CameraSetupOnDevice, TheRenderLoopClearConvertsToLinearSpaceAndTheScriptClearDoesNot)
{
    camera->SetBackgroundColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    struct Case
    {
        bool renderLoop;
        int colorSpace;
        int expected;
    };
    // 0.5 decoded from sRGB is 0.21404 (Python), 55 of 255.
    const Case cases[] = {{true, 1, 55}, {false, 1, 128}, {true, 0, 128}};
    for (const Case& c : cases)
    {
        cameradevicetest::ColorSpace() = c.colorSpace;
        // Starts each case from black, so that a non-zero pixel inside the viewport can only come
        // from the camera's clear, and one outside would show that the clear had spilled over.
        ClearScreen(0, 0, 0, 0);
        camera->SetupRender(kCameraSetupTarget);
        if (c.renderLoop)
            camera->ClearForRenderLoop(false);
        else
            camera->DoClear();
        const GfxDeviceTests::Pixels pixels = ReadBack();
        // Column 8 lies inside the camera's columns 4 to 11, and columns 2 and 13 lie on either
        // side of them. The tolerance of 1 covers the rounding of 0.5 * 255 = 127.5.
        const std::vector<int> inside = At(pixels, 8, 8);
        EXPECT_NEAR(inside[0], c.expected, 1) << "render loop " << c.renderLoop << ", space " << c.colorSpace;
        EXPECT_NEAR(inside[3], 128, 1) << "alpha is never converted";
        EXPECT_EQ(At(pixels, 2, 8)[0], 0) << "outside the camera's viewport";
        EXPECT_EQ(At(pixels, 13, 8)[0], 0) << "outside the camera's viewport";
    }
}

// Fills the screen red and gives the camera a green background, so one pixel tells whether the
// colour was cleared: green if so, red if not. Both entry points must agree for each flag.
TEST_P(CameraSetupOnDevice, ClearFlagsChooseWhatIsCleared)
{
    struct Case
    {
        int flags;
        bool colourCleared;
    };
    const Case cases[] = {{kCameraClearSkybox, true}, {kCameraClearSolidColor, true},
                          {kCameraClearDepthOnly, false}, {kCameraClearNothing, false}};
    // Components of 0 and 1 are unchanged by sRGB decoding, so the exact comparisons with 255 hold
    // in either colour space.
    camera->SetBackgroundColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    for (const Case& c : cases)
    {
        camera->SetClearFlags(c.flags);
        for (bool script : {false, true})
        {
            ClearScreen(1, 0, 0, 1);
            camera->SetupRender(kCameraSetupTarget);
            if (script)
                camera->DoClear();
            else
                camera->ClearForRenderLoop(false);
            const std::vector<int> inside = At(ReadBack(), 8, 8);
            EXPECT_EQ(inside[1] == 255, c.colourCleared) << "flags " << c.flags << " script " << script;
            EXPECT_EQ(inside[0] == 255, !c.colourCleared) << "flags " << c.flags << " script " << script;
        }
    }
}

// A filter that draws nothing. The test needs only a registered filter, which is what makes the
// camera render into an intermediate texture.
class NoOpFilter : public ImageFilterInvoker
{
public:
    void RenderImage(Object&, RenderTexture*, RenderTexture*) override {}
};

// Follows the intermediates from setup to release: the first is taken with a depth buffer, the
// second without one, and after the filters have run none may remain taken from the pool.
TEST_P(CameraSetupOnDevice, ACameraWithFiltersDrawsIntoAnIntermediateOfItsOwnSize)
{
    NoOpFilter filter;
    camera->GetImageFilters().AddImageFilter({camera, &filter, false, false});
    GetRenderManager().SetCurrentCamera(camera);
    camera->SetupRender(kCameraSetupTarget | kCameraSetupPrepareImageFilters);
    RenderTexture* a = camera->GetImageFilters().GetTextureA();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(camera->GetCurrentTargetTexture(), a);
    EXPECT_EQ(a->GetDataWidth(), 8) << "the camera's pixel width";
    EXPECT_EQ(a->GetDataHeight(), 16);
    EXPECT_EQ(a->GetDepthFormat(), kDepthFormat24);
    EXPECT_EQ(RenderTexture::GetActive(), a);
    // The camera sits at x = 4 on the screen, but the intermediate is only 8 pixels wide, so
    // rendering has to start at its own origin. Keeping the offset would push half the image out
    // of the texture.
    const Rectf rect = camera->GetRenderRectangle();
    EXPECT_EQ(rect.x, 0.0f) << "the intermediate's own origin";
    EXPECT_EQ(rect.width, 8.0f);
    int viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[2], 8);
    EXPECT_EQ(viewport[3], 16);

    camera->SetupRender(kCameraSetupTarget | kCameraSetupSecondFilterBuffer);
    EXPECT_EQ(camera->GetCurrentTargetTexture(), camera->GetImageFilters().GetTextureB());
    EXPECT_EQ(camera->GetImageFilters().GetTextureB()->GetDepthFormat(), kDepthFormatNone);
    camera->GetImageFilters().RenderImageFilters(nullptr, false, 0, false, false);
    // Running the filters must hand both intermediates back, or the pool would lose two textures
    // on each frame.
    EXPECT_EQ(GetRenderBufferManager().GetTakenCount(), 0u);
    // The filter is a local object that the camera's list refers to by pointer, so it is removed
    // before it goes out of scope.
    camera->GetImageFilters().RemoveImageFilter(camera, &filter);
}

// Each rejected call must log its reason and leave the camera as it was. The accepted calls that
// follow show a pair of textures and the return to the screen.
TEST_P(CameraSetupOnDevice, TargetBuffersMustShareOneOriginAndOneSize)
{
    testsupport::LogCapture log;
    RenderTexture* a = MakeTarget(32, 16);
    RenderTexture* b = MakeTarget(32, 16);
    RenderTexture* small = MakeTarget(16, 16);
    // The cases below take surface handles from these textures, so the textures are created first.
    for (RenderTexture* texture : {a, b, small})
        ASSERT_TRUE(texture->Create());
    const RenderSurfaceHandle screen = m_Device->GetBackBufferColorSurface();
    struct Case
    {
        std::vector<RenderSurfaceHandle> colors;
        RenderSurfaceHandle depth;
        const char* error;
    };
    // Each case breaks one rule: a texture colour with a screen colour, a texture colour with a
    // null depth (which stands for the screen's), two colours of widths 32 and 16, and a colour of
    // width 32 with a depth of width 16.
    const Case cases[] = {
        {{a->GetColorSurface(), screen}, a->GetDepthSurface(),
         "You're trying to mix color buffers from RenderTexture and from screen."},
        {{a->GetColorSurface()}, nullptr, "You're trying to mix color and depth buffers from RenderTexture and from screen."},
        {{a->GetColorSurface(), small->GetColorSurface()}, a->GetDepthSurface(),
         "Camera.SetTargetBuffers can only accept RenderBuffers with same size."},
        {{a->GetColorSurface()}, small->GetDepthSurface(),
         "Camera.SetTargetBuffers can only accept RenderBuffers with same size."},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, because the third and fourth expect the same text and an old
        // message would let the later one pass.
        log.Clear();
        EXPECT_FALSE(camera->SetTargetBuffers(static_cast<int>(c.colors.size()), c.colors.data(), c.depth, a));
        EXPECT_TRUE(log.Contains(c.error)) << c.error;
        EXPECT_EQ(camera->GetTargetColorBufferCount(), 1) << "left unchanged";
        EXPECT_EQ(camera->GetTargetBuffersTexture(), nullptr);
    }

    // Two colour buffers of one size: the camera's target is their size.
    const RenderSurfaceHandle pair[] = {a->GetColorSurface(), b->GetColorSurface()};
    log.Clear();
    EXPECT_TRUE(camera->SetTargetBuffers(2, pair, a->GetDepthSurface(), a));
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(camera->GetTargetColorBufferCount(), 2);
    EXPECT_EQ(camera->GetTargetColorBuffer(1), b->GetColorSurface());
    EXPECT_EQ(camera->GetTargetBuffersTexture(), a);
    EXPECT_EQ(camera->GetCameraTargetRect(true), Rectf(0, 0, 32, 16));

    // Nulls stand for the screen's surfaces.
    EXPECT_TRUE(camera->SetTargetBuffers(1, nullptr, nullptr, nullptr));
    EXPECT_EQ(camera->GetTargetColorBuffer(0), screen);
    EXPECT_EQ(camera->GetTargetDepthBuffer(), m_Device->GetBackBufferDepthSurface());
    EXPECT_EQ(camera->GetCameraTargetRect(true), Rectf(0, 0, kSize, kSize));
}

// Runs each test twice, on OpenGL ES 2 and 3. The lambda turns the parameter into the suffix ES2
// or ES3 in the test's name.
INSTANTIATE_TEST_SUITE_P(Levels, CameraSetupOnDevice, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
