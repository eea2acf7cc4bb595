// The A* search over polygons, in slices: begin, advance by an iteration
// budget, end by writing the corridor.
#include <cstring>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/NavMeshQuery.h"

namespace
{
// Keeps the estimate just under the straight distance: 10 units away counts as 9.99. Where layers
// cost at least 1 per unit, the estimate then stays below the real remaining cost.
constexpr float kHeuristicScale = 0.999f;
}

NavStatus nmNavMeshQuery::beginPathSearch(NavPolyRef startRef, NavPolyRef endRef, const float* startPos,
                                          const float* endPos, const nmQueryFilter* filter)
{
    clearSearchState();
    // Failure is set first, so that each early return below leaves a search that the advance and
    // end calls refuse.
    m_SearchStatus = kNavFailure;
    m_StartRef = startRef;
    m_EndRef = endRef;
    NavCopy(m_StartPos, startPos);
    NavCopy(m_EndPos, endPos);
    // Only the pointer is kept: the filter must stay alive and unchanged until the search has
    // ended.
    m_Filter = filter;

    if (startRef == 0 || endRef == 0 || !m_Mesh->IsValidPolyRef(startRef) || !m_Mesh->IsValidPolyRef(endRef) ||
        m_NodePool == nullptr)
        return kNavFailure | kNavInvalidParam;
    if (!passesFilter(startRef, filter))
        return kNavFailure;
    // No search is needed, and m_BestNode stays null. The end calls recognise this case by the
    // equal references and write a path of one polygon.
    if (startRef == endRef)
    {
        m_SearchStatus = kNavSuccess;
        return m_SearchStatus;
    }

    m_NodePool->Clear();
    m_OpenList->Clear();
    SearchNode* start = m_NodePool->Get(startRef);
    NavCopy(start->position, startPos);
    float closest[3];
    // Seeded with the start position because the status of the next call is not looked at, and the
    // estimate needs a point either way.
    NavCopy(closest, startPos);
    nearestPointOnPolygon(startRef, endPos, closest);
    start->cost = 0.0f;
    start->total = NavDist(endPos, closest) * kHeuristicScale;
    // Assigned, not or-ed in: the start carries no parent, and that is where the parent chains
    // end.
    start->parentAndState = SearchNode::kOpen;
    m_OpenList->Push(start);
    m_BestNode = start;
    m_BestHeuristic = start->total;
    m_SearchStatus = kNavInProgress;
    return m_SearchStatus;
}

// Runs up to maxIterations node expansions and can be called again while the status is in
// progress. A finished or failed search just returns its status.
NavStatus nmNavMeshQuery::advancePathSearch(int maxIterations, int* doneIterations)
{
    if (!NavStatusInProgress(m_SearchStatus))
        return m_SearchStatus;
    // Tiles may have changed since the last slice, so both ends are checked again before any node
    // is expanded.
    if (!m_Mesh->IsValidPolyRef(m_StartRef) || !m_Mesh->IsValidPolyRef(m_EndRef))
    {
        m_SearchStatus = kNavFailure;
        return m_SearchStatus;
    }

    int iterations = 0;
    while (iterations < maxIterations && !m_OpenList->Empty())
    {
        SearchNode* current = m_OpenList->Pop();
        current->parentAndState &= ~SearchNode::kOpen;
        current->parentAndState |= SearchNode::kClosed;
        ++iterations;

        const NavPolyRef currentRef = current->reference;
        // The goal counts when it is popped, not when it is first seen, so a cheaper way found in
        // between can still replace its parent. Detail bits gathered so far, such as out of nodes,
        // are kept.
        if (currentRef == m_EndRef)
        {
            m_BestNode = current;
            m_SearchStatus = kNavSuccess | (m_SearchStatus & kNavDetailMask);
            if (doneIterations != nullptr)
                *doneIterations = iterations;
            return m_SearchStatus;
        }

        // A polygon, or else a runtime link, which has a tile but no polygon.
        const nmMeshTile* tile = nullptr;
        const NavPolygon* polygon = nullptr;
        if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(currentRef, &tile, &polygon)))
        {
            polygon = nullptr;
            tile = m_Mesh->GetRuntimeOffMeshLink(currentRef) != nullptr ? m_Mesh->GetTileByRef(currentRef) : nullptr;
        }
        NavPolyRef parentRef = 0;
        const SearchNode* parent = m_NodePool->NodeAt(current->Parent());
        if (parent != nullptr)
            parentRef = parent->reference;
        // The mesh changed under the search between slices.
        if (tile == nullptr || (parent != nullptr && !m_Mesh->IsValidPolyRef(parentRef) &&
                                m_Mesh->GetRuntimeOffMeshLink(parentRef) == nullptr))
        {
            m_SearchStatus = kNavFailure;
            if (doneIterations != nullptr)
                *doneIterations = iterations;
            return m_SearchStatus;
        }

        // With the polygon at hand its tile lookup is not repeated; a runtime link goes through
        // the general function.
        const float currentCost =
            polygon != nullptr ? polygonCostInTile(m_Filter, tile, polygon) : polygonCost(m_Filter, currentRef);
        // Runtime links hang on the tile apart from the polygon's own chain. They pass no link or
        // polygon, which sends expandNeighbour to portalBetween.
        for (const NavLink* link = m_Mesh->GetFirstRuntimeLink(tile, currentRef); link != nullptr;
             link = m_Mesh->GetNextRuntimeLink(tile, link))
            expandNeighbour(link->target, parentRef, currentRef, current, currentCost, nullptr, nullptr, nullptr);
        if (polygon != nullptr)
            for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next)
                expandNeighbour(tile->links[i].target, parentRef, currentRef, current, currentCost, tile, polygon,
                                &tile->links[i]);
    }

    // Nothing is left to expand, so the search is over although the goal was not reached. It still
    // counts as success; endPathSearch adds the partial detail because the best node is not the
    // goal.
    if (m_OpenList->Empty())
        m_SearchStatus = kNavSuccess | (m_SearchStatus & kNavDetailMask);
    if (doneIterations != nullptr)
        *doneIterations = iterations;
    return m_SearchStatus;
}

// Relaxes one step of the search: filters the neighbour, places its node on the shared portal,
// works out its cost, and opens or reopens it if this way is cheaper. Going straight back to the
// parent is skipped.
void nmNavMeshQuery::expandNeighbour(NavPolyRef neighbourRef, NavPolyRef parentRef, NavPolyRef currentRef,
                                     SearchNode* current, float currentCost, const nmMeshTile* currentTile,
                                     const NavPolygon* currentPolygon, const NavLink* link)
{
    if (neighbourRef == 0 || neighbourRef == parentRef)
        return;
    // The neighbour is resolved once: a polygon, or else a runtime link.
    const nmMeshTile* neighbourTile = nullptr;
    const NavPolygon* neighbourPolygon = nullptr;
    const bool isPolygon = !NavStatusFailed(m_Mesh->GetTileAndPolyByRef(neighbourRef, &neighbourTile, &neighbourPolygon));
    if (isPolygon ? (neighbourPolygon->flags & m_Filter->includeMask) == 0 : !passesFilter(neighbourRef, m_Filter))
        return;
    SearchNode* neighbour = m_NodePool->Get(neighbourRef);
    if (neighbour == nullptr)
    {
        // The pool is full: this neighbour is dropped and the search goes on with the nodes it
        // has. The detail bit tells the caller that the path may not be the best.
        m_SearchStatus |= kNavOutOfNodes;
        return;
    }

    const uint32_t state = neighbour->parentAndState & (SearchNode::kOpen | SearchNode::kClosed);
    // The position is set on the first visit only. Later visits keep it, so costs from different
    // parents are compared at the same point.
    if (state == 0)
    {
        float left[3], right[3];
        uint8_t fromType, toType;
        // Between ground polygons the link at hand is the first one to the
        // neighbour, the one the general lookup would find.
        if (link != nullptr && isPolygon && currentPolygon->Type() != kNavPolygonOffMesh &&
            neighbourPolygon->Type() != kNavPolygonOffMesh)
            groundPortal(currentTile, currentPolygon, *link, left, right);
        else if (NavStatusFailed(portalBetween(currentRef, neighbourRef, left, right, &fromType, &toType)))
            return;
        float d[3];
        NavSub(d, right, left);
        const float lengthSqr = NavDot(d, d);
        // A portal shorter than 0.01 units counts as a point, which also avoids dividing by a
        // length near zero.
        if (lengthSqr > 0.0001f)
        {
            float toCurrent[3];
            NavSub(toCurrent, current->position, left);
            // Nearest point of the portal to the current node, held 5% away from either end. With
            // left at x 0, right at x 10 and the node at x 12, t is 1.2, becomes 0.95, and the
            // position is x 9.5.
            float t = NavDot(toCurrent, d) / lengthSqr;
            if (t < 0.05f)
                t = 0.05f;
            if (t > 0.95f)
                t = 0.95f;
            for (int k = 0; k < 3; ++k)
                neighbour->position[k] = left[k] + d[k] * t;
        }
        else
            NavCopy(neighbour->position, left);
    }

    // The step is priced by the polygon being left, not the one entered.
    float cost = current->cost + NavDist(neighbour->position, current->position) * currentCost;
    float heuristic = 0.0f;
    // The last leg, from the portal to the end position, is added at the goal's own cost. The
    // total is then the full path cost and the estimate is 0.
    if (neighbourRef == m_EndRef)
        cost += NavDist(m_EndPos, neighbour->position) * polygonCost(m_Filter, neighbourRef);
    else
    {
        // The goal stays put during a search: a node's estimate is made once.
        if (neighbour->heuristic < 0.0f)
            neighbour->heuristic =
                estimateToEnd(neighbourRef, isPolygon ? neighbourTile : nullptr, isPolygon ? neighbourPolygon : nullptr);
        heuristic = neighbour->heuristic;
    }

    // Remembers the node that came closest to the goal, for a path that ends short of it.
    if (heuristic < m_BestHeuristic)
    {
        m_BestHeuristic = heuristic;
        m_BestNode = neighbour;
    }

    const float total = cost + heuristic;
    if ((state & SearchNode::kOpen) != 0 && total >= neighbour->total)
        return;
    // A closed node is not final: a lower total lets it through, and it is then taken out of the
    // closed state and pushed again.
    if ((state & SearchNode::kClosed) != 0 && total >= neighbour->total)
        return;

    neighbour->SetParent(m_NodePool->IndexOf(current));
    neighbour->parentAndState &= ~SearchNode::kClosed;
    neighbour->reference = neighbourRef;
    neighbour->cost = cost;
    neighbour->total = total;
    // A node already in the open list is moved to its new place; pushing it would enter it twice.
    if ((state & SearchNode::kOpen) != 0)
        m_OpenList->Modify(neighbour);
    else
    {
        neighbour->parentAndState |= SearchNode::kOpen;
        m_OpenList->Push(neighbour);
    }
}

// Lower estimate of the distance to the end position. Ground polygons use the tile and polygon
// already resolved, other references the general lookup.
float nmNavMeshQuery::estimateToEnd(NavPolyRef reference, const nmMeshTile* tile, const NavPolygon* polygon) const
{
    float closest[3];
    if (polygon != nullptr && polygon->Type() != kNavPolygonOffMesh)
    {
        nearestPointOnGroundPolygon(tile, polygon, reference, m_EndPos, closest);
        return NavDist(closest, m_EndPos) * kHeuristicScale;
    }
    if (!NavStatusFailed(nearestPointOnPolygon(reference, m_EndPos, closest)))
        return NavDist(closest, m_EndPos) * kHeuristicScale;
    if (const RuntimeOffMeshLink* link = m_Mesh->GetRuntimeOffMeshLink(reference))
    {
        // A runtime link counts from whichever end lies nearer the goal, so the estimate does not
        // depend on the direction of travel.
        const float toStart = NavDist(m_EndPos, link->link.start), toEnd = NavDist(m_EndPos, link->link.end);
        return toStart < toEnd ? toStart : toEnd;
    }
    return 0.0f;
}

// Parents point from the goal to the start, while the path is wanted the other way round. A chain
// C, B, A becomes A, B, C; with maxPath 2 only A and B are written and the detail is set. The
// nodes' parents are overwritten, so the chain cannot be read this way twice.
int nmNavMeshQuery::writeChain(SearchNodePool& pool, SearchNode* last, NavPolyRef* path, int maxPath,
                               NavStatus* details)
{
    // Reverse the parent chain in place, then walk it from the start.
    SearchNode* previous = nullptr;
    SearchNode* node = last;
    while (node != nullptr)
    {
        SearchNode* next = pool.NodeAt(node->Parent());
        node->SetParent(pool.IndexOf(previous));
        previous = node;
        node = next;
    }
    int count = 0;
    for (node = previous; node != nullptr; node = pool.NodeAt(node->Parent()))
    {
        path[count++] = node->reference;
        if (count >= maxPath)
        {
            *details |= kNavBufferTooSmall;
            break;
        }
    }
    return count;
}

NavStatus nmNavMeshQuery::finishPathSearch(SearchNode* last, NavStatus details, NavPolyRef* path, int* pathCount,
                                           int maxPath)
{
    int count = 0;
    if (m_StartRef == m_EndRef)
        path[count++] = m_StartRef;
    else
        count = writeChain(*m_NodePool, last, path, maxPath, &details);
    // Cleared only after the chain is written, as the references compared above are part of that
    // state. The details were copied out by the caller beforehand.
    clearSearchState();
    *pathCount = count;
    return kNavSuccess | details;
}

// May also end a search that is still in progress: the path then leads to the best node so far and
// is marked partial unless that is the goal.
NavStatus nmNavMeshQuery::endPathSearch(NavPolyRef* path, int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (NavStatusFailed(m_SearchStatus) || maxPath < 1)
    {
        clearSearchState();
        return kNavFailure;
    }
    NavStatus details = m_SearchStatus & kNavDetailMask;
    // The references are compared first because m_BestNode is null when start and end are the same
    // polygon.
    if (m_StartRef != m_EndRef && m_BestNode->reference != m_EndRef)
        details |= kNavPartialResult;
    return finishPathSearch(m_BestNode, details, path, pathCount, maxPath);
}

// Ends the search on a path the caller already follows: the chain leads to the last visited
// polygon that the search has a node for, not to the best node.
NavStatus nmNavMeshQuery::endPathSearchFromVisited(const NavPolyRef* visited, int visitedCount, NavPolyRef* path,
                                                   int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (visitedCount <= 0)
        return kNavFailure;
    if (NavStatusFailed(m_SearchStatus) || maxPath < 1)
    {
        clearSearchState();
        return kNavFailure;
    }
    SearchNode* node = nullptr;
    if (m_StartRef != m_EndRef)
    {
        // Walks back from the newest entry. If visited is A, B, C and the search never met C, the
        // path ends at B.
        for (int i = visitedCount - 1; i >= 0 && node == nullptr; --i)
            node = m_NodePool->Find(visited[i]);
        if (node == nullptr)
            return kNavFailure;
    }
    return finishPathSearch(node, m_SearchStatus & kNavDetailMask, path, pathCount, maxPath);
}
