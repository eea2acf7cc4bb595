// The line renderer over the object model: its script edits and their
// errors, scene membership by point count, and its bounds in world and local
// space.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/line/LineRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using componenttest::TestObject;

namespace
{
// Owns the game object holding the line, so the reference from Line() is good only as long as this
// lives.
struct LineObject
{
    LineObject() : object({ClassID(LineRenderer)}) {}
    LineRenderer& Line() const { return *object.Get<LineRenderer>(); }
    TestObject object;
};

void ExpectBox(const AABB& box, const Vector3f& min, const Vector3f& max)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(box.GetMin()[axis], min[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(box.GetMax()[axis], max[axis], 1e-5f) << "axis " << axis;
    }
}
} // namespace

// Joining the scene is put off: the line is renderable at once but counts as in the scene only
// after the update list is processed.
TEST(LineRenderer, ANewLineHasTwoWhitePointsInWorldSpaceAndJoinsTheScene)
{
    LineObject line;
    EXPECT_TRUE(line.Line().GetUseWorldSpace());
    ASSERT_EQ(line.Line().GetPositions().size(), 2u);
    EXPECT_EQ(line.Line().GetPositions()[1], Vector3f(0, 0, 1));
    EXPECT_EQ(line.Line().GetParameters().m_StartColor.AsUInt32(), 0xFFFFFFFFu);
    EXPECT_TRUE(line.Line().IsRenderable());
    Renderer::ProcessUpdateList();
    EXPECT_TRUE(line.Line().IsInScene());
}

// Leaving and joining differ in timing. Dropping to one point removes the line at once, while
// growing to three only queues it until the next ProcessUpdateList. Points added by growing start
// at the origin.
TEST(LineRenderer, FewerThanTwoPointsTakeTheLineOutOfTheSceneAndTwoBringItBack)
{
    LineObject line;
    Renderer::ProcessUpdateList();
    line.Line().SetVertexCount(1);
    EXPECT_FALSE(line.Line().IsRenderable());
    EXPECT_FALSE(line.Line().IsInScene());
    line.Line().SetVertexCount(3);
    EXPECT_TRUE(line.Line().IsInUpdateList());
    Renderer::ProcessUpdateList();
    EXPECT_TRUE(line.Line().IsInScene());
    ASSERT_EQ(line.Line().GetPositions().size(), 3u);
    EXPECT_EQ(line.Line().GetPositions()[2], Vector3f(0, 0, 0));
}

TEST(LineRenderer, BadScriptEditsAreReportedAndLeaveThePointsAsTheyWere)
{
    LineObject line;
    line.Line().SetPosition(0, Vector3f(1, 2, 3));
    {
        testsupport::LogCapture log;
        line.Line().SetVertexCount(-4);
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_TRUE(log.Contains("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"));
    }
    // A negative count is reported and leaves the line with no points at all, so it can't be
    // rendered.
    EXPECT_TRUE(line.Line().GetPositions().empty());
    EXPECT_FALSE(line.Line().IsRenderable());

    line.Line().SetVertexCount(2);
    line.Line().SetPosition(1, Vector3f(4, 5, 6));
    // The nearest indices outside the valid 0 and 1, one on each side.
    for (int index : {-1, 2})
    {
        testsupport::LogCapture log;
        line.Line().SetPosition(index, Vector3f(9, 9, 9));
        EXPECT_EQ(log.Count(), 1u) << index;
        EXPECT_TRUE(log.Contains("LineRenderer.SetPosition index out of bounds!")) << index;
    }
    // Point 0 is back at the origin because the list was emptied in between, which dropped the (1,
    // 2, 3) set at the start. Point 1 keeps its value through both refused edits.
    EXPECT_EQ(line.Line().GetPositions()[0], Vector3f(0, 0, 0));
    EXPECT_EQ(line.Line().GetPositions()[1], Vector3f(4, 5, 6));

    // One past the limit, 1048577, and the largest int. Both must be refused before the list is
    // resized, so the two points stay; the limit itself is accepted below.
    for (int count : {LineRenderer::kMaxPoints + 1, 2147483647})
    {
        testsupport::LogCapture log;
        line.Line().SetVertexCount(count);
        EXPECT_TRUE(log.Contains("LineRenderer.SetVertexCount: a line may have at most 1048576 points; " +
                                 std::to_string(count) + " were asked for, and the points are left as they were."))
            << count;
    }
    EXPECT_EQ(line.Line().GetPositions().size(), 2u);
    line.Line().SetVertexCount(LineRenderer::kMaxPoints);
    EXPECT_EQ(line.Line().GetPositions().size(), static_cast<size_t>(LineRenderer::kMaxPoints));
}

// The object is moved by 10 along x and nothing else, so the world and local boxes differ by
// exactly 10 on that axis. In world space the points give the world box directly, and the local
// box is taken back through the transform: -1 to 1 becomes -11 to -9.
TEST(LineRenderer, BoundsFollowThePointsInWorldOrLocalSpace)
{
    LineObject line;
    line.object.gameObject->GetTransformPtr()->SetPosition(Vector3f(10, 0, 0));
    line.Line().SetVertexCount(3);
    line.Line().SetPosition(0, Vector3f(-1, 0, 0));
    line.Line().SetPosition(1, Vector3f(1, 2, 0));
    line.Line().SetPosition(2, Vector3f(0, -2, 3));
    AABB world;
    line.Line().GetWorldAABB(world);
    ExpectBox(world, Vector3f(-1, -2, 0), Vector3f(1, 2, 3));
    ExpectBox(line.Line().GetTransformInfo().localAABB, Vector3f(-11, -2, 0), Vector3f(-9, 2, 3));

    // Switching the space keeps the stored numbers and only reads them anew: the points are now
    // local, and the world box moves to 9 to 11.
    line.Line().SetUseWorldSpace(false);
    line.Line().GetWorldAABB(world);
    ExpectBox(world, Vector3f(9, -2, 0), Vector3f(11, 2, 3));
    ExpectBox(line.Line().GetTransformInfo().localAABB, Vector3f(-1, -2, 0), Vector3f(1, 2, 3));
}
