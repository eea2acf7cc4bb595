#pragma once
// Clipping of convex polygons by planes (Sutherland-Hodgman), the Liang-Barsky
// step for parametric segments, and the screen bounds of clipped light volumes.
// Polygon soups are a flat vertex array plus one byte-sized count per polygon.

#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Plane.h"

#include <cstdint>

/// Keeps the part of the polygon on the plane's inner side (on the plane counts
/// as inside); the output starts after vertex 0. outVertices needs room for
/// count + 1 vertices for a convex polygon, 255 at most (more are dropped).
/// Every vertex made on the plane is also appended to added, raising
/// addedCount, while addedCount is below 255. True when anything is left.
bool ClipPolygonByPlane(int count, const Vector3f* vertices, const Plane& plane, std::uint8_t& outCount,
                        Vector3f* outVertices, std::uint8_t& addedCount, Vector3f* added);
/// One Liang-Barsky step for the constraint p * t <= q on the segment's [enter,
/// exit] range; false when nothing of the range is left.
bool ClipSlab(float& tEnter, float& tExit, float p, float q);
/// Clips each polygon by clipPlane, projects what is left through matrix (with
/// the divide; |w| up to 1e-7 projects to the origin) and grows bounds by it;
/// then clamps x and y of bounds to [-1, 1].
void ProjectedBoundsOfClippedPolygons(const Vector3f* vertices, const std::uint8_t* counts, int polygonCount,
                                      const Plane& clipPlane, const Matrix4x4f& matrix, MinMaxAABB& bounds);
