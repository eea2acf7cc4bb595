/*
 * Checks which renderers a camera cull returns, in what order and with what fade, by running the
 * real cull against the global renderer scene. The fixture owns a camera and the boxes placed for
 * it; tests place boxes, change camera settings, then cull and compare the resulting pointers. The
 * window rect, renderer scene and LOD manager are shared by the process, so what a test puts there
 * is taken out again.
 */
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/lod/LODGroupManager.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using cameratest::BoxSceneRenderer;
using cameratest::DestroyCamera;
using cameratest::MakeCamera;

namespace
{
struct CullFixture : ::testing::Test
{
    // The camera is made in the initialiser list, before the window becomes square, so its aspect
    // is reset afterwards. At 100 by 100 the aspect is 1 and the frustum is as wide as it is high.
    CullFixture() : camera(MakeCamera())
    {
        GetRenderManager().SetWindowRect(Rectf(0, 0, 100, 100));
        camera.ResetAspect();
    }
    ~CullFixture() override
    {
        // Boxes leave the scene here because the vector that owns them is destroyed after this
        // body; otherwise the scene would keep clients that no longer exist. A handle of -1 marks
        // a box that is not registered.
        for (auto& box : boxes)
            if (box->m_Handle != -1)
                GetRendererScene().RemoveRenderer(box->m_Handle);
        DestroyCamera(camera);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
    }
    // Each box has its own heap allocation, so the returned reference and the scene's client stay
    // valid when the vector grows.
    BoxSceneRenderer& Place(const Vector3f& center, int layer = 0)
    {
        boxes.push_back(std::make_unique<BoxSceneRenderer>(center, layer));
        boxes.back()->m_Handle = GetRendererScene().AddRenderer(*boxes.back());
        return *boxes.back();
    }
    // Keeps the cull's output order, so comparisons with Seen check the sequence as well as the
    // set.
    std::vector<RendererSceneClient*> Visible()
    {
        CullingOutput output;
        CullCamera(camera, output);
        std::vector<RendererSceneClient*> seen;
        for (const VisibleRenderer& entry : output.visibleRenderers)
            seen.push_back(entry.renderer);
        GetRendererScene().NotifyInvisible();
        return seen;
    }
    Camera& camera;
    std::vector<std::unique_ptr<BoxSceneRenderer>> boxes;
};

using Seen = std::vector<RendererSceneClient*>;

TEST_F(CullFixture, SeesWhatIsInFrontWithinTheClipPlanes)
{
    BoxSceneRenderer& ahead = Place(Vector3f(0, 0, 10));
    Place(Vector3f(0, 0, -10));
    Place(Vector3f(0, 0, 2000));
    // At depth 10 a 60 degree frustum reaches about 10 * tan 30 = 5.8 to the side, far short of
    // this box's near edge at 49.5.
    Place(Vector3f(50, 0, 10));
    EXPECT_EQ(Visible(), (Seen{&ahead}));
    EXPECT_EQ(ahead.becameVisible, 1);
}

TEST_F(CullFixture, TheCullingMaskAndSphericalLayerDistancesLeaveObjectsOut)
{
    BoxSceneRenderer& near3 = Place(Vector3f(0, 0, 5), 3);
    BoxSceneRenderer& far3 = Place(Vector3f(0, 0, 50), 3);
    BoxSceneRenderer& layer4 = Place(Vector3f(0, 0, 5), 4);
    camera.SetCullingMask(~(1u << 4));
    EXPECT_EQ(Visible(), (Seen{&near3, &far3}));
    float distances[32] = {};
    // Only layer 3 gets a limit: the box at 50 drops out and the one at 5 stays. The zero left for
    // layer 4 means no limit of its own, as the last expectation shows.
    distances[3] = 20.0f;
    camera.SetLayerCullDistances(distances);
    camera.SetLayerCullSpherical(true);
    EXPECT_EQ(Visible(), (Seen{&near3}));
    camera.SetCullingMask(0xFFFFFFFF);
    EXPECT_EQ(Visible(), (Seen{&near3, &layer4}));
}

TEST_F(CullFixture, QueuedRenderersOfTheCameraAndTheSceneAreCulledToo)
{
    BoxSceneRenderer queuedForCamera(Vector3f(0, 0, 3), 0);
    BoxSceneRenderer queuedForScene(Vector3f(0, 0, 4), 0);
    BoxSceneRenderer behind(Vector3f(0, 0, -4), 0);
    camera.GetIntermediateRenderers().Add(queuedForCamera, 0);
    camera.GetIntermediateRenderers().Add(behind, 0);
    GetRendererScene().GetIntermediateRenderers().Add(queuedForScene, 0);
    // The scene's queue comes out before the camera's, although the camera's was filled first and
    // its box is nearer.
    EXPECT_EQ(Visible(), (Seen{&queuedForScene, &queuedForCamera}));
    // The queued boxes are locals, so both queues are emptied before they go out of scope.
    GetRendererScene().GetIntermediateRenderers().Clear(0);
    camera.GetIntermediateRenderers().Clear(0);
}

TEST_F(CullFixture, AnInvalidViewportOrADisabledCameraCullsNothing)
{
    Place(Vector3f(0, 0, 10));
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0, 1));
    CullingOutput output;
    CullCamera(camera, output);
    EXPECT_FALSE(output.valid);
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    camera.SetEnabled(false);
    CullCamera(camera, output);
    EXPECT_FALSE(output.valid);
    // The camera is still disabled here; the flag alone turns the refusal into a valid cull.
    CullCameraInternal(camera, kCullEvenWhenDisabled, output);
    EXPECT_TRUE(output.valid);
    EXPECT_EQ(output.visibleRenderers.size(), 1u);
    camera.SetEnabled(true);
}

TEST_F(CullFixture, CullingTheCameraInsideItsOwnCullIsRefused)
{
    testsupport::LogCapture capture;
    // Raising the flag by hand stands for a cull already in progress, without needing a callback
    // that culls again.
    camera.SetIsCulling(true);
    CullingOutput output;
    CullCamera(camera, output);
    camera.SetIsCulling(false);
    EXPECT_FALSE(output.valid);
    // An assertion that ends the test, since the next line indexes the first message.
    ASSERT_EQ(testsupport::Logged().size(), 1u);
    EXPECT_EQ(testsupport::Logged()[0].message, "Recursive culling with the same camera is not possible.");
}

TEST_F(CullFixture, ARendererCarriesItsLODGroupsFadeAndOneInNoGroupTheNoFadeValue)
{
    // A unit group's level 0 (height 0.6) switches where 2 tan 30 times the
    // distance reaches 1 / 0.6; a band of 0.1 below it fades across
    // 1 / 0.5 - 1 / 0.6. At 1.6 of those units the fade is (1 / 0.6 - 1.6) / band.
    const float heights[3] = {0.6f, 0.3f, 0.1f};
    const Vector3f at(0, 0, 1.6f / (2.0f * std::tan(3.1415927f / 6.0f)));
    LODGroupManager& lods = GetLODGroupManager();
    const int group = lods.AddLODGroup(nullptr, {heights, 3, 0.1f}, at, 1.0f);
    BoxSceneRenderer& grouped = Place(at);
    BoxSceneRenderer& alone = Place(Vector3f(0, 0, 10));
    RendererSceneNode& node = GetRendererScene().GetNode(grouped.m_Handle);
    node.lodGroupIndex = static_cast<UInt32>(group);
    // Bit 0 selects level 0, the level whose fade is worked out above.
    node.lodMask = 1;

    CullingOutput output;
    CullCamera(camera, output);
    GetRendererScene().NotifyInvisible();
    // The group goes before the assertion below, which returns on failure and would leave it in
    // the global manager. The fade can still be read because it is stored in the output entry.
    lods.RemoveLODGroup(group);
    ASSERT_EQ(output.visibleRenderers.size(), 2u);
    const float band = 1.0f / 0.5f - 1.0f / 0.6f;
    for (const VisibleRenderer& visible : output.visibleRenderers)
    {
        // The band is 2 - 1.6667 = 0.3333, so the expected fade is 0.0667 / 0.3333 = 0.2.
        if (visible.renderer == &grouped)
            EXPECT_NEAR(visible.lodFade, (1.0f / 0.6f - 1.6f) / band, 1e-4f);
        else
            EXPECT_EQ(visible.lodFade, kNoLODFade) << "so the loops leave ENABLE_LOD_FADE off for it";
        EXPECT_TRUE(visible.renderer == &grouped || visible.renderer == &alone);
    }
}

} // namespace
