#pragma once
// Overlap, culling and ray tests over boxes, spheres and planes. Pure functions:
// outputs go through the reference arguments, nothing is kept or reported.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/core/geometry/Sphere.h"
#include "Runtime/core/math/Plane.h"

#include <cstdint>

/// Overlap with positive depth on every axis; boxes sharing a face do not overlap.
bool AABBOverlapsAABB(const AABB& a, const AABB& b);
/// As AABBOverlapsAABB, but touching counts.
bool AABBOverlapsAABBInclusive(const AABB& a, const AABB& b);
/// The sphere reaches into the box; touching from outside does not count.
bool AABBOverlapsSphere(const AABB& box, const Sphere& sphere);

/// False as soon as the box lies entirely behind one of the planes. Conservative:
/// a box near an edge of the volume may pass. count < 1 gives true.
bool AABBInsidePlanes(const AABB& box, const Plane* planes, int count);
/// AABBInsidePlanes over six frustum planes.
bool AABBInsideFrustum(const AABB& box, const Plane planes[6]);
/// The same test for the planes whose bit is set in mask; the planes array is
/// indexed by bit, so it must reach the highest set bit (at most 32 planes).
bool AABBInsidePlanesMasked(const AABB& box, const Plane* planes, std::uint32_t mask);
/// AABBInsidePlanesMasked over the first min(count, 32) planes.
bool TestPlanesAABB(const Plane* planes, int count, const AABB& box);
/// How deep the point lies behind the plane it is least deep behind, among the
/// planes it is behind; 0 when it is behind none.
float DistanceBehindPlanes(const Vector3f& point, const Plane* planes, int count);

/// Slab test. True on a hit with the entry and exit parameters (entry negative
/// when the ray starts inside); on a miss the outputs are left untouched.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& outNear, float& outFar);
bool IntersectRayAABBNear(const Ray& ray, const AABB& box, float& outNear);
/// True when the ray meets the plane at t > 0. t is written whenever the ray is
/// not parallel to the plane (within 1e-6), even if the result is false.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT);
/// True when the segment p0-p1 meets the plane, both end points included.
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
