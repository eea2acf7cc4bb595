#include "Runtime/core/geometry/PolygonClipping.h"
#include "Runtime/core/geometry/ShadowFocus.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <algorithm>
#include <vector>

namespace
{
const Plane kRightHalf(1, 0, 0, 0); // x >= 0 is inside
const Vector3f kSquare[4] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)};

struct ClipResult
{
    bool kept;
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> added;
};

ClipResult Clip(const Vector3f* vertices, int count, const Plane& plane)
{
    Vector3f out[255];
    Vector3f added[255];
    std::uint8_t outCount = 77;
    std::uint8_t addedCount = 0;
    ClipResult r;
    r.kept = ClipPolygonByPlane(count, vertices, plane, outCount, out, addedCount, added);
    r.vertices.assign(out, out + outCount);
    r.added.assign(added, added + addedCount);
    return r;
}

// Frustum corners of the cube [lo, hi]^3 in ring order.
void CubeCorners(float lo, float hi, Vector3f corners[8])
{
    MinMaxAABBGetCorners(MinMaxAABB(Vector3f(lo, lo, lo), Vector3f(hi, hi, hi)), corners);
}
}

TEST(ClipPolygonByPlane, KeepsTheInnerPart)
{
    struct Case
    {
        Plane plane;
        bool kept;
        std::vector<Vector3f> vertices, added;
    };
    const Case cases[] = {
        // Wholly inside: unchanged but starting at the second vertex.
        {Plane(1, 0, 0, 5), true, {kSquare[1], kSquare[2], kSquare[3], kSquare[0]}, {}},
        {kRightHalf, true, {Vector3f(0, -1, 0), kSquare[1], kSquare[2], Vector3f(0, 1, 0)}, {Vector3f(0, -1, 0), Vector3f(0, 1, 0)}},
        // One corner cut off: a pentagon.
        {Plane(-1, -1, 0, 1), true,
         {kSquare[1], Vector3f(1, 0, 0), Vector3f(0, 1, 0), kSquare[3], kSquare[0]},
         {Vector3f(1, 0, 0), Vector3f(0, 1, 0)}},
        {Plane(1, 0, 0, -5), false, {}, {}},
        // An edge on the plane counts as inside.
        {Plane(1, 0, 0, 1), true, {kSquare[1], kSquare[2], kSquare[3], kSquare[0]}, {}},
    };
    for (const Case& c : cases)
    {
        ClipResult r = Clip(kSquare, 4, c.plane);
        EXPECT_EQ(r.kept, c.kept) << c.plane.distance;
        ASSERT_EQ(r.vertices.size(), c.vertices.size()) << c.plane.distance;
        for (std::size_t i = 0; i < c.vertices.size(); ++i)
            EXPECT_TRUE(VectorsNear(r.vertices[i], c.vertices[i], 1e-6f)) << i;
        ASSERT_EQ(r.added.size(), c.added.size());
        for (std::size_t i = 0; i < c.added.size(); ++i)
            EXPECT_TRUE(VectorsNear(r.added[i], c.added[i], 1e-6f)) << i;
    }
}

TEST(ClipPolygonByPlane, DegenerateInputAndAddedCountLimit)
{
    ClipResult r = Clip(kSquare, 2, Plane(1, 0, 0, 5));
    EXPECT_FALSE(r.kept);
    EXPECT_TRUE(r.vertices.empty());

    // The added buffer is appended to across calls and stops at 255.
    Vector3f out[255];
    Vector3f added[255];
    std::uint8_t outCount = 0;
    std::uint8_t addedCount = 254;
    added[254] = Vector3f(7, 7, 7);
    EXPECT_TRUE(ClipPolygonByPlane(4, kSquare, kRightHalf, outCount, out, addedCount, added));
    EXPECT_EQ(outCount, 4);
    EXPECT_EQ(addedCount, 255);
    EXPECT_TRUE(VectorsNear(added[254], Vector3f(0, -1, 0), 1e-6f));
}

TEST(ClipSlab, LiangBarskyStep)
{
    struct Case
    {
        float enter, exit, p, q;
        bool keeps;
        float newEnter, newExit;
    };
    const Case cases[] = {
        {0, 10, -2, -4, true, 2, 10},  // enters at t = 2
        {3, 10, -2, -4, true, 3, 10},  // already past the entry
        {0, 1, -2, -4, false, 0, 1},   // enters after the exit
        {0, 10, 2, 4, true, 0, 2},     // leaves at t = 2
        {5, 10, 2, 4, false, 5, 10},   // leaves before the entry
        {0, 10, 0, 0, true, 0, 10},    // parallel, on the boundary
        {0, 10, 0, -1e-3f, false, 0, 10},
        {0, 10, 1e-11f, -1, false, 0, 10}, // tiny p counts as parallel
    };
    for (const Case& c : cases)
    {
        float enter = c.enter, exit = c.exit;
        EXPECT_EQ(ClipSlab(enter, exit, c.p, c.q), c.keeps) << c.p << " " << c.q;
        EXPECT_EQ(enter, c.newEnter);
        EXPECT_EQ(exit, c.newExit);
    }
}

TEST(ProjectedBoundsOfClippedPolygons, ScreenBoundsOfLightVolumes)
{
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 5.0f);
    const Plane nearPlane(0, 0, -1, -1); // z <= -1

    // A quad at z = -4 spanning x, y in [-2, 2]: projects to [-0.5, 0.5].
    const Vector3f quad[4] = {Vector3f(-2, -2, -4), Vector3f(2, -2, -4), Vector3f(2, 2, -4), Vector3f(-2, 2, -4)};
    const std::uint8_t one[1] = {4};
    MinMaxAABB bounds;
    ProjectedBoundsOfClippedPolygons(quad, one, 1, nearPlane, projection, bounds);
    EXPECT_TRUE(VectorsNear(Vector3f(bounds.min.x, bounds.min.y, 0), Vector3f(-0.5f, -0.5f, 0), 1e-6f));
    EXPECT_TRUE(VectorsNear(Vector3f(bounds.max.x, bounds.max.y, 0), Vector3f(0.5f, 0.5f, 0), 1e-6f));

    // A box around the camera: six quads, partly behind the near plane. It
    // covers the whole screen, so x and y clamp to exactly -1 and 1.
    Vector3f c[8];
    CubeCorners(-10.0f, 10.0f, c);
    const int faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    std::vector<Vector3f> soup;
    for (const auto& f : faces)
        for (int i : f)
            soup.push_back(c[i]);
    const std::uint8_t six[6] = {4, 4, 4, 4, 4, 4};
    MinMaxAABB screen;
    ProjectedBoundsOfClippedPolygons(soup.data(), six, 6, nearPlane, projection, screen);
    EXPECT_EQ(screen.min.x, -1.0f);
    EXPECT_EQ(screen.min.y, -1.0f);
    EXPECT_EQ(screen.max.x, 1.0f);
    EXPECT_EQ(screen.max.y, 1.0f);
    EXPECT_GT(screen.max.z, 1.0f); // beyond the far plane: z is not clamped

    // Nothing in front of the near plane: the box stays empty, and so does the
    // rectangle the callers make of it.
    const Vector3f behind[4] = {Vector3f(-2, -2, 4), Vector3f(2, -2, 4), Vector3f(2, 2, 4), Vector3f(-2, 2, 4)};
    MinMaxAABB none;
    ProjectedBoundsOfClippedPolygons(behind, one, 1, nearPlane, projection, none);
    EXPECT_FALSE(none.min.x < none.max.x || none.min.y < none.max.y);
}

TEST(ShadowFocusPoints, FrustumInsideTheBounds)
{
    Vector3f corners[8];
    CubeCorners(-1.0f, 1.0f, corners);
    const MinMaxAABB bounds(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
    const Vector3f down(0, -1, 0);
    std::vector<Vector3f> points;
    ShadowFocusPoints(corners, down, bounds, points);
    // Six faces of four vertices, each followed by where the ray towards the
    // light leaves the bounds: straight up to y = 10.
    ASSERT_EQ(points.size(), 48u);
    for (std::size_t i = 0; i < points.size(); i += 2)
    {
        const Vector3f& v = points[i];
        EXPECT_EQ(std::fabs(v.x), 1.0f);
        EXPECT_EQ(std::fabs(v.y), 1.0f);
        EXPECT_EQ(std::fabs(v.z), 1.0f);
        EXPECT_TRUE(VectorsNear(points[i + 1], Vector3f(v.x, 10, v.z), 1e-5f));
    }
}

TEST(ShadowFocusPoints, ClipsToTheBoundsOrGivesNothing)
{
    Vector3f corners[8];
    CubeCorners(-1.0f, 1.0f, corners);
    std::vector<Vector3f> points;
    ShadowFocusPoints(corners, Vector3f(0, -1, 0), MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), points);
    EXPECT_TRUE(points.empty());

    // Bounds covering the positive octant corner of the cube: every point of the
    // hull lies in [0, 1]^3, the extrusions on the bounds' top face.
    const MinMaxAABB bounds(Vector3f(0, 0, 0), Vector3f(10, 10, 10));
    Vector3f direction = Normalize(Vector3f(0.3f, -1.0f, 0.2f));
    points.push_back(Vector3f(42, 42, 42)); // appended to, not replaced
    ShadowFocusPoints(corners, direction, bounds, points);
    ASSERT_GT(points.size(), 1u);
    EXPECT_EQ(points[0], Vector3f(42, 42, 42));
    bool sawCorner = false;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const Vector3f& p = points[i];
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_GE(p[axis], -1e-5f);
            EXPECT_LE(p[axis], 10.0f + 1e-4f);
        }
        sawCorner |= p == Vector3f(1, 1, 1);
    }
    EXPECT_TRUE(sawCorner);
}
