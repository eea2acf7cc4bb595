// The small device helpers over a recording device: rects rounded and
// flipped, pixel and unit orthographic matrices, the saved device matrices
// and the clip planes the shaders read. Expected numbers are worked out by
// hand from the formulas (ortho: 2 / (r - l), -(r + l) / (r - l) ...).

#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/camera/setup/DeviceMatrixState.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Pins down the device helpers with small inputs whose results can be worked out on paper. The
// rounding test calls a plain function, while the others share a fixture with a recording device
// and a screen 480 pixels high. They load matrices through the helpers, then read back what the
// device holds. The last one lets a saved state go out of scope and checks both the matrices and
// the plane parameters derived from them.
struct RoundCase
{
    Rectf rect;
    RectInt expected;
};

TEST(RoundRectToRectInt, RoundsTheCornersHalfUpAndMeasuresFromTheFarEdge)
{
    // Corners are rounded, not sizes. In the last row y = 3.51 gives 4 and the far edge 53.51
    // gives 54, so the height stays 50.
    const RoundCase cases[] = {
        // The far edge 9.6 + 0.5 truncates to 10; from x = -1 that is 11.
        {Rectf(-0.6f, 0.4f, 10.2f, 5.0f), {-1, 0, 11, 5}},
        {Rectf(0.5f, 0.5f, 1.0f, 1.0f), {1, 1, 1, 1}},
        // -1.5 rounds half up to -1; the far edge 0.5 + 0.5 truncates to 1.
        {Rectf(-0.5f, -1.5f, 2.0f, 2.0f), {0, -1, 2, 2}},
        {Rectf(10.49f, 3.51f, 100.0f, 50.0f), {10, 4, 100, 50}},
    };
    for (const RoundCase& c : cases)
    {
        const RectInt got = RoundRectToRectInt(c.rect);
        EXPECT_EQ(got, c.expected) << c.rect.x << "," << c.rect.y << " -> " << got.x << "," << got.y << ","
                                   << got.width << "," << got.height;
    }
}

class DeviceHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CameraSetupServices services;
        services.screenHeight = [] { return 480; };
        SetCameraSetupServices(&services);
    }
    // The services are set outside the fixture, so they are taken out again before the next test
    // starts.
    void TearDown() override
    {
        SetCameraSetupServices(nullptr);
        device.SetInvertProjectionMatrix(false);
    }
    GfxDeviceTests::RecordingGfxDevice device;
};

TEST_F(DeviceHelpers, AScreenRectIsFlippedOnlyWhenTheWindowRunsTheOtherWay)
{
    RectInt rect{0, 0, 100, 50};
    FlipRectForDevice(device, rect);
    EXPECT_EQ(rect, (RectInt{0, 0, 100, 50})) << "a GL window runs bottom-up like the rect";

    device.SetInvertProjectionMatrix(true);
    FlipRectForDevice(device, rect);
    // The new y is the screen height less the rect's far edge: 480 - (0 + 50) = 430.
    EXPECT_EQ(rect, (RectInt{0, 430, 100, 50}));
    // This rect reaches 120 pixels past the screen, so the flip has to shorten it as well as move
    // it: 480 - 400 = 80 rows remain.
    RectInt tall{0, 400, 10, 200};
    FlipRectForDevice(device, tall);
    EXPECT_EQ(tall, (RectInt{0, 0, 10, 80})) << "a = 80, b = -120: clamped at the bottom";
}

TEST_F(DeviceHelpers, PixelAndUnitMatricesAreOrthographicOverTheirRects)
{
    LoadPixelMatrix(Rectf(0, 0, 100, 50), device, true, false);
    const Matrix4x4f& pixel = device.GetProjectionMatrix();
    // 2 / 100 and 2 / 50. The depth entries below fit near = -1 and far = 100: f - n = 101 and f +
    // n = 99.
    EXPECT_FLOAT_EQ(pixel[0], 0.02f);
    EXPECT_FLOAT_EQ(pixel[5], 0.04f);
    EXPECT_FLOAT_EQ(pixel[10], -2.0f / 101.0f);
    EXPECT_FLOAT_EQ(pixel[12], -1.0f);
    EXPECT_FLOAT_EQ(pixel[13], -1.0f);
    EXPECT_FLOAT_EQ(pixel[14], -99.0f / 101.0f);
    EXPECT_TRUE(device.GetViewMatrix().IsIdentity());

    // A moved view goes in first, so the identity found below has to come from LoadOrthoUnit and
    // not from an earlier load.
    device.SetViewMatrix(Matrix4x4f().SetTranslate(Vector3f(1, 2, 3)));
    LoadOrthoUnit(-1.0f, 100.0f, false, device);
    const Matrix4x4f& unit = device.GetProjectionMatrix();
    EXPECT_FLOAT_EQ(unit[0], 2.0f);
    EXPECT_FLOAT_EQ(unit[5], 2.0f);
    EXPECT_FLOAT_EQ(unit[12], -1.0f);
    EXPECT_FLOAT_EQ(unit[13], -1.0f);
    EXPECT_TRUE(device.GetViewMatrix().IsIdentity()) << "the unit ortho loads an identity view";
}

TEST_F(DeviceHelpers, SavedMatricesComeBackWithTheirClipPlanes)
{
    Matrix4x4f world, view, projection;
    world.SetTranslate(Vector3f(5, 0, 0));
    view.SetTranslate(Vector3f(0, 0, -10));
    projection.SetOrtho(-2, 2, -1, 1, 0.5f, 20.0f);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
    {
        // The closing brace is what restores: by then the block has replaced the projection, view
        // and world matrices.
        DeviceMatrixState saved(device);
        LoadOrthoUnit(-1.0f, 100.0f, false, device);
        device.SetWorldMatrix(Matrix4x4f::identity);
    }
    // Compared byte for byte, so a matrix that is recomputed and lands a rounding step away would
    // fail.
    EXPECT_EQ(std::memcmp(device.GetWorldMatrix().GetPtr(), world.GetPtr(), sizeof(world)), 0);
    EXPECT_EQ(std::memcmp(device.GetViewMatrix().GetPtr(), view.GetPtr(), sizeof(view)), 0);
    EXPECT_EQ(std::memcmp(device.GetProjectionMatrix().GetPtr(), projection.GetPtr(), sizeof(view)), 0);

    // The view only moves along z, so the left plane is x = -2, (1, 0, 0, 2),
    // and the top one y = 1, (0, -1, 0, 1).
    int first = -1;
    // Fatal on failure, because the index found here is used for both reads below.
    ASSERT_TRUE(BuiltinShaderParamNames::FindVector("velto_CameraWorldClipPlanes0", &first));
    const Vector4f left = device.GetBuiltinParamValues().GetVectorParam(first);
    EXPECT_NEAR(left.x, 1.0f, 1e-5f);
    EXPECT_NEAR(left.y, 0.0f, 1e-5f);
    EXPECT_NEAR(left.w, 2.0f, 1e-5f);
    // The planes lie in consecutive parameters, with the top one three after the left.
    const Vector4f top = device.GetBuiltinParamValues().GetVectorParam(first + 3);
    EXPECT_NEAR(top.y, -1.0f, 1e-5f);
    EXPECT_NEAR(top.w, 1.0f, 1e-5f);
}
} // namespace
