#pragma once
#include <cstdint>

#include "Runtime/navigation/core/NavPortalCache.h"
#include "Runtime/navigation/core/NavStatus.h"
#include "Runtime/navigation/core/SearchNodePool.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

/// Which polygons a query may enter (include mask against a polygon's
/// flags) and what each of the 32 layers costs per unit of distance.
struct nmQueryFilter
{
    float costs[32];
    uint32_t includeMask;
};

/// Detailed surface heights for ground polygons, when the asset has them.
class nmHeightQuery
{
public:
    virtual ~nmHeightQuery() = default;
    virtual NavStatus GetHeight(const nmMeshTile* tile, const NavPolygon* polygon, const float* position,
                                float* height) const = 0;
};

/// Corner flags of a straight path.
constexpr uint8_t kStraightPathStart = 0x01;
constexpr uint8_t kStraightPathEnd = 0x02;
constexpr uint8_t kStraightPathOffMesh = 0x04;

/// The search object over one mesh: the path search in slices, the
/// straight path along a corridor, and the local queries. Its pools are
/// sized at creation; no query allocates afterwards. One thread at a time.
class nmNavMeshQuery
{
public:
    static nmNavMeshQuery* create(const nmNavMesh* mesh, int nodeCount);
    static void destroy(nmNavMeshQuery* query);

    // Path search.
    NavStatus beginPathSearch(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                              const nmQueryFilter* filter);
    NavStatus advancePathSearch(int maxIterations, int* doneIterations);
    NavStatus endPathSearch(NavPolyRef* path, int* pathCount, int maxPath);
    NavStatus endPathSearchFromVisited(const NavPolyRef* visited, int visitedCount, NavPolyRef* path, int* pathCount,
                                       int maxPath);
    NavStatus portalBetween(NavPolyRef from, NavPolyRef to, float* left, float* right, uint8_t* fromType,
                            uint8_t* toType) const;
    /// With a portal cache, the portals come from it where it holds them and
    /// go into it where it has room; the corners are the same either way.
    NavStatus makeStraightPath(const float* startPos, const float* endPos, const NavPolyRef* path, int pathCount,
                               float* corners, uint8_t* cornerFlags, NavPolyRef* cornerRefs, int* cornerCount,
                               int maxCorners, NavPortalCache* portals = nullptr) const;
    bool passesFilter(NavPolyRef reference, const nmQueryFilter* filter) const;
    float polygonCost(const nmQueryFilter* filter, NavPolyRef reference) const;
    float polygonCostInTile(const nmQueryFilter* filter, const nmMeshTile* tile, const NavPolygon* polygon) const;

    // Points and heights on polygons.
    NavStatus nearestPointOnPolygon(NavPolyRef reference, const float* position, float* closest) const;
    void nearestPointOnGroundPolygon(const nmMeshTile* tile, const NavPolygon* polygon, NavPolyRef reference,
                                     const float* position, float* closest) const;
    NavStatus nearestPointOnPolygonBoundary(NavPolyRef reference, const float* position, float* closest) const;
    NavStatus polygonHeight(NavPolyRef reference, const float* position, float* height) const;
    NavStatus polygonHeightInTile(const nmMeshTile* tile, const NavPolygon* polygon, const float* position,
                                  float* height) const;

    // Local queries.
    NavStatus findNearestPoly(const float* centre, const float* extents, const nmQueryFilter* filter,
                              NavPolyRef* nearestRef, float* nearestPoint) const;
    NavStatus castRay(NavPolyRef startRef, const float* startPos, const float* endPos, const nmQueryFilter* filter,
                      float* hitT, float* hitNormal, uint32_t* mask, float* pathCost, float* height) const;
    NavStatus castRayVisited(NavPolyRef startRef, const float* startPos, const float* endPos,
                             const nmQueryFilter* filter, float* hitT, float* hitPos, float* hitNormal,
                             NavPolyRef* visited, int* visitedCount, int maxVisited) const;
    NavStatus slideAlongSurface(NavPolyRef startRef, const float* startPos, const float* endPos,
                                const nmQueryFilter* filter, float* resultPos, NavPolyRef* visited,
                                int* visitedCount, int maxVisited);
    NavStatus findNearestEdge(NavPolyRef startRef, const float* centre, const nmQueryFilter* filter, uint32_t* mask,
                              float* normal, float* position);
    NavStatus collectLocalPolygons(NavPolyRef startRef, const float* centre, float radius,
                                   const nmQueryFilter* filter, NavPolyRef* refs, NavPolyRef* parents, int* count,
                                   int maxCount);
    NavStatus collectWallSegments(NavPolyRef reference, const nmQueryFilter* filter, float* segments,
                                  NavPolyRef* segmentRefs, int* count, int maxCount) const;
    bool polygonEdge(NavPolyRef reference, int edge, float* start, float* end) const;
    uint32_t polygonFlags(NavPolyRef reference) const;

    const nmNavMesh* mesh() const { return m_Mesh; }
    void setHeightQuery(const nmHeightQuery* heightQuery) { m_HeightQuery = heightQuery; }
    const SearchNodePool* nodePool() const { return m_NodePool; }

private:
    void clearSearchState();
    /// The current polygon's tile, polygon and link to the neighbour are
    /// null when the current node is a runtime link.
    void expandNeighbour(NavPolyRef neighbour, NavPolyRef parentRef, NavPolyRef currentRef, SearchNode* current,
                         float currentCost, const nmMeshTile* currentTile, const NavPolygon* currentPolygon,
                         const NavLink* link);
    float estimateToEnd(NavPolyRef reference, const nmMeshTile* tile, const NavPolygon* polygon) const;
    /// The part of a ground polygon's edge that a link to a ground polygon
    /// crosses.
    static void groundPortal(const nmMeshTile* tile, const NavPolygon* polygon, const NavLink& link, float* left,
                             float* right);
    NavStatus finishPathSearch(SearchNode* last, NavStatus details, NavPolyRef* path, int* pathCount, int maxPath);
    static int writeChain(SearchNodePool& pool, SearchNode* last, NavPolyRef* path, int maxPath, NavStatus* details);

    const nmNavMesh* m_Mesh;
    const nmHeightQuery* m_HeightQuery;
    NavStatus m_SearchStatus;
    SearchNode* m_BestNode;
    float m_BestHeuristic;
    NavPolyRef m_StartRef;
    NavPolyRef m_EndRef;
    float m_StartPos[3];
    float m_EndPos[3];
    const nmQueryFilter* m_Filter;
    SearchNodePool* m_SmallPool;
    SearchNodePool* m_NodePool;
    SearchOpenList* m_OpenList;
};
