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
/// One triangle's front face (counter-clockwise seen from the ray's side);
/// u and v weigh p1 and p2, the normal is (p1 - p0) x (p2 - p0) made unit.
bool KitRayTriangle(const NxVec3& origin, const NxVec3& direction, const NxVec3& p0, const NxVec3& p1,
                    const NxVec3& p2, NxReal maxDistance, KitLocalHit& hit);
/// The field's front faces, the closest; face is 2 x (row x (columns - 1)
/// + column), plus 1 for the triangle on the column side of the diagonal.
bool KitRayHeightField(const NxVec3& origin, const NxVec3& direction, const KitShapeCore& core, NxReal maxDistance,
                       KitLocalHit& hit);
/// The material of a face: the shape's high bits with the face's sample bits.
NxU16 KitHeightFieldMaterial(const KitShapeCore& core, NxU32 face);
