#pragma once
// The crowd of the loaded mesh: a slot per member and per moving obstacle,
// a shared path-request queue, the neighbour grid, and the step state of
// one update (its context, queries and job slices), which belongs to the
// crowd object so that crowds never share it.
#include <cstdint>

#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/crowd/CrowdJobPlan.h"
#include "Runtime/navigation/crowd/CrowdMember.h"
#include "Runtime/navigation/crowd/NeighbourGrid.h"
#include "Runtime/navigation/crowd/PathRequestQueue.h"

class nmContext;

class CrowdSimulation
{
public:
    static constexpr int kPathBufferSize = 256;
    static constexpr int kCrowdQueryNodes = 512;

    CrowdSimulation();
    ~CrowdSimulation();
    CrowdSimulation(const CrowdSimulation&) = delete;
    CrowdSimulation& operator=(const CrowdSimulation&) = delete;

    // Set-up.
    bool init(int capacity, int iterationsPerUpdate);
    void purge();
    bool bindNavMesh(const nmNavMesh* mesh, float agentRadius);
    void setHeightQuery(const nmHeightQuery* heightQuery);
    const AvoidanceSettings& getAvoidanceSettings(int i) const { return m_Avoidance[i]; }
    void setAvoidanceSettings(int i, const AvoidanceSettings& settings) { m_Avoidance[i] = settings; }
    /// Builds the step's lists, context and grid; the worker count plans the jobs.
    void update(float dt, nmContext* profiler);

    // Members, by slot.
    bool addMember(const float* position, const CrowdMemberParams& params, int* slot);
    void removeMember(int* slot);
    void setMemberParams(int slot, const CrowdMemberParams& params);
    const CrowdMember& getMember(int slot) const { return m_Members[slot]; }
    const nmQueryFilter& getMemberFilter(int slot) const { return m_Filters[slot]; }
    void haltMember(int slot) { m_Members[slot].halted = 1; }
    void resumeMember(int slot) { m_Members[slot].halted = 0; }
    void setMemberVelocity(int slot, const float* velocity);
    void setMemberLayerCost(int slot, int layer, float cost);
    void setMemberLayerCosts(int slot, const float* costs, int n);
    void setLayerCost(int layer, float cost);
    const LinkTraversal& getLinkTraversal(int slot) const { return m_Traversals[slot]; }
    void setLinkTraversalRef(int slot, NavPolyRef reference) { m_Traversals[slot].link = reference; }
    void completeLinkTraversal(int slot);
    bool isLinkInUse(NavPolyRef reference) const;
    void markLinkInUse(NavPolyRef reference);

    // Obstacles, by slot.
    bool addObstacle(int* slot);
    void removeObstacle(int* slot);
    void setObstaclePosition(int slot, const float* position);
    void setObstacleVelocity(int slot, const float* velocity);
    void setObstacleShape(int slot, float radius, float height);
    const CrowdObstacle& getObstacle(int slot) const { return m_Obstacles[slot]; }

    int memberCapacity() const { return m_Capacity; }
    int obstacleCapacity() const { return m_ObstacleCapacity; }
    int activeMemberCount() const { return m_ActiveMemberCount; }
    int activeObstacleCount() const { return m_ActiveObstacleCount; }
    const int32_t* activeMembers() const { return m_ActiveMembers; }
    const NeighbourGrid* grid() const { return m_Grid; }
    const nmNavMeshQuery* query() const { return m_Query; }
    const float* searchExtents() const { return m_SearchExtents; }
    /// The last update's job plan: how many jobs, and each slice's size.
    int jobCount() const { return m_JobCount; }
    const CrowdJobSlice& jobSlice(int k) const { return m_Slices[k]; }

    // Paths and placement (the agent's calls).
    void setMemberPath(int slot, const float* start, const float* end, const NavPolyRef* polygons, int count,
                       bool partial);
    bool relocateMember(int slot);
    void setMemberPosition(int slot, const float* position);
    void moveMember(int slot, const float* position);
    float remainingDistance(int slot);
    const float* steeringTarget(int slot) const;

    // Move targets.
    bool requestMoveTarget(int slot, NavPolyRef polygon, const float* position);
    bool adjustMoveTarget(int slot, NavPolyRef polygon, const float* position);
    void resetMoveTarget(int slot);
    int moveRequestCount() const { return m_MoveRequestCount; }
    const MoveRequest& moveRequest(int k) const { return m_MoveRequests[k]; }

private:
    using SliceStep = void (CrowdSimulation::*)(int slice);
    struct JobArgument
    {
        CrowdSimulation* crowd;
        SliceStep step;
        int slice;
    };
    static uint32_t RunSliceJob(void* argument);
    void runPerSlice(SliceStep step);

    // The member steps of one update, in order.
    void stepNeighbours(int slice);
    void stepCorners(int slice);
    void stepLinkEntry();
    void stepSteering(int slice);
    void stepPlanning(int slice);
    void stepIntegration(int slice);
    void stepCollisions();
    void stepLinkMotion();
    void stepFollowing(int slice);
    void snapshotMotion();
    /// What the steps read of a neighbour by step id: from the copy taken
    /// before steering, so that every job sees the same state.
    void neighbourState(int id, const float** position, const float** velocity, float* radius) const;

    void updateMoveRequests();
    void finishMoveRequests();
    void optimiseTopologies(float dt);
    MoveRequest* findMoveRequest(int slot);
    MoveRequest* appendMoveRequest(int slot);
    void cancelQueuedSearch(MoveRequest& request);

    bool growMembers(int capacity);
    bool growObstacles(int capacity);
    void rebuildGridStorage();
    void rebuildGrid();
    void invalidatePath(int slot);
    void orderMembersByPlace();
    void planJobs();

    int32_t m_Capacity;
    int32_t m_FreeSlot;
    int32_t m_IterationsPerUpdate;
    CrowdMember* m_Members;
    LinkTraversal* m_Traversals;
    nmQueryFilter* m_Filters;
    PathRequestQueue m_Queue;
    AvoidanceSettings m_Avoidance[kCrowdAvoidanceLevels];
    NeighbourGrid* m_Grid;
    NavPolyRef* m_PathBuffer;
    NavPolyRef* m_LinksInUse;
    int32_t m_LinksInUseCapacity;
    int32_t m_LinksInUseCount;
    int32_t* m_ActiveMembers;
    // The grid's items as the neighbour search reads them, by grid id.
    CrowdNeighbourView* m_NeighbourViews;
    // The active slots in the order the per-member steps take them, and its sort keys.
    int32_t* m_StepOrder;
    uint64_t* m_StepOrderKeys;
    int32_t* m_ActiveObstacles;
    int32_t m_ActiveMemberCount;
    int32_t m_ActiveObstacleCount;
    int32_t m_ObstacleCapacity;
    int32_t m_ObstaclesInUse;
    uint8_t* m_ObstacleUsed;
    CrowdObstacle* m_Obstacles;
    float m_SearchExtents[3];
    MoveRequest* m_MoveRequests;
    int32_t m_MoveRequestCount;
    nmNavMeshQuery* m_Query;

    // The step state of one update.
    CrowdStepContext m_Context;
    float m_StepDelta;
    nmNavMeshQuery* m_JobQueries[kCrowdMaxJobs];
    CrowdJobSlice m_Slices[kCrowdMaxJobs];
    int32_t m_JobCount;
    VelocitySampler m_Samplers[kCrowdMaxJobs];
    JobArgument m_JobArguments[kCrowdMaxJobs];
    // Positions and velocities of every member slot at the start of steering.
    float* m_StepPositions;
    float* m_StepVelocities;
};
