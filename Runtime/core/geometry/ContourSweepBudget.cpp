#include "Runtime/core/geometry/ContourSweepBudget.h"

#include <algorithm>
#include <utility>

namespace
{
double Orientation(const Vector2f& o, const Vector2f& a, const Vector2f& b)
{
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

int Sign(double value)
{
    return (value > 0.0) - (value < 0.0);
}

// Whether the two segments cross at a point inside both; edges that only
// touch (neighbours share a corner) or lie along each other do not: the
// tessellator merges those without new vertices.
bool CrossInside(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& d)
{
    return Sign(Orientation(a, b, c)) * Sign(Orientation(a, b, d)) < 0 &&
           Sign(Orientation(c, d, a)) * Sign(Orientation(c, d, b)) < 0;
}

constexpr auto kByMinX = [](const auto& left, const auto& right) { return left.minX < right.minX; };

// The pairs of ranges that overlap (touching counts): each range meets the
// ranges that started before it and have not ended before it starts.
template <class Edge> size_t OverlappingPairs(const std::vector<Edge>& taken, const std::vector<Edge>& edges)
{
    std::vector<float> starts, ends;
    starts.reserve(taken.size() + edges.size());
    ends.reserve(taken.size() + edges.size());
    for (const std::vector<Edge>* list : {&taken, &edges})
    {
        for (const Edge& edge : *list)
        {
            starts.push_back(edge.minX);
            ends.push_back(edge.maxX);
        }
    }
    std::sort(starts.begin(), starts.end());
    std::sort(ends.begin(), ends.end());
    size_t pairs = 0, ended = 0;
    for (size_t k = 0; k < starts.size(); ++k)
    {
        while (ended < ends.size() && ends[ended] < starts[k])
            ++ended;
        pairs += k - ended;
    }
    return pairs;
}

// Counts e's crossings with the open edges of one list, dropping those that
// end before e starts.
template <class Edge> void Meet(const Edge& e, std::vector<const Edge*>& open, size_t& crossings)
{
    for (size_t i = 0; i < open.size();)
    {
        const Edge& other = *open[i];
        if (other.maxX < e.minX)
        {
            open[i] = open.back();
            open.pop_back();
            continue;
        }
        ++i;
        if (other.maxY >= e.minY && other.minY <= e.maxY && CrossInside(e.a, e.b, other.a, other.b))
            ++crossings;
    }
}
} // namespace

ContourSweepBudget::ContourSweepBudget(size_t maxEdgePairs, size_t maxCrossingWork)
    : m_MaxEdgePairs(maxEdgePairs), m_MaxCrossingWork(maxCrossingWork)
{
}

size_t ContourSweepBudget::Sweep(const std::vector<Edge>& taken, std::vector<Edge>& edges, size_t maxCrossings)
{
    std::sort(edges.begin(), edges.end(), kByMinX);
    // One sweep over both lists in order of their left ends: a new edge
    // meets the open new and taken edges, a taken one the open new ones
    // (pairs of taken edges were counted when they were taken). Taken edges
    // past the last new one still meet the new ones still open.
    std::vector<const Edge*> openNew, openTaken;
    size_t crossings = 0;
    size_t t = 0;
    for (size_t n = 0; crossings <= maxCrossings && (n < edges.size() || (t < taken.size() && !openNew.empty()));)
    {
        if (t < taken.size() && (n == edges.size() || taken[t].minX < edges[n].minX))
        {
            Meet(taken[t], openNew, crossings);
            openTaken.push_back(&taken[t++]);
        }
        else
        {
            Meet(edges[n], openNew, crossings);
            Meet(edges[n], openTaken, crossings);
            openNew.push_back(&edges[n++]);
        }
    }
    return crossings;
}

bool ContourSweepBudget::Take(const Vector2f* points, size_t count)
{
    if (count == 0)
        return true;
    std::vector<Edge> edges, transposed;
    edges.reserve(count);
    transposed.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const Vector2f& a = points[i];
        const Vector2f& b = points[(i + 1) % count];
        edges.push_back({a, b, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)});
        transposed.push_back({Vector2f(a.y, a.x), Vector2f(b.y, b.x), edges.back().minY, edges.back().maxY,
                              edges.back().minX, edges.back().maxX});
    }
    // A comb of long teeth has few edges side by side along one axis and
    // all of them along the other; the tessellator's work grows with them
    // either way.
    const size_t pairsAlongX = OverlappingPairs(m_Taken, edges);
    const size_t pairsAlongY = OverlappingPairs(m_TakenTransposed, transposed);
    if (pairsAlongX + pairsAlongY > m_MaxEdgePairs)
        return false;
    const size_t edgeCount = m_Taken.size() + edges.size();
    const size_t room = m_MaxCrossingWork / edgeCount - std::min(m_Crossings, m_MaxCrossingWork / edgeCount);
    // Every crossing pair overlaps along both axes: the sweep along the
    // axis of fewer pairs visits fewer.
    const size_t crossings = pairsAlongY < pairsAlongX ? Sweep(m_TakenTransposed, transposed, room)
                                                       : Sweep(m_Taken, edges, room);
    if (m_Crossings + crossings > m_MaxCrossingWork / edgeCount)
        return false;
    m_Crossings += crossings;
    m_PairsAlongX = pairsAlongX;
    m_PairsAlongY = pairsAlongY;
    for (auto [list, added] : {std::pair(&m_Taken, &edges), std::pair(&m_TakenTransposed, &transposed)})
    {
        std::sort(added->begin(), added->end(), kByMinX);
        const size_t before = list->size();
        list->insert(list->end(), added->begin(), added->end());
        std::inplace_merge(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(before), list->end(), kByMinX);
    }
    return true;
}
