/*
 * Follows an image on its way to outlines. BuildOutlineGrid marks the pixel corners that touch an
 * opaque pixel, TraceNextContour takes one closed contour per call from a set of two grids, and
 * the Outline constructor thins straight runs to their ends and moves those outward. Both grids of
 * a set are filled from the same image before the first trace. Contours run along whole pixel
 * corners, so the expected areas can be counted by hand; outer borders come out counter-clockwise
 * and holes clockwise.
 */
#include "Runtime/core/geometry/OutlineTracing.h"
#include "Runtime/core/geometry/tests/OutlineTestImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace outlinetest;

namespace
{
struct TracedContour
{
    std::vector<Vector2f> points;
    int type;
    float area;
};

// Traces until the tracer reports no further contour. The limit of 16 ends the loop even if
// tracing never finishes, and the check on the remaining grid then reports what is left. That
// check also covers contours too small to be returned: they must still be removed from the grid.
std::vector<TracedContour> TraceAll(const TestImage& image, int threshold, int extrude)
{
    OutlineSet set;
    BuildOutlineGrid(set.traced, image.Pixels(), image.width, image.height, threshold, extrude);
    BuildOutlineGrid(set.remaining, image.Pixels(), image.width, image.height, threshold, extrude);
    std::vector<TracedContour> contours;
    OutlinePoints points(kMemNewDelete);
    TracedContour contour;
    while (contours.size() < 16 && TraceNextContour(set, points, contour.type, contour.area))
    {
        contour.points.clear();
        for (const OutlinePoint& p : points)
            contour.points.push_back(PositionOf(p));
        contours.push_back(contour);
    }
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not compile in
    // a function that returns one.
    EXPECT_TRUE(set.remaining.IsEmpty());
    return contours;
}

// Keeps the sign of the area, which the tests use to tell the direction of a contour apart from
// its reported type.
double Shoelace(const std::vector<Vector2f>& points)
{
    OutlinePoints copy(kMemNewDelete);
    for (const Vector2f& p : points)
        copy.push_back(MakeOutlinePoint(p.x, p.y));
    return ShoelaceArea(copy);
}
} // namespace

TEST(OutlineGrid, ReadsOutsideAreFalseAndWritesOutsideDoNothing)
{
    OutlineGrid grid;
    grid.Resize(33, 2);
    EXPECT_TRUE(grid.IsEmpty());
    for (auto [x, y] : {std::pair{-1, 0}, {33, 0}, {0, -1}, {0, 2}})
    {
        grid.Set(x, y);
        grid.Invert(x, y);
        EXPECT_FALSE(grid.Get(x, y));
    }
    EXPECT_TRUE(grid.IsEmpty());
    grid.Set(32, 1);
    // The result is y * width + x, so (32, 1) in a grid 33 wide gives 33 + 32 = 65.
    EXPECT_EQ(grid.FindFirstSet(), 65);
    // Inverting an unset cell sets it, and (0, 1) at index 33 now comes before 65.
    grid.Invert(0, 1);
    EXPECT_EQ(grid.FindFirstSet(), 33);
    grid.Clear(0, 1);
    grid.Clear(32, 1);
    EXPECT_TRUE(grid.IsEmpty());
}

TEST(OutlineGrid, CornersOfOpaquePixelsAfterGrowing)
{
    TestImage image(5, 5);
    image.SetAlpha(2, 2, 255);
    OutlineGrid grid;
    BuildOutlineGrid(grid, image.Pixels(), 5, 5, 0, 0);
    // Cells stand for pixel corners, so 5 pixels in a row need 6 cells. Pixel (2, 2) alone sets
    // the four corners with x and y of 2 or 3.
    ASSERT_EQ(grid.GetWidth(), 6);
    ASSERT_EQ(grid.GetHeight(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(grid.Get(x, y), x >= 2 && x <= 3 && y >= 2 && y <= 3) << x << "," << y;

    // Grown by 1: the cross of five pixels (city-block distance).
    BuildOutlineGrid(grid, image.Pixels(), 5, 5, 0, 1);
    // Corner (1, 2) comes from the grown pixel (1, 2), and corner (4, 3) from pixel (3, 2). Corner
    // (1, 1) would need a pixel such as (1, 1), which is two city-block steps from the centre and
    // stays transparent.
    EXPECT_TRUE(grid.Get(1, 2) && grid.Get(4, 3) && grid.Get(2, 1) && grid.Get(3, 4));
    EXPECT_FALSE(grid.Get(1, 1));
    EXPECT_FALSE(grid.Get(4, 4));

    // Nothing opaque: a large extrude grows nothing.
    TestImage empty(4, 4);
    BuildOutlineGrid(grid, empty.Pixels(), 4, 4, 0, 32);
    EXPECT_TRUE(grid.IsEmpty());
    // The grid still has its size from the call before, so null pixels must reset it to width 0
    // rather than leave it alone.
    BuildOutlineGrid(grid, nullptr, 4, 4, 0, 0);
    EXPECT_EQ(grid.GetWidth(), 0);
}

TEST(OutlineTracing, StepDirectionCodes)
{
    struct Case
    {
        Vector2f a, b;
        int code;
    };
    // Codes rise counter-clockwise in steps of 45 degrees, with y up, from right-down at 0 to
    // straight down at 7. The step from (1, 5) to (1, 1) is four units long, so the direction
    // counts and not the length; equal points have none and give -1.
    const Case cases[] = {
        {{0, 1}, {1, 0}, 0}, {{0, 0}, {1, 0}, 1}, {{0, 0}, {1, 1}, 2}, {{1, 0}, {1, 1}, 3}, {{2, 0}, {1, 1}, 4},
        {{2, 1}, {1, 1}, 5}, {{2, 2}, {1, 1}, 6}, {{1, 5}, {1, 1}, 7}, {{3, 3}, {3, 3}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepDirection(c.a, c.b), c.code) << c.a.x << "," << c.a.y;
}

TEST(OutlineTracing, SmallAndTransparentImagesGiveNoContour)
{
    struct Case
    {
        const char* what;
        int threshold;
        int extrude;
        std::uint8_t alpha;
        int pixels;
    };
    const Case cases[] = {
        {"fully transparent", 0, 0, 0, 0},
        {"one pixel: area 1 is dropped", 0, 0, 255, 1},
        {"alpha equal to the threshold is transparent", 128, 0, 128, 9},
    };
    for (const Case& c : cases)
    {
        TestImage image(8, 8);
        if (c.pixels == 1)
            image.SetAlpha(3, 3, c.alpha);
        else if (c.pixels == 9)
            image.FillRect(2, 2, 5, 5, c.alpha);
        EXPECT_TRUE(TraceAll(image, c.threshold, c.extrude).empty()) << c.what;
    }
    // A pixel is opaque when its alpha is above the threshold: 128 passes at 127 but not at 128.
    // The 3x3 block has area 9, well clear of the dropped area of 1.
    TestImage justAbove(8, 8);
    justAbove.FillRect(2, 2, 5, 5, 128);
    EXPECT_EQ(TraceAll(justAbove, 127, 0).size(), 1u);
}

TEST(OutlineTracing, GrownPixelTracesTheCrossWithCutCorners)
{
    TestImage image(5, 5);
    image.SetAlpha(2, 2, 255);
    const std::vector<TracedContour> contours = TraceAll(image, 0, 1);
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].type, kOutlineOuter);
    // The 3x3 corner square of the cross without its four corner triangles.
    EXPECT_FLOAT_EQ(contours[0].area, 7.0f);
    // Diagonal steps join the arms of the cross, which leaves two points on each of the four
    // sides. The area is 9 - 4 * 0.5 = 7.
    EXPECT_EQ(contours[0].points.size(), 8u);
    EXPECT_NEAR(Shoelace(contours[0].points), 7.0, 1e-6);
}

TEST(OutlineTracing, RingGivesOuterBorderAndHole)
{
    TestImage image(14, 12);
    image.FillRect(2, 2, 12, 10);
    // Alpha 0 cuts the 6x4 hole out of the 10x8 block painted before it, so the order of the two
    // fills matters.
    image.FillRect(4, 4, 10, 8, 0);
    const std::vector<TracedContour> contours = TraceAll(image, 0, 0);
    ASSERT_EQ(contours.size(), 2u);
    EXPECT_EQ(contours[0].type, kOutlineOuter);
    EXPECT_FLOAT_EQ(contours[0].area, 80.0f);
    EXPECT_NEAR(Shoelace(contours[0].points), 80.0, 1e-6);
    // The hole's contour runs through the corners that touch no opaque pixel.
    EXPECT_EQ(contours[1].type, kOutlineHole);
    // Corners on the rim of the hole touch opaque pixels and are set, so the free ones run from 5
    // to 9 and from 5 to 7, giving 4 * 2 = 8. The reported area is positive; the direction shows
    // in the signed area of the points.
    EXPECT_FLOAT_EQ(contours[1].area, 8.0f);
    EXPECT_NEAR(Shoelace(contours[1].points), -8.0, 1e-6);
    for (const Vector2f& p : contours[1].points)
        EXPECT_TRUE(p.x >= 5 && p.x <= 9 && p.y >= 5 && p.y <= 7) << p.x << "," << p.y;
}

TEST(OutlineTracing, SeparateShapesAndNestedIslandsAreTracedEach)
{
    TestImage image(24, 24);
    image.FillRect(1, 1, 5, 5);       // a 4x4 square
    image.FillRect(8, 1, 22, 15);     // a frame ...
    image.FillRect(10, 3, 20, 13, 0); // ... with a hole ...
    image.FillRect(13, 6, 17, 10);    // ... holding an island
    const std::vector<TracedContour> contours = TraceAll(image, 0, 0);
    ASSERT_EQ(contours.size(), 4u);
    int outer = 0, holes = 0;
    double signedArea = 0.0;
    for (const TracedContour& c : contours)
    {
        (c.type == kOutlineOuter ? outer : holes)++;
        // The type and the direction of the points must agree: counter-clockwise for an outer
        // border, clockwise for a hole.
        EXPECT_EQ(Shoelace(c.points) > 0, c.type == kOutlineOuter);
        signedArea += Shoelace(c.points);
    }
    // The island counts as an outer border of its own. The contour around the hole encloses it
    // without subtracting it, so the signed sum takes off the full 64 and adds the island's 16
    // back.
    EXPECT_EQ(outer, 3);
    EXPECT_EQ(holes, 1);
    // Square 16, frame 14x14 = 196, island 16, hole through the free corners 8x8 = 64.
    EXPECT_NEAR(signedArea, 16.0 + 196.0 + 16.0 - 64.0, 1e-6);
}

TEST(OutlineConstruction, StraightRunsKeepTheirEndsAndMoveOutward)
{
    TestImage image(10, 10);
    image.FillRect(2, 3, 7, 6);
    OutlineSet set;
    BuildOutlineGrid(set.traced, image.Pixels(), 10, 10, 0, 0);
    BuildOutlineGrid(set.remaining, image.Pixels(), 10, 10, 0, 0);
    OutlinePoints contour(kMemNewDelete);
    int type = 0;
    float area = 0.0f;
    ASSERT_TRUE(TraceNextContour(set, contour, type, area));
    // The rectangle is 5 wide and 3 high, and the contour holds each corner point along its
    // border: 5 + 3 + 5 + 3 = 16.
    EXPECT_EQ(contour.size(), 16u);

    const Outline outline(contour, 10, 10, type, area, 1.0f);
    ASSERT_EQ(outline.points.size(), 4u);
    // The normal at a right angle is the diagonal, with sqrt(0.5) on each axis. A kept corner
    // moves one unit along it, so (7, 3) becomes about (7.707, 2.293).
    const float d = std::sqrt(0.5f);
    // The kept corners in the order of their runs: the start corner closes the polygon.
    const Vector2f expected[4] = {{7 + d, 3 - d}, {7 + d, 6 + d}, {2 - d, 6 + d}, {2 - d, 3 - d}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(outline.points[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(outline.points[i].y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(std::hypot(outline.points[i].nx, outline.points[i].ny), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(outline.minX, 2 - d, 1e-5f);
    EXPECT_NEAR(outline.maxY, 6 + d, 1e-5f);
    EXPECT_EQ(outline.builtPoints.size(), 4u);
    // The area stays that of the traced contour, 5 * 3 = 15, although the moved corners enclose
    // more.
    EXPECT_FLOAT_EQ(outline.area, 15.0f);
}

TEST(OutlineConstruction, BoundsAreClampedToTheImage)
{
    // The opaque block fills the image, so moving the corner (0, 0) outward takes it to negative
    // coordinates.
    TestImage image(4, 4);
    image.FillRect(0, 0, 4, 4);
    OutlineSet set;
    BuildOutlineGrid(set.traced, image.Pixels(), 4, 4, 0, 0);
    BuildOutlineGrid(set.remaining, image.Pixels(), 4, 4, 0, 0);
    OutlinePoints contour(kMemNewDelete);
    int type = 0;
    float area = 0.0f;
    ASSERT_TRUE(TraceNextContour(set, contour, type, area));
    const Outline outline(contour, 4, 4, type, area, 1.0f);
    EXPECT_EQ(outline.minX, 0.0f);
    EXPECT_EQ(outline.minY, 0.0f);
    EXPECT_EQ(outline.maxX, 4.0f);
    EXPECT_EQ(outline.maxY, 4.0f);
    // The bounds stop at the image but the points do not. Starting from 0, the minimum drops below
    // it only if some point really lies outside.
    float lowestY = 0.0f;
    for (const OutlinePoint& p : outline.points)
        lowestY = std::min(lowestY, p.y);
    EXPECT_LT(lowestY, 0.0f);
}

TEST(OutlineConstruction, DegenerateNormalsAreZero)
{
    // Index 1 has a neighbour on both sides, and here neither edge has any length. Normalising the
    // zero sum would divide by zero, so the result must be exactly 0 and not NaN.
    OutlinePoints points = MakePoints({{1, 1}, {1, 1}, {1, 1}});
    ComputeVertexNormal(points, 1);
    EXPECT_EQ(points[1].nx, 0.0f);
    EXPECT_EQ(points[1].ny, 0.0f);
    // Straight back: the two edge normals cancel.
    points = MakePoints({{0, 0}, {1, 0}, {0, 0}});
    ComputeVertexNormal(points, 1);
    EXPECT_EQ(points[1].nx, 0.0f);
    EXPECT_EQ(points[1].ny, 0.0f);
}
