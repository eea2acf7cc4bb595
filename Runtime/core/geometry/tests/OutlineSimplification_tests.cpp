/*
 * Tests outline reduction from its two predicates, the sign of a vertex and the segment crossing
 * test, up to whole runs on a hand-built notch and a traced disc. The central property is that a
 * simplified outline may grow but must still cover the original region, which Encloses checks
 * point by point. SimplifyOutline starts from builtPoints and writes points, so one Outline can be
 * reduced repeatedly by different amounts. ClipOutlineToBounds instead works on points and the min
 * and max fields, which its test sets by hand.
 */
#include "Runtime/core/geometry/OutlineSimplification.h"
#include "Runtime/core/geometry/OutlineTracing.h"
#include "Runtime/core/geometry/tests/OutlineTestImage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace outlinetest;

namespace
{
// Fills builtPoints and the bounds but leaves points empty and computes no normals; a test that
// needs either must add it. The bounds start inverted at 1e9 and -1e9 so that the first point
// replaces them, and they stay inverted for an empty list.
Outline MakeBuiltOutline(const OutlinePoints& points, int type)
{
    Outline outline;
    outline.type = type;
    outline.width = outline.height = 100;
    outline.builtPoints = points;
    outline.minX = outline.minY = 1e9f;
    outline.maxX = outline.maxY = -1e9f;
    for (const OutlinePoint& p : points)
    {
        outline.minX = std::min(outline.minX, p.x);
        outline.minY = std::min(outline.minY, p.y);
        outline.maxX = std::max(outline.maxX, p.x);
        outline.maxY = std::max(outline.maxY, p.y);
    }
    return outline;
}

// Inside or on the border of the polygon (nonzero winding, with a small tolerance).
bool Encloses(const OutlinePoints& polygon, const Vector2f& p)
{
    int winding = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const Vector2f a = PositionOf(polygon[i]);
        const Vector2f b = PositionOf(polygon[(i + 1) % polygon.size()]);
        // Cross gives twice the triangle's area, which is edge length times the distance of p from
        // the line, so dividing by the length yields that distance. The length test comes first to
        // keep a zero-length edge from dividing by zero.
        const double side = Cross(a, b, p);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > 0 && std::fabs(side) / length < 1e-4 && std::min(a.x, b.x) - 1e-4 <= p.x &&
            p.x <= std::max(a.x, b.x) + 1e-4 && std::min(a.y, b.y) - 1e-4 <= p.y && p.y <= std::max(a.y, b.y) + 1e-4)
            return true;
        // An edge includes its lower end and excludes its upper one, so a vertex at the height of
        // p is not counted twice. For (2, 2) in the square from (0, 0) to (4, 4), the right edge
        // goes up with p on its left and adds 1; the left edge goes down with side = 8 and adds
        // nothing, so the winding is 1.
        if (a.y <= p.y && b.y > p.y && side > 0)
            ++winding;
        else if (a.y > p.y && b.y <= p.y && side < 0)
            --winding;
    }
    return winding != 0;
}
} // namespace

TEST(OutlineSimplification, VertexSignTellsReflexFromConvex)
{
    struct Case
    {
        Vector2f p, c, q;
        int sign;
    };
    // A left turn gives -1 and a right turn 1. Collinear points have no turn, so the order of p
    // and q decides, first by y and then by x when the y values are equal; swapping p and q flips
    // the sign.
    const Case cases[] = {
        {{1, 0}, {1, 1}, {0, 1}, -1},  // convex corner of a counter-clockwise polygon
        {{10, 10}, {5, 8}, {0, 10}, 1}, // reflex notch
        {{0, 0}, {1, 0}, {2, 0}, -1},   // collinear, p.y = q.y, q right of p
        {{2, 0}, {1, 0}, {0, 0}, 1},    // collinear, q left of p
        {{0, 0}, {0, 1}, {0, 2}, 1},    // collinear, p below q
        {{0, 2}, {0, 1}, {0, 0}, -1},
    };
    for (const Case& c : cases)
    {
        // The vertex under test sits at index 1, so p and q are its direct neighbours.
        const OutlinePoints points = MakePoints({c.p, c.c, c.q});
        EXPECT_EQ(OutlineVertexSign(points, 1), c.sign) << c.c.x << "," << c.c.y;
    }
}

TEST(OutlineSimplification, SegmentCrossings)
{
    const OutlinePoints square = MakePoints({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    struct Case
    {
        Vector2f a, b;
        bool crosses;
        const char* what;
    };
    // In the diagonal case all four edges of the square end at (4, 0) or (0, 4), so skipping the
    // edges that share an end with the segment leaves none to cross.
    const Case cases[] = {
        {{2, -1}, {2, 1}, true, "through the bottom edge"},
        {{1, 1}, {3, 3}, false, "inside"},
        {{-1, 5}, {5, 5}, false, "parallel above"},
        {{4, 0}, {0, 4}, false, "diagonal between corners: their edges are skipped"},
        {{-1, 2}, {5, 2}, true, "across both sides"},
        {{5, -1}, {5, 5}, false, "outside"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentCrossesOutline(square, c.a, c.b), c.crosses) << c.what;
}

TEST(OutlineSimplification, FivePointsLoseOneAndFourStayAsBuilt)
{
    // The vertex (5, 8) dents the top of a 10x10 square and takes 10 off its area of 100. Dropping
    // it gives the full square, which still covers all five built points.
    const OutlinePoints notched = MakePoints({{0, 0}, {10, 0}, {10, 10}, {5, 8}, {0, 10}});
    Outline outline = MakeBuiltOutline(notched, kOutlineOuter);
    // The normals have to be filled in by hand here, since the Outline constructor that takes a
    // traced contour is not used.
    for (size_t i = 0; i < notched.size(); ++i)
        ComputeVertexNormal(outline.builtPoints, i);
    SimplifyOutline(outline, 0.0f);
    ASSERT_EQ(outline.points.size(), 4u);
    // The notch was cut away: the region only grew.
    for (const OutlinePoint& p : notched)
        EXPECT_TRUE(Encloses(outline.points, PositionOf(p))) << p.x << "," << p.y;
    EXPECT_EQ(outline.builtPoints.size(), 5u);

    // Again from the built points: the same result.
    const OutlinePoints first = outline.points;
    SimplifyOutline(outline, 0.0f);
    ASSERT_EQ(outline.points.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(PositionOf(outline.points[i]), PositionOf(first[i]));

    // A full reduction of 1 still leaves a four-point outline at four points.
    Outline square = MakeBuiltOutline(MakePoints({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), kOutlineOuter);
    SimplifyOutline(square, 1.0f);
    EXPECT_EQ(square.points.size(), 4u);
}

TEST(OutlineSimplification, ReductionNeverCutsIntoTheRegion)
{
    // A traced disc, reduced by different amounts.
    TestImage image(64, 64);
    image.FillDisc(32, 32, 25, 255);
    OutlineSet set;
    BuildOutlineGrid(set.traced, image.Pixels(), 64, 64, 0, 0);
    BuildOutlineGrid(set.remaining, image.Pixels(), 64, 64, 0, 0);
    OutlinePoints contour(kMemNewDelete);
    int type = 0;
    float area = 0.0f;
    ASSERT_TRUE(TraceNextContour(set, contour, type, area));
    Outline outline(contour, 64, 64, type, area, 1.0f);
    const size_t built = outline.builtPoints.size();
    // Guards the test itself: with too few built points the reductions below would have next to
    // nothing to remove.
    ASSERT_GT(built, 40u);
    for (float reduction : {0.0f, 0.5f, 0.9f, 1.0f})
    {
        SCOPED_TRACE(reduction);
        SimplifyOutline(outline, reduction);
        // For 60 built points, a reduction of 0.5 aims at 30 and 0.9 at 6, while 1.0 gives 0 and
        // is raised to 5. The check below allows four vertices more than that.
        const size_t target = std::max<size_t>(5, static_cast<size_t>(built * (1.0f - reduction)));
        EXPECT_LE(outline.points.size(), target + 4);
        EXPECT_GE(outline.points.size(), 4u);
        // A positive signed area shows that the polygon kept its counter-clockwise order and did
        // not collapse or flip.
        EXPECT_GT(ShoelaceArea(outline.points), 0.0);
        for (int y = 0; y < 64; ++y)
        {
            for (int x = 0; x < 64; ++x)
            {
                if (image.Alpha(x, y))
                {
                    ASSERT_TRUE(Encloses(outline.points, Vector2f(x + 0.5f, y + 0.5f))) << x << "," << y;
                }
            }
        }
        // Growing the region moves vertices outward, so they are also held to the bounds of the
        // outline, with a small tolerance for rounding.
        for (const OutlinePoint& p : outline.points)
        {
            EXPECT_GE(p.x, outline.minX - 1e-4f);
            EXPECT_LE(p.x, outline.maxX + 1e-4f);
            EXPECT_GE(p.y, outline.minY - 1e-4f);
            EXPECT_LE(p.y, outline.maxY + 1e-4f);
        }
    }
}

TEST(OutlineSimplification, ClipKeepsThePartInsideTheBounds)
{
    Outline outline = MakeBuiltOutline(MakePoints({{-1, -1}, {5, -1}, {5, 5}, {-1, 5}}), kOutlineOuter);
    // Clipping reads points, which MakeBuiltOutline leaves empty, so the built points are copied
    // over first.
    outline.points = outline.builtPoints;
    // The bounds are made smaller than the 6x6 polygon on all four sides, so the clip has to cut
    // each of them and leave 4x4 = 16.
    outline.minX = outline.minY = 0.0f;
    outline.maxX = outline.maxY = 4.0f;
    ClipOutlineToBounds(outline);
    EXPECT_NEAR(ShoelaceArea(outline.points), 16.0, 1e-5);
    for (const OutlinePoint& p : outline.points)
    {
        EXPECT_TRUE(p.x >= 0 && p.x <= 4 && p.y >= 0 && p.y <= 4) << p.x << "," << p.y;
    }
    // A slanted edge crosses the bounds where the line does.
    Outline slanted = MakeBuiltOutline(MakePoints({{0, 0}, {4, 0}, {0, 4}}), kOutlineOuter);
    slanted.points = slanted.builtPoints;
    // The slanted edge x + y = 4 meets x = 2 at (2, 2). The cut removes the triangle (2, 0), (4,
    // 0), (2, 2) of area 2 from the 8 of the whole.
    slanted.maxX = 2.0f;
    ClipOutlineToBounds(slanted);
    EXPECT_NEAR(ShoelaceArea(slanted.points), 8.0 - 2.0, 1e-5);
}
