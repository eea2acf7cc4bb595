#include "Runtime/textures/strips/TriangleStripper.h"

#include "Runtime/textures/strips/RadixSort.h"

#include <algorithm>

bool TriangleStripper::Init(uint32_t triangleCount, const uint32_t* indices)
{
    m_Joined.clear();
    m_HasAdjacency = m_Adjacency.Init(triangleCount, indices);
    return m_HasAdjacency;
}

uint32_t TriangleStripper::TrackStrip(uint32_t triangle, uint32_t oldest, uint32_t middle, uint32_t* strip,
                                      uint32_t* triangles, std::vector<bool>& tags, int parity) const
{
    uint32_t length = 2;
    uint32_t placed = 0;
    strip[0] = oldest;
    strip[1] = middle;
    for (;;)
    {
        const AdjacentTriangle& current = m_Adjacency.GetTriangle(triangle);
        const uint32_t newest = current.OppositeVertex(oldest, middle);
        strip[length++] = newest;
        triangles[placed++] = triangle;
        tags[triangle] = true;
        const int edge = current.FindEdge(middle, newest);
        if (edge < 0 || current.link[edge] == kNoNeighbour)
            break;
        const uint32_t neighbour = current.link[edge] & 0x3FFFFFFFu;
        if (tags[neighbour])
            break;
        const AdjacentTriangle& next = m_Adjacency.GetTriangle(neighbour);
        if (!(parity == 0 ? next.FindDirectedEdge(newest, middle) : next.FindDirectedEdge(middle, newest)))
            break;
        triangle = neighbour;
        oldest = middle;
        middle = newest;
        parity ^= 1;
    }
    return length;
}

uint32_t TriangleStripper::ComputeBestStrip(uint32_t start, GrowingBuffer& lengths, GrowingBuffer& runs)
{
    const uint32_t count = m_Adjacency.GetTriangleCount();
    const AdjacentTriangle& triangle = m_Adjacency.GetTriangle(start);
    const uint32_t startEdges[3][2] = {{triangle.vref[0], triangle.vref[1]},
                                       {triangle.vref[2], triangle.vref[0]},
                                       {triangle.vref[1], triangle.vref[2]}};
    std::vector<uint32_t> strips[3], faces[3];
    uint32_t stripLengths[3] = {0, 0, 0};
    uint32_t firstLengths[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
    {
        strips[k].assign(static_cast<size_t>(count) + 4, kNoNeighbour);
        faces[k].assign(static_cast<size_t>(count) + 4, kNoNeighbour);
        std::vector<bool> tags = m_Tags;
        uint32_t* strip = strips[k].data();
        uint32_t* placed = faces[k].data();
        uint32_t length = TrackStrip(start, startEdges[k][0], startEdges[k][1], strip, placed, tags, 0);
        firstLengths[k] = length;
        std::reverse(strip, strip + length);
        std::reverse(placed, placed + (length - 2));
        const uint32_t extra =
            TrackStrip(start, strip[length - 3], strip[length - 2], strip + (length - 3), placed + (length - 3), tags, 1);
        stripLengths[k] = length + extra - 3;
    }
    int best = 0;
    for (int k = 1; k < 3; ++k)
        if (stripLengths[k] > stripLengths[best])
            best = k;

    std::vector<uint32_t>& strip = strips[best];
    uint32_t length = stripLengths[best];
    const uint32_t placedCount = length - 2;
    for (uint32_t i = 0; i < placedCount; ++i)
        m_Tags[faces[best][i]] = true;

    // A strip that starts on an odd step winds the other way: fix its parity.
    if ((firstLengths[best] & 1) != 0)
    {
        if (length == 3 || length == 4)
            std::swap(strip[1], strip[2]);
        else
        {
            std::reverse(strip.begin(), strip.begin() + length);
            if (((length - firstLengths[best]) & 1) != 0)
            {
                std::copy_backward(strip.begin(), strip.begin() + length, strip.begin() + length + 1);
                ++length;
            }
        }
    }
    for (uint32_t i = 0; i < length; ++i)
        runs.Store(strip[i]);
    lengths.Store(length);
    return placedCount;
}

bool TriangleStripper::Compute(StripResult& result)
{
    if (!m_HasAdjacency)
        return false;
    const uint32_t count = m_Adjacency.GetTriangleCount();
    GrowingBuffer lengths(4096), runs(4096);
    m_Tags.assign(count, false);
    std::vector<uint32_t> connectivity(count);
    for (uint32_t t = 0; t < count; ++t)
    {
        const AdjacentTriangle& triangle = m_Adjacency.GetTriangle(t);
        connectivity[t] = static_cast<uint32_t>((triangle.link[0] != kNoNeighbour) + (triangle.link[1] != kNoNeighbour) +
                                                (triangle.link[2] != kNoNeighbour));
    }
    RadixSort sorter;
    const uint32_t* order = sorter.Sort(connectivity.data(), count, true);
    uint32_t placed = 0, next = 0, strips = 0;
    while (placed < count)
    {
        while (m_Tags[order[next]])
            ++next;
        placed += ComputeBestStrip(order[next], lengths, runs);
        ++strips;
    }
    StripResult all;
    all.stripCount = strips;
    all.lengths = lengths.Collapse();
    all.indices = runs.Collapse();
    ConnectAllStrips(all);
    result.stripCount = 1;
    result.lengths = m_JoinedLength.data();
    result.indices = m_Joined.empty() ? nullptr : m_Joined.data();
    return true;
}

void TriangleStripper::ConnectAllStrips(const StripResult& strips)
{
    m_Joined.clear();
    const uint32_t* source = strips.indices;
    for (uint32_t s = 0; s < strips.stripCount; ++s)
    {
        uint32_t length = strips.lengths[s];
        const uint32_t* strip = source;
        source += length;
        if (s > 0)
        {
            const bool oddBefore = (m_Joined.size() & 1) != 0;
            m_Joined.push_back(m_Joined.back());
            m_Joined.push_back(strip[0]);
            if (oddBefore)
            {
                if (length > 1 && strip[0] == strip[1])
                {
                    ++strip;
                    --length;
                }
                else
                    m_Joined.push_back(strip[0]);
            }
        }
        m_Joined.insert(m_Joined.end(), strip, strip + length);
    }
    m_JoinedLength.assign(1, static_cast<uint32_t>(m_Joined.size()));
}
