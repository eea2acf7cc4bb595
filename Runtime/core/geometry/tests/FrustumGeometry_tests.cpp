/*
 * Checks the frustum helpers against shapes whose planes and corners can be worked out by hand. A
 * projection goes two ways: ExtractProjectionPlanes turns it into six planes facing inward, while
 * its inverse goes through FrustumCornersFromMatrix to give eight corners. Those corners feed
 * FrustumSliceCorners, and the slices feed FrustumSliceBoundingSphere, so an error early in that
 * chain shows up in the later tests too. The spot light pyramid and the sphere through four points
 * are tested on their own.
 */
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <cmath>

namespace
{
// 90 degrees, square, near 1, far 10, looking down -z: the frustum is
// |x| <= -z, |y| <= -z, -10 <= z <= -1.
Matrix4x4f Projection()
{
    Matrix4x4f m;
    m.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    return m;
}

// The order matters: 0 to 3 are the near corners, 4 to 7 the far ones, and corner i + 4 ends the
// edge that starts at corner i. Slicing relies on that pairing.
const Vector3f kExpectedCorners[8] = {
    Vector3f(-1, -1, -1),   Vector3f(1, -1, -1),   Vector3f(1, 1, -1),   Vector3f(-1, 1, -1),
    Vector3f(-10, -10, -10), Vector3f(10, -10, -10), Vector3f(10, 10, -10), Vector3f(-10, 10, -10),
};
}

TEST(ExtractProjectionPlanes, NormalisedPlanesOfAPerspective)
{
    Plane planes[6];
    ExtractProjectionPlanes(Projection(), planes);
    // h is 1 / sqrt(2). The left side x >= z becomes x - z >= 0, whose normal (1, 0, -1) has
    // length sqrt(2) and is scaled to 1. The order is left, right, bottom, top, near, far.
    const float h = 0.70710677f;
    const Plane expected[6] = {
        Plane(h, 0, -h, 0), Plane(-h, 0, -h, 0), Plane(0, h, -h, 0),
        Plane(0, -h, -h, 0), Plane(0, 0, -1, -1), Plane(0, 0, 1, 10),
    };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(VectorsNear(planes[i].normal, expected[i].normal, 1e-6f)) << "plane " << i;
        EXPECT_NEAR(planes[i].distance, expected[i].distance, 1e-5f) << "plane " << i;
    }
}

TEST(ExtractProjectionPlanes, PlanesOfAViewProjectionClassifyPoints)
{
    // The camera stands at (0, 0, 5) turned a quarter about y, so it looks down -x.
    Matrix4x4f view;
    // The view matrix is the inverse of the camera's placement, as it takes world points into
    // camera space. It stands on the right of the product so that it is applied before the
    // projection.
    view.SetTRInverse(Vector3f(0, 0, 5), AxisAngleToQuaternion(Vector3f::yAxis, 1.5707964f));
    Matrix4x4f worldToClip = Projection() * view;
    Plane planes[6];
    ExtractProjectionPlanes(worldToClip, planes);
    for (const Plane& p : planes)
        EXPECT_NEAR(Magnitude(p.normal), 1.0f, 1e-6f);

    struct Case
    {
        Vector3f point;
        bool inside;
    };
    // The depth is -x and the sideways offset is z - 5. At x = -9.9 the height 9.8 is just inside;
    // at z = 11 the offset 6 exceeds the depth 5.
    const Case cases[] = {
        {Vector3f(-5, 0, 5), true},
        {Vector3f(-9.9f, 9.8f, 5), true},
        {Vector3f(-0.5f, 0, 5), false}, // nearer than the near plane
        {Vector3f(-11, 0, 5), false},   // beyond the far plane
        {Vector3f(-5, 0, 11), false},   // off to the side
        {Vector3f(5, 0, 5), false},     // behind the camera
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DistanceBehindPlanes(c.point, planes, 6) == 0.0f, c.inside) << c.point.x << " " << c.point.z;
        // The box is tiny so that it is classified like its centre; each point is further than its
        // extents from the planes that decide the result.
        EXPECT_EQ(AABBInsideFrustum(AABB(c.point, Vector3f(0.01f, 0.01f, 0.01f)), planes), c.inside);
    }
}

TEST(FrustumCornersFromMatrix, InverseProjectionGivesTheFrustum)
{
    Matrix4x4f clipToView;
    ASSERT_TRUE(InvertMatrix4x4ByElimination(Projection(), clipToView));
    Vector3f corners[8];
    FrustumCornersFromMatrix(clipToView, corners);
    Plane planes[6];
    ExtractProjectionPlanes(Projection(), planes);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(VectorsNear(corners[i], kExpectedCorners[i], 1e-4f)) << i;
        // Every corner lies on three of the planes and inside the other three.
        int onPlanes = 0;
        for (const Plane& p : planes)
        {
            float d = p.GetDistanceToPoint(corners[i]);
            EXPECT_GT(d, -1e-4f);
            onPlanes += std::fabs(d) < 1e-4f;
        }
        // One plane of each opposite pair meets at a corner: near or far, left or right, bottom or
        // top.
        EXPECT_EQ(onPlanes, 3) << i;
    }

    // A matrix that leaves w at 0 gives the origin.
    Matrix4x4f flat = Matrix4x4f::identity;
    // Element 15 is the last one on the diagonal, so clearing it in the identity makes w 0 for
    // each corner. Dividing by that would give infinities or NaN instead of the origin.
    flat[15] = 0.0f;
    FrustumCornersFromMatrix(flat, corners);
    for (const Vector3f& c : corners)
        EXPECT_EQ(c, Vector3f::zero);
}

TEST(FrustumSliceCorners, InterpolatesAlongTheEdges)
{
    Vector3f out[8];
    FrustumSliceCorners(kExpectedCorners, 0.0f, 1.0f, out);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i], kExpectedCorners[i]);
    // Near and far coordinates are 1 and 10, so 0.5 gives 1 + 0.5 * 9 = 5.5 and 0.75 gives 1 +
    // 0.75 * 9 = 7.75.
    FrustumSliceCorners(kExpectedCorners, 0.5f, 0.75f, out);
    EXPECT_TRUE(VectorsNear(out[0], Vector3f(-5.5f, -5.5f, -5.5f), 1e-6f));
    EXPECT_TRUE(VectorsNear(out[6], Vector3f(7.75f, 7.75f, -7.75f), 1e-6f));
    // In place.
    Vector3f corners[8];
    std::copy(kExpectedCorners, kExpectedCorners + 8, corners);
    // Both ends of an edge must be read before either is written. If corner 4 were worked out from
    // the new corner 0, x would be -5.5 - 0.75 * 4.5 = -8.875 instead of -7.75.
    FrustumSliceCorners(corners, 0.5f, 0.75f, corners);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], out[i]);
}

TEST(SpotLightPyramid, ApexAndFarCorners)
{
    Matrix4x4f light;
    // The half turn about x flips y along with z, which is why the first base corner has the
    // larger y.
    light.SetTR(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f::xAxis, 3.1415927f)); // z axis turned to -z
    Vector3f points[5];
    // The base lies 10 along the light's axis, at z = 3 - 10 = -7, and reaches 10 / 2 = 5 to each
    // side of it: x from -4 to 6, y from -3 to 7.
    SpotLightPyramid(10.0f, 2.0f, light, points);
    EXPECT_EQ(points[0], Vector3f(1, 2, 3));
    const Vector3f expected[4] = {Vector3f(-4, 7, -7), Vector3f(6, 7, -7), Vector3f(6, -3, -7), Vector3f(-4, -3, -7)};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(VectorsNear(points[i + 1], expected[i], 1e-5f)) << i;
}

TEST(FrustumSliceBoundingSphere, HoldsEverySliceCorner)
{
    struct Case
    {
        float fov, aspect, tNear, tFar;
    };
    const Case cases[] = {
        {60.0f, 1.5f, 0.0f, 0.05f}, // thin slice: the far diagonal is enough
        {60.0f, 1.5f, 0.0f, 1.0f},
        {10.0f, 1.0f, 0.2f, 1.0f},  // long and narrow: needs the circumsphere
        {120.0f, 2.0f, 0.3f, 0.6f},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f projection, inverse;
        projection.SetPerspective(c.fov, c.aspect, 0.5f, 50.0f);
        ASSERT_TRUE(InvertMatrix4x4ByElimination(projection, inverse));
        Vector3f frustum[8], slice[8];
        FrustumCornersFromMatrix(inverse, frustum);
        FrustumSliceCorners(frustum, c.tNear, c.tFar, slice);
        Vector3f center;
        // A radius left unwritten would stay at -1 and fail the corner checks, as no distance is
        // that small.
        float radius = -1.0f;
        FrustumSliceBoundingSphere(slice, center, radius);
        ASSERT_TRUE(std::isfinite(radius)) << c.fov;
        // The factor allows for rounding that grows with the size of the slice, the constant for
        // slices near zero size.
        for (int i = 0; i < 8; ++i)
            EXPECT_LE(Magnitude(slice[i] - center), radius * 1.0001f + 1e-4f) << c.fov << " corner " << i;
    }
}

TEST(CircumsphereOf4Points, SphereThroughThePoints)
{
    const Vector3f center(1, 2, 3);
    // Each point is 5 from the centre, the last one because 3, 0, 4 has length 5.
    const Vector3f points[4] = {center + Vector3f(5, 0, 0), center + Vector3f(0, 5, 0), center + Vector3f(0, 0, -5),
                                center + Vector3f(3, 0, 4)};
    Vector3f outCenter;
    float radius;
    CircumsphereOf4Points(points, outCenter, radius);
    EXPECT_TRUE(VectorsNear(outCenter, center, 1e-4f));
    EXPECT_NEAR(radius, 5.0f, 1e-4f);

    // The corners of a square lie on infinitely many spheres, so there is no single answer. The
    // result must then be non-finite in the centre or the radius, which lets a caller detect it
    // with isfinite.
    const Vector3f coplanar[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    CircumsphereOf4Points(coplanar, outCenter, radius);
    EXPECT_FALSE(std::isfinite(outCenter.x) && std::isfinite(radius));
}
