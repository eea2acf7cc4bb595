/*
 * Checks two mesh helpers: the box around a batch of segments with its overlap query, and the
 * merging of equal vertices with the rewriting of their indices. The inputs are small enough for
 * the expected values to be worked out by hand. WeldVertices edits positions and indices in place
 * and returns whether it merged anything, so the welding tests look at the arrays they passed in
 * as well as at the result.
 */
#include "Runtime/core/geometry/SegmentBounds.h"
#include "Runtime/core/geometry/WeldVertices.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(SegmentBounds, TheBatchBoxHoldsEveryStartAndEnd)
{
    dynamic_array<SegmentRecord> segments;
    // With no segments the box stays inverted, min at +infinity and max at -infinity, so the first
    // point folded in by min and max would replace both.
    MinMaxAABB empty = ComputeSegmentBounds(segments);
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(empty.min, Vector3f(infinity, infinity, infinity));
    EXPECT_EQ(empty.max, Vector3f(-infinity, -infinity, -infinity));

    segments.push_back({0, Vector3f(1, 2, 3), Vector3f(-1, 5, 0)});
    MinMaxAABB one = ComputeSegmentBounds(segments);
    EXPECT_EQ(one.min, Vector3f(-1, 2, 0));
    EXPECT_EQ(one.max, Vector3f(1, 5, 3));

    // Both ends of the new record matter: its start lowers min.y to -4 and its end raises max.x to
    // 7, while the other four limits still come from the first segment.
    segments.push_back({1, Vector3f(0, -4, 1), Vector3f(7, 0, 1)});
    MinMaxAABB two = ComputeSegmentBounds(segments);
    EXPECT_EQ(two.min, Vector3f(-1, -4, 0));
    EXPECT_EQ(two.max, Vector3f(7, 5, 3));
}

TEST(SegmentBounds, ASegmentMeetsBoxesThatTouchOrOverlapIt)
{
    // A segment running backwards still makes a box of positive extent.
    const SegmentRecord segment{0, Vector3f(2, 0, 0), Vector3f(0, 0, 0)};
    struct Case
    {
        AABB box;
        bool overlaps;
    };
    // AABB takes a centre and a half size. The box at x = 3 with half size 1 spans 2 to 4 and
    // shares just x = 2 with the segment, which counts as overlap; at 3.5 it spans 2.5 to 4.5 and
    // misses.
    const Case cases[] = {
        {AABB(Vector3f(1, 0, 0), Vector3f(0.1f, 0.1f, 0.1f)), true},
        {AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1)), true},      // touching the end
        {AABB(Vector3f(3.5f, 0, 0), Vector3f(1, 1, 1)), false},  // beyond the end
        {AABB(Vector3f(1, 2, 0), Vector3f(1, 1, 1)), false},     // above
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundsOverlapAny(segment, &c.box, 1), c.overlaps);

    // The overlapping box comes last, so a count of 3 finds it, a count of 2 must stop before it,
    // and a count of 0 gives false.
    const AABB boxes[] = {cases[2].box, cases[3].box, cases[0].box};
    EXPECT_TRUE(BoundsOverlapAny(segment, boxes, 3));
    EXPECT_FALSE(BoundsOverlapAny(segment, boxes, 2));
    EXPECT_FALSE(BoundsOverlapAny(segment, boxes, 0));
}

TEST(WeldVertices, AQuadWithRepeatedCornersShrinksToFourVertices)
{
    dynamic_array<Vector3f> positions;
    for (const Vector3f& p : {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 0, 0),
                              Vector3f(1, 1, 0), Vector3f(0, 1, 0)})
        positions.push_back(p);
    dynamic_array<UInt16> indices;
    for (UInt16 i : {0, 1, 2, 3, 4, 5})
        indices.push_back(i);
    dynamic_array<UInt16> remap;

    // Corner 3 repeats corner 0 and corner 4 repeats corner 2. Survivors keep the order of their
    // first appearance, so old vertex 5 becomes vertex 3.
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions[3], Vector3f(0, 1, 0));
    // The indices started as 0 to 5 in order, so after the rewrite they equal the remap table,
    // which maps old vertex numbers to new ones.
    EXPECT_EQ(std::vector<UInt16>(indices.begin(), indices.end()), (std::vector<UInt16>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(std::vector<UInt16>(remap.begin(), remap.end()), (std::vector<UInt16>{0, 1, 2, 0, 2, 3}));
}

TEST(WeldVertices, NothingChangesWhenNoVertexMerges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::vector<Vector3f> positions;
        std::vector<UInt16> indices;
    };
    // In the last case the two positions are equal and could merge, but index 9 has no vertex
    // among the two, so the call must return false and leave both arrays as they were.
    const Case cases[] = {
        {"distinct", {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, {0, 1, 2}},
        {"NaN never equals", {Vector3f(nan, 0, 0), Vector3f(nan, 0, 0)}, {0, 1}},
        {"empty", {}, {}},
        {"index past the vertices", {Vector3f(0, 0, 0), Vector3f(0, 0, 0)}, {0, 1, 9}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dynamic_array<Vector3f> positions;
        for (const Vector3f& p : c.positions)
            positions.push_back(p);
        dynamic_array<UInt16> indices;
        for (UInt16 i : c.indices)
            indices.push_back(i);
        dynamic_array<UInt16> remap;
        testsupport::LogCapture capture;
        EXPECT_FALSE(WeldVertices(positions, indices, remap));
        // Positions are compared by count, because an element comparison would fail in the NaN
        // case even for untouched data.
        EXPECT_EQ(positions.size(), c.positions.size());
        EXPECT_EQ(std::vector<UInt16>(indices.begin(), indices.end()), c.indices);
    }
}
