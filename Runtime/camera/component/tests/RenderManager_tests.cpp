/*
 * Drives the shared render manager with real cameras and checks which ones get drawn, in what
 * order, and what its lists hold afterwards. The fixture owns the cameras and a recording renderer
 * that registers itself with the manager; RenderFrame runs both passes and the tests compare the
 * recorded pointers. Hooks run from inside a draw let a test change the camera set in the middle
 * of a pass. Since the manager outlives each fixture, cameras, renderer and window size have to be
 * put back.
 */
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/manager/RenderManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using cameratest::DestroyCamera;
using cameratest::MakeCamera;

namespace
{
// Records the cameras it is asked to draw and runs a hook in the middle.
class RecordingCameraRenderer : public CameraRenderInterface
{
public:
    // Registration lasts as long as the object, so the manager never keeps a pointer to a
    // destroyed recorder.
    RecordingCameraRenderer() { GetRenderManager().SetCameraRenderer(this); }
    ~RecordingCameraRenderer() override { GetRenderManager().SetCameraRenderer(nullptr); }

    void RenderCamera(Camera& camera, CullingOutput& culling, int flags) override
    {
        // Recorded before the hook runs, so a camera counts as drawn whatever the hook then does
        // to it.
        rendered.push_back(&camera);
        EXPECT_EQ(flags, 2);
        EXPECT_TRUE(culling.valid);
        // Calling an empty std::function throws, and most frames run without a hook.
        if (onRender)
            onRender(camera);
    }
    std::vector<Camera*> rendered;
    std::function<void(Camera&)> onRender;
};

struct ManagerFixture : ::testing::Test
{
    // The body runs before the members are destroyed, so the renderer is still registered while
    // the cameras go away.
    ~ManagerFixture() override
    {
        for (Camera* camera : cameras)
            DestroyCamera(*camera);
    }
    // The vector holds pointers, so references returned earlier stay good when it grows.
    Camera& Add(float depth)
    {
        cameras.push_back(&MakeCamera(Vector3f(0, 0, 0), depth));
        return *cameras.back();
    }
    void RenderFrame()
    {
        GetRenderManager().RenderOffscreenCameras();
        GetRenderManager().RenderOnscreenCameras();
    }
    std::vector<Camera*> cameras;
    RecordingCameraRenderer renderer;
};

// Appends its id to a log shared by several renderables, which makes the log the draw order. The
// log is held by reference and must outlive them.
class TestRenderable : public Renderable
{
public:
    TestRenderable(std::vector<int>& log, int id) : m_Log(log), m_ID(id) {}
    void RenderRenderable(const CullingOutput&) override { m_Log.push_back(m_ID); }

private:
    std::vector<int>& m_Log;
    int m_ID;
};

TEST_F(ManagerFixture, CamerasRenderInAscendingDepthAndEqualDepthsInTheOrderAdded)
{
    Camera& first = Add(0);
    Camera& lower = Add(-1);
    Camera& second = Add(0);
    RenderFrame();
    EXPECT_EQ(renderer.rendered, (std::vector<Camera*>{&lower, &first, &second}));

    renderer.rendered.clear();
    // With depths 5, -1 and 0 the order becomes lower, second, first, so a depth change has to
    // move a camera already listed.
    first.SetDepth(5);
    RenderFrame();
    EXPECT_EQ(renderer.rendered, (std::vector<Camera*>{&lower, &second, &first}));
}

TEST_F(ManagerFixture, ACameraEnabledDuringThePassJoinsWhenThePassEnds)
{
    Camera& running = Add(0);
    Camera& late = Add(1);
    late.SetEnabled(false);
    renderer.onRender = [&](Camera& camera) {
        if (&camera == &running)
            late.SetEnabled(true);
    };
    RenderFrame();
    EXPECT_EQ(renderer.rendered, (std::vector<Camera*>{&running}));
    // Without the hook, the second frame shows that the late camera was really added by the first.
    renderer.onRender = nullptr;
    renderer.rendered.clear();
    RenderFrame();
    EXPECT_EQ(renderer.rendered, (std::vector<Camera*>{&running, &late}));
}

TEST_F(ManagerFixture, ACameraDisabledByAnEarlierOneIsNotDrawnAndLeavesAfterThePass)
{
    Camera& first = Add(0);
    Camera& second = Add(1);
    renderer.onRender = [&](Camera& camera) {
        if (&camera == &first)
            second.SetEnabled(false);
    };
    RenderFrame();
    EXPECT_EQ(renderer.rendered, (std::vector<Camera*>{&first}));
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras().size(), 1u);
}

TEST_F(ManagerFixture, RemovingTheCurrentCameraMakesTheFirstOnScreenCurrent)
{
    Camera& first = Add(0);
    Camera& second = Add(1);
    // The camera about to be disabled is made current, so the manager has to choose a replacement;
    // once none is left on screen the current ID is 0.
    GetRenderManager().SetCurrentCamera(&second);
    second.SetEnabled(false);
    EXPECT_EQ(GetRenderManager().GetCurrentCamera(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(GetRenderManager().GetCurrentCameraID(), 0);
}

TEST_F(ManagerFixture, ADestroyedCameraIsSkipped)
{
    Add(0);
    Camera& doomed = Add(1);
    // Gone without leaving the lists, as a camera freed behind the manager's back.
    const int id = doomed.GetInstanceID();
    // Taken off the fixture's list so that its destructor does not destroy this camera a second
    // time.
    cameras.pop_back();
    GameObject& gameObject = doomed.GetGameObject();
    // Detached before it is freed, so destroying the game object's components does not reach the
    // freed camera.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&doomed));
    DestroyObjectAndFree(&doomed);
    cameratest::DestroyWithComponents(gameObject);
    RenderFrame();
    EXPECT_EQ(renderer.rendered.size(), 1u);
    // Removing null must change nothing: the stale ID is still listed afterwards.
    GetRenderManager().RemoveCamera(nullptr);
    EXPECT_NE(std::find(GetRenderManager().GetOnscreenCameras().begin(), GetRenderManager().GetOnscreenCameras().end(), id),
              GetRenderManager().GetOnscreenCameras().end());
}

TEST_F(ManagerFixture, AWindowChangeResetsOnlyTheAspectsThatFollowTheViewport)
{
    Camera& following = Add(0);
    Camera& custom = Add(0);
    custom.SetAspect(3.0f);
    // 200 / 100 gives the aspect 2 for the camera that follows the window; the one set by hand
    // keeps 3.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
    EXPECT_FLOAT_EQ(following.GetAspect(), 2.0f);
    EXPECT_FLOAT_EQ(custom.GetAspect(), 3.0f);
    // The manager is shared, so the 200 by 100 window would otherwise carry over into later tests.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
}

TEST(RenderManager, RenderablesOfOneQueueKeepTheirRegistrationOrder)
{
    std::vector<int> log;
    TestRenderable a(log, 1), b(log, 2), c(log, 3);
    // A local manager starts without renderables from elsewhere, so the sizes and order below are
    // exact.
    RenderManager manager;
    manager.AddRenderable(3000, &a);
    manager.AddRenderable(2501, &b);
    manager.AddRenderable(3000, &c);
    CullingOutput culling;
    for (const auto& entry : manager.GetRenderables())
        entry.second->RenderRenderable(culling);
    // Queue 2501 comes before 3000, and within 3000 id 1 was registered before id 3.
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
    // Removal goes by object, not by queue: c shares queue 3000 with a and stays.
    manager.RemoveRenderable(&a);
    EXPECT_EQ(manager.GetRenderables().size(), 2u);
}

} // namespace
