// The member steps of one crowd update. Steps that touch one member at a
// time run per job slice; those that touch several members, or the links
// in use, run on the calling thread between the job groups. Steering and
// velocity planning read the other members from a copy taken before
// steering, and integration is a pass of its own after planning, so that
// no job reads what another job writes in the same pass: every worker count
// and every job order gives the same bytes.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"

namespace
{
// Upper bound on the ids one grid query may return for a member. It sizes both the id list in
// stepNeighbours and the lanes of NeighbourCandidates, so the two have to change together.
constexpr int kNeighbourQueryCapacity = 64;
// Measured in member radii: a member of radius 0.4 is pushed by other members whose centres are
// within 1.0 of its own.
constexpr float kSeparationReach = 2.5f;
constexpr float kSeparationWeight = 0.7f;
constexpr float kCollisionWeight = 0.7f;
constexpr int kCollisionIterations = 4;
// Also in member radii, and used twice: as the distance at which stepLinkEntry takes a link, and
// as the upper limit of the blend onto the link's start in stepLinkMotion.
constexpr float kLinkEntryReach = 2.25f;
constexpr float kLinkBlendShare = 0.15f;

// How much of the way a member gives to a neighbour of priority q.
float SeparationFactor(int p, int q) { return p == q ? 1.0f : (q > p ? 2.0f : 0.0f); }
// A higher number wins: against a neighbour with a larger priority the member makes the whole
// evasion, between equals each makes half, and a smaller one is ignored. The two shares of a pair
// therefore add up to 1, which keeps an overlap from being corrected twice.
float AvoidanceFactor(int p, int q) { return p == q ? 0.5f : (q > p ? 1.0f : 0.0f); }

float LengthXZ(float x, float z) { return std::sqrt(x * x + z * z); }

// A member's neighbour candidates in query order. Their times to contact
// are worked out four at a time, each lane doing the scalar operations in
// the scalar order (the times and the refusals are the scalar ones bit for
// bit): the distance, the gap between the circles, and the gap over the
// closing speed along the line between them, 0 for circles that touch; a
// time outside [0, 2] is refused.
struct NeighbourCandidates
{
    // TimesToContact rounds the count up to a multiple of four and writes the padding into these
    // arrays, so up to three entries past the last candidate must exist. With 61 candidates it
    // fills entries 61 to 63.
    static constexpr int kCapacity = kNeighbourQueryCapacity + 3;
    int count = 0;
    int ids[kCapacity];
    float x[kCapacity], z[kCapacity], velocityX[kCapacity], velocityZ[kCapacity], radius[kCapacity];
    float keys[kCapacity];
    uint8_t refused[kCapacity];

    void Add(int id, const CrowdNeighbourView& view)
    {
        ids[count] = id;
        x[count] = view.position[0];
        z[count] = view.position[2];
        velocityX[count] = view.velocityX;
        velocityZ[count] = view.velocityZ;
        radius[count] = view.radius;
        ++count;
    }

    // Fills keys and refused for the candidates added so far. p and v are the member's position
    // and velocity, of which only x and z count, and r is its radius. Keys of refused candidates
    // hold no usable time, so refused has to be looked at first.
    void TimesToContact(const float* p, const float* v, float r)
    {
        // The padding lanes repeat the last candidate; their answers are not read.
        for (int i = count; i > 0 && (i & 3) != 0; ++i)
        {
            x[i] = x[count - 1];
            z[i] = z[count - 1];
            velocityX[i] = velocityX[count - 1];
            velocityZ[i] = velocityZ[count - 1];
            radius[i] = radius[count - 1];
        }
        const __m128 px = _mm_set1_ps(p[0]), pz = _mm_set1_ps(p[2]), vx = _mm_set1_ps(v[0]), vz = _mm_set1_ps(v[2]);
        const __m128 own = _mm_set1_ps(r), touching = _mm_set1_ps(1e-5f);
        for (int i = 0; i < count; i += 4)
        {
            const __m128 dx = _mm_sub_ps(_mm_loadu_ps(&x[i]), px), dz = _mm_sub_ps(_mm_loadu_ps(&z[i]), pz);
            const __m128 distance = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz)));
            const __m128 gap = _mm_sub_ps(_mm_sub_ps(distance, _mm_loadu_ps(&radius[i])), own);
            // This is the dot product of the offset and the relative velocity, which equals
            // distance times closing speed. That is why the gap is multiplied by distance before
            // the division. At distance 5 with a gap of 4 and a closing speed of 2, closing is 10
            // and the time is 5 * 4 / 10 = 2, just accepted.
            const __m128 closing = _mm_add_ps(_mm_mul_ps(dx, _mm_sub_ps(vx, _mm_loadu_ps(&velocityX[i]))),
                                              _mm_mul_ps(dz, _mm_sub_ps(vz, _mm_loadu_ps(&velocityZ[i]))));
            const __m128 time = _mm_div_ps(_mm_mul_ps(distance, gap), closing);
            const __m128 apart = _mm_cmpgt_ps(gap, touching);
            // Two bodies that hold their distance give a closing of 0 and so an infinite time, and
            // two that separate give a negative one. Both fail these comparisons, as would a NaN,
            // so no separate test for a zero divisor is needed.
            const __m128 inRange = _mm_and_ps(_mm_cmpge_ps(time, _mm_setzero_ps()), _mm_cmple_ps(time, _mm_set1_ps(2.0f)));
            // The mask turns the key of touching circles into 0, whatever the division gave, so
            // they sort ahead of every later contact. The refusal below is masked by the same test
            // and cannot drop them.
            _mm_storeu_ps(&keys[i], _mm_and_ps(apart, time));
            const int refusals = _mm_movemask_ps(_mm_andnot_ps(inRange, apart));
            for (int k = 0; k < 4; ++k)
                refused[i + k] = uint8_t((refusals >> k) & 1);
        }
    }
};

// Moves value towards target by at most maxStep, in a straight line through all three axes. The
// early copy lands exactly on the target and also covers a zero difference, so the division below
// has a length above zero for any maxStep of zero or more.
void MoveTowards(float* value, const float* target, float maxStep)
{
    float d[3];
    NavSub(d, target, value);
    const float length = NavLength(d);
    if (length <= maxStep)
    {
        NavCopy(value, target);
        return;
    }
    const float scale = maxStep / length;
    for (int k = 0; k < 3; ++k)
        value[k] += d[k] * scale;
}

// The path length from p through the corners, or to the corridor target
// when there are none.
float PathLength(const float* p, const float* corners, const uint8_t* flags, int count,
                 const PolygonCorridor& corridor)
{
    // Without corners the straight distance is only known to be the path if the corridor is a
    // single polygon; with more polygons, or none, the length is unknown and reported as INFINITY.
    if (count == 0)
        return corridor.count() == 1 ? NavDist(p, corridor.target()) : INFINITY;
    // The corner list can stop short of the path's end because it has a fixed size or meets a
    // link. A sum over such a list would be too small, so it counts as unknown.
    if ((flags[count - 1] & kStraightPathEnd) == 0)
        return INFINITY;
    float length = 0.0f;
    const float* from = p;
    for (int i = 0; i < count; ++i)
    {
        length += NavDist(from, &corners[i * 3]);
        from = &corners[i * 3];
    }
    return length;
}
} // namespace

// Adapts a member-function step to the plain function the scheduler calls. The argument points
// into m_JobArguments of the crowd, not to a local, so it stays in place while the job runs.
uint32_t CrowdSimulation::RunSliceJob(void* argument)
{
    const JobArgument& job = *static_cast<const JobArgument*>(argument);
    (job.crowd->*job.step)(job.slice);
    return 0;
}

// Runs one step over every slice. With one job the scheduler is not involved at all, and slice 0
// runs on the calling thread. A slice that cannot be queued is run here instead, so no slice is
// left out.
void CrowdSimulation::runPerSlice(SliceStep step)
{
    if (m_JobCount <= 1)
    {
        (this->*step)(0);
        return;
    }
    JobScheduler& scheduler = GetJobScheduler();
    const JobGroupID group = scheduler.OpenGroup(m_JobCount);
    for (int k = 0; k < m_JobCount; ++k)
    {
        m_JobArguments[k] = JobArgument{this, step, k};
        // Without a group every slice runs here, in order.
        if (group < 0 || !scheduler.QueueJob(group, &RunSliceJob, &m_JobArguments[k], nullptr))
            (this->*step)(k);
    }
    // The group is finished before returning because the next pass overwrites the same
    // m_JobArguments entries and reads what this pass has written.
    if (group >= 0)
        scheduler.FinishGroup(group);
}

// Has to run before stepSteering, which may already change a member's position and velocity when
// it brakes at its path's end. The copies are indexed by slot, not by step id, and only the
// entries of active slots are renewed.
void CrowdSimulation::snapshotMotion()
{
    for (int k = 0; k < m_ActiveMemberCount; ++k)
    {
        const int slot = m_ActiveMembers[k];
        NavCopy(&m_StepPositions[slot * 3], m_Members[slot].position);
        NavCopy(&m_StepVelocities[slot * 3], m_Members[slot].velocity);
    }
}

// Step ids number the active members first and the active obstacles after them. With 3 active
// members, id 2 is the member in m_ActiveMembers[2] and id 4 is the obstacle in
// m_ActiveObstacles[1]. Such ids hold only as long as both lists stay as they were when the grid
// was built.
void CrowdSimulation::neighbourState(int id, const float** position, const float** velocity, float* radius) const
{
    if (id < m_ActiveMemberCount)
    {
        const int slot = m_ActiveMembers[id];
        *position = &m_StepPositions[slot * 3];
        *velocity = &m_StepVelocities[slot * 3];
        *radius = m_Members[slot].params.radius;
        return;
    }
    const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[id - m_ActiveMemberCount]];
    *position = obstacle.position;
    *velocity = obstacle.velocity;
    *radius = obstacle.radius;
}

// Fills each member's neighbour list and renews its walls. It writes only to members of its own
// slice and reads the others through m_NeighbourViews. Members on a link, or without avoidance,
// end up with an empty list, which also switches off separation and collision pushes for them.
void CrowdSimulation::stepNeighbours(int sliceIndex)
{
    const CrowdJobSlice& slice = m_Slices[sliceIndex];
    nmNavMeshQuery* query = m_JobQueries[sliceIndex];
    for (int i = 0; i < slice.count; ++i)
    {
        const int slot = slice.active[i];
        CrowdMember& member = m_Members[slot];
        member.neighbourCount = 0;
        if (member.state == kCrowdOnOffMeshLink || (member.params.updateFlags & kCrowdAvoidance) == 0)
            continue;
        const float* p = member.position;
        const float* v = member.velocity;
        const float r = member.params.radius;
        // The box covers the member's way over the next 2 seconds, the same limit that
        // TimesToContact sets, widened by its radius. At x = 10 with velocity -1.5 and radius 0.5
        // it spans 6.5 to 10.5 in x.
        const float ax = p[0], az = p[2], bx = p[0] + 2.0f * v[0], bz = p[2] + 2.0f * v[2];
        uint16_t ids[kNeighbourQueryCapacity];
        const uint8_t directions =
            uint8_t((v[0] < 0.0f ? NeighbourGrid::kReverseX : 0) | (v[2] < 0.0f ? NeighbourGrid::kReverseZ : 0));
        const int found = m_Grid == nullptr ? 0
                                            : m_Grid->query((ax < bx ? ax : bx) - r, (az < bz ? az : bz) - r,
                                                            (ax > bx ? ax : bx) + r, (az > bz ? az : bz) + r, ids,
                                                            kNeighbourQueryCapacity, directions);
        // The candidates at the member's height, then their times to contact
        // four at a time, then the eight nearest in time kept in query order.
        NeighbourCandidates candidates;
        for (int f = 0; f < found; ++f)
        {
            const int id = ids[f];
            if (id >= m_ActiveMemberCount + m_ActiveObstacleCount)
                continue;
            const CrowdNeighbourView& other = m_NeighbourViews[id];
            // Besides the member itself this drops those of lower priority, which the member does
            // not give way to. The relation is one-sided: the lower one still lists the higher.
            if (other.slot == slot || other.priority < member.params.priority)
                continue;
            const float oy = other.position[1];
            // The two height ranges must overlap, each starting at the position and reaching up by
            // the height. A member at y = 0 with height 2 ignores one standing at 2.5, such as on
            // a floor above.
            if (p[1] + member.params.height < oy || oy + other.height < p[1])
                continue;
            candidates.Add(id, other);
        }
        candidates.TimesToContact(p, v, r);
        for (int c = 0; c < candidates.count; ++c)
        {
            if (candidates.refused[c] != 0)
                continue;
            const int id = candidates.ids[c];
            const float key = candidates.keys[c];
            // Insert by key, keeping the eight nearest in time.
            int at = member.neighbourCount;
            // The strict comparison puts equal keys behind those already listed, so ties keep
            // query order and the result does not depend on chance. With keys 0.4, 0.9 and 1.3, a
            // new 0.9 goes to index 2 and 1.3 moves to index 3. In a full list the last entry
            // drops out.
            while (at > 0 && member.neighbours[at - 1].timeToContact > key)
                --at;
            if (at >= kCrowdMaxNeighbours)
                continue;
            const int last = member.neighbourCount < kCrowdMaxNeighbours ? member.neighbourCount
                                                                          : kCrowdMaxNeighbours - 1;
            for (int k = last; k > at; --k)
                member.neighbours[k] = member.neighbours[k - 1];
            member.neighbours[at] = CrowdNeighbour{id, key};
            if (member.neighbourCount < kCrowdMaxNeighbours)
                ++member.neighbourCount;
        }
    }

    // The walls around each member, refreshed once it has moved a quarter of their reach.
    for (int i = 0; i < slice.count; ++i)
    {
        const int slot = slice.active[i];
        CrowdMember& member = m_Members[slot];
        if (member.state == kCrowdOnOffMeshLink || (member.params.updateFlags & kCrowdAvoidance) == 0)
            continue;
        const PolygonCorridor& corridor = member.corridor;
        // Walls are dropped when the corridor is empty or starts and ends in the same polygon, and
        // when the next corner is the path's end or a link, so that they do not steer the member
        // off that point. The corners are still those of the previous update, as stepCorners runs
        // later.
        if (corridor.count() == 0 || corridor.first() == corridor.last() ||
            (member.cornerCount > 0 && (member.cornerFlags[0] & (kStraightPathEnd | kStraightPathOffMesh)) != 0))
        {
            member.walls.reset();
            continue;
        }
        // The reach grows with speed, and with it the distance that triggers a refresh. Radius 0.5
        // at speed 3 gives a reach of 6.5 and a refresh after 1.625; a member that slows down is
        // therefore refreshed after a shorter way.
        const float range = member.params.radius + 2.0f * NavLength(member.velocity);
        const float* centre = member.walls.centre();
        const float dx = centre[0] - member.position[0], dz = centre[2] - member.position[2];
        if (LengthXZ(dx, dz) >= range * 0.25f)
            member.walls.refresh(corridor.first(), member.position, range, query, &m_Filters[slot]);
    }
}

// Finds the next corners of walking members, shortens their corridors where a straight line will
// do, and then tests every active member's corridor. The test comes last so that it sees the
// corridor as the shortcuts left it.
void CrowdSimulation::stepCorners(int sliceIndex)
{
    const CrowdJobSlice& slice = m_Slices[sliceIndex];
    nmNavMeshQuery* query = m_JobQueries[sliceIndex];
    for (int i = 0; i < slice.count; ++i)
    {
        const int slot = slice.active[i];
        CrowdMember& member = m_Members[slot];
        if (member.state != kCrowdWalking)
            continue;
        PolygonCorridor& corridor = member.corridor;
        const nmQueryFilter* filter = &m_Filters[slot];
        const NavStatus status = corridor.findCorners(member.corners, member.cornerFlags, member.cornerRefs,
                                                      &member.cornerCount, 3, query);
        if (member.cornerCount == 0)
            continue;
        if (member.cornerCount == 1)
        {
            // A lone corner from a partial result means the corridor no longer leads through, so
            // it is marked invalid. Otherwise the corner is tried as a shortcut, unless it lies
            // within 0.01 of the member, where there is nothing to gain.
            if ((status & kNavPartialResult) != 0)
                corridor.setValid(false);
            else if (NavDistSqr(member.corners, corridor.position()) >= 1e-4f)
                corridor.shortcut(member.corners, query, filter);
            continue;
        }
        const float* second = &member.corners[3];
        if (NavDistSqr(second, corridor.position()) < 1e-4f)
            continue;
        float t = 0.0f, normal[3], direct = 0.0f;
        uint32_t mask = 0;
        // First asks whether the second corner can be reached in a straight line; t of 1 means the
        // ray got all the way. The two casts after it only supply the figures for the legs over
        // the first corner, and their t is not looked at.
        query->castRay(corridor.first(), corridor.position(), second, filter, &t, normal, &mask, &direct, nullptr);
        if (t != 1.0f)
            continue;
        float toFirst = 0.0f, firstToSecond = 0.0f;
        query->castRay(corridor.first(), corridor.position(), member.corners, filter, &t, normal, &mask, &toFirst,
                       nullptr);
        query->castRay(member.cornerRefs[0], member.corners, second, filter, &t, normal, &mask, &firstToSecond,
                       nullptr);
        // A clear line is not enough, as it may cross ground the member's filter makes dearer. A
        // direct figure of 9 against legs of 4 and 6 takes the shortcut; 11 keeps the corner.
        if (direct < toFirst + firstToSecond)
            corridor.shortcut(second, query, filter);
    }

    // Whether the corridor up to the next corner can still be walked.
    for (int i = 0; i < slice.count; ++i)
    {
        const int slot = slice.active[i];
        CrowdMember& member = m_Members[slot];
        PolygonCorridor& corridor = member.corridor;
        if (!corridor.isValid() || corridor.count() == 0)
            continue;
        // Checking stops at the polygon of the next corner, since the rest of the corridor can
        // change before the member gets there. A corner may carry no reference, in which case the
        // second polygon is used, or the only one.
        NavPolyRef check = member.cornerCount > 0 ? member.cornerRefs[0] : 0;
        if (check == 0)
            check = corridor.count() > 1 ? corridor.path()[1] : corridor.path()[0];
        if (check == 0)
            continue;
        bool valid = true;
        for (int k = 0; k < corridor.count() && valid; ++k)
        {
            const NavPolyRef polygon = corridor.path()[k];
            valid = query->passesFilter(polygon, &m_Filters[slot]);
            if (polygon == check)
            {
                // Passing the filter says nothing about the connection into the polygon, so the
                // step from the one before it is tested as well. For k = 0 there is no step to
                // test.
                if (valid && k > 0)
                    valid = query->mesh()->IsRuntimeLinkReachable(corridor.path()[k - 1], polygon);
                break;
            }
        }
        corridor.setValid(valid);
    }
}

// Takes members near a link's entry onto it. Claiming a link changes a list shared by the whole
// crowd, so this runs on one thread; if two members reach a link in the same update, the one
// earlier in m_ActiveMembers gets it.
void CrowdSimulation::stepLinkEntry()
{
    for (int k = 0; k < m_ActiveMemberCount; ++k)
    {
        const int slot = m_ActiveMembers[k];
        CrowdMember& member = m_Members[slot];
        if (member.state == kCrowdOnOffMeshLink)
            continue;
        const int last = member.cornerCount - 1;
        // Radius 0.5 gives a reach of 1.125, compared squared to save a root.
        const float reach = kLinkEntryReach * member.params.radius;
        if (last >= 0 && (member.cornerFlags[last] & kStraightPathOffMesh) != 0 &&
            NavDistSqr(&member.corners[last * 3], member.position) < reach * reach)
        {
            // Set before the link is asked for, so every early exit below leaves the member
            // waiting. Steering then gives it no speed, and the next update tries again or, if the
            // link corner is gone, sets it walking.
            member.state = kCrowdWaitingAtLink;
            const NavPolyRef link = member.cornerRefs[last];
            if (isLinkInUse(link))
                continue;
            LinkTraversal& traversal = m_Traversals[slot];
            // This call supplies linkStart and linkEnd, which the length below is taken from. The
            // link is marked in use only after it succeeds, so a failed attempt does not block the
            // link for others.
            if (!member.corridor.moveOverOffMeshLink(link, traversal.linkStart, traversal.linkEnd, m_Query))
            {
                member.corridor.setValid(false);
                continue;
            }
            markLinkInUse(link);
            NavCopy(traversal.startPosition, member.position);
            traversal.link = link;
            traversal.travelled = 0.0f;
            traversal.length = NavDist(traversal.linkStart, traversal.linkEnd);
            member.state = kCrowdOnOffMeshLink;
            member.cornerCount = 0;
            member.neighbourCount = 0;
        }
        else if (member.state == kCrowdWaitingAtLink)
            member.state = kCrowdWalking;
    }
}

// Works out the velocity each member wants: towards its next corner, slowed near the path's end if
// it brakes, then pushed apart from close members. Other members' positions come from the step
// copy because this pass may itself move a member.
void CrowdSimulation::stepSteering(int sliceIndex)
{
    const CrowdJobSlice& slice = m_Slices[sliceIndex];
    const float dt = m_StepDelta;
    for (int i = 0; i < slice.count; ++i)
    {
        const int slot = slice.active[i];
        CrowdMember& member = m_Members[slot];
        member.override = 0;
        if (member.state == kCrowdIdle || member.state == kCrowdOnOffMeshLink)
        {
            member.desiredSpeed = 0.0f;
            std::memset(member.desiredVelocity, 0, sizeof(member.desiredVelocity));
            continue;
        }
        float direction[3] = {0.0f, 0.0f, 0.0f};
        if (member.state == kCrowdWalking)
        {
            const float* towards = member.cornerCount > 0          ? member.corners
                                   : member.corridor.count() > 0 ? member.corridor.target()
                                                                 : nullptr;
            if (towards != nullptr)
            {
                direction[0] = towards[0] - member.position[0];
                direction[2] = towards[2] - member.position[2];
                const float length = LengthXZ(direction[0], direction[2]);
                if (length > 0.0f)
                {
                    direction[0] /= length;
                    direction[2] /= length;
                }
            }
        }
        float speed = member.halted != 0 || member.state == kCrowdWaitingAtLink ? 0.0f : member.params.maxSpeed;

        if ((member.params.updateFlags & kCrowdBraking) != 0)
        {
            // Braking begins within two radii of the end, the member's own diameter.
            const float radius2 = 2.0f * member.params.radius;
            const float s = NavLength(member.velocity);
            const bool endKnown = member.cornerCount == 0 ||
                                  (member.cornerFlags[member.cornerCount - 1] & kStraightPathEnd) != 0;
            float toEnd = radius2, uncapped = radius2;
            if (endKnown)
            {
                const float* end =
                    member.cornerCount == 0 ? member.corridor.target() : &member.corners[(member.cornerCount - 1) * 3];
                uncapped = LengthXZ(end[0] - member.position[0], end[2] - member.position[2]);
                toEnd = uncapped < radius2 ? uncapped : radius2;
            }
            const float reach = s * dt;
            // The first test holds when this step would carry the member to the end. With radius
            // 0.5, 0.05 left, speed 3.5 and dt 0.02 the step is 0.07, so the member is put on the
            // end with its velocity cleared instead of passing it.
            if ((toEnd < radius2 && toEnd < reach + 1e-4f) || (radius2 < reach && uncapped < reach))
            {
                speed = 0.0f;
                member.corridor.snapToEnd();
                NavCopy(member.position, member.corridor.position());
                std::memset(member.velocity, 0, sizeof(member.velocity));
                member.walls.reset();
                member.override = 1;
            }
            else if (toEnd < radius2 && toEnd * member.params.maxSpeed < radius2 * s)
            {
                // The constant deceleration that stops after toEnd is s * s / (2 * toEnd). At
                // speed 2 with 0.5 left it is 4, so dt = 0.1 gives 1.6. The test above has already
                // ruled out steps as long as toEnd, so the result stays above half of s.
                speed = s - s * s * dt / (2.0f * toEnd);
                member.walls.reset();
                // Makes stepIntegration follow the desired velocity and not the planned one, so
                // avoidance cannot undo the braking.
                member.override = 1;
            }
        }
        member.desiredSpeed = speed;
        member.desiredVelocity[0] = direction[0] * speed;
        member.desiredVelocity[1] = 0.0f;
        member.desiredVelocity[2] = direction[2] * speed;

        if (member.neighbourCount == 0)
            continue;
        const float reach = kSeparationReach * member.params.radius;
        const float* p = member.position;
        float sum[3] = {0.0f, 0.0f, 0.0f};
        float count = 0.0f;
        for (int n = 0; n < member.neighbourCount; ++n)
        {
            const int id = member.neighbours[n].id;
            if (id >= m_ActiveMemberCount)
                continue;
            const int other = m_ActiveMembers[id];
            const float* q = &m_StepPositions[other * 3];
            const float dx = p[0] - q[0], dz = p[2] - q[2];
            const float distanceSqr = dx * dx + dz * dz;
            // Members at practically the same spot give no direction to push in and would make the
            // division by d blow up; stepCollisions parts them.
            if (distanceSqr < 1e-5f || distanceSqr > reach * reach)
                continue;
            const float d = std::sqrt(distanceSqr);
            // Falls from 1 at contact of centres to 0 at the edge of the reach, so the push does
            // not jump when a neighbour comes into range. At half the reach it is 0.75, and
            // between equals the push is 0.7 * 0.75 = 0.525.
            const float falloff = 1.0f - (d / reach) * (d / reach);
            const float weight = kSeparationWeight * falloff *
                                 SeparationFactor(member.params.priority, m_Members[other].params.priority) / d;
            sum[0] += dx * weight;
            sum[2] += dz * weight;
            count += 1.0f;
        }
        if (count > 1e-4f)
        {
            member.desiredVelocity[0] += sum[0] / count;
            member.desiredVelocity[2] += sum[2] / count;
            const float lengthSqr = NavDot(member.desiredVelocity, member.desiredVelocity);
            // Separation may bend the course but not raise the speed over the wanted one. With a
            // speed of 0 the scale is 0, so a push alone does not set a standing member moving.
            if (lengthSqr > speed * speed)
            {
                const float scale = speed * speed / lengthSqr;
                for (float& c : member.desiredVelocity)
                    c *= scale;
            }
        }
    }
}

// Chooses plannedVelocity from the neighbours, the walls and the desired velocity. It reads the
// neighbours' desiredVelocity directly, which is sound only because steering has finished for all
// slices and this pass does not write that field. Each slice has its own sampler.
void CrowdSimulation::stepPlanning(int sliceIndex)
{
    const CrowdJobSlice& slice = m_Slices[sliceIndex];
    VelocitySampler& sampler = m_Samplers[sliceIndex];
    for (int i = 0; i < slice.count; ++i)
    {
        const int slot = slice.active[i];
        CrowdMember& member = m_Members[slot];
        if (member.state == kCrowdOnOffMeshLink)
            continue;
        if ((member.params.updateFlags & kCrowdAvoidance) == 0)
        {
            NavCopy(member.plannedVelocity, member.desiredVelocity);
            continue;
        }
        sampler.reset();
        for (int n = 0; n < member.neighbourCount; ++n)
        {
            const int id = member.neighbours[n].id;
            const float *position, *velocity;
            float radius;
            neighbourState(id, &position, &velocity, &radius);
            if (id < m_ActiveMemberCount)
            {
                const CrowdMember& other = m_Members[m_ActiveMembers[id]];
                sampler.addCircle(position, radius,
                                  AvoidanceFactor(member.params.priority, other.params.priority), velocity,
                                  other.desiredVelocity);
            }
            else
                sampler.addCircle(position, radius, 1.0f, velocity, velocity);
        }
        const float* p = member.position;
        for (int w = 0; w < member.walls.count(); ++w)
        {
            const WallCache::Segment& segment = member.walls.segment(w);
            const float* s = segment.start;
            const float* e = segment.end;
            // Twice the signed area of the triangle p, s, e in the xz plane; its sign tells which
            // side of the wall the member is on. Seen from the origin, a wall from (-1, 1) to (1,
            // 1) gives 2 and is kept, while the reverse direction gives -2 and is skipped.
            if ((e[0] - p[0]) * (s[2] - p[2]) - (s[0] - p[0]) * (e[2] - p[2]) < 0.0f)
                continue;
            sampler.addSegment(s, e);
        }
        sampler.sample(p, member.params.radius, member.desiredSpeed, member.velocity,
                       member.desiredVelocity, member.plannedVelocity, m_Avoidance[member.params.avoidanceQuality]);
    }
}

void CrowdSimulation::stepIntegration(int sliceIndex)
{
    const CrowdJobSlice& slice = m_Slices[sliceIndex];
    const float dt = m_StepDelta;
    for (int i = 0; i < slice.count; ++i)
    {
        const int slot = slice.active[i];
        CrowdMember& member = m_Members[slot];
        // stepVelocity holds the start position until stepFollowing turns it into a velocity. The
        // copy comes before the link test because members on a link need it too, and before the
        // move, which would otherwise be lost from the result.
        NavCopy(member.stepVelocity, member.position);
        if (member.state == kCrowdOnOffMeshLink)
            continue;
        // The position moves with the velocity from before this step; the newly planned velocity
        // first shows in the position at the next update.
        for (int k = 0; k < 3; ++k)
            member.position[k] += member.velocity[k] * dt;
        const float maxStep = member.params.maxAcceleration * dt;
        if (member.override == 0)
        {
            MoveTowards(member.velocity, member.plannedVelocity, maxStep);
            continue;
        }
        // A braking member may slow down at once, without regard to maxAcceleration, because a
        // limited change could carry it past the end. Speeding up stays limited.
        if (NavLength(member.desiredVelocity) <= NavLength(member.velocity))
            NavCopy(member.velocity, member.desiredVelocity);
        else
            MoveTowards(member.velocity, member.desiredVelocity, maxStep);
        NavCopy(member.desiredVelocity, member.velocity);
        NavCopy(member.plannedVelocity, member.velocity);
    }
}

// Pushes overlapping bodies apart in several rounds. Each round works out all displacements from
// unchanged positions and only then applies them, so the order of members does not matter within a
// round.
void CrowdSimulation::stepCollisions()
{
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration)
    {
        for (int k = 0; k < m_ActiveMemberCount; ++k)
        {
            const int slot = m_ActiveMembers[k];
            CrowdMember& member = m_Members[slot];
            if (member.state == kCrowdOnOffMeshLink)
                continue;
            std::memset(member.displacement, 0, sizeof(member.displacement));
            float count = 0.0f;
            for (int n = 0; n < member.neighbourCount; ++n)
            {
                const int id = member.neighbours[n].id;
                const bool isMember = id < m_ActiveMemberCount;
                const float* q;
                float radius;
                int priority, index;
                if (isMember)
                {
                    const CrowdMember& other = m_Members[m_ActiveMembers[id]];
                    q = other.position;
                    radius = other.params.radius;
                    priority = other.params.priority;
                    index = m_ActiveMembers[id];
                }
                else
                {
                    const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[id - m_ActiveMemberCount]];
                    q = obstacle.position;
                    radius = obstacle.radius;
                    priority = 255;
                    index = m_ActiveMemberCount;
                }
                const float dx = member.position[0] - q[0], dz = member.position[2] - q[2];
                const float distanceSqr = dx * dx + dz * dz;
                const float reach = member.params.radius + radius;
                if (distanceSqr > reach * reach)
                    continue;
                const float distance = std::sqrt(distanceSqr);
                float px, pz, weight;
                if (distance < 1e-4f)
                {
                    const float* dv = member.desiredVelocity;
                    // With coinciding centres there is no line to push along, so the member
                    // sidesteps at right angles to its desired velocity. The slot comparison comes
                    // out opposite for the two members of a pair, so two with the same course go
                    // to opposite sides.
                    if (slot > index)
                        px = -dv[2], pz = dv[0];
                    else
                        px = dv[2], pz = -dv[0];
                    weight = 0.01f;
                }
                else
                {
                    px = dx;
                    pz = dz;
                    // Dividing by distance makes the offset a unit vector. Two equals of radius
                    // 0.5 at distance 0.8 overlap by 0.2 and each moves 0.2 * 0.5 * 0.7 = 0.07.
                    // That leaves 0.06 after one round and under 0.002 after four.
                    weight = (reach - distance) * AvoidanceFactor(member.params.priority, priority) *
                             kCollisionWeight / distance;
                }
                member.displacement[0] += px * weight;
                member.displacement[2] += pz * weight;
                count += 1.0f;
            }
            if (count > 1e-4f)
            {
                // The mean, not the sum, keeps a member in a dense group from being thrown out by
                // many pushes at once.
                member.displacement[0] /= count;
                member.displacement[2] /= count;
            }
        }
        for (int k = 0; k < m_ActiveMemberCount; ++k)
        {
            CrowdMember& member = m_Members[m_ActiveMembers[k]];
            if (member.state == kCrowdOnOffMeshLink)
                continue;
            for (int c = 0; c < 3; ++c)
                member.position[c] += member.displacement[c];
        }
    }
}

// Moves members along their links by setting the position directly: first from where they entered
// to the link's start, then on to its end. A halted member, or one that does not traverse links by
// itself, keeps its progress and stays put.
void CrowdSimulation::stepLinkMotion()
{
    const float dt = m_StepDelta;
    for (int k = 0; k < m_ActiveMemberCount; ++k)
    {
        const int slot = m_ActiveMembers[k];
        CrowdMember& member = m_Members[slot];
        LinkTraversal& traversal = m_Traversals[slot];
        if (member.halted != 0 || traversal.link == 0 || (member.params.updateFlags & kCrowdTraverseLinks) == 0)
            continue;
        // Links are crossed at twice the top speed: a length of 7 at maxSpeed 3.5 takes one
        // second.
        traversal.travelled += 2.0f * member.params.maxSpeed * dt;
        const float travelled = traversal.travelled, length = traversal.length;
        // Read before completion clears the link; a link straight up or down
        // is crossed over its 3D length.
        float start[3], end[3], from[3];
        NavCopy(start, traversal.linkStart);
        NavCopy(end, traversal.linkEnd);
        NavCopy(from, traversal.startPosition);
        if (travelled > length)
            completeLinkTraversal(slot);
        const float flat = LengthXZ(end[0] - start[0], end[2] - start[2]);
        const float span = flat > 0.0f ? length : NavDist(start, end);
        const float blendLimit = kLinkEntryReach * member.params.radius;
        // With radius 0.5 the limit is 1.125, so a span of 4 blends over 0.6 and a span of 10 over
        // 1.125 instead of 1.5. As travelled is not negative, the first branch is entered only
        // with a blend above zero, and its division holds.
        const float blend = kLinkBlendShare * span < blendLimit ? kLinkBlendShare * span : blendLimit;
        float heading[3];
        if (travelled < blend)
        {
            const float t = travelled / blend;
            for (int c = 0; c < 3; ++c)
                member.position[c] = from[c] + t * (start[c] - from[c]);
            NavSub(heading, start, from);
        }
        else
        {
            const float rest = span - blend;
            // The blend takes at most 15 percent of the span, so rest is zero only for a link
            // whose ends coincide. There t = 1 puts the member on the end without dividing by
            // zero.
            const float t = rest > 0.0f ? (travelled - blend) / rest : 1.0f;
            for (int c = 0; c < 3; ++c)
                member.position[c] = start[c] + t * (end[c] - start[c]);
            NavSub(heading, end, start);
        }
        const float headingLength = LengthXZ(heading[0], heading[2]);
        // The velocity gives the heading at maxSpeed in the plane and does not move the member
        // here. A vertical link has no such heading and gets zero.
        const float scale = headingLength > 0.0f ? member.params.maxSpeed / headingLength : 0.0f;
        member.velocity[0] = heading[0] * scale;
        member.velocity[1] = 0.0f;
        member.velocity[2] = heading[2] * scale;
    }
}

void CrowdSimulation::stepFollowing(int sliceIndex)
{
    const CrowdJobSlice& slice = m_Slices[sliceIndex];
    nmNavMeshQuery* query = m_JobQueries[sliceIndex];
    const float dt = m_StepDelta;
    for (int i = 0; i < slice.count; ++i)
    {
        CrowdMember& member = m_Members[slice.active[i]];
        // Turns the stored start position into the velocity really achieved, with collision pushes
        // and link motion included. A member that went from 4.0 to 4.1 in 0.02 gets 5. It is done
        // before the corridor corrects the position below, so that correction is not counted.
        for (int k = 0; k < 3; ++k)
            member.stepVelocity[k] = (member.position[k] - member.stepVelocity[k]) / dt;
    }
    for (int i = 0; i < slice.count; ++i)
    {
        const int slot = slice.active[i];
        CrowdMember& member = m_Members[slot];
        if (member.state == kCrowdOnOffMeshLink)
        {
            member.remainingDistance = INFINITY;
            continue;
        }
        member.corridor.movePosition(member.position, query, &m_Filters[slot]);
        // The steps before moved the member freely; the corridor follows along the mesh, and its
        // position is taken back so that both agree.
        NavCopy(member.position, member.corridor.position());
        // These corners serve the next update: stepNeighbours reads them for the walls, and a
        // member waiting at a link skips stepCorners, so stepLinkEntry judges it by them.
        member.corridor.findCorners(member.corners, member.cornerFlags, member.cornerRefs, &member.cornerCount,
                                    kCrowdMaxCorners, query);
        member.remainingDistance =
            PathLength(member.position, member.corners, member.cornerFlags, member.cornerCount, member.corridor);
    }
}

float CrowdSimulation::remainingDistance(int slot)
{
    CrowdMember& member = m_Members[slot];
    // A negative value marks the stored distance as not known. INFINITY passes this test and is
    // returned as a real answer.
    if (member.remainingDistance >= 0.0f)
        return member.remainingDistance;
    if (member.state == kCrowdOnOffMeshLink)
        return INFINITY;
    // The search fills local arrays so that a question from outside does not change the corners
    // the steps work with. The result is not stored, so it is worked out afresh on each call until
    // stepFollowing sets the field.
    float points[kCrowdMaxCorners * 3];
    uint8_t flags[kCrowdMaxCorners];
    NavPolyRef refs[kCrowdMaxCorners];
    int count = 0;
    member.corridor.findCorners(points, flags, refs, &count, kCrowdMaxCorners, m_Query);
    return PathLength(member.position, points, flags, count, member.corridor);
}
