/*
 * Cuts obstacle boxes out of one navmesh tile and puts the result in the tile's slot. CarveTile
 * drives it: each shape becomes a hull of planes, CarveMesh takes the hulls out of the ground
 * polygons, and BuildCarvedTileData writes what is left as one memory block for the mesh to adopt.
 * Hulls and polygons meet in coordinates relative to the tile's centre, so one centre has to serve
 * all the steps; it is added back on output. The old tile is read until the new block is complete,
 * so its removal must come after that.
 */
#include "Runtime/navigation/carving/CarvedTile.h"

#include "Runtime/navigation/core/NavMemory.h"
#include "Runtime/navigation/core/TileDataCheck.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

#include <cmath>
#include <cstring>

namespace
{
// A box axis within 10 degrees of a world axis makes that axis' bevels needless.
constexpr float kAlignedCosine = 0.9848077f;
// Edges this near a tile side become portals again.
constexpr float kPortalSnap = 0.01f;
constexpr uint16_t kDetailEdgeInner = 4, kDetailEdgeFirst = 1, kDetailEdgeLast = 16;

float Sign(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

// The offset w makes n.p + w zero at the point and positive on the side the normal faces, which is
// the outside of a CarveHull.
Vector4f PlaneThrough(const Vector3f& normal, const Vector3f& point)
{
    return Vector4f(normal.x, normal.y, normal.z, -(normal.x * point.x + normal.y * point.y + normal.z * point.z));
}

// Marks an edge on the tile's border with its side: 0 for +x, 2 for +z, 4 for -x, 6 for -z. Both
// ends must lie within 0.01 of the same side, in world space like the header's bounds. Other edges
// give a plain 0, no neighbour.
uint16_t PortalCode(const Vector3f& a, const Vector3f& b, const TileHeader& header)
{
    const auto near = [](float p, float q, float side) {
        return std::fabs(p - side) <= kPortalSnap && std::fabs(q - side) <= kPortalSnap;
    };
    if (near(a.x, b.x, header.boundsMax[0]))
        return kNavExternalLink | 0;
    if (near(a.z, b.z, header.boundsMax[2]))
        return kNavExternalLink | 2;
    if (near(a.x, b.x, header.boundsMin[0]))
        return kNavExternalLink | 4;
    if (near(a.z, b.z, header.boundsMin[2]))
        return kNavExternalLink | 6;
    return 0;
}

/// Whether every index of a shifted detail triangle names one of the
/// polygon's vertices or its own detail vertices.
bool TriangleFits(const DetailTriangle& triangle, int shift, int vertexCount, int detailVertexCount)
{
    for (uint16_t index : triangle.vertices)
    {
        // The shift is the piece's vertex count less the source polygon's, because detail vertices
        // are numbered after the polygon's own. Going from 4 vertices to 3 shifts by -1: index 4,
        // the first detail vertex, becomes 3 and still names it, while index 0 becomes -1 and the
        // triangle is refused.
        const int shifted = int(index) + shift;
        if (shifted < 0 || shifted >= vertexCount + detailVertexCount)
            return false;
    }
    return true;
}

struct Layout
{
    size_t vertices, polygons, links, detailMeshes, detailVertices, detailTriangles, offMeshLinks, size;
};
} // namespace

bool BuildCarveHull(const CarveShape& shape, const Vector3f& centre, float radius, float height, CarveHull& hull)
{
    hull.clear();
    hull.reserve(12);
    // The corner of the agent's extent farthest along u. Points stand for the agent's feet, so the
    // hull grows down by the height and not up: a box whose underside is at y = 3 blocks ground
    // above y = 1 for an agent 2 high.
    const auto farthest = [&](const Vector3f& u) {
        return Vector3f(radius * Sign(u.x), u.y < 0.0f ? -height : 0.0f, radius * Sign(u.z));
    };
    const Vector3f axes[3] = {shape.matrix.GetAxisX(), shape.matrix.GetAxisY(), shape.matrix.GetAxisZ()};
    const Vector3f t = shape.matrix.GetPosition() - centre;
    bool aligned[3] = {false, false, false};
    for (int k = 0; k < 3; ++k)
    {
        const Vector3f& column = axes[k];
        const float lengthSquared = column.x * column.x + column.y * column.y + column.z * column.z;
        // A column shorter than 0.0001 gives no dependable normal, so the whole shape is given up.
        if (lengthSquared < 1e-8f)
        {
            hull.clear();
            return false;
        }
        const Vector3f n = column / std::sqrt(lengthSquared);
        // The column keeps its length here, so the matrix's scale counts: length 2 and half size
        // 1.5 reach 3 from the centre.
        const Vector3f reach = column * shape.extent[k];
        hull.push_back(PlaneThrough(-n, t - reach + farthest(-n)));
        hull.push_back(PlaneThrough(n, t + reach + farthest(n)));
        for (int w = 0; w < 3; ++w)
            aligned[w] = aligned[w] || std::fabs(n[w]) > kAlignedCosine;
    }
    const Vector3f lo = shape.boundsMin - centre, hi = shape.boundsMax - centre;
    // Slanted planes pushed out by a corner can meet far beyond the box; these planes trim the
    // hull to the world box plus the agent. With lo.x = 2 and radius 0.5 the first has w = 1.5 and
    // keeps x >= 1.5.
    if (!aligned[0])
    {
        hull.push_back(Vector4f(-1, 0, 0, lo.x - radius));
        hull.push_back(Vector4f(1, 0, 0, -(hi.x + radius)));
    }
    if (!aligned[1])
    {
        hull.push_back(Vector4f(0, -1, 0, lo.y - height));
        hull.push_back(Vector4f(0, 1, 0, -hi.y));
    }
    if (!aligned[2])
    {
        hull.push_back(Vector4f(0, 0, -1, lo.z - radius));
        hull.push_back(Vector4f(0, 0, 1, -(hi.z + radius)));
    }
    return true;
}

unsigned char* BuildCarvedTileData(const CarveMesh& mesh, const nmMeshTile& source, const Vector3f& centre,
                                   int* size)
{
    *size = 0;
    const TileHeader& header = *source.header;
    const bool heightMesh = (header.flags & kNavTileFlagHeightMesh) != 0;
    const auto& polygons = mesh.Polygons();
    const auto& sources = mesh.Sources();
    const size_t P = polygons.size(), V = mesh.Vertices().size(), L = size_t(header.offMeshLinkCount);
    // This pass only counts. It has to take the same branches as the writing pass below, or that
    // one would run past the blocks sized here.
    size_t E = 0, detailVertices = 0, detailTriangles = 0;
    for (size_t p = 0; p < P; ++p)
    {
        E += size_t(polygons[p].vertexCount);
        const NavPolygon& from = source.polygons[sources[p]];
        const DetailSubMesh& detail = source.detailMeshes[sources[p]];
        if (heightMesh)
        {
            const int shift = polygons[p].vertexCount - from.vertexCount;
            detailVertices += detail.vertexCount;
            for (int t = 0; t < detail.triangleCount; ++t)
                detailTriangles += TriangleFits(source.detailTriangles[detail.firstTriangle + t], shift,
                                                polygons[p].vertexCount, detail.vertexCount);
        }
        else if (polygons[p].carved)
            detailTriangles += size_t(polygons[p].vertexCount - 2);
        else
        {
            detailVertices += detail.vertexCount;
            detailTriangles += detail.triangleCount;
        }
    }
    Layout layout;
    layout.vertices = sizeof(TileHeader);
    layout.polygons = layout.vertices + 12 * (V + 2 * L);
    layout.links = layout.polygons + sizeof(NavPolygon) * (P + L);
    // One link for each polygon edge and four for each off-mesh link: two quads and one off-mesh
    // link get 8 + 4 = 12. Only the room is set aside; the links stay zeroed here.
    layout.detailMeshes = layout.links + sizeof(NavLink) * (E + 4 * L);
    layout.detailVertices = layout.detailMeshes + sizeof(DetailSubMesh) * P;
    layout.detailTriangles = layout.detailVertices + 12 * detailVertices;
    layout.offMeshLinks = layout.detailTriangles + sizeof(DetailTriangle) * detailTriangles;
    layout.size = layout.offMeshLinks + sizeof(StaticOffMeshLink) * L;
    auto* data = static_cast<unsigned char*>(NavAlloc(layout.size));
    if (data == nullptr)
        return nullptr;
    // The zeroes matter: triangleCount is counted up from 0, and a fan's vertexCount is left
    // unset.
    std::memset(data, 0, layout.size);

    auto* vertices = reinterpret_cast<float*>(data + layout.vertices);
    for (size_t v = 0; v < V; ++v)
    {
        const Vector3f world = mesh.Vertices()[v] + centre;
        std::memcpy(&vertices[v * 3], &world.x, 12);
    }
    auto* outPolygons = reinterpret_cast<NavPolygon*>(data + layout.polygons);
    auto* outMeshes = reinterpret_cast<DetailSubMesh*>(data + layout.detailMeshes);
    auto* outDetailVertices = reinterpret_cast<float*>(data + layout.detailVertices);
    auto* outTriangles = reinterpret_cast<DetailTriangle*>(data + layout.detailTriangles);
    uint32_t nextVertex = 0, nextTriangle = 0;
    for (size_t p = 0; p < P; ++p)
    {
        const CarveMeshPolygon& polygon = polygons[p];
        const NavPolygon& from = source.polygons[sources[p]];
        NavPolygon& to = outPolygons[p];
        to.firstLink = kNavNullLink;
        to.vertexCount = uint8_t(polygon.vertexCount);
        to.areaAndType = from.Area();
        // Area 3 gives flag 8. Areas from 32 up get no flag, since shifting a 32-bit value that
        // far is undefined.
        to.flags = from.Area() < 32 ? 1u << from.Area() : 0u;
        for (int e = 0; e < polygon.vertexCount; ++e)
        {
            to.vertices[e] = polygon.vertices[e];
            // The mesh's neighbour is already an index + 1, and stays right because polygons are
            // written in the mesh's order.
            to.neighbours[e] = polygon.neighbours[e] != 0
                                   ? polygon.neighbours[e]
                                   : PortalCode(mesh.Vertices()[polygon.vertices[e]] + centre,
                                                mesh.Vertices()[polygon.vertices[(e + 1) % polygon.vertexCount]] + centre,
                                                header);
        }
        const DetailSubMesh& detail = source.detailMeshes[sources[p]];
        DetailSubMesh& out = outMeshes[p];
        out.firstVertex = nextVertex;
        out.firstTriangle = nextTriangle;
        if (!heightMesh && polygon.carved)
        {
            // A fan over the new outline, its outer edges marked.
            const int fan = polygon.vertexCount - 2;
            for (int j = 0; j < fan; ++j)
            {
                DetailTriangle& triangle = outTriangles[nextTriangle++];
                triangle.vertices[0] = 0;
                triangle.vertices[1] = uint16_t(j + 1);
                triangle.vertices[2] = uint16_t(j + 2);
                // For five vertices the fan is (0,1,2), (0,2,3), (0,3,4) with flags 5, 4 and 20:
                // the middle edge always lies on the outline, the first edge only in the first
                // triangle and the last edge only in the last. A lone triangle has all three
                // marked, 21.
                triangle.edgeFlags = uint16_t(kDetailEdgeInner | (j == 0 ? kDetailEdgeFirst : 0) |
                                              (j == fan - 1 ? kDetailEdgeLast : 0));
            }
            out.triangleCount = uint16_t(fan);
            continue;
        }
        std::memcpy(&outDetailVertices[nextVertex * 3], &source.detailVertices[detail.firstVertex * 3],
                    12 * size_t(detail.vertexCount));
        out.vertexCount = detail.vertexCount;
        nextVertex += detail.vertexCount;
        const int shift = heightMesh ? polygon.vertexCount - from.vertexCount : 0;
        for (int t = 0; t < detail.triangleCount; ++t)
        {
            DetailTriangle triangle = source.detailTriangles[detail.firstTriangle + t];
            if (heightMesh)
            {
                // Shifted indices past the piece's vertices would send the
                // height query outside them: such triangles are left out.
                if (!TriangleFits(triangle, shift, polygon.vertexCount, detail.vertexCount))
                    continue;
                for (uint16_t& index : triangle.vertices)
                    index = uint16_t(index + shift);
                triangle.edgeFlags = 0;
            }
            outTriangles[nextTriangle++] = triangle;
            ++out.triangleCount;
        }
    }
    // The off-mesh links after the ground polygons, their ends after the vertices.
    const auto* sourceLinks = source.offMeshLinks;
    auto* outLinks = reinterpret_cast<StaticOffMeshLink*>(data + layout.offMeshLinks);
    // The source keeps its link ends as its last 2 * L vertices, already in world space, 24 bytes
    // for each pair.
    std::memcpy(&vertices[V * 3], &source.vertices[(size_t(header.vertexCount) - 2 * L) * 3], 24 * L);
    for (size_t i = 0; i < L; ++i)
    {
        NavPolygon& link = outPolygons[P + i];
        link = source.polygons[size_t(header.offMeshBase) + i];
        link.firstLink = kNavNullLink;
        // With V = 10 the second link's ends are vertices 12 and 13.
        link.vertices[0] = uint16_t(V + 2 * i);
        link.vertices[1] = uint16_t(V + 2 * i + 1);
        outLinks[i] = sourceLinks[i];
        outLinks[i].polygon = uint16_t(P + i);
    }
    auto* outHeader = reinterpret_cast<TileHeader*>(data);
    *outHeader = header;
    outHeader->polygonCount = int32_t(P + L);
    outHeader->vertexCount = int32_t(V + 2 * L);
    outHeader->linkCapacity = int32_t(E + 4 * L);
    outHeader->detailMeshCount = int32_t(P);
    outHeader->detailVertexCount = int32_t(detailVertices);
    outHeader->detailTriangleCount = int32_t(detailTriangles);
    // The layout has no block for nodes, so the count copied from the source must not survive.
    outHeader->nodeCount = 0;
    outHeader->offMeshLinkCount = int32_t(L);
    outHeader->offMeshBase = int32_t(P);
    *size = int(layout.size);
    return data;
}

bool CarveTile(nmNavMesh& mesh, const nmMeshTile& tile, const CarveShape* shapes, int count)
{
    if (count == 0 || tile.header == nullptr)
        return false;
    const TileHeader& header = *tile.header;
    const Vector3f centre((header.boundsMin[0] + header.boundsMax[0]) * 0.5f,
                          (header.boundsMin[1] + header.boundsMax[1]) * 0.5f,
                          (header.boundsMin[2] + header.boundsMax[2]) * 0.5f);
    dynamic_array<CarveHull> hulls;
    for (int i = 0; i < count; ++i)
    {
        CarveHull hull;
        if (BuildCarveHull(shapes[i], centre, header.agentRadius, header.agentHeight, hull))
            hulls.push_back(hull);
    }
    CarveMesh carved;
    // Stops here when nothing was cut, so the tile keeps its present data.
    if (!carved.FromTile(tile, centre) || !carved.Carve(hulls))
        return false;
    // The neighbour indices written into the new tile come from this call, so it has to follow the
    // cutting.
    carved.Cleanup();
    int size = 0;
    unsigned char* data = BuildCarvedTileData(carved, tile, centre, &size);
    if (data == nullptr)
        return false;
    // A tile past the mesh's limits (polygons a reference can hold, 16-bit
    // vertex indices) is refused before the restored one leaves its slot.
    if (NavStatusFailed(CheckTileData(data, size_t(size), 1u << mesh.PolyBits())))
    {
        NavFree(data);
        return false;
    }
    // Taken while the tile is still in place; passing it to AddTile asks for the same slot and
    // reference.
    const NavPolyRef reference = mesh.GetTileRef(&tile);
    if (NavStatusFailed(mesh.RemoveTile(reference, nullptr, nullptr)))
    {
        NavFree(data);
        return false;
    }
    // The mesh owns the block only once this succeeds; until then each failing path frees it.
    if (NavStatusFailed(mesh.AddTile(data, size, kNavOwnsTileData, reference, nullptr)))
    {
        NavFree(data);
        return false;
    }
    return true;
}
