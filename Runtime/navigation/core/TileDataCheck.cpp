/*
 * Validates a serialized tile in place, without copying or changing it, so that the indices inside
 * can be followed afterwards. CheckTileData settles magic, version, alignment and total size, then
 * the header's limits, and only then derives the section pointers and passes them to the helpers
 * for polygons, detail meshes, bounds nodes and off-mesh links. The order matters, because the
 * helpers index the sections by counts that were proven to fit before. The first failure ends the
 * check.
 */
#include "Runtime/navigation/core/TileDataCheck.h"

#include <cmath>
#include <cstring>

#include "Runtime/navigation/core/NavTileFormat.h"

namespace
{
constexpr NavStatus kMalformed = kNavFailure | kNavInvalidParam;

bool IsPortalDirection(unsigned direction)
{
    return direction == 0 || direction == 2 || direction == 4 || direction == 6;
}

// The polygon's own records: vertex indices, neighbour codes, type.
// Bounds and the quantization factor turn query boxes into 16-bit node
// units: they must be finite and fit that range.
bool CheckBounds(const TileHeader& header)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = header.boundsMin[axis], high = header.boundsMax[axis];
        if (!std::isfinite(low) || !std::isfinite(high) || low > high)
            return false;
        // Negated so that a not-a-number product fails too. With a factor of 10, an extent of 6000
        // gives 60000 and passes, while 7000 gives 70000 and is refused.
        if (!(header.quantizationFactor * (high - low) < 65535.0f))
            return false;
    }
    return std::isfinite(header.quantizationFactor) && header.quantizationFactor >= 0.0f &&
           std::isfinite(header.agentRadius) && std::isfinite(header.agentClimb);
}

bool CheckPolygon(const TileHeader& header, const NavPolygon& polygon, int index)
{
    const bool offMesh = polygon.Type() == kNavPolygonOffMesh;
    if (polygon.Type() > kNavPolygonOffMesh)
        return false;
    if (offMesh ? polygon.vertexCount != 2 : (polygon.vertexCount < 3 || polygon.vertexCount > kNavMaxPolygonVertices))
        return false;
    // A ground polygon uses the detail sub-mesh of its own index, so that one has to exist.
    if (!offMesh && index >= header.detailMeshCount)
        return false;
    // Ground polygons keep off the links' ends, which connecting a link moves.
    const int64_t ends = offMesh ? header.vertexCount : int64_t(header.vertexCount) - 2 * header.offMeshLinkCount;
    for (int j = 0; j < polygon.vertexCount; ++j)
    {
        // With 20 vertices and 3 links, ground polygons may use vertices 0 to 13 and off-mesh
        // polygons 0 to 19.
        if (polygon.vertices[j] >= ends)
            return false;
        if (offMesh)
            continue;
        // A code without the external bit is 0 for no neighbour, or the neighbour's index + 1,
        // which is why a code equal to the polygon count is still valid. An external code holds a
        // border direction in its low byte; stray bits above it would keep it from matching when
        // tiles are linked.
        const uint16_t code = polygon.neighbours[j];
        if ((code & kNavExternalLink) != 0)
        {
            if ((code & 0x7F00) != 0 || !IsPortalDirection(code & 0xFF))
                return false;
        }
        else if (code > header.polygonCount)
            return false;
    }
    return true;
}

bool CheckDetail(const TileHeader& header, const NavPolygon* polygons, const DetailSubMesh* meshes,
                 const DetailTriangle* triangles)
{
    for (int i = 0; i < header.detailMeshCount; ++i)
    {
        const DetailSubMesh& mesh = meshes[i];
        // Added in 64 bits, so a large first index cannot wrap around and appear to fit.
        if (uint64_t(mesh.firstVertex) + mesh.vertexCount > uint64_t(header.detailVertexCount))
            return false;
        if (uint64_t(mesh.firstTriangle) + mesh.triangleCount > uint64_t(header.detailTriangleCount))
            return false;
        // Sub-meshes past the polygons are never read; their triangles still
        // have to stay inside the section.
        const unsigned ownVertices = i < header.polygonCount ? polygons[i].vertexCount : 0;
        // Triangle indices cover the polygon's own vertices together with the sub-mesh's extra
        // ones: 5 polygon vertices and 3 extra ones allow 0 to 7.
        for (int t = 0; t < mesh.triangleCount; ++t)
            for (uint16_t vertex : triangles[mesh.firstTriangle + t].vertices)
                if (vertex >= ownVertices + mesh.vertexCount)
                    return false;
    }
    return true;
}

bool CheckBoundsNodes(const TileHeader& header, const BoundsNode* nodes)
{
    for (int i = 0; i < header.nodeCount; ++i)
    {
        // A non-negative index names a polygon. A negative one is a distance to skip forward,
        // which may reach the end of the array but not pass it: in node 7 of 10, -3 is accepted
        // and -4 is not.
        const int32_t index = nodes[i].index;
        if (index >= 0 ? index >= header.polygonCount : (-int64_t(index) > header.nodeCount - i))
            return false;
    }
    return true;
}

// Link k owns polygon off-mesh base + k, whose ends are vertices V - 2L + 2k
// and the next: carving copies the links' ends from the last 2L vertices, so
// a tile sharing them would be read before its start.
bool CheckOffMeshLinks(const TileHeader& header, const NavPolygon* polygons, const StaticOffMeshLink* links)
{
    const int64_t firstEnd = int64_t(header.vertexCount) - 2 * int64_t(header.offMeshLinkCount);
    if (firstEnd < 0)
        return false;
    for (int k = 0; k < header.offMeshLinkCount; ++k)
    {
        const StaticOffMeshLink& link = links[k];
        // The index is compared first, so the polygon is read only when it is base + k, which
        // CheckTileData has already bounded by the polygon count.
        if (link.polygon != header.offMeshBase + k || polygons[link.polygon].Type() != kNavPolygonOffMesh)
            return false;
        const NavPolygon& polygon = polygons[link.polygon];
        if (polygon.vertices[0] != firstEnd + 2 * k || polygon.vertices[1] != firstEnd + 2 * k + 1)
            return false;
        if (link.side != kNavSideNone && link.side > 7)
            return false;
    }
    return true;
}
} // namespace

NavStatus CheckTileData(const unsigned char* data, size_t size, uint32_t maxPolygons)
{
    if (data == nullptr || size < sizeof(uint32_t) * 2)
        return kMalformed;
    uint32_t magic;
    int32_t version;
    // Copied out byte by byte because the alignment of data has not been checked yet.
    std::memcpy(&magic, data, 4);
    std::memcpy(&version, data + 4, 4);
    if (magic != kNavTileMagic)
        return kNavFailure | kNavWrongMagic;
    if (version != kNavTileVersion)
        return kNavFailure | kNavWrongVersion;
    // The structures are read in place through casts from here on, so the data has to start on a
    // 4-byte boundary.
    if (size < sizeof(TileHeader) || (reinterpret_cast<uintptr_t>(data) & 3) != 0)
        return kMalformed;

    const TileHeader& header = *reinterpret_cast<const TileHeader*>(data);
    const int32_t counts[] = {header.vertexCount,     header.polygonCount,        header.linkCapacity,
                              header.detailMeshCount, header.detailVertexCount,   header.detailTriangleCount,
                              header.nodeCount,       header.offMeshLinkCount};
    // Pairs with counts entry by entry; a count added to one array needs its record size at the
    // same position in the other.
    const uint64_t recordSizes[] = {12, sizeof(NavPolygon),    sizeof(NavLink),    sizeof(DetailSubMesh),
                                    12, sizeof(DetailTriangle), sizeof(BoundsNode), sizeof(StaticOffMeshLink)};
    uint64_t needed = sizeof(TileHeader);
    for (int i = 0; i < 8; ++i)
    {
        if (counts[i] < 0)
            return kMalformed;
        // Negative counts are refused first, as the cast would turn them into huge ones. Eight
        // 31-bit counts times these small record sizes cannot overflow 64 bits. Bytes left over
        // after the last section are accepted.
        needed += uint64_t(counts[i]) * recordSizes[i];
    }
    if (needed > size)
        return kMalformed;
    if (!CheckBounds(header))
        return kMalformed;
    // Neighbour codes store index + 1 in 16 bits, so at most 0x7FFF polygons leave the top bit
    // free. Vertex indices are 16 bits wide as well, hence no more than 0x10000 vertices. The link
    // range is summed in 64 bits so that base + count cannot overflow.
    if (uint64_t(header.polygonCount) > maxPolygons || header.polygonCount > 0x7FFF ||
        header.vertexCount > 0x10000 || header.offMeshBase < 0 ||
        int64_t(header.offMeshBase) + header.offMeshLinkCount > header.polygonCount)
        return kMalformed;

    // The sections follow each other without gaps: vertices, polygons, links, detail meshes,
    // detail vertices, detail triangles, bounds nodes, off-mesh links. Sections without a pointer
    // here are just stepped over.
    const unsigned char* cursor = data + sizeof(TileHeader) + 12 * uint64_t(header.vertexCount);
    const auto* polygons = reinterpret_cast<const NavPolygon*>(cursor);
    cursor += sizeof(NavPolygon) * uint64_t(header.polygonCount) + sizeof(NavLink) * uint64_t(header.linkCapacity);
    const auto* meshes = reinterpret_cast<const DetailSubMesh*>(cursor);
    cursor += sizeof(DetailSubMesh) * uint64_t(header.detailMeshCount) + 12 * uint64_t(header.detailVertexCount);
    const auto* triangles = reinterpret_cast<const DetailTriangle*>(cursor);
    cursor += sizeof(DetailTriangle) * uint64_t(header.detailTriangleCount);
    const auto* nodes = reinterpret_cast<const BoundsNode*>(cursor);
    cursor += sizeof(BoundsNode) * uint64_t(header.nodeCount);
    const auto* links = reinterpret_cast<const StaticOffMeshLink*>(cursor);

    for (int i = 0; i < header.polygonCount; ++i)
        if (!CheckPolygon(header, polygons[i], i))
            return kMalformed;
    if (!CheckDetail(header, polygons, meshes, triangles) || !CheckBoundsNodes(header, nodes) ||
        !CheckOffMeshLinks(header, polygons, links))
        return kMalformed;
    return kNavSuccess;
}
