/*
 * Keeps a crowd member's path as an array of polygon references that is patched at its ends
 * instead of being searched for afresh. A move slides the position or target along the surface,
 * and the polygons it visited are joined to the front or back of the array. A clear ray or a short
 * search can replace the front part with a shorter one. The array comes from init, and the moves
 * read an end polygon, so they need a successful init and a non-empty path.
 */
#include "Runtime/navigation/crowd/PolygonCorridor.h"

#include <cstring>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/NavMemory.h"

namespace
{
constexpr int kMaxShortcutPolygons = 32;
constexpr int kMaxTopologyIterations = 8;
constexpr int kMaxTopologyPolygons = 8;
constexpr int kMaxMoveVisited = 16;
constexpr int kKeptPortals = 32;

// The first path index (scanning from the back, or from the front) whose
// polygon the visited list holds, and that polygon's first visited index.
bool FindCommon(const NavPolyRef* path, int count, const NavPolyRef* visited, int visitedCount, bool fromBack,
                int* pathIndex, int* visitedIndex)
{
    for (int k = 0; k < count; ++k)
    {
        const int i = fromBack ? count - 1 - k : k;
        for (int j = 0; j < visitedCount; ++j)
            if (path[i] == visited[j])
            {
                *pathIndex = i;
                *visitedIndex = j;
                return true;
            }
    }
    return false;
}

int Min(int a, int b) { return a < b ? a : b; }

// n entries cut to the room there is, never below none.
int Fit(int n, int room)
{
    n = Min(n, room);
    return n < 0 ? 0 : n;
}
} // namespace

// Puts the polygons walked since the last shared one in front, newest first. With path A B C D and
// visited A B E, B is shared at index 1 of both, so E B replaces A B and the path becomes E B C D.
int JoinVisitedAtStart(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount)
{
    int i = 0, j = 0;
    if (!FindCommon(path, count, visited, visitedCount, true, &i, &j))
        return count;
    const int keep = visitedCount - j;
    const int from = Min(i + 1, count);
    const int kept = Fit(count - from, capacity - keep);
    // The tail moves before the front is written, because the ranges can overlap and the copy
    // below would overwrite polygons still to be kept.
    std::memmove(path + keep, path + from, sizeof(NavPolyRef) * size_t(kept));
    for (int k = 0; k < keep && k < capacity; ++k)
        path[k] = visited[visitedCount - 1 - k];
    return Min(keep, capacity) + kept;
}

// Cuts the path after the first polygon the visited list shares and appends what was visited after
// it: path A B C with visited C B D gives A B D. What exceeds the capacity is left off the end.
int JoinVisitedAtEnd(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount)
{
    int i = 0, j = 0;
    if (!FindCommon(path, count, visited, visitedCount, false, &i, &j))
        return count;
    const int appended = Fit(visitedCount - (j + 1), capacity - (i + 1));
    std::memcpy(path + i + 1, visited + j + 1, sizeof(NavPolyRef) * size_t(appended));
    return i + 1 + appended;
}

// Here the visited list runs forward from the member, so it is copied in order up to the shared
// polygon: path A B C D with visited A E D gives A E D.
int JoinShortcutAtStart(NavPolyRef* path, int count, int capacity, const NavPolyRef* visited, int visitedCount)
{
    int i = 0, j = 0;
    if (!FindCommon(path, count, visited, visitedCount, true, &i, &j) || j <= 0)
        return count;
    const int kept = Fit(count - i, capacity - j);
    std::memmove(path + j, path + i, sizeof(NavPolyRef) * size_t(kept));
    std::memcpy(path, visited, sizeof(NavPolyRef) * size_t(j));
    return j + kept;
}

bool PolygonCorridor::init(const nmNavMesh* mesh, int capacity)
{
    release();
    m_Mesh = mesh;
    m_Path = static_cast<NavPolyRef*>(NavAlloc(sizeof(NavPolyRef) * size_t(capacity > 0 ? capacity : 1)));
    if (m_Path == nullptr)
        return false;
    m_Portals.portals = static_cast<NavPortal*>(NavAlloc(sizeof(NavPortal) * size_t(kKeptPortals)));
    if (m_Portals.portals == nullptr)
    {
        release();
        return false;
    }
    m_Portals.capacity = kKeptPortals;
    m_Portals.clear();
    m_Capacity = capacity;
    m_Count = 0;
    m_Flags = kValid;
    m_ChangeStamp = mesh->ChangeStamp();
    return true;
}

void PolygonCorridor::release()
{
    NavFree(m_Path);
    m_Path = nullptr;
    NavFree(m_Portals.portals);
    m_Portals = NavPortalCache{};
    m_Count = 0;
    m_Capacity = 0;
}

void PolygonCorridor::reset(NavPolyRef polygon, const float* position)
{
    NavCopy(m_Position, position);
    NavCopy(m_Target, position);
    m_Path[0] = polygon;
    m_Count = 1;
    m_Flags = kValid;
    m_ChangeStamp = m_Mesh->ChangeStamp();
}

// Reads the last polygon, so the path must not be empty.
void PolygonCorridor::snapToEnd()
{
    NavCopy(m_Position, m_Target);
    m_Path[0] = m_Path[m_Count - 1];
    m_Count = 1;
}

void PolygonCorridor::setCorridor(const float* target, const nmNavMeshQuery* query, const NavPolyRef* polygons,
                                  int count, bool partial)
{
    NavCopy(m_Target, target);
    const int copied = Min(count, m_Capacity);
    std::memcpy(m_Path, polygons, sizeof(NavPolyRef) * size_t(copied > 0 ? copied : 0));
    m_Count = copied;
    m_Flags = uint8_t((copied > 0 ? kValid : 0) | (partial ? kPartial : 0));
    // The given height is replaced by the surface height on the last polygon; when that query
    // fails the target keeps its own.
    float height;
    if (copied > 0 && !NavStatusFailed(query->polygonHeight(m_Path[copied - 1], m_Target, &height)))
        m_Target[1] = height;
}

NavStatus PolygonCorridor::findCorners(float* corners, uint8_t* cornerFlags, NavPolyRef* cornerRefs,
                                       int* cornerCount, int maxCorners, const nmNavMeshQuery* query) const
{
    int count = 0;
    const NavStatus status = query->makeStraightPath(m_Position, m_Target, m_Path, m_Count, corners, cornerFlags,
                                                     cornerRefs, &count, maxCorners, &m_Portals);
    if (count == 0)
    {
        *cornerCount = 0;
        return kNavSuccess;
    }
    // Corners the member already stands on go, except an off-mesh entry.
    int skip = 0;
    while (skip < count && NavDistSqr2D(&corners[skip * 3], m_Position) <= 0.0001f &&
           (cornerFlags[skip] & kStraightPathOffMesh) == 0)
        ++skip;
    if (skip > 0)
    {
        count -= skip;
        std::memmove(corners, corners + skip * 3, sizeof(float) * 3 * size_t(count));
        std::memmove(cornerFlags, cornerFlags + skip, size_t(count));
        if (cornerRefs != nullptr)
            std::memmove(cornerRefs, cornerRefs + skip, sizeof(NavPolyRef) * size_t(count));
    }
    // Nothing past the first off-mesh corner is reported. Of four corners with the first underfoot
    // and the third off-mesh, the skip above leaves three and this cut two.
    for (int k = 0; k < count; ++k)
        if ((cornerFlags[k] & kStraightPathOffMesh) != 0)
        {
            count = k + 1;
            break;
        }
    *cornerCount = count;
    return kNavSuccess | (status & kNavPartialResult);
}

void PolygonCorridor::shortcut(const float* next, const nmNavMeshQuery* query, const nmQueryFilter* filter)
{
    NavPolyRef visited[kMaxShortcutPolygons];
    int visitedCount = 0;
    float t = 0.0f, hit[3], normal[3];
    query->castRayVisited(m_Path[0], m_Position, next, filter, &t, hit, normal, visited, &visitedCount,
                          kMaxShortcutPolygons);
    // A t near 1 means the ray got to next without being stopped, and more than one polygon means
    // it left the first. Otherwise the path stands.
    if (visitedCount > 1 && t > 0.99f)
        m_Count = JoinShortcutAtStart(m_Path, m_Count, m_Capacity, visited, visitedCount);
}

// Runs at most 8 iterations of a search between the path's ends and uses the result even when it
// is unfinished. True means a result was handed to the join, which may still leave the path
// unchanged.
bool PolygonCorridor::optimiseTopology(nmNavMeshQuery* query, const nmQueryFilter* filter)
{
    if (m_Count < 3)
        return false;
    NavPolyRef result[kMaxTopologyPolygons];
    int resultCount = 0;
    NavStatus status = query->beginPathSearch(m_Path[0], m_Path[m_Count - 1], m_Position, m_Target, filter);
    if (NavStatusFailed(status))
        return false;
    status = query->advancePathSearch(kMaxTopologyIterations, nullptr);
    if (!NavStatusSucceeded(status) && !NavStatusInProgress(status))
        return false;
    status = query->endPathSearchFromVisited(m_Path, m_Count, result, &resultCount, kMaxTopologyPolygons);
    if (NavStatusSucceeded(status) && resultCount > 0)
    {
        m_Count = JoinShortcutAtStart(m_Path, m_Count, m_Capacity, result, resultCount);
        return true;
    }
    return false;
}

// Drops the path up to and including the link, so the first polygon becomes the one beyond it: A B
// L C D with link L leaves C D, and B is passed on as the polygon before the link.
bool PolygonCorridor::moveOverOffMeshLink(NavPolyRef link, float* start, float* end, const nmNavMeshQuery* query)
{
    NavPolyRef previous = 0;
    int at = -1;
    for (int k = 0; k < m_Count; ++k)
    {
        if (m_Path[k] == link)
        {
            at = k;
            break;
        }
        previous = m_Path[k];
    }
    if (at < 0 || at == m_Count - 1)
        return false;
    if (at >= 1)
    {
        const int cut = at + 1;
        std::memmove(m_Path, m_Path + cut, sizeof(NavPolyRef) * size_t(m_Count - cut));
        m_Count -= cut;
    }
    // The cut has already been made when this fails; only the position then stays as it was.
    if (NavStatusFailed(query->mesh()->GetOffMeshLinkEndPoints(previous, link, start, end)))
        return false;
    NavCopy(m_Position, end);
    return true;
}

void PolygonCorridor::movePosition(const float* position, nmNavMeshQuery* query, const nmQueryFilter* filter)
{
    // Only x and z are compared, so a change of height alone moves nothing.
    if (position[0] == m_Position[0] && position[2] == m_Position[2])
        return;
    float reached[3];
    NavPolyRef visited[kMaxMoveVisited];
    int visitedCount = 0;
    if (NavStatusFailed(query->slideAlongSurface(m_Path[0], m_Position, position, filter, reached, visited,
                                                 &visitedCount, kMaxMoveVisited)))
    {
        setValid(false);
        return;
    }
    // The join comes first so that the first polygon is the one the slide ended in, and the height
    // is read on it. The old height stays if that query writes none.
    m_Count = JoinVisitedAtStart(m_Path, m_Count, m_Capacity, visited, visitedCount);
    float height = m_Position[1];
    query->polygonHeight(m_Path[0], reached, &height);
    NavCopy(m_Position, reached);
    m_Position[1] = height;
}

void PolygonCorridor::moveTargetPosition(const float* position, nmNavMeshQuery* query, const nmQueryFilter* filter)
{
    float reached[3];
    NavPolyRef visited[kMaxMoveVisited];
    int visitedCount = 0;
    if (NavStatusFailed(query->slideAlongSurface(m_Path[m_Count - 1], m_Target, position, filter, reached, visited,
                                                 &visitedCount, kMaxMoveVisited)))
    {
        setValid(false);
        return;
    }
    // The same order as in movePosition, at the other end: once joined, the last polygon is where
    // the target came to rest.
    m_Count = JoinVisitedAtEnd(m_Path, m_Count, m_Capacity, visited, visitedCount);
    float height = m_Target[1];
    query->polygonHeight(m_Path[m_Count - 1], reached, &height);
    NavCopy(m_Target, reached);
    m_Target[1] = height;
}

// Stamp 0 is the mark for stale, and testing it first means a corridor that was never given a mesh
// is stale without reading the mesh.
bool PolygonCorridor::isStale() const { return m_ChangeStamp == 0 || m_ChangeStamp != m_Mesh->ChangeStamp(); }

void PolygonCorridor::setStale(bool stale) { m_ChangeStamp = stale ? 0 : m_Mesh->ChangeStamp(); }
