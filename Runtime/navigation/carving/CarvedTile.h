#pragma once
// One tile cut by the obstacles over it: each obstacle's box grown by the
// tile's agent into a hull, the hulls cut out of the tile's ground
// polygons, and the pieces laid out as a new tile that takes the old one's
// slot.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/navigation/carving/CarveMesh.h"

struct nmMeshTile;
class nmNavMesh;

/// An obstacle's shape as carving took it: its transform, the half size of
/// its box in local space and the world box around the transformed box.
struct CarveShape
{
    Matrix4x4f matrix;
    Vector3f extent;
    Vector3f boundsMin;
    Vector3f boundsMax;
};

/// The box's six planes grown by the agent's radius sideways and its height
/// downwards, and two bevel planes from the world box for each world axis
/// no box axis lies within 10 degrees of; relative to the centre. False
/// (and no planes) when an axis of the matrix is degenerate.
bool BuildCarveHull(const CarveShape& shape, const Vector3f& centre, float radius, float height, CarveHull& hull);

/// The carved mesh as tile data in the stored layout (allocated with
/// NavAlloc), the source tile's header, detail and off-mesh links carried
/// over; null when the block cannot be had.
unsigned char* BuildCarvedTileData(const CarveMesh& mesh, const nmMeshTile& source, const Vector3f& centre,
                                   int* size);

/// Cuts the shapes out of the tile and swaps the result into its slot;
/// true when the tile was replaced. A tile the shapes cut nothing of, or
/// whose new data the mesh refuses, keeps its restored form.
bool CarveTile(nmNavMesh& mesh, const nmMeshTile& tile, const CarveShape* shapes, int count);
