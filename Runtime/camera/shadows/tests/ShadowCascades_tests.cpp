// Cascade splits, the fade sphere and fade vector, and the fitting of a
// directional light's cascades to a camera's view.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/camera/shadows/ShadowCascades.h"
#include "Runtime/camera/shadows/ShadowCasterCulling.h"
#include "Runtime/camera/shadows/ShadowCullData.h"
#include "Runtime/core/math/Quaternionf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
int g_Projection = 0;
float g_Distance = 50.0f;

class ShadowQualityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RenderLoopServices services;
        services.shadows = [] { return 2; };
        services.shadowDistance = [] { return g_Distance; };
        services.shadowProjection = [] { return g_Projection; };
        SetRenderLoopServices(&services);
        g_Projection = 0;
        g_Distance = 50.0f;
    }
    void TearDown() override { SetRenderLoopServices(nullptr); }
};

TEST(ShadowCascades, SplitsFollowTheFixedFractions)
{
    struct Case
    {
        int count;
        std::vector<float> distances;
    } const cases[] = {
        {1, {0.3f, 50.0f}},
        {2, {0.3f, 0.3f + 49.7f / 3.0f, 50.0f}},
        {4, {0.3f, 3.6133f, 10.24f, 23.4933f, 50.0f}},
        // No table entry: one cascade's split.
        {3, {0.3f, 50.0f}},
    };
    for (const Case& c : cases)
    {
        float distances[5] = {}, fractions[5] = {};
        CalculateCascadeSplits(0.3f, 50.0f, c.count, distances, fractions);
        for (size_t i = 0; i < c.distances.size(); ++i)
            EXPECT_NEAR(distances[i], c.distances[i], 1e-3f) << c.count << " cascades, split " << i;
        EXPECT_EQ(fractions[0], 0.0f);
        EXPECT_EQ(fractions[c.distances.size() - 1], 1.0f);
    }
}

TEST_F(ShadowQualityTest, FadeSphereOffsetShrinksWithTheFieldOfView)
{
    Camera& camera = cameratest::MakeCamera(Vector3f(1, 2, 3));
    struct Case
    {
        float fieldOfView;
        float k;
    } const cases[] = {{0.0f, 0.4f}, {90.0f, 0.2f}, {180.0f, 0.0f}, {200.0f, 0.0f}};
    for (const Case& c : cases)
    {
        camera.SetFieldOfView(c.fieldOfView);
        EXPECT_NEAR(GetShadowSphereOffsetFactor(camera), c.k, 1e-6f) << c.fieldOfView;
    }

    // Close fit: no sphere, outputs untouched.
    camera.SetFieldOfView(90.0f);
    Vector3f center(7, 7, 7);
    float radius = 3.0f;
    EXPECT_FALSE(ComputeShadowFadeSphere(camera, center, radius));
    EXPECT_EQ(center, Vector3f(7, 7, 7));
    EXPECT_EQ(radius, 3.0f);

    // Stable fit: 0.2 x 50 ahead of the camera (it looks down +z), radius 0.8 x 50.
    g_Projection = 1;
    EXPECT_TRUE(ComputeShadowFadeSphere(camera, center, radius));
    EXPECT_NEAR(center.x, 1.0f, 1e-4f);
    EXPECT_NEAR(center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(center.z, 3.0f + 10.0f, 1e-3f);
    EXPECT_NEAR(radius, 40.0f, 1e-3f);
    cameratest::DestroyCamera(camera);
}

TEST_F(ShadowQualityTest, FadeVectorFadesOverTheLastFifthOfTheShadowDistance)
{
    Camera& camera = cameratest::MakeCamera();
    camera.SetFar(100.0f);
    Vector4f fade, centerAndType;
    CalculateShadowFadeParams(camera, 0.75f, fade, centerAndType);
    EXPECT_NEAR(fade.x, 0.25f, 1e-6f);
    EXPECT_NEAR(fade.y, 2.0f, 1e-6f);
    // z x fade.z + fade.w: 0 at 40, 1 at 50.
    EXPECT_NEAR(40.0f * fade.z + fade.w, 0.0f, 1e-5f);
    EXPECT_NEAR(50.0f * fade.z + fade.w, 1.0f, 1e-5f);
    EXPECT_EQ(centerAndType.w, 0.0f);

    // A shadow distance past the far plane is cut to it.
    g_Distance = 500.0f;
    CalculateShadowFadeParams(camera, 1.0f, fade, centerAndType);
    EXPECT_NEAR(100.0f * fade.z + fade.w, 1.0f, 1e-5f);
    EXPECT_NEAR(fade.y, 1.0f, 1e-6f);

    // No distance: nothing fades in, the strength still holds.
    g_Distance = 0.0f;
    CalculateShadowFadeParams(camera, 0.5f, fade, centerAndType);
    EXPECT_EQ(fade.x, 0.5f);
    EXPECT_TRUE(std::isinf(fade.y));
    EXPECT_EQ(fade.z, 0.0f);
    EXPECT_EQ(fade.w, 1.0f);
    cameratest::DestroyCamera(camera);
}

/// A light shining straight down: right +x, up +z, forward -y.
Matrix4x4f DownwardLight()
{
    Matrix4x4f frame;
    frame.SetPositionAndBasis(Vector3f(0, 10, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0));
    return frame;
}

void FitOneCascade(Camera& camera, const MinMaxAABB& casters, const MinMaxAABB& receivers, ShadowCascadeInfo& out)
{
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, 0, false, nullptr, data);
    data.cascadeCount = 1;
    data.splitPercentages[0] = 0.0f;
    data.splitPercentages[1] = 1.0f;
    ShadowCascadeInfo cascades[kMaxShadowCascades];
    CalculateShadowCascades(data, DownwardLight(), casters, receivers, 512, 512, cascades);
    out = cascades[0];
}

TEST_F(ShadowQualityTest, CloseFitFramesTheReceiversTheCameraSees)
{
    Camera& camera = cameratest::MakeCamera(Vector3f(0, 5, -10));
    camera.GetGameObject().GetTransformPtr()->SetRotation(EulerToQuaternion(Vector3f(0.4f, 0.0f, 0.0f)));
    const MinMaxAABB plane(Vector3f(-5, -0.01f, -5), Vector3f(5, 0.01f, 5));
    const MinMaxAABB cube(Vector3f(-0.5f, 0, -0.5f), Vector3f(0.5f, 1, 0.5f));
    ShadowCascadeInfo cascade;
    FitOneCascade(camera, cube, plane, cascade);
    ASSERT_TRUE(cascade.enabled);
    // Every corner of the cube maps into the map's 0..1 square and depth,
    // though the receivers (the plane) reach nowhere near its top.
    Vector3f corners[8];
    MinMaxAABBGetCorners(cube, corners);
    for (const Vector3f& corner : corners)
    {
        const Vector4f p = cascade.shadowMatrix * Vector4f(corner, 1.0f);
        EXPECT_GE(p.x / p.w, -1e-4f);
        EXPECT_LE(p.x / p.w, 1.0001f);
        EXPECT_GE(p.y / p.w, -1e-4f);
        EXPECT_LE(p.y / p.w, 1.0001f);
        // The box's top meets the near plane.
        EXPECT_GE(p.z / p.w, -1e-4f);
        EXPECT_LE(p.z / p.w, 1.0001f);
    }
    // The cube's top lies nearer the light than the plane below it.
    const Vector4f top = cascade.shadowMatrix * Vector4f(0, 1, 0, 1);
    const Vector4f floor = cascade.shadowMatrix * Vector4f(0, 0, 0, 1);
    EXPECT_LT(top.z, floor.z);

    // Receivers the camera never sees disable the cascade.
    const MinMaxAABB behind(Vector3f(-5, -0.01f, -95), Vector3f(5, 0.01f, -85));
    FitOneCascade(camera, cube, behind, cascade);
    EXPECT_FALSE(cascade.enabled);
    EXPECT_TRUE(cascade.shadowMatrix.IsIdentity());
    cameratest::DestroyCamera(camera);
}

TEST_F(ShadowQualityTest, StableFitMovesTheCascadeInWholeTexels)
{
    g_Projection = 1;
    Camera& camera = cameratest::MakeCamera(Vector3f(0, 5, -10));
    const MinMaxAABB plane(Vector3f(-50, -0.01f, -50), Vector3f(50, 0.01f, 50));
    const MinMaxAABB cube(Vector3f(-0.5f, 0, -0.5f), Vector3f(0.5f, 1, 0.5f));
    ShadowCascadeInfo first;
    FitOneCascade(camera, cube, plane, first);
    ASSERT_TRUE(first.enabled);
    const float texel = 2.0f * first.outerSphereRadius / 512.0f;
    ASSERT_GT(texel, 0.0f);
    // A sideways move of a tenth of a texel leaves the cascade's origin where it was.
    camera.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(0.1f * texel, 5, -10));
    ShadowCascadeInfo moved;
    FitOneCascade(camera, cube, plane, moved);
    ASSERT_TRUE(moved.enabled);
    const Vector3f a = first.lightMatrix.GetPosition();
    const Vector3f b = moved.lightMatrix.GetPosition();
    const float along = std::fabs(a.x - b.x) / texel;
    EXPECT_TRUE(along < 1e-3f || std::fabs(along - 1.0f) < 1e-3f) << along;
    cameratest::DestroyCamera(camera);
}

TEST_F(ShadowQualityTest, FourCascadesSliceTheViewAndKeepEachCasterToItsSlices)
{
    // Four cascades run only where the renderer is not an OpenGL ES one: the
    // fitting and the cascade bits are taken here without a device.
    Camera& camera = cameratest::MakeCamera(Vector3f(0, 2, 0));
    camera.GetGameObject().GetTransformPtr()->SetRotation(EulerToQuaternion(Vector3f(0.2f, 0.0f, 0.0f)));
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, 0, false, nullptr, data);
    data.cascadeCount = 4;
    CalculateCascadeSplits(camera.GetNear(), data.shadowDistance, 4, data.splitDistances, data.splitPercentages);
    const MinMaxAABB plane(Vector3f(-100, -0.01f, -100), Vector3f(100, 0.01f, 100));
    const AABB nearBox(Vector3f(0, 0.5f, 2), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB farBox(Vector3f(0, 0.5f, 40), Vector3f(0.5f, 0.5f, 0.5f));
    MinMaxAABB casterBounds(nearBox);
    casterBounds.Encapsulate(MinMaxAABB(farBox));
    ShadowCascadeInfo cascades[kMaxShadowCascades];
    CalculateShadowCascades(data, DownwardLight(), casterBounds, plane, 256, 256, cascades);
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(cascades[i].enabled) << i;
        EXPECT_LT(cascades[i].minViewDistance, cascades[i].maxViewDistance) << i;
        if (i > 0)
        {
            EXPECT_NEAR(cascades[i].minViewDistance, cascades[i - 1].maxViewDistance, 1e-3f) << i;
        }
    }
    EXPECT_NEAR(cascades[3].maxViewDistance, 50.0f, 1e-3f);

    RendererSceneNode nodes[2];
    ShadowCasters casters;
    ShadowCaster caster;
    caster.node = &nodes[0];
    caster.worldAABB = &nearBox;
    casters.push_back(caster);
    caster.node = &nodes[1];
    caster.worldAABB = &farBox;
    casters.push_back(caster);
    AssignCastersToCascades(casters, cascades, 4, DownwardLight(), data);
    EXPECT_EQ(casters[0].visibleCascades & 1u, 1u);
    EXPECT_EQ(casters[0].visibleCascades & 8u, 0u);
    EXPECT_EQ(casters[1].visibleCascades & 1u, 0u);
    EXPECT_EQ(casters[1].visibleCascades & 8u, 8u);

    // Close fit with one cascade leaves every mask as gathered.
    casters[1].visibleCascades = 1;
    AssignCastersToCascades(casters, cascades, 1, DownwardLight(), data);
    EXPECT_EQ(casters[1].visibleCascades, 1u);
    cameratest::DestroyCamera(camera);
}

} // namespace
