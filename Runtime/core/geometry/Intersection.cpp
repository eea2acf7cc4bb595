/*
 * Yes-or-no overlap tests for boxes, spheres and planes, plus ray and segment hits and two small
 * measures. The plane tests share one routine that rejects a box lying wholly behind a single
 * plane, and they differ only in how the planes are chosen. A point p is on a plane when
 * Dot(normal, p) + distance is 0, and positive values are the inner side. No state is kept between
 * calls.
 */
#include "Runtime/core/geometry/Intersection.h"

#include <cmath>
#include <emmintrin.h>
#include <limits>

// Strict, so boxes that only touch do not overlap: centres 2 apart with extents 1 and 1 fail 2 <
// 2. The negated comparison makes a NaN count as no overlap.
bool AABBOverlapsAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(b.m_Center[i] - a.m_Center[i]) < b.m_Extent[i] + a.m_Extent[i]))
            return false;
    return true;
}

bool AABBOverlapsAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(b.m_Center[i] - a.m_Center[i]) <= b.m_Extent[i] + a.m_Extent[i]))
            return false;
    return true;
}

bool AABBOverlapsSphere(const AABB& box, const Sphere& sphere)
{
    // Also strict: a sphere that just touches the box, or has radius 0, does not overlap it.
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

namespace
{
// This runs for every renderer, light and caster each frame, so each plane is
// one four-lane product: (n, d) * (center, 1) + |(n, d)| * (extent, 0).
struct BoxLanes
{
    __m128 center;
    __m128 extent;
};

BoxLanes LoadBox(const AABB& box)
{
    // The fourth lanes, 1 and 0, add the plane's distance once and drop its absolute value.
    return BoxLanes{_mm_setr_ps(box.m_Center.x, box.m_Center.y, box.m_Center.z, 1.0f),
                    _mm_setr_ps(box.m_Extent.x, box.m_Extent.y, box.m_Extent.z, 0.0f)};
}

bool BoxBehindPlane(const BoxLanes& box, const Plane& plane)
{
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    // Loads four floats from normal.x, so distance must directly follow the normal in Plane.
    __m128 p = _mm_loadu_ps(&plane.normal.x);
    __m128 s = _mm_add_ps(_mm_mul_ps(p, box.center), _mm_mul_ps(_mm_and_ps(p, absMask), box.extent));
    // The two steps add up the four lanes. The sum is the signed distance of the corner furthest
    // along the normal: centre x -3 and extent 2 against the plane x = 0 give -1, so the box is
    // behind.
    s = _mm_add_ps(s, _mm_movehl_ps(s, s));
    s = _mm_add_ss(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(s) < 0.0f;
}
}

// True means no single plane rejects the box, not that it lies wholly inside; a box outside near a
// corner of the volume can still pass. With no planes the result is true.
bool AABBInsidePlanes(const AABB& box, const Plane* planes, int count)
{
    BoxLanes lanes = LoadBox(box);
    for (int i = 0; i < count; ++i)
        if (BoxBehindPlane(lanes, planes[i]))
            return false;
    return true;
}

bool AABBInsideFrustum(const AABB& box, const Plane planes[6])
{
    return AABBInsidePlanes(box, planes, 6);
}

bool AABBInsidePlanesMasked(const AABB& box, const Plane* planes, std::uint32_t mask)
{
    BoxLanes lanes = LoadBox(box);
    // Visit bits upwards while the bit is not above the mask, so the walk stops
    // at the highest set bit.
    for (int bit = 0; bit < 32 && (std::uint64_t(1) << bit) <= mask; ++bit)
        if ((mask & (std::uint32_t(1) << bit)) && BoxBehindPlane(lanes, planes[bit]))
            return false;
    return true;
}

bool TestPlanesAABB(const Plane* planes, int count, const AABB& box)
{
    std::uint32_t mask;
    if (count == 6)
        mask = 63;
    else if (count <= 0)
        mask = 0;
    else if (count >= 32)
        mask = 0xffffffffu;
    else
        mask = (std::uint32_t(1) << count) - 1;
    return AABBInsidePlanesMasked(box, planes, mask);
}

float DistanceBehindPlanes(const Vector3f& point, const Plane* planes, int count)
{
    const float kNegativeInfinity = -std::numeric_limits<float>::infinity();
    float nearest = kNegativeInfinity;
    for (int i = 0; i < count; ++i)
    {
        float s = planes[i].GetDistanceToPoint(point);
        // Keeps the negative distance closest to zero: -5, -2 and 3 give a result of 2. A point
        // behind no plane gives 0.
        if (s < 0.0f && s > nearest)
            nearest = s;
    }
    return nearest == kNegativeInfinity ? 0.0f : -nearest;
}

// Intersects the ray's parameter ranges between each pair of faces. From the origin along +x, a
// box at x = 5 with extent 1 gives 4 and 6. The results are in multiples of the direction's
// length, outNear is negative when the origin is inside, and a miss leaves both outputs alone.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outNear, float& outFar)
{
    const float kInfinity = std::numeric_limits<float>::infinity();
    Vector3f delta = box.m_Center - ray.origin;
    float tFar = kInfinity;
    float tNear = -kInfinity;
    for (int i = 0; i < 3; ++i)
    {
        // A zero direction gives infinite slab parameters, which IEEE arithmetic
        // sorts out: inside the slab (-inf, +inf), outside both of one sign.
        float inverse = 1.0f / ray.direction[i];
        float t1 = (delta[i] - box.m_Extent[i]) * inverse;
        float t2 = (delta[i] + box.m_Extent[i]) * inverse;
        float slabNear = t1;
        float slabFar = t2;
        // A negative direction reaches the far face first, so the two parameters swap.
        if (t2 < t1)
        {
            slabNear = t2;
            slabFar = t1;
        }
        if (slabFar < tFar)
            tFar = slabFar;
        if (slabNear > tNear)
            tNear = slabNear;
        // Either the ranges no longer meet, or the box lies entirely behind the origin.
        if (tNear > tFar || tFar < 0.0f)
            return false;
    }
    outNear = tNear;
    outFar = tFar;
    return true;
}

bool IntersectRayAABBNear(const Ray& ray, const AABB& box, float& outNear)
{
    float tFar;
    return IntersectRayAABB(ray, box, outNear, tFar);
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT)
{
    float denominator = Dot(ray.direction, plane.normal);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    outT = (-Dot(plane.normal, ray.origin) - plane.distance) / denominator;
    // An origin on the plane counts as a miss, and outT is written even when the hit is not ahead.
    return outT > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint)
{
    Vector3f v = p1 - p0;
    float denominator = Dot(plane.normal, v);
    if (std::fabs(denominator) < 1e-6f)
        return false;
    float t = (-Dot(plane.normal, p0) - plane.distance) / denominator;
    // Both end points count as part of the segment.
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = p0 + v * t;
    return true;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // The cross product's length is the parallelogram's area, so legs of 3 and 4 at a right angle
    // give 6 and collinear points give 0.
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
