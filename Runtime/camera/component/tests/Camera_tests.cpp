#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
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
    const Case cases[] = {
        {Rectf(0, 0, 1, 1), 0.3f, 1000, false, true},   {Rectf(0, 0, 0, 1), 0.3f, 1000, false, false},
        {Rectf(1, 0, 1, 1), 0.3f, 1000, false, false},  {Rectf(-1, 0, 1, 1), 0.3f, 1000, false, false},
        {Rectf(0, 0, 1, 1), 10, 5, false, false},       {Rectf(0, 0, 1, 1), 0, 5, false, false},
        {Rectf(0, 0, 1, 1), -1, 5, true, true},
    };
    Camera& camera = MakeCamera();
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
    EXPECT_EQ(camera.GetScreenViewportRect(true), Rectf(100, 50, 100, 50));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    camera.SetScreenViewportRect(Rectf(0, 0, 50, 100));
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0, 0, 0.25f, 1));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 0.5f);
    DestroyCamera(camera);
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
    EXPECT_EQ(camera.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(1, 1, 1));
    camera.ResetWorldToCameraMatrix();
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
    EXPECT_NEAR(camera.GetProjectionFar(), 50.0f, 1e-2f);
    camera.ResetProjectionMatrix();
    EXPECT_FLOAT_EQ(camera.GetProjectionNear(), 0.3f);
    DestroyCamera(camera);
}

TEST(Camera, SettingsStreamFollowsTheFileLayout)
{
    Camera* camera = ProduceObject<Camera>();
    camera->Reset();
    camera->SetCullingMask(0x00FF00FFu);
    serializetest::Bytes expected;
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
    putInt(0x00000100u); // HDR off, occlusion culling on, padded
    putFloat(10.0f);
    putFloat(0.022f);
    EXPECT_EQ(serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { camera->TransferSettings(transfer); }),
              expected);
    DestroyObjectAndFree(camera);
}
