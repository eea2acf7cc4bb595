// Move targets turned into corridors through the shared path-request
// queue, the corridor's periodic re-search, and the agent's calls that set
// a path or place a member.
#include <cstring>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"

namespace
{
constexpr int kSlideVisited = 16;
constexpr float kTopologyInterval = 0.5f;
constexpr int kRelocateVisited = 32;
} // namespace

MoveRequest* CrowdSimulation::findMoveRequest(int slot)
{
    for (int k = 0; k < m_MoveRequestCount; ++k)
        if (m_MoveRequests[k].member == slot)
            return &m_MoveRequests[k];
    return nullptr;
}

// Callers try findMoveRequest first, which keeps the list at one request per slot and so within
// m_Capacity entries.
MoveRequest* CrowdSimulation::appendMoveRequest(int slot)
{
    if (m_MoveRequestCount >= m_Capacity)
        return nullptr;
    MoveRequest* request = &m_MoveRequests[m_MoveRequestCount++];
    std::memset(request, 0, sizeof(MoveRequest));
    request->member = slot;
    return request;
}

void CrowdSimulation::cancelQueuedSearch(MoveRequest& request)
{
    m_Queue.cancel(request.queueId);
    request.queueId = 0;
}

// Reuses the member's request if it has one, so a new target replaces the old instead of queueing
// behind it. Nothing is searched here: updateMoveRequests submits the search and
// finishMoveRequests installs the result.
bool CrowdSimulation::requestMoveTarget(int slot, NavPolyRef polygon, const float* position)
{
    MoveRequest* request = findMoveRequest(slot);
    if (request == nullptr && (request = appendMoveRequest(slot)) == nullptr)
        return false;
    request->targetRef = polygon;
    NavCopy(request->targetPosition, position);
    // The search toward the old target is never fetched.
    cancelQueuedSearch(*request);
    request->state = kMoveWaitingForQueue;
    request->targetPath[0] = polygon;
    request->targetPathCount = 1;
    CrowdMember& member = m_Members[slot];
    if (member.state != kCrowdOnOffMeshLink)
        member.state = kCrowdWalking;
    member.pendingRequest = 1;
    return true;
}

// An existing request keeps its state, so a search already running is not restarted; the
// adjustment is stored for the next updateMoveRequests. Of several calls before that, the last one
// counts.
bool CrowdSimulation::adjustMoveTarget(int slot, NavPolyRef polygon, const float* position)
{
    MoveRequest* request = findMoveRequest(slot);
    if (request == nullptr)
    {
        if ((request = appendMoveRequest(slot)) == nullptr)
            return false;
        request->state = kMoveAdjustOnly;
    }
    request->adjustedRef = polygon;
    NavCopy(request->adjustedPosition, position);
    CrowdMember& member = m_Members[slot];
    if (member.state != kCrowdOnOffMeshLink)
        member.state = kCrowdWalking;
    member.pendingRequest = 1;
    return true;
}

void CrowdSimulation::resetMoveTarget(int slot)
{
    // This must come first: it can move the member to the link's end and set it walking, and the
    // lines below read that position and overwrite that state.
    completeLinkTraversal(slot);
    CrowdMember& member = m_Members[slot];
    member.cornerCount = 0;
    // Clearing the flag is what withdraws the move request: updateMoveRequests then cancels its
    // search and marks it dropped, and finishMoveRequests removes it.
    member.pendingRequest = 0;
    member.corridor.reset(member.corridor.first(), member.position);
    member.state = kCrowdIdle;
    member.remainingDistance = -1.0f;
    std::memset(member.desiredVelocity, 0, sizeof(member.desiredVelocity));
}

void CrowdSimulation::updateMoveRequests()
{
    for (int k = 0; k < m_MoveRequestCount; ++k)
    {
        MoveRequest& request = m_MoveRequests[k];
        CrowdMember& member = m_Members[request.member];
        if (member.active == 0 || member.pendingRequest == 0)
        {
            cancelQueuedSearch(request);
            request.state = kMoveDropped;
            continue;
        }
        const nmQueryFilter* filter = &m_Filters[request.member];
        if (request.adjustedRef != 0)
        {
            if (request.state == kMoveAdjustOnly)
            {
                member.corridor.moveTargetPosition(request.adjustedPosition, m_Query, filter);
                request.state = kMoveDone;
            }
            else
            {
                // The search already runs: slide from the old target and
                // join the polygons crossed when the result comes.
                float reached[3];
                NavPolyRef visited[kSlideVisited];
                int visitedCount = 0;
                m_Query->slideAlongSurface(request.targetPath[request.targetPathCount - 1], request.targetPosition,
                                           request.adjustedPosition, filter, reached, visited, &visitedCount,
                                           kSlideVisited);
                request.targetPathCount = JoinVisitedAtEnd(request.targetPath, request.targetPathCount,
                                                           kMoveTargetPathCapacity, visited, visitedCount);
                NavCopy(request.targetPosition, reached);
            }
            // A cleared reference keeps the next update from applying the same adjustment again.
            request.adjustedRef = 0;
            std::memset(request.adjustedPosition, 0, sizeof(request.adjustedPosition));
        }
        if (request.state == kMoveWaitingForQueue)
        {
            const uint32_t id = m_Queue.request(member.corridor.first(), request.targetRef, member.corridor.position(),
                                                request.targetPosition, filter);
            // Id 0 means the queue took no request; the state stays kMoveWaitingForQueue, so the
            // next update tries again.
            if (id == 0)
                continue;
            request.queueId = id;
            // The corridor shrinks to the polygon the search started from, with the member's
            // position as its target. finishMoveRequests can then attach the result at the
            // corridor's last polygon. The position is copied out first because setCorridor
            // rewrites the corridor it comes from.
            const NavPolyRef start = member.corridor.first();
            float position[3];
            NavCopy(position, member.corridor.position());
            member.corridor.setCorridor(position, m_Query, &start, 1, false);
            request.state = kMoveWaitingForPath;
        }
    }
}

void CrowdSimulation::finishMoveRequests()
{
    for (int k = 0; k < m_MoveRequestCount; ++k)
    {
        MoveRequest& request = m_MoveRequests[k];
        if (request.state != kMoveWaitingForPath)
            continue;
        CrowdMember& member = m_Members[request.member];
        const NavStatus status = m_Queue.status(request.queueId);
        if (NavStatusFailed(status))
        {
            cancelQueuedSearch(request);
            request.state = kMoveDropped;
            member.corridor.setValid(false);
            continue;
        }
        // Queued searches the budget has not reached yet read 0.
        if (!NavStatusSucceeded(status))
            continue;
        int count = 0;
        uint32_t stamp = 0;
        const NavStatus fetched = m_Queue.fetchResult(request.queueId, m_PathBuffer, &count, &stamp, kPathBufferSize);
        // Dropped is set in advance so that each early exit below gives up the request; reaching
        // the end turns it into done.
        request.state = kMoveDropped;
        if (NavStatusFailed(fetched))
            continue;
        member.corridor.setChangeStamp(stamp);
        if (count == 0)
            continue;
        if (request.targetPathCount >= 2)
            count = JoinVisitedAtEnd(m_PathBuffer, count, kPathBufferSize, request.targetPath, request.targetPathCount);
        const PolygonCorridor& corridor = member.corridor;
        // The result begins where the search began. If the corridor no longer ends in that
        // polygon, the two cannot be connected and the result is discarded.
        if (m_PathBuffer[0] != corridor.last())
            continue;
        // The corridor's polygons before the shared one go in front of the result. Corridor A, B,
        // C with result C, D, E gives kept = 2 and the path A, B, C, D, E.
        const int kept = corridor.count() - 1;
        if (kept > 0)
        {
            // The far end is cut, not the start, since the path must still begin in the corridor's
            // first polygon. With kept = 2 the result retains at most kPathBufferSize - 2
            // polygons.
            if (count + kept > kPathBufferSize)
                count = kPathBufferSize - kept;
            std::memmove(m_PathBuffer + kept, m_PathBuffer, sizeof(NavPolyRef) * size_t(count));
            std::memcpy(m_PathBuffer, corridor.path(), sizeof(NavPolyRef) * size_t(kept));
            count += kept;
        }
        float target[3];
        NavCopy(target, request.targetPosition);
        // A partial, cut or adjusted path may end outside the requested polygon; the target is
        // then projected onto the polygon it does end in.
        if (m_PathBuffer[count - 1] != request.targetRef &&
            NavStatusFailed(m_Query->nearestPointOnPolygon(m_PathBuffer[count - 1], request.targetPosition, target)))
            continue;
        member.corridor.setCorridor(target, m_Query, m_PathBuffer, count, (status & kNavPartialResult) != 0);
        request.state = kMoveDone;
    }

    // Compaction in place: kept never exceeds k, so no unread request is overwritten.
    int kept = 0;
    for (int k = 0; k < m_MoveRequestCount; ++k)
    {
        const MoveRequest& request = m_MoveRequests[k];
        if (request.state == kMoveDropped || request.state == kMoveDone)
        {
            m_Members[request.member].pendingRequest = 0;
            continue;
        }
        m_MoveRequests[kept++] = request;
    }
    m_MoveRequestCount = kept;
}

// At most one corridor is re-searched per call, which bounds the cost: the one that has waited
// longest beyond kTopologyInterval. With timers at 0.6 and 0.9 the second is chosen, while the
// first keeps its time for a later call.
void CrowdSimulation::optimiseTopologies(float dt)
{
    int chosen = -1;
    float longest = kTopologyInterval;
    for (int k = 0; k < m_ActiveMemberCount; ++k)
    {
        CrowdMember& member = m_Members[m_ActiveMembers[k]];
        if (member.state != kCrowdWalking || member.corridor.count() < 3)
            continue;
        member.topologyTimer += dt;
        if (member.topologyTimer > longest)
        {
            longest = member.topologyTimer;
            chosen = m_ActiveMembers[k];
        }
    }
    if (chosen < 0)
        return;
    m_Members[chosen].corridor.optimiseTopology(m_Query, &m_Filters[chosen]);
    m_Members[chosen].topologyTimer = 0.0f;
}

// Finds the member's polygon in the given path and keeps the part from there on; if it is absent,
// tries to reach the member by sliding from the path's start. Either way the member ends up
// walking with fresh corners or idle with an invalid corridor.
void CrowdSimulation::setMemberPath(int slot, const float* start, const float* end, const NavPolyRef* polygons,
                                    int count, bool partial)
{
    completeLinkTraversal(slot);
    CrowdMember& member = m_Members[slot];
    member.cornerCount = 0;
    float position[3];
    NavCopy(position, member.position);
    const NavPolyRef first = member.corridor.first();
    auto fail = [&] {
        member.corridor.reset(first, position);
        member.corridor.setValid(false);
        member.state = kCrowdIdle;
        member.remainingDistance = -1.0f;
    };
    if (count == 0)
    {
        fail();
        return;
    }
    int at = 0;
    if (first != 0)
        for (at = 0; at < count && polygons[at] != first; ++at)
        {
        }
    for (int k = at; k < count; ++k)
        if (!m_Query->passesFilter(polygons[k], &m_Filters[slot]))
        {
            fail();
            return;
        }
    auto walk = [&] {
        member.corridor.findCorners(member.corners, member.cornerFlags, member.cornerRefs, &member.cornerCount,
                                    kCrowdMaxCorners, m_Query);
        member.state = kCrowdWalking;
        member.remainingDistance = -1.0f;
    };
    if (at < count)
    {
        // With the member in C, the path A, B, C, D has at = 2 and the corridor receives C, D.
        member.corridor.setCorridor(end, m_Query, polygons + at, count - at, partial);
        walk();
        return;
    }
    member.corridor.setCorridor(end, m_Query, polygons, count, partial);
    member.corridor.setPosition(start);
    member.corridor.movePosition(position, m_Query, &m_Filters[slot]);
    if (member.corridor.first() == first)
        walk();
    else
        fail();
}

// Snaps the member to the nearest polygon its filter allows, then rebuilds a one-corner path
// toward its previous first corner, as far as a straight ray gets.
bool CrowdSimulation::relocateMember(int slot)
{
    CrowdMember& member = m_Members[slot];
    NavPolyRef nearest = 0;
    float point[3];
    if (NavStatusFailed(m_Query->findNearestPoly(member.corridor.position(), m_SearchExtents, &m_Filters[slot],
                                                 &nearest, point)) ||
        nearest == 0)
    {
        resetMoveTarget(slot);
        member.corridor.setValid(false);
        member.cornerCount = 0;
        return false;
    }
    NavCopy(member.position, point);
    member.corridor.reset(nearest, point);
    member.corridor.setStale(true);
    member.corridor.setPartial(true);
    if (member.cornerCount == 0)
        return true;
    float t = 0.0f, hit[3], normal[3];
    NavPolyRef visited[kRelocateVisited];
    int visitedCount = 0;
    m_Query->castRayVisited(nearest, point, member.corners, &m_Filters[slot], &t, hit, normal, visited, &visitedCount,
                            kRelocateVisited);
    if (visitedCount == 0)
    {
        NavCopy(member.corners, point);
        member.cornerRefs[0] = nearest;
    }
    else
    {
        // t is a fraction of the way to the old corner, capped at 1 so the new corner cannot
        // overshoot it. From x = 2 toward x = 10, t = 0.25 puts it at x = 4.
        const float reach = t < 1.0f ? t : 1.0f;
        float corner[3];
        for (int k = 0; k < 3; ++k)
            corner[k] = point[k] + reach * (member.corners[k] - point[k]);
        member.corridor.setCorridor(corner, m_Query, visited, visitedCount, true);
        NavCopy(member.corners, corner);
        member.cornerRefs[0] = visited[visitedCount - 1];
    }
    member.cornerFlags[0] = kStraightPathEnd;
    member.cornerCount = 1;
    return true;
}

// Outside the idle state the position is simply written and the corridor left alone. An idle
// member's corridor follows it, collapses to one polygon and gives back the position the member
// finally takes.
void CrowdSimulation::setMemberPosition(int slot, const float* position)
{
    CrowdMember& member = m_Members[slot];
    NavCopy(member.position, position);
    member.remainingDistance = -1.0f;
    if (member.state != kCrowdIdle)
        return;
    member.corridor.movePosition(position, m_Query, &m_Filters[slot]);
    float at[3];
    NavCopy(at, member.corridor.position());
    member.corridor.reset(member.corridor.first(), at);
    NavCopy(member.position, at);
    member.cornerCount = 0;
}

// Keeps the path, unlike setMemberPosition on an idle member: the corridor is moved along and its
// resulting position becomes the member's.
void CrowdSimulation::moveMember(int slot, const float* position)
{
    CrowdMember& member = m_Members[slot];
    member.corridor.movePosition(position, m_Query, &m_Filters[slot]);
    NavCopy(member.position, member.corridor.position());
    member.remainingDistance = -1.0f;
}

// With corners present the pointer leads into the member's record, which growMembers can move, so
// it should not be held across addMember.
const float* CrowdSimulation::steeringTarget(int slot) const
{
    const CrowdMember& member = m_Members[slot];
    return member.cornerCount > 0 ? member.corners : member.corridor.target();
}
