#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"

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
