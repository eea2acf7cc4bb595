#pragma once
// Collision data from render meshes: the positions and triangle indices of
// a mesh (strips turned into triangles, equal positions welded), cooked into
// the kit's format, optionally under a scale, and made into kit meshes.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

class Mesh;
class MemoryStream;
class NxStream;

/// False (reported) for a mesh that is not readable or holds other than
/// triangles and strips; false silently without vertices. The remap gets each
/// mesh vertex's welded vertex, and stays empty when nothing was welded.
bool ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<UInt16>& indices,
                          dynamic_array<UInt16>& remap);
bool ExtractCollisionData(const Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<UInt16>& indices);
/// Cooks a convex hull of the mesh or its triangles into the stream; a
/// transform type other than 0 scales the vertices by the 3x3 part of the
/// matrix, and a mirroring one (bit 4) flips the triangles' front faces.
bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType, NxStream& stream);
/// A new kit convex or triangle mesh (as a void pointer: NxConvexMesh or
/// NxTriangleMesh), or null.
void* CookAndCreateMesh(const Mesh& mesh, bool convex, const Matrix4x4f& scale, int transformType);
/// A new stream holding the unscaled cooked mesh; the caller owns it and
/// gives it back to ReleaseCookedStream (null is ignored).
MemoryStream* CookMeshToStream(const Mesh& mesh, bool convex);
void ReleaseCookedStream(MemoryStream* stream);
/// A kit mesh from a cooked stream, as CookAndCreateMesh makes it.
void* CreateMeshFromStream(bool convex, const NxStream& stream);
void ReleaseKitMesh(bool convex, void* mesh);

/// The mesh's shared kit mesh, cooked on first request; null when it cannot be made.
void* GetSharedCollisionMesh(Mesh& mesh, bool convex);
/// Installs the release of the meshes' shared kit meshes (at start-up).
void InstallSharedCollisionMeshRelease();
