#pragma once
// The texture coordinate at a ray hit on a mesh collider: the hit's
// barycentric coordinate over the face's three vertex coordinates.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"

class Collider;

/// Channel 1 is the second coordinate set (falling back to the first);
/// (0, 0) for other colliders, meshes without coordinates or a face the mesh
/// does not have. A terrain collider's coordinate comes from the terrain
/// module's function, when one is set.
Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& barycentric, const Vector3f& point,
                                  UInt32 faceIndex, int channel);

/// The terrain module's answer for its collider (the physics cannot see the
/// terrain): the coordinate of a world point over the terrain, 0..1 per axis.
using TerrainTexCoordFunction = Vector2f (*)(const Collider& terrainCollider, const Vector3f& point);
void SetTerrainTexCoordFunction(TerrainTexCoordFunction function);
