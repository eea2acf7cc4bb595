/*
 * Keeps the crowd's slots for members and obstacles, with their storage, filters and links in use.
 * Per-slot arrays share one index and grow together; free member slots form a list threaded
 * through neighbourCount, while obstacles carry a used flag. Call init first, because it purges
 * the queries, then bindNavMesh, which creates them, then setHeightQuery and addMember. A new
 * walkable mask or a single changed layer cost marks the member's path and queued search stale
 * instead of discarding them. Growth can move the arrays, so references into them must not outlive
 * a call that adds a slot.
 */
#include "Runtime/navigation/crowd/CrowdSimulation.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/NavMemory.h"

namespace
{
// Grows an array of plain records to `capacity`; false (the old storage
// kept) when the allocator refuses.
template <class T>
bool GrowArray(T*& array, int capacity)
{
    void* grown = NavRealloc(array, sizeof(T) * size_t(capacity));
    if (grown == nullptr)
        return false;
    array = static_cast<T*>(grown);
    return true;
}

void AllLayersFilter(nmQueryFilter* filter, uint32_t mask)
{
    for (float& cost : filter->costs)
        cost = 1.0f;
    filter->includeMask = mask;
}
} // namespace

CrowdSimulation::CrowdSimulation()
{
    // Every capacity, count and pointer starts at 0; the queue is its own.
    m_Capacity = m_FreeSlot = m_IterationsPerUpdate = 0;
    // init calls purge before anything is allocated, and purge hands these pointers to the free
    // functions, so they have to be null by then.
    m_Members = nullptr;
    m_Traversals = nullptr;
    m_Filters = nullptr;
    m_Grid = nullptr;
    m_PathBuffer = nullptr;
    m_LinksInUse = nullptr;
    m_LinksInUseCapacity = m_LinksInUseCount = 0;
    m_ActiveMembers = m_ActiveObstacles = nullptr;
    m_StepOrder = nullptr;
    m_StepOrderKeys = nullptr;
    m_NeighbourViews = nullptr;
    m_ActiveMemberCount = m_ActiveObstacleCount = 0;
    m_ObstacleCapacity = m_ObstaclesInUse = 0;
    m_ObstacleUsed = nullptr;
    m_Obstacles = nullptr;
    std::memset(m_SearchExtents, 0, sizeof(m_SearchExtents));
    m_MoveRequests = nullptr;
    m_MoveRequestCount = 0;
    m_Query = nullptr;
    std::memset(&m_Context, 0, sizeof(m_Context));
    m_StepDelta = 0.0f;
    for (nmNavMeshQuery*& query : m_JobQueries)
        query = nullptr;
    std::memset(m_Slices, 0, sizeof(m_Slices));
    m_JobCount = 0;
    m_StepPositions = m_StepVelocities = nullptr;
}

CrowdSimulation::~CrowdSimulation()
{
    purge();
    NavFree(m_LinksInUse);
    m_Queue.release();
}

bool CrowdSimulation::init(int capacity, int iterationsPerUpdate)
{
    // Makes a repeated init start from nothing; it also destroys the queries, so bindNavMesh must
    // follow.
    purge();
    m_IterationsPerUpdate = iterationsPerUpdate;
    for (AvoidanceSettings& settings : m_Avoidance)
        settings = AvoidanceSettings();
    // After the purge the capacity is 0, and growMembers refuses anything not above the current
    // capacity, so init fails for a capacity of 0 or less.
    if (!growMembers(capacity) || !growObstacles(capacity))
        return false;
    m_PathBuffer = static_cast<NavPolyRef*>(NavAlloc(sizeof(NavPolyRef) * kPathBufferSize));
    return m_PathBuffer != nullptr;
}

void CrowdSimulation::purge()
{
    // growMembers builds the members with placement new, free slots included, so each one needs
    // its destructor called before the raw storage goes.
    for (int i = 0; i < m_Capacity; ++i)
        m_Members[i].~CrowdMember();
    NavFree(m_Members);
    NavFree(m_Traversals);
    NavFree(m_Filters);
    NavFree(m_MoveRequests);
    NavFree(m_ActiveMembers);
    NavFree(m_StepOrder);
    NavFree(m_StepOrderKeys);
    NavFree(m_NeighbourViews);
    NavFree(m_ActiveObstacles);
    NavFree(m_ObstacleUsed);
    NavFree(m_Obstacles);
    NavFree(m_PathBuffer);
    NavFree(m_StepPositions);
    NavFree(m_StepVelocities);
    m_StepPositions = m_StepVelocities = nullptr;
    NeighbourGrid::destroy(m_Grid);
    nmNavMeshQuery::destroy(m_Query);
    for (nmNavMeshQuery*& query : m_JobQueries)
    {
        nmNavMeshQuery::destroy(query);
        query = nullptr;
    }
    m_Members = nullptr;
    m_Traversals = nullptr;
    m_Filters = nullptr;
    m_MoveRequests = nullptr;
    m_ActiveMembers = m_ActiveObstacles = nullptr;
    m_StepOrder = nullptr;
    m_StepOrderKeys = nullptr;
    m_NeighbourViews = nullptr;
    m_ObstacleUsed = nullptr;
    m_Obstacles = nullptr;
    m_PathBuffer = nullptr;
    m_Grid = nullptr;
    m_Query = nullptr;
    m_Capacity = m_FreeSlot = 0;
    m_ObstacleCapacity = m_ObstaclesInUse = 0;
    m_ActiveMemberCount = m_ActiveObstacleCount = 0;
    m_MoveRequestCount = 0;
    m_LinksInUseCount = 0;
    m_JobCount = 0;
}

bool CrowdSimulation::bindNavMesh(const nmNavMesh* mesh, float agentRadius)
{
    if (!m_Queue.init(kPathBufferSize, 4096, mesh))
        return false;
    nmNavMeshQuery::destroy(m_Query);
    m_Query = nmNavMeshQuery::create(mesh, kCrowdQueryNodes);
    if (m_Query == nullptr)
        return false;
    // The jobs' queries carry only the small pool of the local queries.
    for (nmNavMeshQuery*& query : m_JobQueries)
    {
        nmNavMeshQuery::destroy(query);
        query = nmNavMeshQuery::create(mesh, 0);
    }
    // A radius of 0.5 gives extents of 1, 0.75 and 1, which addMember and relocateMember use to
    // find the nearest polygon.
    m_SearchExtents[0] = 2.0f * agentRadius;
    m_SearchExtents[1] = 1.5f * agentRadius;
    m_SearchExtents[2] = 2.0f * agentRadius;
    return true;
}

// bindNavMesh creates new queries, so the height query has to be set again after each bind. Before
// the first bind the pointers are null and skipped.
void CrowdSimulation::setHeightQuery(const nmHeightQuery* heightQuery)
{
    if (m_Query != nullptr)
        m_Query->setHeightQuery(heightQuery);
    for (nmNavMeshQuery* query : m_JobQueries)
        if (query != nullptr)
            query->setHeightQuery(heightQuery);
    m_Queue.setHeightQuery(heightQuery);
}

// m_Capacity changes after every array has grown, so a refusal midway leaves some arrays larger
// than needed but the count valid. The free list must be empty on entry, since its head is set to
// the first new slot and remaining free slots would be lost.
bool CrowdSimulation::growMembers(int capacity)
{
    if (capacity <= m_Capacity)
        return false;
    if (!GrowArray(m_Members, capacity) || !GrowArray(m_MoveRequests, capacity) || !GrowArray(m_Filters, capacity) ||
        !GrowArray(m_Traversals, capacity) || !GrowArray(m_ActiveMembers, capacity) ||
        !GrowArray(m_StepOrder, capacity) || !GrowArray(m_StepOrderKeys, capacity) ||
        !GrowArray(m_StepPositions, capacity * 3) || !GrowArray(m_StepVelocities, capacity * 3))
        return false;
    for (int i = m_Capacity; i < capacity; ++i)
    {
        AllLayersFilter(&m_Filters[i], 0xFFFFFFFFu);
        new (&m_Members[i]) CrowdMember();
        m_Members[i].walls.reset();
        // Each new slot links to the next one. Growing from 4 to 8 links 4 to 5 and so on up to 7
        // to 8, where 8, the new capacity, marks the end.
        m_Members[i].neighbourCount = i + 1;
        std::memset(&m_Traversals[i], 0, sizeof(LinkTraversal));
    }
    // The free list ends at the capacity: the new slots follow the old list.
    m_FreeSlot = m_Capacity;
    m_Capacity = capacity;
    rebuildGridStorage();
    return true;
}

bool CrowdSimulation::growObstacles(int capacity)
{
    if (capacity <= m_ObstacleCapacity)
        return true;
    if (!GrowArray(m_ObstacleUsed, capacity) || !GrowArray(m_Obstacles, capacity) ||
        !GrowArray(m_ActiveObstacles, capacity))
        return false;
    // Just the new flags are cleared; those of existing obstacles must survive.
    std::memset(&m_ObstacleUsed[m_ObstacleCapacity], 0, size_t(capacity - m_ObstacleCapacity));
    m_ObstacleCapacity = capacity;
    rebuildGridStorage();
    return true;
}

// Both growth methods call this because views and grid cover members and obstacles together: a
// capacity of 50 each gives 100 views and a grid initialised with 400.
void CrowdSimulation::rebuildGridStorage()
{
    NeighbourGrid* grid = NeighbourGrid::create();
    if (grid == nullptr)
        return;
    void* views = NavRealloc(m_NeighbourViews, sizeof(CrowdNeighbourView) * size_t(m_Capacity + m_ObstacleCapacity));
    if (views != nullptr)
        m_NeighbourViews = static_cast<CrowdNeighbourView*>(views);
    if (views == nullptr || !grid->init((m_Capacity + m_ObstacleCapacity) * 4))
    {
        NeighbourGrid::destroy(grid);
        return;
    }
    NeighbourGrid::destroy(m_Grid);
    m_Grid = grid;
}

// The slot leaves the free list after the polygon lookup and the corridor's init have succeeded,
// so a failure there leaves the list as it was and the caller's slot at -1.
bool CrowdSimulation::addMember(const float* position, const CrowdMemberParams& params, int* slot)
{
    *slot = -1;
    if (m_FreeSlot == m_Capacity && !growMembers(m_Capacity == 0 ? 1 : m_Capacity * 2))
        return false;
    const int taken = m_FreeSlot;
    CrowdMember& member = m_Members[taken];
    // Read now because neighbourCount, the link to the next free slot, is reset to 0 below.
    const int next = member.neighbourCount;

    // The slot's own filter may still carry its previous member's mask, so the lookup uses a
    // temporary one built from the new parameters.
    nmQueryFilter any;
    AllLayersFilter(&any, params.walkableMask);
    NavPolyRef nearest = 0;
    float point[3];
    if (m_Query == nullptr || m_Query->mesh() == nullptr ||
        NavStatusFailed(m_Query->findNearestPoly(position, m_SearchExtents, &any, &nearest, point)) || nearest == 0)
        return false;
    if (!member.corridor.init(m_Query->mesh(), kPathBufferSize))
        return false;

    m_FreeSlot = next;
    *slot = taken;
    member.corridor.reset(nearest, point);
    member.walls.reset();
    setMemberParams(taken, params);
    member.neighbourCount = 0;
    member.cornerCount = 0;
    std::memset(member.displacement, 0, sizeof(member.displacement));
    std::memset(member.desiredVelocity, 0, sizeof(member.desiredVelocity));
    std::memset(member.velocity, 0, sizeof(member.velocity));
    std::memset(member.plannedVelocity, 0, sizeof(member.plannedVelocity));
    std::memset(member.stepVelocity, 0, sizeof(member.stepVelocity));
    NavCopy(member.position, point);
    member.remainingDistance = -1.0f;
    member.topologyTimer = 0.0f;
    member.desiredSpeed = 0.0f;
    member.state = kCrowdIdle;
    member.active = 1;
    member.halted = 0;
    member.override = 0;
    member.pendingRequest = 0;
    return true;
}

void CrowdSimulation::removeMember(int* slot)
{
    const int i = *slot;
    // An index of -1, as addMember leaves on failure, is ignored.
    if (i < 0 || i >= m_Capacity)
        return;
    completeLinkTraversal(i);
    // The slot's next member must not inherit its move request, nor wait
    // behind its search.
    int kept = 0;
    for (int k = 0; k < m_MoveRequestCount; ++k)
    {
        if (m_MoveRequests[k].member == i)
            cancelQueuedSearch(m_MoveRequests[k]);
        else
            m_MoveRequests[kept++] = m_MoveRequests[k];
    }
    m_MoveRequestCount = kept;
    CrowdMember& member = m_Members[i];
    member.pendingRequest = 0;
    member.active = 0;
    member.corridor.release();
    // The slot goes to the head of the free list and is the next to be reused: with the head at 5,
    // removing 2 links 2 to 5 and makes 2 the head.
    member.neighbourCount = m_FreeSlot;
    m_FreeSlot = i;
    *slot = -1;
}

void CrowdSimulation::setMemberParams(int slot, const CrowdMemberParams& params)
{
    CrowdMember& member = m_Members[slot];
    member.params = params;
    // The settings exist for five qualities only.
    if (member.params.avoidanceQuality >= kCrowdAvoidanceLevels)
        member.params.avoidanceQuality = kCrowdAvoidanceLevels - 1;
    // An unchanged mask skips the invalidation, so other parameters can be set without disturbing
    // the path.
    if (params.walkableMask != m_Filters[slot].includeMask)
    {
        m_Filters[slot].includeMask = params.walkableMask;
        invalidatePath(slot);
    }
}

void CrowdSimulation::invalidatePath(int slot)
{
    CrowdMember& member = m_Members[slot];
    if (member.cornerCount > 0 || member.corridor.count() > 1 || member.corridor.isPartial())
        member.corridor.setStale(true);
    if (member.pendingRequest == 0)
        return;
    // Requests with queueId 0 are skipped: they have no search yet and will be submitted with the
    // current filter.
    for (int k = 0; k < m_MoveRequestCount; ++k)
        if (m_MoveRequests[k].member == slot && m_MoveRequests[k].queueId != 0)
            m_Queue.markStale(m_MoveRequests[k].queueId);
}

void CrowdSimulation::setMemberVelocity(int slot, const float* velocity) { NavCopy(m_Members[slot].velocity, velocity); }

void CrowdSimulation::setMemberLayerCost(int slot, int layer, float cost)
{
    if (layer < 0 || layer >= 32 || m_Filters[slot].costs[layer] == cost)
        return;
    m_Filters[slot].costs[layer] = cost;
    if (m_Members[slot].active != 0)
        invalidatePath(slot);
}

void CrowdSimulation::setMemberLayerCosts(int slot, const float* costs, int n)
{
    // Entries beyond layer 31 are ignored, and an n below 32 leaves the remaining costs unchanged.
    for (int layer = 0; layer < n && layer < 32; ++layer)
        m_Filters[slot].costs[layer] = costs[layer];
}

// Free slots are written too, so members added later start with this cost; addMember does not
// touch the costs.
void CrowdSimulation::setLayerCost(int layer, float cost)
{
    for (int slot = 0; slot < m_Capacity; ++slot)
        setMemberLayerCost(slot, layer, cost);
}

// Ends a traversal at once by placing the member at the link's end. Link 0 means none is under
// way, so the call changes nothing for members not on a link.
void CrowdSimulation::completeLinkTraversal(int slot)
{
    LinkTraversal& traversal = m_Traversals[slot];
    if (traversal.link == 0)
        return;
    for (int k = 0; k < m_LinksInUseCount; ++k)
        if (m_LinksInUse[k] == traversal.link)
        {
            m_LinksInUse[k] = m_LinksInUse[--m_LinksInUseCount];
            break;
        }
    traversal.link = 0;
    m_Members[slot].state = kCrowdWalking;
    NavCopy(m_Members[slot].position, traversal.linkEnd);
}

bool CrowdSimulation::isLinkInUse(NavPolyRef reference) const
{
    for (int k = 0; k < m_LinksInUseCount; ++k)
        if (m_LinksInUse[k] == reference)
            return true;
    return false;
}

void CrowdSimulation::markLinkInUse(NavPolyRef reference)
{
    if (isLinkInUse(reference) || m_LinksInUseCount >= m_LinksInUseCapacity)
        return;
    m_LinksInUse[m_LinksInUseCount++] = reference;
}

bool CrowdSimulation::addObstacle(int* slot)
{
    *slot = -1;
    int taken = -1;
    if (m_ObstaclesInUse < m_ObstacleCapacity)
    {
        for (int i = 0; i < m_ObstacleCapacity && taken < 0; ++i)
            if (m_ObstacleUsed[i] == 0)
                taken = i;
    }
    else
    {
        // When full, the first slot added by growth has the old capacity as its index: growing 4
        // to 8 yields slot 4.
        const int first = m_ObstacleCapacity;
        if (!growObstacles(first == 0 ? 1 : first * 2))
            return false;
        taken = first;
    }
    if (taken < 0)
        return false;
    m_ObstacleUsed[taken] = 1;
    ++m_ObstaclesInUse;
    // A reused slot would otherwise show the previous obstacle's shape and motion until the
    // setters run.
    std::memset(&m_Obstacles[taken], 0, sizeof(CrowdObstacle));
    *slot = taken;
    return true;
}

void CrowdSimulation::removeObstacle(int* slot)
{
    const int i = *slot;
    // Checking the flag keeps a second removal from lowering the count twice.
    if (i < 0 || i >= m_ObstacleCapacity || m_ObstacleUsed[i] == 0)
        return;
    m_ObstacleUsed[i] = 0;
    --m_ObstaclesInUse;
    *slot = -1;
}

// The obstacle setters do not check the slot; it must come from addObstacle and not have been
// removed.
void CrowdSimulation::setObstaclePosition(int slot, const float* position)
{
    NavCopy(m_Obstacles[slot].position, position);
}

void CrowdSimulation::setObstacleVelocity(int slot, const float* velocity)
{
    NavCopy(m_Obstacles[slot].velocity, velocity);
}

void CrowdSimulation::setObstacleShape(int slot, float radius, float height)
{
    m_Obstacles[slot].radius = radius;
    m_Obstacles[slot].height = height;
}
