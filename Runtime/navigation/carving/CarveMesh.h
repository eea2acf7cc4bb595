#pragma once
// The polygon work behind carving: a tile's ground polygons copied into an
// editable mesh, convex hulls cut out of them (the overlap clipped, the rest
// split into triangles and merged back into convex pieces of at most six
// vertices), degenerate pieces dropped and neighbours linked again. Every
// vertex lies on a 0.01 grid relative to the tile's centre, so the vertices
// neighbouring pieces share are equal bit for bit.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/dynamic_array.h"

#include <cstdint>

struct nmMeshTile;

constexpr int kCarveMaxVertices = 6;

/// A convex region: the points where no plane (normal, offset) has n.p + w > 0.
using CarveHull = dynamic_array<Vector4f>;
using CarvePoints = dynamic_array<Vector3f>;

struct CarveMeshPolygon
{
    /// For edge e (vertex e to e + 1): 0, or the index + 1 of the polygon across it.
    uint16_t neighbours[kCarveMaxVertices];
    uint16_t vertices[kCarveMaxVertices];
    int vertexCount;
    /// 1 for a piece made by carving, 0 for a polygon copied from the tile.
    int carved;
};

/// One coordinate on the 0.01 grid.
float SnapToCarveGrid(float value);
Vector3f SnapToCarveGrid(const Vector3f& point);
/// x-z orientation of (p, q, s); the mesh's polygons wind so that it is positive.
float CarveOrientation(const Vector3f& p, const Vector3f& q, const Vector3f& s);
/// At least three points, a positive area and not a sliver.
bool IsUsableCarvePolygon(const Vector3f* points, int count);

/// The part of the points' polygon on the planes' inner sides.
void ClipPolygonByPlane(const CarvePoints& points, const Vector4f& plane, CarvePoints& result);
void ClipPolygonByHull(const CarvePoints& points, const CarveHull& hull, CarvePoints& result);
/// Triangles covering outer less the convex hole inside it, three points each.
void SubtractConvexPolygon(const CarvePoints& outer, const CarvePoints& hole, dynamic_array<CarvePoints>& triangles);
/// Two convex polygons joined along a shared edge; false when the result
/// would not be strictly convex, pass six vertices or no edge is shared.
bool MergeConvexPolygons(const CarvePoints& a, const CarvePoints& b, CarvePoints& merged);
/// Merges each piece with the later ones, from the last back.
void MergePolygonPieces(dynamic_array<CarvePoints>& pieces);

class CarveMesh
{
public:
    /// Every vertex of the tile as it lies (snapped, relative to the centre)
    /// and its ground polygons; false when the tile has no header.
    bool FromTile(const nmMeshTile& tile, const Vector3f& centre);

    int AddVertex(const Vector3f& point);
    int FindOrAddVertex(const Vector3f& point);
    void AddPolygon(const CarvePoints& points, int source, int carved);
    void RemovePolygon(size_t index);

    /// Cuts every hull out of the polygons; true when any polygon met a hull.
    bool Carve(const dynamic_array<CarveHull>& hulls);
    /// Drops what is not usable and links the neighbours again.
    void Cleanup();

    const dynamic_array<CarveMeshPolygon>& Polygons() const { return m_Polygons; }
    const dynamic_array<Vector3f>& Vertices() const { return m_Vertices; }
    const dynamic_array<int>& Sources() const { return m_Sources; }

private:
    /// The slot of the table where the point is or would go.
    size_t FindSlot(const Vector3f& snapped) const;
    void Remember(int index);
    bool IsUsable(const CarveMeshPolygon& polygon) const;
    void RemoveDegeneratePolygons();
    void BuildNeighbours();

    dynamic_array<CarveMeshPolygon> m_Polygons;
    dynamic_array<Vector3f> m_Vertices;
    dynamic_array<int> m_Sources;
    /// Open addressing over the vertices: the first index at each grid point, -1 empty.
    dynamic_array<int> m_FirstVertex;
};
