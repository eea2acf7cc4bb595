/*
 * Exercises RendererScene through fake renderers that record the handle they are given and append
 * each visibility message to a shared text log. The fixture starts every test with an empty log
 * and three renderers at handles 0, 1 and 2. The tests then remove, move, lock and mark nodes, and
 * check that bounds, dirty state and visibility bits stay with the right renderer when its node
 * changes place.
 */
#include "Runtime/camera/culling/CullingParameters.h"
#include "Runtime/camera/scene/RendererScene.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One log for all the renderers, so the order of messages between different renderers can be
// checked too.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class FakeRenderer : public RendererSceneClient
{
public:
    FakeRenderer(std::string name, float x) : m_Name(std::move(name)), m_Bounds(Vector3f(x, 0, 0), Vector3f(1, 1, 1)) {}

    AABB GetSceneWorldBounds() override { return m_Bounds; }
    int GetSceneLayer() const override { return 3; }
    const RendererTransformInfo& GetSceneTransformInfo() override { return m_Info; }
    void SetSceneHandle(int handle) override { this->handle = handle; }
    void RendererBecameVisible() override { Log().push_back(m_Name + " visible"); }
    void RendererBecameInvisible() override { Log().push_back(m_Name + " invisible"); }

    void Move(float x) { m_Bounds = AABB(Vector3f(x, 0, 0), Vector3f(1, 1, 1)); }
    int handle = -1;

private:
    std::string m_Name;
    AABB m_Bounds;
    RendererTransformInfo m_Info;
};

// Builds what one camera's cull would report, with the indices in the dynamic list only. No
// occlusion data are linked here, so the static count is 0 and a dynamic index equals the node's
// handle.
CullingResults Seen(std::vector<int> dynamicIndices)
{
    CullingResults results;
    results.lists[kDynamicRenderers].indices = dynamicIndices;
    results.lists[kDynamicRenderers].count = static_cast<int>(dynamicIndices.size());
    return results;
}

// The centres 0, 10 and 20 differ so that a box read back from the scene tells whose it is.
// AddRenderer returns the handle instead of sending it, so the fixture stores it in each renderer.
struct SceneFixture : ::testing::Test
{
    SceneFixture()
    {
        Log().clear();
        for (FakeRenderer* r : {&a, &b, &c})
            r->handle = scene.AddRenderer(*r);
    }
    RendererScene scene;
    FakeRenderer a{"a", 0}, b{"b", 10}, c{"c", 20};
};

TEST_F(SceneFixture, RemovalMovesTheLastNodeIntoTheGap)
{
    EXPECT_EQ(c.handle, 2);
    scene.RemoveRenderer(a.handle);
    ASSERT_EQ(scene.GetNodeCount(), 2);
    EXPECT_EQ(c.handle, 0);
    EXPECT_EQ(scene.GetNode(0).renderer, &c);
    EXPECT_EQ(scene.GetBounds(0).GetCenter(), Vector3f(20, 0, 0));
    // The last node only shortens the arrays.
    scene.RemoveRenderer(b.handle);
    EXPECT_EQ(scene.GetNodeCount(), 1);
    EXPECT_EQ(scene.GetNode(0).renderer, &c);

    testsupport::LogCapture log;
    // Handle 5 lies beyond the single node left: the call returns null, reports, and leaves the
    // arrays as they were.
    EXPECT_EQ(scene.RemoveRenderer(5), nullptr);
    EXPECT_TRUE(log.Contains("Invalid SceneHandle"));
    EXPECT_EQ(scene.GetNodeCount(), 1);
}

TEST_F(SceneFixture, DirtyBoundsAreRefreshedOnceAndFollowAMove)
{
    c.Move(30);
    // The node is marked dirty at index 2 and then moves to 0, so the pending refresh has to
    // follow it; a dirty list still naming 2 would point past the two remaining nodes.
    scene.SetBoundsDirty(c.handle);
    scene.RemoveRenderer(a.handle);
    EXPECT_EQ(c.handle, 0);
    scene.UpdateDirtyNodes();
    EXPECT_EQ(scene.GetBounds(0).GetCenter(), Vector3f(30, 0, 0));
    EXPECT_FALSE(scene.GetNode(0).boundsDirty);
}

TEST_F(SceneFixture, ChangesWhileLockedWaitForTheLockToEnd)
{
    FakeRenderer d{"d", 30};
    scene.SetLocked(true);
    EXPECT_EQ(scene.RemoveRenderer(a.handle), &a);
    EXPECT_EQ(scene.GetNodeCount(), 3);
    EXPECT_TRUE(scene.GetNode(0).disabled);
    EXPECT_EQ(scene.AddRenderer(d), -1);
    scene.SetLocked(false);
    scene.ApplyPendingRemovals();
    // Three nodes, less a, plus d, are three again. The checks below go through the handles
    // because the places of c and d are not fixed by the test.
    EXPECT_EQ(scene.GetNodeCount(), 3);
    // The renderer enabled during the lock is in the scene now, and knows where.
    ASSERT_GE(d.handle, 0);
    EXPECT_EQ(scene.GetNode(d.handle).renderer, &d);
    EXPECT_EQ(scene.GetNode(c.handle).renderer, &c);
}

TEST_F(SceneFixture, BecameVisibleOncePerFrameAndInvisibleTheFrameAfter)
{
    scene.MarkVisible(Seen({0, 1}));
    scene.MarkVisible(Seen({1, 2})); // a second camera in the same frame
    EXPECT_EQ(Log(), (std::vector<std::string>{"a visible", "b visible", "c visible"}));
    Log().clear();
    scene.NotifyInvisible();
    EXPECT_TRUE(Log().empty());
    scene.MarkVisible(Seen({1}));
    // In this second frame only b was seen, so a and c, seen in the first, are told they left.
    scene.NotifyInvisible();
    EXPECT_EQ(Log(), (std::vector<std::string>{"a invisible", "c invisible"}));
    Log().clear();
    scene.MarkVisible(Seen({0}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"a visible"}));
}

// A node moved into a gap keeps all its visibility bits: no second "visible",
// no lost "invisible".
TEST_F(SceneFixture, AMovedNodeKeepsItsVisibility)
{
    scene.MarkVisible(Seen({0, 1, 2}));
    scene.NotifyInvisible();
    scene.MarkVisible(Seen({0, 1, 2}));
    Log().clear();
    scene.RemoveRenderer(a.handle); // c moves to 0, seen this and last frame
    scene.MarkVisible(Seen({0, 1}));
    EXPECT_TRUE(Log().empty());
    scene.NotifyInvisible();
    scene.RemoveRenderer(b.handle);
    // A frame in which no camera sees anything: c, at index 0 and seen the frame before, must now
    // get its message.
    scene.MarkVisible(Seen({}));
    scene.NotifyInvisible();
    EXPECT_EQ(Log(), (std::vector<std::string>{"c invisible"}));

    // Seen last frame but not this one, then moved: still told it left.
    FakeRenderer d{"d", 0}, e{"e", 0};
    d.handle = scene.AddRenderer(d);
    e.handle = scene.AddRenderer(e);
    scene.MarkVisible(Seen({2}));
    scene.NotifyInvisible();
    Log().clear();
    scene.RemoveRenderer(d.handle);
    // The nodes were c, d, e. Removing d moves e from 2 to 1, and its last-frame bit must come
    // along for the message below.
    EXPECT_EQ(e.handle, 1);
    scene.NotifyInvisible();
    EXPECT_EQ(Log(), (std::vector<std::string>{"e invisible"}));
}

} // namespace
