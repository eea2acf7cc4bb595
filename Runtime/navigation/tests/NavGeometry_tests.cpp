/*
 * Runs the navigation geometry functions on small shapes whose answers can be worked out by hand.
 * Points are x, y, z triples, and polygons are flat arrays of such triples passed with a vertex
 * count. Outside the two triangle tests the expected values depend on x and z alone. Repeated
 * cases sit in tables, and a failure prints the row's label or coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/navigation/core/NavGeometry.h"

namespace
{
// Lies in the plane y = 0 with its right angle at a; the side b-c is the line x + z = 1.
const float kTriangleA[3] = {0, 0, 0}, kTriangleB[3] = {0, 0, 1}, kTriangleC[3] = {1, 0, 0};

struct HeightCase
{
    const char* what;
    float x, z;
    bool inside;
};

TEST(NavGeometry, HeightOnTriangleAcceptsOnlyTheTinyMargin)
{
    // The triangle's weight along a-c is x: a point whose weight is -0.00005
    // lies within the margin, one at -0.001 does not.
    const float a[3] = {0, 1, 0}, b[3] = {0, 1, 1}, c[3] = {1, 3, 0};
    // The plane through a, b and c has height 1 + 2x, so the first row expects 1.5. The last row
    // misses across b-c, since 0.6 + 0.6 exceeds 1.
    const HeightCase cases[] = {
        {"inside", 0.25f, 0.25f, true},
        {"just past the a-b edge", -0.00005f, 0.5f, true},
        {"past the margin", -0.001f, 0.5f, false},
        {"past the far edge", 0.6f, 0.6f, false},
    };
    for (const HeightCase& c0 : cases)
    {
        const float p[3] = {c0.x, 0, c0.z};
        float height = -7.0f;
        EXPECT_EQ(ClosestHeightOnTriangle(p, a, b, c, &height), c0.inside) << c0.what;
        if (c0.inside)
            EXPECT_NEAR(height, 1.0f + 2.0f * c0.x, 1e-4f) << c0.what;
        else
            EXPECT_EQ(height, -7.0f) << c0.what << ": a miss leaves the height alone";
    }
    // Three points on one line enclose no area, so no height can be interpolated, although the
    // probe lies on that line.
    const float degenerate[3] = {2, 0, 0};
    float height = 0;
    const float p[3] = {0.5f, 0, 0};
    EXPECT_FALSE(ClosestHeightOnTriangle(p, kTriangleA, kTriangleC, degenerate, &height));
}

TEST(NavGeometry, ClosestPointOnTriangleByRegion)
{
    struct Case
    {
        const char* region;
        float p[3];
        float expected[3];
    };
    // For edge b-c, (1, 0, 1) drops at a right angle onto x + z = 1 at (0.5, 0, 0.5).
    const Case cases[] = {
        {"vertex a", {-1, 0, -1}, {0, 0, 0}},
        {"vertex b", {0, 0, 2}, {0, 0, 1}},
        {"vertex c", {2, 0, -0.5f}, {1, 0, 0}},
        {"edge a-b", {-1, 0, 0.5f}, {0, 0, 0.5f}},
        {"edge a-c", {0.5f, 0, -1}, {0.5f, 0, 0}},
        {"edge b-c", {1, 0, 1}, {0.5f, 0, 0.5f}},
        {"face, lifted", {0.25f, 3, 0.25f}, {0.25f, 0, 0.25f}},
    };
    for (const Case& c : cases)
    {
        float out[3];
        ClosestPointOnTriangle(out, c.p, kTriangleA, kTriangleB, kTriangleC);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.expected[k], 1e-6f) << c.region;
    }
}

TEST(NavGeometry, SegmentDistanceClampsAndHandlesAPoint)
{
    const float p[3] = {0, 0, 0}, q[3] = {2, 0, 0};
    float t = -1;
    // The nearest end is q, 1 away in x and 1 in z, which gives 2; the y of 5 does not count.
    const float beyond[3] = {3, 5, 1};
    EXPECT_FLOAT_EQ(DistancePointSegmentSqr2D(beyond, p, q, &t), 2.0f);
    EXPECT_EQ(t, 1.0f);
    const float before[3] = {-1, 0, 0};
    EXPECT_FLOAT_EQ(DistancePointSegmentSqr2D(before, p, q, &t), 1.0f);
    EXPECT_EQ(t, 0.0f);
    // A segment of zero length has no direction to project on: t is 0 and the distance runs to p,
    // 9 + 1 = 10.
    EXPECT_FLOAT_EQ(DistancePointSegmentSqr2D(beyond, p, p, &t), 10.0f);
    EXPECT_EQ(t, 0.0f);
}

TEST(NavGeometry, PolygonOverlapNeedsMoreThanTouching)
{
    const float square[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};
    // Shares the whole side x = 1 with the square but no area; the next polygon reaches 0.001 past
    // that side.
    const float touching[] = {1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0};
    const float overlapping[] = {0.999f, 0, 0, 0.999f, 0, 1, 2, 0, 1, 2, 0, 0};
    EXPECT_FALSE(OverlapPolygons2D(square, 4, touching, 4));
    EXPECT_TRUE(OverlapPolygons2D(square, 4, overlapping, 4));
}

TEST(NavGeometry, PointInPolygonAndEdgeDistances)
{
    // Clockwise seen from above, as the baker writes them.
    const float square[] = {0, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 0};
    const float inside[3] = {1, 0, 1}, onEdge[3] = {0, 0, 1}, outside[3] = {-0.5f, 0, 1};
    EXPECT_TRUE(PointInConvexPolygon2D(inside, square, 4));
    EXPECT_TRUE(PointInConvexPolygon2D(onEdge, square, 4));
    EXPECT_FALSE(PointInConvexPolygon2D(outside, square, 4));
    float distances[4], ts[4];
    EXPECT_FALSE(DistancePointPolygonEdgesSqr(outside, square, 4, distances, ts));
    EXPECT_FLOAT_EQ(distances[0], 0.25f) << "an edge is stored under its first vertex: 0 to 1 is the min-x side";
    // Edge 3 closes the polygon from vertex 3 back to vertex 0, its nearest point: 0.25 + 1.
    EXPECT_FLOAT_EQ(distances[3], 1.25f);
    EXPECT_TRUE(DistancePointPolygonEdgesSqr(inside, square, 4, distances, ts));
}

TEST(NavGeometry, SegmentClipsAgainstPolygon)
{
    const float square[] = {0, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 0};
    const float p0[3] = {-1, 0, 1}, p1[3] = {3, 0, 1};
    float tmin, tmax;
    int entering, leaving;
    ASSERT_TRUE(IntersectSegmentPolygon2D(p0, p1, square, 4, &tmin, &tmax, &entering, &leaving));
    EXPECT_FLOAT_EQ(tmin, 0.25f);
    EXPECT_FLOAT_EQ(tmax, 0.75f);
    EXPECT_EQ(entering, 0) << "the min-x side, vertex 0 to 1";
    EXPECT_EQ(leaving, 2);
    const float q0[3] = {-1, 0, 3}, q1[3] = {3, 0, 3};
    EXPECT_FALSE(IntersectSegmentPolygon2D(q0, q1, square, 4, &tmin, &tmax, &entering, &leaving));
}

TEST(NavGeometry, OffMeshPointSides)
{
    const float low[3] = {0, 0, 0}, high[3] = {16, 0, 16};
    struct Case
    {
        float x, z;
        unsigned side;
    };
    // Sides count in eighths of a turn from +x through +z, and 0xFF means within the bounds. The
    // low bound belongs to the inside and the high one does not: x = 0 gives 0xFF, x = 16 gives
    // side 0.
    const Case cases[] = {{16, 8, 0}, {0, 8, 0xFF}, {8, 8, 0xFF}, {17, 17, 1}, {8, 16, 2}, {-1, 17, 3},
                          {-1, 8, 4}, {-1, -1, 5}, {8, -0.5f, 6}, {16, -1, 7}};
    for (const Case& c : cases)
    {
        const float p[3] = {c.x, 0, c.z};
        EXPECT_EQ(ClassifyOffMeshPoint(p, low, high), c.side) << c.x << ", " << c.z;
    }
}
} // namespace
