#pragma once
// The engine's built-in meshes, made in code: the six primitive shapes
// scripts create and the deferred lights' volumes. Shapes are centred on the
// origin, light volumes enclose the light's unit shape. Every triangle is
// wound so that (b - a) x (c - a) points out of the shape, the way the
// engine's own normal recalculation reads it.
//
//   "New-Sphere.fbx"    radius 0.5, 24 segments by 16 rings, seam doubled
//   "New-Capsule.fbx"   radius 0.5, height 2 along y, hemispheres of 8 rings
//   "New-Cylinder.fbx"  radius 0.5, height 2 along y, 24 segments, flat caps
//   "Cube.fbx"          side 1, four vertices a face
//   "New-Plane.fbx"     10 x 10 in x and z, 11 x 11 vertices, facing +y
//   "Quad.fbx"          1 x 1 in x and y, facing -z
//   "icosahedron.fbx"   20 faces around the unit sphere (the point light)
//   "icosphere.fbx"     the icosahedron split once, 80 faces around the unit sphere
//   "pyramid.fbx"       apex at the origin, base (+-1, +-1, 1) (the spot light)
//
// The primitives carry normals, texture coordinates in 0..1 and tangents
// along u; the light volumes positions only.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <string>
#include <vector>

struct MeshGeometry
{
    std::vector<Vector3f> vertices;
    /// Empty, or one per vertex (so for the others).
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uv;
    std::vector<Vector4f> tangents;
    /// One triangle list.
    std::vector<UInt32> triangles;
};

/// The names MakeBuiltinMeshGeometry knows, in the order above.
const std::vector<std::string>& BuiltinMeshNames();
/// False for a name that is no built-in mesh.
bool MakeBuiltinMeshGeometry(const std::string& name, MeshGeometry& out);
