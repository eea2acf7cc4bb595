#pragma once
// The texture coordinate at a ray hit on a mesh collider: the hit's
// barycentric coordinate over the face's three vertex coordinates.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"

class Collider;

/// Channel 1 is the second coordinate set (falling back to the first);
/// (0, 0) for other colliders, meshes without coordinates or a face the mesh
/// does not have.
Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& barycentric, const Vector3f& point,
                                  UInt32 faceIndex, int channel);
