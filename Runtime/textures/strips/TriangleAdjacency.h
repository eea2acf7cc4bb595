#pragma once
// The edge adjacency of an indexed triangle list: for every triangle and
// each of its edges, the neighbour across that edge and the neighbour's own
// edge number. Edges are numbered 0 = (v0, v1), 1 = (v0, v2), 2 = (v1, v2).

#include <cstdint>
#include <vector>

constexpr uint32_t kNoNeighbour = 0xFFFFFFFFu;

struct AdjacentTriangle
{
    uint32_t vref[3];
    /// Neighbour index in bits 0-29, its edge number in bits 30-31; kNoNeighbour on a boundary.
    uint32_t link[3];

    /// The vertex that is neither a nor b.
    uint32_t OppositeVertex(uint32_t a, uint32_t b) const;
    /// The edge number of (a, b) in either direction; -1 when it is not an edge here.
    int FindEdge(uint32_t a, uint32_t b) const;
    /// Whether the winding v0 -> v1 -> v2 -> v0 runs from `from` to `to`.
    bool FindDirectedEdge(uint32_t from, uint32_t to) const;
};

class TriangleAdjacency
{
public:
    /// False when an edge is shared by three or more triangles or a link
    /// cannot be placed; the adjacency is then empty.
    bool Init(uint32_t triangleCount, const uint32_t* indices);
    uint32_t GetTriangleCount() const { return static_cast<uint32_t>(m_Triangles.size()); }
    const AdjacentTriangle& GetTriangle(uint32_t index) const { return m_Triangles[index]; }

private:
    struct AdjacentEdge
    {
        uint32_t ref0;
        uint32_t ref1;
        uint32_t faceNb;
    };
    bool CreateDatabase(std::vector<AdjacentEdge>& edges);
    bool UpdateLink(uint32_t first, uint32_t second, uint32_t ref0, uint32_t ref1);

    std::vector<AdjacentTriangle> m_Triangles;
};
