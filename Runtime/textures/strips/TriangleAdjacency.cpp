#include "Runtime/textures/strips/TriangleAdjacency.h"

#include "Runtime/textures/strips/RadixSort.h"

#include <algorithm>

uint32_t AdjacentTriangle::OppositeVertex(uint32_t a, uint32_t b) const
{
    for (uint32_t v : vref)
        if (v != a && v != b)
            return v;
    return vref[2];
}

int AdjacentTriangle::FindEdge(uint32_t a, uint32_t b) const
{
    auto is = [&](uint32_t x, uint32_t y) { return (x == a && y == b) || (x == b && y == a); };
    if (is(vref[0], vref[1]))
        return 0;
    if (is(vref[0], vref[2]))
        return 1;
    if (is(vref[1], vref[2]))
        return 2;
    return -1;
}

bool AdjacentTriangle::FindDirectedEdge(uint32_t from, uint32_t to) const
{
    return (vref[0] == from && vref[1] == to) || (vref[1] == from && vref[2] == to) ||
           (vref[2] == from && vref[0] == to);
}

bool TriangleAdjacency::Init(uint32_t triangleCount, const uint32_t* indices)
{
    m_Triangles.clear();
    m_Triangles.resize(triangleCount);
    std::vector<AdjacentEdge> edges;
    edges.reserve(static_cast<size_t>(triangleCount) * 3);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t a = indices[t * 3], b = indices[t * 3 + 1], c = indices[t * 3 + 2];
        AdjacentTriangle& triangle = m_Triangles[t];
        triangle.vref[0] = a;
        triangle.vref[1] = b;
        triangle.vref[2] = c;
        triangle.link[0] = triangle.link[1] = triangle.link[2] = kNoNeighbour;
        edges.push_back({std::min(a, b), std::max(a, b), t});
        edges.push_back({std::min(a, c), std::max(a, c), t});
        edges.push_back({std::min(b, c), std::max(b, c), t});
    }
    if (!CreateDatabase(edges))
    {
        m_Triangles.clear();
        return false;
    }
    return true;
}

bool TriangleAdjacency::CreateDatabase(std::vector<AdjacentEdge>& edges)
{
    const uint32_t count = static_cast<uint32_t>(edges.size());
    std::vector<uint32_t> faces(count), refs0(count), refs1(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        faces[i] = edges[i].faceNb;
        refs0[i] = edges[i].ref0;
        refs1[i] = edges[i].ref1;
    }
    // Each sort refines the last: the edges end ordered by (ref1, ref0, faceNb).
    RadixSort sorter;
    sorter.Sort(faces.data(), count, true);
    sorter.Sort(refs0.data(), count, true);
    const uint32_t* order = sorter.Sort(refs1.data(), count, true);

    uint32_t runStart = 0;
    for (uint32_t i = 1; i <= count; ++i)
    {
        const AdjacentEdge& first = edges[order[runStart]];
        if (i < count)
        {
            const AdjacentEdge& edge = edges[order[i]];
            if (edge.ref0 == first.ref0 && edge.ref1 == first.ref1)
            {
                // An edge of three triangles makes no strip.
                if (i - runStart >= 2)
                    return false;
                continue;
            }
        }
        if (i - runStart == 2 && !UpdateLink(first.faceNb, edges[order[runStart + 1]].faceNb, first.ref0, first.ref1))
            return false;
        runStart = i;
    }
    return true;
}

bool TriangleAdjacency::UpdateLink(uint32_t first, uint32_t second, uint32_t ref0, uint32_t ref1)
{
    AdjacentTriangle& a = m_Triangles[first];
    AdjacentTriangle& b = m_Triangles[second];
    const int edgeA = a.FindEdge(ref0, ref1);
    const int edgeB = b.FindEdge(ref0, ref1);
    if (edgeA < 0 || edgeB < 0)
        return false;
    a.link[edgeA] = second | (static_cast<uint32_t>(edgeB) << 30);
    b.link[edgeB] = first | (static_cast<uint32_t>(edgeA) << 30);
    return true;
}
