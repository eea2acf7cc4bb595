#pragma once
// The primitive colliders' kit dimensions under a Transform's lossy scale,
// the turn that lays the kit's y-axis capsule along a chosen axis, and their
// coarse continuous-collision skeletons.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

class NxCCDSkeleton;

/// Half extents |s * size / 2| per axis; nothing clamps them.
Vector3f BoxHalfExtents(const Vector3f& size, const Vector3f& scale);
/// The radius times the largest absolute scale, at least 1e-5.
float SphereRadius(float radius, const Vector3f& scale);

struct CapsuleDimensions
{
    float radius;
    /// Between the hemispheres' centres.
    float height;
};

/// Only x and z scale the radius and only y the height, whatever the direction.
CapsuleDimensions CapsuleKitDimensions(float radius, float height, const Vector3f& scale);
/// Direction 0 (x), 2 (z), anything else the y axis.
Quaternionf CapsuleDirectionRotation(int direction);

/// The skeletons, scaled by factor, in the shape's frame; null without an SDK.
NxCCDSkeleton* CreateBoxSkeleton(const Vector3f& halfExtents, float factor);
NxCCDSkeleton* CreateSphereSkeleton(float radius, float factor);
NxCCDSkeleton* CreateCapsuleSkeleton(float radius, float height, float factor);
