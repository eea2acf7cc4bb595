/*
 * Gathers the wall segments around a position into a fixed list sorted by squared distance.
 * refresh empties the list, asks the query for nearby polygons and passes each wall in range to
 * insert, which keeps the order and, once the list is full, lets the farthest go.
 */
#include "Runtime/navigation/crowd/WallCache.h"

#include <cfloat>

#include "Runtime/navigation/core/NavGeometry.h"

namespace
{
constexpr int kMaxLocalPolygons = 16;
constexpr int kMaxPolygonSegments = 18;
} // namespace

void WallCache::reset()
{
    m_Count = 0;
    // A centre no real position comes near, until refresh sets one.
    m_Centre[0] = m_Centre[1] = m_Centre[2] = FLT_MAX;
}

void WallCache::insert(float key, const float* segment)
{
    int at = m_Count;
    // A key no smaller than the last goes to the end, or is dropped when the list is full.
    if (m_Count > 0 && !(m_Segments[m_Count - 1].key > key))
    {
        if (m_Count >= kMaxSegments)
            return;
    }
    else
    {
        at = 0;
        while (at < m_Count && m_Segments[at].key < key)
            ++at;
        // In a full list the shift stops at the last slot, so the farthest segment is overwritten.
        const int moved = (m_Count < kMaxSegments ? m_Count : kMaxSegments - 1) - at;
        for (int k = at + moved; k > at; --k)
            m_Segments[k] = m_Segments[k - 1];
    }
    NavCopy(m_Segments[at].start, segment);
    NavCopy(m_Segments[at].end, segment + 3);
    m_Segments[at].key = key;
    if (m_Count < kMaxSegments)
        ++m_Count;
}

void WallCache::refresh(NavPolyRef startRef, const float* position, float range, const nmNavMeshQuery* query,
                        const nmQueryFilter* filter)
{
    if (startRef == 0)
    {
        reset();
        return;
    }
    NavCopy(m_Centre, position);
    m_Count = 0;
    // The neighbourhood search keeps its nodes in the query's small pool.
    nmNavMeshQuery* search = const_cast<nmNavMeshQuery*>(query);
    NavPolyRef polygons[kMaxLocalPolygons];
    int polygonCount = 0;
    search->collectLocalPolygons(startRef, position, range, filter, polygons, nullptr, &polygonCount,
                                 kMaxLocalPolygons);
    const float rangeSqr = range * range;
    for (int p = 0; p < polygonCount; ++p)
    {
        float segments[kMaxPolygonSegments * 6];
        NavPolyRef beyond[kMaxPolygonSegments];
        int segmentCount = 0;
        query->collectWallSegments(polygons[p], filter, segments, beyond, &segmentCount, kMaxPolygonSegments);
        for (int k = 0; k < segmentCount; ++k)
        {
            // A segment with a polygon beyond it counts as a wall only if that polygon shares no
            // flag with the filter's include mask.
            if (beyond[k] != 0)
            {
                const nmMeshTile* tile = nullptr;
                const NavPolygon* polygon = nullptr;
                query->mesh()->GetTileAndPolyByRefUnchecked(beyond[k], &tile, &polygon);
                if ((polygon->flags & filter->includeMask) != 0)
                    continue;
            }
            const float* segment = &segments[k * 6];
            float t;
            const float key = DistancePointSegmentSqr2D(position, segment, segment + 3, &t);
            if (key > rangeSqr)
                continue;
            insert(key, segment);
        }
    }
}
