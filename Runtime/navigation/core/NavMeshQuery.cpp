/*
 * Builds and tears down the query object and answers what the path search asks of a reference: may
 * it be entered, and what does a unit of distance on it cost. Both answers first try the reference
 * as a polygon of a tile and fall back to a runtime link when that fails. The path search calls
 * these per expanded node, and the state that clearSearchState resets is what it carries from
 * slice to slice.
 */
#include "Runtime/navigation/core/NavMeshQuery.h"

#include <cfloat>
#include <cstring>
#include <new>

#include "Runtime/navigation/core/NavMemory.h"

namespace
{
// Smallest power of two that is at least a quarter of the node count, so about four nodes share a
// bucket when the pool is full. For 100 nodes, wanted is 25 and the result is 32.
int BucketsFor(int nodeCount)
{
    int buckets = 1;
    const int wanted = (nodeCount + 3) / 4;
    while (buckets < wanted)
        buckets <<= 1;
    return buckets;
}
} // namespace

nmNavMeshQuery* nmNavMeshQuery::create(const nmNavMesh* mesh, int nodeCount)
{
    if (nodeCount < 0 || nodeCount > 65535)
        return nullptr;
    void* memory = NavAlloc(sizeof(nmNavMeshQuery));
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, sizeof(nmNavMeshQuery));
    auto* query = new (memory) nmNavMeshQuery;
    query->m_Mesh = mesh;
    query->m_SmallPool = SearchNodePool::Create(64, 32);
    bool ok = query->m_SmallPool != nullptr;
    // With a node count of 0 the query has no node pool or open list; beginPathSearch then refuses
    // to start.
    if (ok && nodeCount > 0)
    {
        query->m_NodePool = SearchNodePool::Create(nodeCount, BucketsFor(nodeCount));
        query->m_OpenList = SearchOpenList::Create(nodeCount);
        ok = query->m_NodePool != nullptr && query->m_OpenList != nullptr;
    }
    // One exit for a partial build: destroy takes the pools that were made along with the object.
    if (!ok)
    {
        destroy(query);
        return nullptr;
    }
    return query;
}

void nmNavMeshQuery::destroy(nmNavMeshQuery* query)
{
    if (query == nullptr)
        return;
    SearchNodePool::Destroy(query->m_SmallPool);
    SearchNodePool::Destroy(query->m_NodePool);
    SearchOpenList::Destroy(query->m_OpenList);
    // The object was built by placement new in a NavAlloc block, so its destructor is called by
    // hand and the block goes to NavFree. The pools go first, while the members naming them can
    // still be read.
    query->~nmNavMeshQuery();
    NavFree(query);
}

// Drops the search but keeps the mesh, height query and pools for the next one.
void nmNavMeshQuery::clearSearchState()
{
    m_SearchStatus = 0;
    m_BestNode = nullptr;
    m_BestHeuristic = 0.0f;
    m_StartRef = 0;
    m_EndRef = 0;
    std::memset(m_StartPos, 0, sizeof(m_StartPos));
    std::memset(m_EndPos, 0, sizeof(m_EndPos));
    m_Filter = nullptr;
}

bool nmNavMeshQuery::passesFilter(NavPolyRef reference, const nmQueryFilter* filter) const
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(reference, &tile, &polygon)))
    {
        // A runtime link passes by its layer, once it reaches the mesh.
        const RuntimeOffMeshLink* link = m_Mesh->GetRuntimeOffMeshLink(reference);
        return link != nullptr && link->area < 32 && (filter->includeMask & (1u << link->area)) != 0 &&
               link->firstLink != -1;
    }
    return (filter->includeMask & polygon->flags) != 0;
}

// An override replaces the layer cost instead of scaling it. FLT_MAX stands for no usable cost,
// including layers past the filter's 32 entries.
float nmNavMeshQuery::polygonCost(const nmQueryFilter* filter, NavPolyRef reference) const
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(reference, &tile, &polygon)))
    {
        const RuntimeOffMeshLink* link = m_Mesh->GetRuntimeOffMeshLink(reference);
        if (link == nullptr)
            return FLT_MAX;
        if (link->link.costOverride != -1.0f)
            return link->link.costOverride;
        return link->area < 32 ? filter->costs[link->area] : FLT_MAX;
    }
    return polygonCostInTile(filter, tile, polygon);
}

float nmNavMeshQuery::polygonCostInTile(const nmQueryFilter* filter, const nmMeshTile* tile,
                                        const NavPolygon* polygon) const
{
    if (polygon->Type() == kNavPolygonOffMesh)
    {
        // Off-mesh polygons lie in the order of their records, starting at offMeshBase: with a
        // base of 40, polygon 42 uses record 2.
        const int k = int(polygon - tile->polygons) - tile->header->offMeshBase;
        if (k >= 0 && k < tile->header->offMeshLinkCount && tile->offMeshLinks[k].costOverride != -1.0f)
            return tile->offMeshLinks[k].costOverride;
    }
    return polygon->Area() < 32 ? filter->costs[polygon->Area()] : FLT_MAX;
}
