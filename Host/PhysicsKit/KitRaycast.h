#pragma once
// Exact ray tests in a shape's own frame. The direction is a unit vector; a
// ray that starts inside a solid shape does not hit it (it sees no surface
// facing it), as a mesh's back faces are not hit.

#include "KitInternal.h"

struct KitLocalHit
{
    NxReal distance = 0.0f;
    /// Outward, unit, in the shape's frame.
    NxVec3 normal;
    NxU32 face = 0;
    NxReal u = 0.0f;
    NxReal v = 0.0f;
};

/// A box of half extents half about the origin.
bool KitRayBox(const NxVec3& origin, const NxVec3& direction, const NxVec3& half, NxReal maxDistance,
               KitLocalHit& hit);
bool KitRaySphere(const NxVec3& origin, const NxVec3& direction, NxReal radius, NxReal maxDistance,
                  KitLocalHit& hit);
/// A capsule along y: the segment from -halfHeight to halfHeight swept by radius.
bool KitRayCapsule(const NxVec3& origin, const NxVec3& direction, NxReal radius, NxReal halfHeight,
                   NxReal maxDistance, KitLocalHit& hit);
/// A convex hull of outward planes (n.x <= d inside); face is the plane's index.
bool KitRayHull(const NxVec3& origin, const NxVec3& direction, const std::vector<KitPlane>& planes,
                NxReal maxDistance, KitLocalHit& hit);
/// The front faces of a triangle mesh (back faces when flipped), the closest;
/// face is the triangle's index, u and v its barycentric coordinates.
bool KitRayMesh(const NxVec3& origin, const NxVec3& direction, const KitTriangleMesh& mesh, NxReal maxDistance,
                KitLocalHit& hit);
