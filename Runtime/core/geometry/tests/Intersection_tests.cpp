/*
 * Pins down the edge cases of the overlap, plane and ray helpers: whether touching counts, what
 * NaN does, and what the outputs hold after a miss. The tests run tables of cases, many of them
 * against the same cube from -1 to 1, given once as a box and once as six planes. Planes face
 * inward: the signed distance is the normal times the point plus the plane's distance, and a
 * negative value means behind.
 */
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <limits>
#include <vector>

namespace
{
// An AABB is a centre and half extents, so this box is 2 wide and spans -1 to 1 on each axis.
const AABB kUnitBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
const float kIntersectionNaN = std::numeric_limits<float>::quiet_NaN();

// The inside of the cube [-1, 1]^3 as six planes.
const Plane kCubePlanes[6] = {
    Plane(1, 0, 0, 1), Plane(-1, 0, 0, 1), Plane(0, 1, 0, 1),
    Plane(0, -1, 0, 1), Plane(0, 0, 1, 1), Plane(0, 0, -1, 1),
};
}

TEST(AABBOverlapsAABB, StrictAndInclusive)
{
    struct Case
    {
        AABB other;
        bool strict, inclusive;
    };
    // Boxes touch when their centres are as far apart as the sum of their extents: 2 = 1 + 1
    // passes the inclusive test and fails the strict one. A NaN centre must count as no overlap in
    // both.
    const Case cases[] = {
        {AABB(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 1, 1)), true, true},
        {AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)), false, true},     // faces touch
        {AABB(Vector3f(2, 2, 2), Vector3f(1, 1, 1)), false, true},     // corners touch
        {AABB(Vector3f(0, 2.5f, 0), Vector3f(1, 1, 1)), false, false},
        {AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), true, true},      // a point inside
        {AABB(Vector3f(0, 0, 3), Vector3f(1, 1, 1)), false, false},    // fails on the last axis only
        {AABB(Vector3f(kIntersectionNaN, 0, 0), Vector3f(1, 1, 1)), false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AABBOverlapsAABB(kUnitBox, c.other), c.strict) << c.other.m_Center.x << " " << c.other.m_Center.z;
        EXPECT_EQ(AABBOverlapsAABBInclusive(kUnitBox, c.other), c.inclusive);
        // Swapping the boxes must not change the answer.
        EXPECT_EQ(AABBOverlapsAABB(c.other, kUnitBox), c.strict);
    }
}

TEST(AABBOverlapsSphere, TouchingIsNotOverlapping)
{
    struct Case
    {
        Sphere sphere;
        bool overlaps;
    };
    // What counts is the distance to the nearest point of the box. For (3, 0, 0) that is (1, 0,
    // 0), 2 away; for (2, 2, 0) it is the edge point (1, 1, 0), about 1.414 away, so 1.4 misses
    // and 1.5 reaches it.
    const Case cases[] = {
        {Sphere(Vector3f(0, 0, 0), 0.1f), true},
        {Sphere(Vector3f(3, 0, 0), 2.0f), false}, // squared distance equals radius²
        {Sphere(Vector3f(3, 0, 0), 2.01f), true},
        {Sphere(Vector3f(2, 2, 0), 1.4f), false},
        {Sphere(Vector3f(2, 2, 0), 1.5f), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AABBOverlapsSphere(kUnitBox, c.sphere), c.overlaps) << c.sphere.radius;
}

TEST(AABBInsidePlanes, RejectsOnlyBoxesEntirelyBehindAPlane)
{
    struct Case
    {
        AABB box;
        bool inside;
    };
    // A box is rejected when its centre is further behind a plane than its extent reaches back. At
    // x = 3 the centre is 2 behind x = 1 and the extent 2 just makes up for it; at 3.5 it falls
    // short by 0.5. A NaN centre is kept, the opposite of the overlap tests, because no comparison
    // can prove it to be behind.
    const Case cases[] = {
        {AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), true},
        {AABB(Vector3f(3, 0, 0), Vector3f(2, 1, 1)), true},      // inner-most face exactly on x = 1
        {AABB(Vector3f(3.5f, 0, 0), Vector3f(2, 1, 1)), false},
        {AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), false},     // behind the last plane only
        {AABB(Vector3f(1.8f, 1.8f, 0), Vector3f(1, 1, 1)), true}, // reaches over an edge
        {AABB(Vector3f(kIntersectionNaN, 0, 0), Vector3f(1, 1, 1)), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AABBInsidePlanes(c.box, kCubePlanes, 6), c.inside) << c.box.m_Center.x << " " << c.box.m_Center.z;
        EXPECT_EQ(AABBInsideFrustum(c.box, kCubePlanes), c.inside);
        EXPECT_EQ(TestPlanesAABB(kCubePlanes, 6, c.box), c.inside);
    }
    // Without planes nothing can reject the box, however far away it is.
    EXPECT_TRUE(AABBInsidePlanes(AABB(Vector3f(100, 0, 0), Vector3f(1, 1, 1)), kCubePlanes, 0));
}

TEST(AABBInsidePlanesMasked, TestsOnlyTheSetBits)
{
    const AABB farRight(Vector3f(5, 0, 0), Vector3f(1, 1, 1)); // behind plane 1 only
    struct Case
    {
        std::uint32_t mask;
        bool inside;
    };
    // Bit i stands for plane i. The box fails on plane 1 alone, so the masks with bit 1 set, 2 and
    // 0x3f, reject it, while 0x3d, which is 0x3f without that bit, keeps it.
    const Case cases[] = {{0u, true}, {1u, true}, {2u, false}, {0x3du, true}, {0x3fu, false}, {0x20u, true}};
    for (const Case& c : cases)
        EXPECT_EQ(AABBInsidePlanesMasked(farRight, kCubePlanes, c.mask), c.inside) << c.mask;
}

TEST(TestPlanesAABB, UsesAtMostThirtyTwoPlanes)
{
    // Forty planes: the first 32 keep everything, plane 32 on would reject the box.
    std::vector<Plane> planes(40, Plane(0, 1, 0, 100));
    for (int i = 32; i < 40; ++i)
        planes[i] = Plane(0, 1, 0, -100);
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(TestPlanesAABB(planes.data(), 40, box));
    EXPECT_TRUE(TestPlanesAABB(planes.data(), 32, box));
    // Index 31 is the last plane still looked at, so the box is now rejected with a count of 40. A
    // count of 31 stops just before it, and counts of 0 or below test nothing and keep the box.
    planes[31] = Plane(0, 1, 0, -100);
    EXPECT_FALSE(TestPlanesAABB(planes.data(), 40, box));
    EXPECT_TRUE(TestPlanesAABB(planes.data(), 31, box));
    EXPECT_TRUE(TestPlanesAABB(planes.data(), 0, box));
    EXPECT_TRUE(TestPlanesAABB(planes.data(), -3, box));
}

TEST(DistanceBehindPlanes, DepthBehindTheNearestViolatedPlane)
{
    struct Case
    {
        Vector3f point;
        float distance;
    };
    // This is the smallest depth among the planes the point is behind, not the distance to the
    // cube: (3, 1.5, 0) is 2 behind one plane and 0.5 behind another and gives 0.5, though the
    // cube is about 2.06 away.
    const Case cases[] = {
        {Vector3f(0, 0, 0), 0.0f},
        {Vector3f(1, 0, 0), 0.0f},   // on a plane is not behind it
        {Vector3f(3, 0, 0), 2.0f},
        {Vector3f(3, 1.5f, 0), 0.5f}, // behind two: the shallower one
    };
    for (const Case& c : cases)
        EXPECT_EQ(DistanceBehindPlanes(c.point, kCubePlanes, 6), c.distance) << c.point.x << " " << c.point.y;
    EXPECT_EQ(DistanceBehindPlanes(Vector3f(9, 9, 9), kCubePlanes, 0), 0.0f);
}

TEST(IntersectRayAABB, SlabTest)
{
    struct Case
    {
        Ray ray;
        bool hit;
        float tNear, tFar;
    };
    // Each axis gives a range of t inside the box; the ray hits if the latest entry is not after
    // the earliest exit. From (-4, -2) x gives 3 to 5 and y 1 to 3, which meet at 3; from (-4, -1)
    // y gives 0 to 2, which ends before x begins. t counts lengths of the direction, so a
    // direction of 2 halves it.
    const Case cases[] = {
        {Ray(Vector3f(-5, 0, 0), Vector3f(1, 0, 0)), true, 4.0f, 6.0f},
        {Ray(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), true, -1.0f, 1.0f},    // from inside
        {Ray(Vector3f(-5, 0, 0), Vector3f(-1, 0, 0)), false, 0, 0},        // box behind
        {Ray(Vector3f(-5, 2, 0), Vector3f(1, 0, 0)), false, 0, 0},         // parallel, outside the y slab
        {Ray(Vector3f(-5, 0.5f, 0), Vector3f(2, 0, 0)), true, 2.0f, 3.0f}, // unnormalised direction
        {Ray(Vector3f(-4, -4, 0), Vector3f(1, 1, 0)), true, 3.0f, 5.0f},
        {Ray(Vector3f(-4, -2, 0), Vector3f(1, 1, 0)), true, 3.0f, 3.0f},   // grazes the corner (-1, 1)
        {Ray(Vector3f(-4, -1, 0), Vector3f(1, 1, 0)), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        // -99 marks outputs that were not written, so that the miss branch can check that both are
        // left alone.
        float tNear = -99.0f, tFar = -99.0f;
        EXPECT_EQ(IntersectRayAABB(c.ray, kUnitBox, tNear, tFar), c.hit) << c.ray.origin.x << " " << c.ray.origin.y;
        if (c.hit)
        {
            EXPECT_EQ(tNear, c.tNear);
            EXPECT_EQ(tFar, c.tFar);
            // The variant that returns the near value alone has to agree, including the negative
            // value for an origin inside the box.
            float nearOnly = -99.0f;
            EXPECT_TRUE(IntersectRayAABBNear(c.ray, kUnitBox, nearOnly));
            EXPECT_EQ(nearOnly, c.tNear);
        }
        else
        {
            EXPECT_EQ(tNear, -99.0f);
            EXPECT_EQ(tFar, -99.0f);
        }
    }
}

TEST(IntersectRayPlane, HitsOnlyInFront)
{
    const Plane ground(0, 1, 0, 0);
    struct Case
    {
        Ray ray;
        bool hit;
        float t; // -99 when t stays unwritten
    };
    // t is the height of the origin over the speed towards the plane: 4 / 2 = 2 in the last case.
    // A hit needs t above 0, so an origin on the plane is a miss. A slope of 0.5e-6 counts as
    // parallel and returns before t is written.
    const Case cases[] = {
        {Ray(Vector3f(0, 5, 0), Vector3f(0, -1, 0)), true, 5.0f},
        {Ray(Vector3f(0, 5, 0), Vector3f(0, 1, 0)), false, -5.0f},    // plane behind: t written anyway
        {Ray(Vector3f(1, 0, 1), Vector3f(0, -1, 0)), false, 0.0f},    // origin on the plane
        {Ray(Vector3f(0, 5, 0), Vector3f(1, 0.5e-6f, 0)), false, -99.0f},
        {Ray(Vector3f(0, 4, 0), Vector3f(3, -2, 0)), true, 2.0f},
    };
    for (const Case& c : cases)
    {
        float t = -99.0f;
        EXPECT_EQ(IntersectRayPlane(c.ray, ground, t), c.hit) << c.ray.direction.x;
        // t is compared after misses too, since a plane behind the origin still yields its
        // negative value.
        EXPECT_EQ(t, c.t);
    }
}

TEST(IntersectSegmentPlane, EndPointsCount)
{
    const Plane plane(1, 0, 0, -2); // x = 2
    struct Case
    {
        Vector3f p0, p1;
        bool hit;
        Vector3f point;
    };
    // Unlike the ray test, an end point on the plane counts, at either end. The first segment
    // crosses x = 2 halfway, at (2, 2, 0); the last one runs parallel to the plane and never meets
    // it.
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(4, 4, 0), true, Vector3f(2, 2, 0)},
        {Vector3f(2, 1, 0), Vector3f(5, 1, 0), true, Vector3f(2, 1, 0)},
        {Vector3f(0, 1, 0), Vector3f(2, 1, 0), true, Vector3f(2, 1, 0)},
        {Vector3f(0, 0, 0), Vector3f(1, 0, 0), false, Vector3f()},
        {Vector3f(0, 0, 0), Vector3f(0, 5, 0), false, Vector3f()},
    };
    for (const Case& c : cases)
    {
        Vector3f point(-9, -9, -9);
        EXPECT_EQ(IntersectSegmentPlane(c.p0, c.p1, plane, point), c.hit);
        // The point is looked at only after a hit; its content after a miss is left open.
        if (c.hit)
        {
            EXPECT_TRUE(VectorsNear(point, c.point, 1e-6f));
        }
    }
}

TEST(TriangleArea, HalfTheCrossProduct)
{
    // The legs 4 and 3 give 4 * 3 / 2 = 6. Points on one line have a zero cross product, so a
    // degenerate triangle gives 0 and not an error.
    EXPECT_EQ(TriangleArea(Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(0, 3, 0)), 6.0f);
    EXPECT_EQ(TriangleArea(Vector3f(1, 1, 1), Vector3f(2, 2, 2), Vector3f(3, 3, 3)), 0.0f);
    EXPECT_NEAR(TriangleArea(Vector3f(0, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 2)), 2.0f, 1e-6f);
}
