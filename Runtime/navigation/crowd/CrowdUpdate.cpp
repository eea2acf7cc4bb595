// One crowd update: the step's lists, the links in use, the move requests,
// the neighbour grid, the step context and the job plan, then the member
// steps.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/navigation/core/NavMemory.h"
#include "Runtime/navigation/crowd/CrowdContext.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"

namespace
{
// The box holds the circle at p and the same circle moved by twice the velocity. With p at x 1, v
// 3 and r 0.5, the ends are 1 and 7 and x runs from 0.5 to 7.5. rebuildGrid sizes its cells by the
// same 2r + 2|v|, so the two must change together.
void CoverCircleAndReach(float* minX, float* minZ, float* maxX, float* maxZ, const float* p, const float* v, float r)
{
    const float ax = p[0], az = p[2], bx = p[0] + 2.0f * v[0], bz = p[2] + 2.0f * v[2];
    *minX = (ax < bx ? ax : bx) - r;
    *maxX = (ax > bx ? ax : bx) + r;
    *minZ = (az < bz ? az : bz) - r;
    *maxZ = (az > bz ? az : bz) + r;
}
} // namespace

// The active lists are built first, as the rest indexes through them. With no active member the
// path queue and the grid are left as they were, but the context and the job plan are still
// refreshed.
void CrowdSimulation::update(float dt, nmContext* profiler)
{
    m_StepDelta = dt;
    m_ActiveMemberCount = 0;
    for (int i = 0; i < m_Capacity; ++i)
        if (m_Members[i].active != 0)
            m_ActiveMembers[m_ActiveMemberCount++] = i;
    m_ActiveObstacleCount = 0;
    for (int i = 0; i < m_ObstacleCapacity; ++i)
        if (m_ObstacleUsed[i] != 0)
            m_ActiveObstacles[m_ActiveObstacleCount++] = i;

    if (m_ActiveMemberCount > 0)
    {
        // The links in use are those of the members crossing one now.
        m_LinksInUseCount = 0;
        if (m_LinksInUseCapacity < m_ActiveMemberCount)
        {
            // One entry per active member is enough, as m_Traversals holds one link per slot.
            // Pointer and capacity change together, and only on success.
            void* grown = NavRealloc(m_LinksInUse, sizeof(NavPolyRef) * size_t(m_ActiveMemberCount));
            if (grown != nullptr)
            {
                m_LinksInUse = static_cast<NavPolyRef*>(grown);
                m_LinksInUseCapacity = m_ActiveMemberCount;
            }
        }
        for (int k = 0; k < m_ActiveMemberCount; ++k)
            if (m_Traversals[m_ActiveMembers[k]].link != 0)
                markLinkInUse(m_Traversals[m_ActiveMembers[k]].link);

        // Tested once, so every start below has its stop even if timerEnabled changes in between.
        const bool timed = profiler != nullptr && profiler->timerEnabled;
        if (timed)
            profiler->startTimer(kCrowdTimerMoveRequests);
        // The queue runs between the two halves, so a request waiting after the first can have its
        // result ready for the second in the same update.
        updateMoveRequests();
        m_Queue.update(m_IterationsPerUpdate);
        finishMoveRequests();
        optimiseTopologies(dt);
        if (timed)
            profiler->stopTimer(kCrowdTimerMoveRequests);
        if (timed)
            profiler->startTimer(kCrowdTimerNeighbourGrid);
        rebuildGrid();
        if (timed)
            profiler->stopTimer(kCrowdTimerNeighbourGrid);
    }

    m_Context.avoidance = m_Avoidance;
    m_Context.grid = m_Grid;
    m_Context.filters = m_Filters;
    m_Context.members = m_Members;
    m_Context.obstacles = m_Obstacles;
    m_Context.activeMembers = m_ActiveMembers;
    m_Context.activeObstacles = m_ActiveObstacles;
    m_Context.activeMemberCount = m_ActiveMemberCount;
    m_Context.activeObstacleCount = m_ActiveObstacleCount;
    // Must precede planJobs, whose slices point into m_StepOrder.
    orderMembersByPlace();
    planJobs();

    runPerSlice(&CrowdSimulation::stepNeighbours);
    runPerSlice(&CrowdSimulation::stepCorners);
    stepLinkEntry();
    snapshotMotion();
    runPerSlice(&CrowdSimulation::stepSteering);
    runPerSlice(&CrowdSimulation::stepPlanning);
    runPerSlice(&CrowdSimulation::stepIntegration);
    stepCollisions();
    stepLinkMotion();
    runPerSlice(&CrowdSimulation::stepFollowing);
}

// An item's grid id is its index in m_NeighbourViews: members from 0, obstacles from
// m_ActiveMemberCount. Without a grid the views are not refreshed either.
void CrowdSimulation::rebuildGrid()
{
    if (m_Grid == nullptr)
        return;
    // Grid ids are 16 bits, so at most 65535 items enter, members first. With 65,000 members and
    // 1,000 obstacles, m is 535 and the last id 65534.
    const int n = m_ActiveMemberCount < 65535 ? m_ActiveMemberCount : 65535;
    const int m = m_ActiveObstacleCount < 65535 - n ? m_ActiveObstacleCount : 65535 - n;
    float width = 0.0f, depth = 0.0f;
    // Finds the widest box on each axis. With cells of that size a box spans, rounding aside, at
    // most two cells per axis, so four entries. A radius of 0.6 moving at 3.5 along x needs a
    // width of 1.2 + 7 = 8.2.
    auto widen = [&](const float* velocity, float radius) {
        const float w = 2.0f * radius + 2.0f * std::fabs(velocity[0]);
        const float d = 2.0f * radius + 2.0f * std::fabs(velocity[2]);
        width = w > width ? w : width;
        depth = d > depth ? d : depth;
    };
    for (int i = 0; i < n; ++i)
    {
        const CrowdMember& member = m_Members[m_ActiveMembers[i]];
        widen(member.velocity, member.params.radius);
    }
    for (int k = 0; k < m; ++k)
    {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[k]];
        widen(obstacle.velocity, obstacle.radius);
    }
    // This also sets the cell size, so it must follow the widening and precede the first add.
    m_Grid->clear(width, depth);
    float minX, minZ, maxX, maxZ;
    const auto view = [](CrowdNeighbourView& out, const float* p, const float* v, float radius, float height,
                         int32_t priority, int32_t slot) {
        out = CrowdNeighbourView{{p[0], p[1], p[2]}, v[0], v[2], radius, height, priority, slot};
    };
    for (int i = 0; i < m_ActiveMemberCount; ++i)
    {
        const CrowdMember& member = m_Members[m_ActiveMembers[i]];
        view(m_NeighbourViews[i], member.position, member.velocity, member.params.radius, member.params.height,
             member.params.priority, m_ActiveMembers[i]);
        // Tested after the view is written: a member past the limit keeps its view but is not in
        // the grid.
        if (i >= n)
            continue;
        CoverCircleAndReach(&minX, &minZ, &maxX, &maxZ, member.position, member.velocity, member.params.radius);
        m_Grid->add(uint16_t(i), minX, minZ, maxX, maxZ);
    }
    for (int k = 0; k < m_ActiveObstacleCount; ++k)
    {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[k]];
        // Slot -1 tells an obstacle's view from a member's, whose slot is 0 or more.
        view(m_NeighbourViews[m_ActiveMemberCount + k], obstacle.position, obstacle.velocity, obstacle.radius,
             obstacle.height, INT32_MAX, -1);
        if (k >= m)
            continue;
        CoverCircleAndReach(&minX, &minZ, &maxX, &maxZ, obstacle.position, obstacle.velocity, obstacle.radius);
        m_Grid->add(uint16_t(m_ActiveMemberCount + k), minX, minZ, maxX, maxZ);
    }
}

// The per-member steps change only their own member, so any order gives the
// same bytes. Taken in the order of their slots, members from all over the
// mesh follow each other and each reads tiles, corridors and neighbours the
// one before did not: past the processor's cache, 1,000 members on ten
// times the ground cost a quarter more each than 100 on one field. Taken by
// place (a Z-order curve over 8 m cells), neighbours in the order share
// what they read.
void CrowdSimulation::orderMembersByPlace()
{
    // The offset makes cells on both sides of the origin positive: 20 m gives 2.5 + 32768, so cell
    // 32770. Positions out of range, or not a number, fail the test and share cell 0, which costs
    // only locality.
    const auto cell = [](float value) {
        const float scaled = value * 0.125f + 32768.0f;
        return scaled > 0.0f && scaled < 65535.0f ? uint32_t(scaled) : 0u;
    };
    // Moves the low 16 bits of v to the even bits, so 3 (binary 11) becomes 5 (binary 101). With z
    // shifted up by one, the two interleave without overlap.
    const auto spread = [](uint32_t v) {
        v = (v | (v << 8)) & 0x00FF00FFu;
        v = (v | (v << 4)) & 0x0F0F0F0Fu;
        v = (v | (v << 2)) & 0x33333333u;
        return (v | (v << 1)) & 0x55555555u;
    };
    for (int k = 0; k < m_ActiveMemberCount; ++k)
    {
        const float* p = m_Members[m_ActiveMembers[k]].position;
        const uint32_t place = spread(cell(p[0])) | (spread(cell(p[2])) << 1);
        // The slot in the low half breaks ties within a cell and makes every key distinct, so the
        // unstable std::sort still gives one order. It is also how the slot is read back after
        // sorting.
        m_StepOrderKeys[k] = (uint64_t(place) << 32) | uint32_t(m_ActiveMembers[k]);
    }
    std::sort(m_StepOrderKeys, m_StepOrderKeys + m_ActiveMemberCount);
    for (int k = 0; k < m_ActiveMemberCount; ++k)
        m_StepOrder[k] = int32_t(m_StepOrderKeys[k] & 0xFFFFFFFFu);
}

void CrowdSimulation::planJobs()
{
    const int workers = HasJobScheduler() ? GetJobScheduler().GetWorkerCount() : 0;
    m_JobCount = CrowdJobCount(m_ActiveMemberCount, workers);
    // Both arrays hold kCrowdMaxJobs entries, so CrowdJobCount must not return more.
    int first[kCrowdMaxJobs], count[kCrowdMaxJobs];
    CutCrowdSlices(m_ActiveMemberCount, m_JobCount, first, count);
    for (int k = 0; k < m_JobCount; ++k)
        m_Slices[k] = CrowdJobSlice{m_Members, m_Traversals, m_StepOrder + first[k], count[k]};
}
