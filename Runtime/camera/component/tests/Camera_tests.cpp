/*
 * Exercises a camera's settings, the matrices derived from them, their serialized bytes, copying
 * between cameras and enabling against a display count. Most tests build a camera on its own game
 * object, change it through setters, read back derived values and destroy it; the stream test uses
 * a bare camera without a game object. Values set explicitly, such as a matrix or an aspect, take
 * precedence over those derived from the transform, lens or window until they are reset. The
 * window rect and the setup services are global, so the tests that replace them put them back.
 */
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

using cameratest::DestroyCamera;
using cameratest::MakeCamera;

TEST(Camera, ValidityFollowsTheViewportAndClipSettings)
{
    struct Case
    {
        Rectf viewport;
        float nearClip;
        float farClip;
        bool orthographic;
        bool valid;
    };
    // The rejected viewports have no width or only touch the window's edge: x = 1 starts at the
    // right border, and x = -1 with width 1 ends at the left one. Near 10 with far 5 is reversed.
    // A perspective camera needs a near plane above 0, while an orthographic one may have it
    // behind the camera, so near -1 passes.
    const Case cases[] = {
        {Rectf(0, 0, 1, 1), 0.3f, 1000, false, true},   {Rectf(0, 0, 0, 1), 0.3f, 1000, false, false},
        {Rectf(1, 0, 1, 1), 0.3f, 1000, false, false},  {Rectf(-1, 0, 1, 1), 0.3f, 1000, false, false},
        {Rectf(0, 0, 1, 1), 10, 5, false, false},       {Rectf(0, 0, 1, 1), 0, 5, false, false},
        {Rectf(0, 0, 1, 1), -1, 5, true, true},
    };
    Camera& camera = MakeCamera();
    // One camera serves all rows; each row sets all four settings, so nothing carries over from
    // the row before.
    for (const Case& c : cases)
    {
        camera.SetNormalizedViewportRect(c.viewport);
        camera.SetNear(c.nearClip);
        camera.SetFar(c.farClip);
        camera.SetOrthographic(c.orthographic);
        EXPECT_EQ(camera.IsValidToRender(), c.valid) << c.viewport.x << " " << c.nearClip;
    }
    DestroyCamera(camera);
}

TEST(Camera, ConsistencyClampsPathAndClipPlanes)
{
    Camera& camera = MakeCamera();
    camera.SetNear(0.001f);
    camera.SetFar(0.005f);
    // Near rises from 0.001 to its floor of 0.01. Far, at 0.005, would then lie in front of it, so
    // it is moved to 0.02 to keep the range from being empty.
    camera.CheckConsistency();
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 0.02f);
    DestroyCamera(camera);
}

TEST(Camera, PixelViewportIsTheNormalizedRectOfTheWindowClippedToIt)
{
    GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    Camera& camera = MakeCamera();
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 1, 1));
    // Half of 200 by 100 puts the corner at (100, 50). The full-size rect would run to (300, 150),
    // so clipping to the window leaves 100 by 50, and the aspect comes from that clipped size: 100
    // / 50 = 2.
    EXPECT_EQ(camera.GetScreenViewportRect(true), Rectf(100, 50, 100, 50));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    camera.SetScreenViewportRect(Rectf(0, 0, 50, 100));
    // The way back divides by the window size: 50 / 200 = 0.25 and 100 / 100 = 1. The aspect
    // follows to 50 / 100 because it was not set explicitly.
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0, 0, 0.25f, 1));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 0.5f);
    DestroyCamera(camera);
    // The window rect outlives the test, so later tests get the 128 by 128 one back.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
}

TEST(Camera, MovingTheTransformMovesTheViewAndACustomMatrixStays)
{
    Camera& camera = MakeCamera();
    camera.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(1, 2, 3));
    // Camera space looks down -z: a point ahead of the camera has negative z.
    const Vector3f ahead = camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1, 2, 13));
    EXPECT_NEAR(ahead.z, -10.0f, 1e-5f);
    Matrix4x4f custom = Matrix4x4f::identity;
    camera.SetWorldToCameraMatrix(custom);
    camera.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(5, 5, 5));
    // The identity matrix leaves the point where it is, although the transform has just moved to
    // (5, 5, 5).
    EXPECT_EQ(camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(1, 1, 1));
    camera.ResetWorldToCameraMatrix();
    // After the reset the view uses the transform's present position, including the move made
    // while the custom matrix was in force: (5, 5, 6) is one unit ahead, hence z = -1.
    EXPECT_NEAR(camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(5, 5, 6)).z, -1.0f, 1e-5f);
    DestroyCamera(camera);
}

TEST(Camera, ProjectionNearAndFarComeFromACustomMatrix)
{
    Camera& camera = MakeCamera();
    Matrix4x4f perspective;
    perspective.SetPerspective(60, 1, 2, 50);
    camera.SetProjectionMatrix(perspective);
    EXPECT_NEAR(camera.GetProjectionNear(), 2.0f, 1e-4f);
    // With near 2 and far 50 the depth row holds -52 / 48 and -200 / 48. Far is recovered as
    // -4.1667 / (-1.0833 + 1), and dividing by so small a difference magnifies rounding, which is
    // why the tolerance is looser than for near.
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);
    camera.ResetProjectionMatrix();
    // Without a custom matrix the value is the camera's own near setting again.
    EXPECT_FLOAT_EQ(camera.GetProjectionNear(), 0.3f);
    DestroyCamera(camera);
}

// Builds the expected bytes by hand, field by field, and compares them with what TransferSettings
// writes. The order and padding of the puts are the layout under test, so a field moved, added or
// resized in the transfer fails here.
TEST(Camera, SettingsStreamFollowsTheFileLayout)
{
    // This camera has no game object, so it is filled by Reset and freed directly at the end;
    // DestroyCamera would ask for its game object.
    Camera* camera = ProduceObject<Camera>();
    camera->Reset();
    camera->SetCullingMask(0x00FF00FFu);
    serializetest::Bytes expected;
    // Appends the value's bytes as they lie in memory, so the expected stream has the byte order
    // of the machine running the test.
    auto put = [&](const void* value, size_t size) {
        const UInt8* bytes = static_cast<const UInt8*>(value);
        expected.insert(expected.end(), bytes, bytes + size);
    };
    auto putFloat = [&](float value) { put(&value, 4); };
    auto putInt = [&](UInt32 value) { put(&value, 4); };
    putInt(1);
    for (float channel : {49.0f / 255, 77.0f / 255, 121.0f / 255, 5.0f / 255})
        putFloat(channel);
    for (float edge : {0.0f, 0.0f, 1.0f, 1.0f})
        putFloat(edge);
    putFloat(0.3f);
    putFloat(1000.0f);
    putFloat(60.0f);
    putInt(0); // orthographic, padded to 4
    putFloat(5.0f);
    putFloat(0.0f);
    putInt(0x00FF00FFu);
    putInt(0xFFFFFFFFu); // rendering path -1
    putInt(0);           // target texture: none
    putInt(0);
    putInt(0);           // target display
    // On a little-endian machine this is the bytes 0, 1, 0, 0: the two flags take one byte each
    // and two bytes of padding follow.
    putInt(0x00000100u); // HDR off, occlusion culling on, padded
    putFloat(10.0f);
    putFloat(0.022f);
    EXPECT_EQ(serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { camera->TransferSettings(transfer); }),
              expected);
    DestroyObjectAndFree(camera);
}

namespace
{
// Compares through Get(row, column), so the tables can be written row by row whatever the matrix's
// storage order. The array reference parameter accepts nothing but a 4 by 4 table.
void ExpectMatrixNear(const Matrix4x4f& got, const float (&rows)[4][4], float tolerance)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(got.Get(row, column), rows[row][column], tolerance) << row << "," << column;
}
} // namespace

TEST(Camera, ProjectionWithAnotherNearFollowsTheImplicitOrTheStoredFrustum)
{
    Camera& camera = MakeCamera();
    camera.SetAspect(1.5f);
    camera.SetNear(0.5f);
    camera.SetFar(1000.0f);
    // Perspective 60 degrees, aspect 1.5, near 2, far 1000 (values from Python).
    const float implicitRows[4][4] = {{1.1547005f, 0, 0, 0},
                                      {0, 1.7320508f, 0, 0},
                                      {0, 0, -1.0040080f, -4.0080160f},
                                      {0, 0, -1, 0}};
    // The near passed in replaces the camera's 0.5. The y scale is 1 / tan 30 = 1.732, x is that
    // over 1.5, and the depth terms are -1002 / 998 and -4000 / 998.
    ExpectMatrixNear(camera.GetProjectionMatrixWithNear(2.0f), implicitRows, 1e-5f);

    // An off-centre frustum l -1, r 2, b -0.5, t 1.5 at near 0.5: at near 2 its
    // edges lie four times as far out, and the far plane is the camera's.
    camera.SetFar(100.0f);
    // From the edges at near 0.5: x scale 2 * 0.5 / 3 and offset 1 / 3, y scale 2 * 0.5 / 2 and
    // offset 1 / 2. The depth terms are -100.5 / 99.5 and -100 / 99.5.
    const float storedRows[4][4] = {{0.33333333f, 0, 0.33333333f, 0},
                                    {0, 0.5f, 0.5f, 0},
                                    {0, 0, -1.0100503f, -1.0050251f},
                                    {0, 0, -1, 0}};
    Matrix4x4f stored;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            stored.Get(row, column) = storedRows[row][column];
    camera.SetProjectionMatrix(stored);
    // An oblique projection afterwards leaves the stored one in use.
    Matrix4x4f oblique = stored;
    // A non-zero x term in the depth row tilts the near plane, which makes the projection oblique.
    oblique.Get(2, 0) = 0.25f;
    camera.SetProjectionMatrix(oblique);
    // At near 2 the edges are -4, 8, -2 and 6. Scaling them together with near leaves the x and y
    // rows as stored; only the depth terms change, to -102 / 98 and -400 / 98.
    const float nearTwoRows[4][4] = {{0.33333333f, 0, 0.33333333f, 0},
                                     {0, 0.5f, 0.5f, 0},
                                     {0, 0, -1.0408163f, -4.0816327f},
                                     {0, 0, -1, 0}};
    ExpectMatrixNear(camera.GetProjectionMatrixWithNear(2.0f), nearTwoRows, 1e-5f);
    camera.ResetProjectionMatrix();
    // The first table was worked out for far 1000, so far has to return to it as well as the
    // stored frustum being dropped.
    camera.SetFar(1000.0f);
    ExpectMatrixNear(camera.GetProjectionMatrixWithNear(2.0f), implicitRows, 1e-5f);
    DestroyCamera(camera);
}

// Gives the source values that differ from a new camera's, so that a match on the copy shows the
// value was taken over. HDR and the enabled state are set on the source too, but are expected to
// keep the copy's own values.
TEST(Camera, CopyFromTakesTheViewButNotHDROrTheEnabledState)
{
    Camera& source = MakeCamera(Vector3f(1, 2, 3), 4.0f);
    Camera& copy = MakeCamera();
    Transform& sourceTransform = *source.GetGameObject().GetTransformPtr();
    // A rotation of 90 degrees about y, stored twice too long.
    sourceTransform.SetRotationWithoutNormalize(Quaternionf(0, 2 * 0.70710678f, 0, 2 * 0.70710678f));
    sourceTransform.SetLocalScale(Vector3f(2, 3, 4));
    source.GetGameObject().SetLayer(9);
    source.SetFieldOfView(35);
    source.SetNear(0.7f);
    source.SetFar(70);
    source.SetAspect(1.25f);
    source.SetOrthographic(true);
    source.SetOrthographicSize(7);
    source.SetClearFlags(kCameraClearDepthOnly);
    source.SetBackgroundColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    source.SetNormalizedViewportRect(Rectf(0.25f, 0, 0.5f, 1));
    source.SetCullingMask(0x0F);
    source.SetEventMask(0xF0);
    source.SetRenderingPath(2);
    source.SetTransparencySortMode(kTransparencySortOrthographic);
    source.SetLayerCullSpherical(true);
    source.SetUseOcclusionCulling(false);
    source.SetDepthTextureMode(kDepthTexDepthBit);
    source.SetStereoSeparation(0.05f);
    source.SetStereoConvergence(3);
    source.SetClearStencilAfterLightingPass(true);
    source.SetHDR(true);
    source.SetEnabled(false);
    float distances[32] = {};
    distances[9] = 42;
    source.SetLayerCullDistances(distances);
    Matrix4x4f view = Matrix4x4f::identity;
    // Moves points 5 along x, which the source's transform would not produce. The later result of
    // (6, 1, 1) for (1, 1, 1) therefore shows that the custom matrix itself was copied.
    view.Get(0, 3) = 5;
    source.SetWorldToCameraMatrix(view);

    copy.CopyFrom(source);

    const Transform& copied = *copy.GetGameObject().GetTransformPtr();
    EXPECT_EQ(copied.GetPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(copied.GetLocalScale(), Vector3f(2, 3, 4));
    // The source's components are twice this size, so the copy must have received a normalized
    // rotation.
    EXPECT_NEAR(copied.GetRotation().y, 0.70710678f, 1e-6f);
    EXPECT_NEAR(copied.GetRotation().w, 0.70710678f, 1e-6f);
    EXPECT_EQ(copy.GetGameObject().GetLayer(), 9u);
    EXPECT_FLOAT_EQ(copy.GetFieldOfView(), 35);
    EXPECT_FLOAT_EQ(copy.GetNear(), 0.7f);
    EXPECT_FLOAT_EQ(copy.GetFar(), 70);
    EXPECT_FLOAT_EQ(copy.GetAspect(), 1.25f);
    // The aspect arrives as an explicit one, so the copy no longer derives it from its viewport.
    EXPECT_FALSE(copy.IsImplicitAspect());
    EXPECT_TRUE(copy.GetOrthographic());
    EXPECT_FLOAT_EQ(copy.GetOrthographicSize(), 7);
    EXPECT_FLOAT_EQ(copy.GetDepth(), 4);
    EXPECT_EQ(copy.GetClearFlags(), kCameraClearDepthOnly);
    EXPECT_FLOAT_EQ(copy.GetBackgroundColor().b, 0.3f);
    EXPECT_EQ(copy.GetNormalizedViewportRect(), Rectf(0.25f, 0, 0.5f, 1));
    EXPECT_EQ(copy.GetCullingMask(), 0x0Fu);
    EXPECT_EQ(copy.GetEventMask(), 0xF0u);
    EXPECT_EQ(copy.GetRenderingPathSetting(), 2);
    EXPECT_EQ(copy.GetTransparencySortMode(), kTransparencySortOrthographic);
    EXPECT_TRUE(copy.GetLayerCullSpherical());
    EXPECT_FALSE(copy.GetUseOcclusionCulling());
    EXPECT_EQ(copy.GetDepthTextureMode(), kDepthTexDepthBit);
    EXPECT_FLOAT_EQ(copy.GetStereoSeparation(), 0.05f);
    EXPECT_FLOAT_EQ(copy.GetStereoConvergence(), 3);
    EXPECT_TRUE(copy.GetClearStencilAfterLightingPass());
    EXPECT_FLOAT_EQ(copy.GetLayerCullDistances()[9], 42);
    EXPECT_FALSE(copy.IsImplicitWorldToCameraMatrix());
    EXPECT_EQ(copy.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(6, 1, 1));
    // Orthographic size 7, aspect 1.25, near 0.7, far 70: x scale 2 / 17.5.
    EXPECT_NEAR(copy.GetProjectionMatrix().Get(0, 0), 0.11428571f, 1e-6f);
    // The source has HDR on and is disabled; the copy shows the opposite of both.
    EXPECT_FALSE(copy.GetHDR());
    EXPECT_TRUE(copy.GetEnabled());
    DestroyCamera(copy);
    DestroyCamera(source);
}

TEST(Camera, ACameraForADisplayThePlatformLacksDisablesItselfWhenEnabled)
{
    struct Case
    {
        int targetDisplay;
        int displays; // 0: the platform's default of one screen
        bool staysEnabled;
    };
    // Displays count from zero, so a target is usable when it is below the count: 1 of 2 stays
    // enabled, 2 of 2 does not. With the default single screen only display 0 works.
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {1, 2, true}, {2, 2, false}};
    for (const Case& c : cases)
    {
        // Static so that the lambda below can read it without a capture; it is assigned anew for
        // each row.
        static int s_Displays = 0;
        s_Displays = c.displays;
        CameraSetupServices services;
        if (c.displays != 0)
            services.displayCount = [] { return s_Displays; };
        SetCameraSetupServices(&services);
        Camera& camera = MakeCamera();
        // Switched off first so that the later SetEnabled(true) is a real change of state, made
        // with the new target display already in place.
        camera.SetEnabled(false);
        camera.SetTargetDisplay(c.targetDisplay);
        camera.SetEnabled(true);
        EXPECT_EQ(camera.GetEnabled(), c.staysEnabled) << c.targetDisplay << " of " << c.displays;
        // A camera that disabled itself must not stay registered with the manager either.
        EXPECT_EQ(camera.IsAddedToManager(), c.staysEnabled);
        DestroyCamera(camera);
        // The services object is local to this pass of the loop, so the global pointer is cleared
        // before it goes out of scope, and after the camera is destroyed.
        SetCameraSetupServices(nullptr);
    }
}
