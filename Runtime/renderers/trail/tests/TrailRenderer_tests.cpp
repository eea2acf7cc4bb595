// The trail renderer over the object model and a game clock the tests move:
// which positions it records and forgets, the bounds it draws, and the
// destruction of its game object once the trail has died out.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/renderers/trail/TrailRenderer.h"

#include <gtest/gtest.h>

using componenttest::TestObject;

namespace
{
// Time stands still until a test writes it, so lifetimes can be checked at their exact limits.
class TestClock : public GameClockInterface
{
public:
    double GetCurTime() const override { return time; }
    double time = 0.0;
};

// The clock is uninstalled in TearDown, which runs before the fixture's members are destroyed, so
// the global pointer does not outlive m_Clock.
class TrailTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGameClock(&m_Clock); }
    void TearDown() override { SetGameClock(nullptr); }

    TrailRenderer& Trail() const { return *m_Object.Get<TrailRenderer>(); }
    Transform& Where() const { return *m_Object.gameObject->GetTransformPtr(); }
    /// Moves the object (when to is given), sets the clock and runs the frame's update.
    void Frame(double time, const Vector3f* to = nullptr)
    {
        // The time must be set before the update that reads it. Without a new position no
        // transform message arrives, so after the first update such a frame only expires points
        // and checks for autodestruction.
        m_Clock.time = time;
        if (to != nullptr)
            Where().SetPosition(*to);
        Renderer::ProcessUpdateList();
    }

    TestClock m_Clock;
    TestObject m_Object{{ClassID(TrailRenderer)}};
};

TEST_F(TrailTest, APointLivesForTheTrailsTimeAndGoesAtTheFirstUpdateAfterIt)
{
    Trail().m_Time = 5.0f;
    const Vector3f start(0, 0, 0), next(1, 0, 0);
    Frame(10.0, &start);
    Frame(12.0, &next);
    ASSERT_EQ(Trail().GetPoints().size(), 2u);
    EXPECT_EQ(Trail().GetPoints().front(), next);
    // The first point was recorded at 10 with a lifetime of 5: 15 > 15 is false and it stays,
    // while 15.01 > 15 drops it. The second, from 12, would last until 17.
    Frame(15.0);
    EXPECT_EQ(Trail().GetPoints().size(), 2u) << "kept at exactly its lifetime";
    Frame(15.01);
    ASSERT_EQ(Trail().GetPoints().size(), 1u);
    EXPECT_EQ(Trail().GetPoints().front(), next);
    EXPECT_FLOAT_EQ(Trail().GetTimes().front(), 12.0f);
}

TEST_F(TrailTest, APointIsRecordedOnlyFartherThanTheMinimumDistanceFromTheNewest)
{
    // Long enough that nothing expires during the test, so the count depends on distance alone.
    Trail().m_Time = 100.0f;
    Trail().m_MinVertexDistance = 0.1f;
    Frame(0.0);
    ASSERT_EQ(Trail().GetPoints().size(), 1u) << "a reset trail records where it is";
    // 0.06 a frame: 0.0036 and then 0.0144 against 0.01, so every other frame.
    for (int frame = 1; frame <= 6; ++frame)
    {
        const Vector3f to(0.06f * frame, 0, 0);
        Frame(frame, &to);
    }
    // One point from the start and one each from frames 2, 4 and 6.
    EXPECT_EQ(Trail().GetPoints().size(), 4u);
    const Vector3f newest = Trail().GetPoints().front();
    // Built from the recorded point, at about x = 0.36, so that the step sits on the limit itself.
    const Vector3f exactly(newest.x + 0.1f, 0, 0);
    Frame(7.0, &exactly);
    EXPECT_EQ(Trail().GetPoints().size(), 4u) << "the distance must be strictly greater";
}

TEST_F(TrailTest, TheDrawnBoxIsThePointsWidenedByHalfTheLargerWidth)
{
    GfxDeviceTests::RecordingGfxDevice device;
    Camera& camera = cameratest::MakeCamera(Vector3f(0, 0, -10));
    GetRenderManager().SetCurrentCamera(&camera);
    Trail().m_Time = 100.0f;
    Trail().m_StartWidth = 1.0f;
    Trail().m_EndWidth = 3.0f;
    const Vector3f origin(0, 0, 0), far(4, 0, 0);
    // The far point comes first so that the object ends at the origin, where the live position
    // that Render puts at the front equals the newest record.
    Frame(0.0, &far);
    Frame(1.0, &origin);
    ChannelAssigns channels;
    Trail().Render(0, channels);
    const MinMaxAABB& box = Trail().GetTrailBounds();
    // The points span x from 0 to 4 and the larger width is 3, so 1.5 is added on every side. The
    // centre is then (-1.5 + 5.5) / 2 = 2 and the extent along x 7 / 2 = 3.5.
    EXPECT_EQ(box.min, Vector3f(-1.5f, -1.5f, -1.5f));
    EXPECT_EQ(box.max, Vector3f(5.5f, 1.5f, 1.5f));
    AABB world;
    Trail().GetWorldAABB(world);
    EXPECT_EQ(world.GetCenter(), Vector3f(2, 0, 0));
    EXPECT_EQ(world.GetExtent(), Vector3f(3.5f, 1.5f, 1.5f));
    // The manager lets go of the camera before it is destroyed.
    GetRenderManager().SetCurrentCamera(nullptr);
    cameratest::DestroyCamera(camera);
}

TEST_F(TrailTest, AnAutodestructingTrailThatDiedOutAsksForItsGameObjectsDestruction)
{
    DelayedCallManager* calls =
        static_cast<DelayedCallManager*>(CreateGameManagerFromCode(ClassID(DelayedCallManager)));
    ASSERT_NE(calls, nullptr);
    // The renderer schedules the destruction through the manager in this slot, which lets the test
    // count calls without running them.
    SetManagerInSlot(kDelayedCallManagerSlot, calls);
    Trail().m_Time = 1.0f;
    Trail().m_Autodestruct = true;
    const Vector3f a(0, 0, 0), b(1, 0, 0);
    Frame(0.0, &a);
    Frame(0.5, &b);
    EXPECT_EQ(calls->GetScheduledCallCount(), 0u);
    // With a lifetime of 1 the point from 0 has expired at 1.2 and the one from 0.5 has not. A
    // trail therefore counts as died out when fewer than two points are left, not when none is.
    Frame(1.2);
    ASSERT_EQ(Trail().GetPoints().size(), 1u);
    EXPECT_EQ(calls->GetScheduledCallCount(), 1u);
    // The pending call is dropped unrun, so the game object is still there for the fixture.
    calls->ClearAll();
    SetManagerInSlot(kDelayedCallManagerSlot, nullptr);
    DestroyObjectAndFree(calls);
}

TEST_F(TrailTest, ATrailThatNeverHadTwoPointsIsNotDestroyed)
{
    DelayedCallManager* calls =
        static_cast<DelayedCallManager*>(CreateGameManagerFromCode(ClassID(DelayedCallManager)));
    ASSERT_NE(calls, nullptr);
    SetManagerInSlot(kDelayedCallManagerSlot, calls);
    Trail().m_Autodestruct = true;
    Frame(0.0);
    Frame(1.0);
    // One point is left here just as in the test above; the difference is that m_HadPoints was
    // never set.
    EXPECT_EQ(calls->GetScheduledCallCount(), 0u);
    // The slot is emptied before the manager is destroyed, so it never holds a dangling pointer.
    SetManagerInSlot(kDelayedCallManagerSlot, nullptr);
    DestroyObjectAndFree(calls);
}

} // namespace
