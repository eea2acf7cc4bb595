#pragma once
// View-volume constructions for cameras and lights: frustum corners and slices,
// a spot light's pyramid, bounding spheres of slices, and the clip planes of a
// projection. Corner arrays are in ring order: 0..3 on the near plane and 4..7
// on the far plane, each ring (-x,-y), (+x,-y), (+x,+y), (-x,+y).

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Plane.h"
#include "Runtime/core/math/Vector3f.h"

/// The clip cube's corners carried through matrix (an inverse view-projection)
/// with the perspective divide; a corner whose |w| is not above 1e-7 becomes
/// the origin.
void FrustumCornersFromMatrix(const Matrix4x4f& clipToWorld, Vector3f outCorners[8]);
/// The corners of the slice between fractions tNear and tFar of each
/// near-to-far edge.
void FrustumSliceCorners(const Vector3f corners[8], float tNear, float tFar, Vector3f outCorners[8]);
/// Apex (the matrix translation) and the four far corners of a spot light's
/// pyramid, range along the matrix z axis with half-size range / ratio.
void SpotLightPyramid(float range, float ratio, const Matrix4x4f& lightToWorld, Vector3f outPoints[5]);
/// A sphere around the slice, fitted to corners 0, 3, 5 and 7: the sphere on the
/// diameter 5-7 or 0-3 when it holds the other two, else the sphere through all four.
void FrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
/// The sphere through four points. Coplanar points give a non-finite sphere.
void CircumsphereOf4Points(const Vector3f points[4], Vector3f& outCenter, float& outRadius);

/// The six planes of a world-to-clip matrix, normalised, inner side inwards, in
/// the order left, right, bottom, top, near, far.
void ExtractProjectionPlanes(const Matrix4x4f& worldToClip, Plane outPlanes[6]);
