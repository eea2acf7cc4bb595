// The crowd's job plan, its member and obstacle slots, and what an update
// builds before the member steps: the active lists and the neighbour grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/JobScheduler.h"

#include "Runtime/navigation/crowd/CrowdJobPlan.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

using namespace navtest;

namespace
{
TEST(NavCrowdJobPlan, JobsFollowMembersAndWorkersAndSlicesShareWhatIsLeft)
{
    // The job count is one per 50 members, at most 4 plus 4 per worker, and at least one; with no
    // workers it is one. For 1000 members and 3 workers that is the smaller of 20 and 16.
    const struct
    {
        int members, workers;
        // Each slice takes what is left divided by the jobs left, rounded down. For 500 members in
        // 8 jobs that is 62 four times, then 252 over 4 gives 63 for the rest, so sizes differ by
        // one at most.
        std::vector<int> slices;
    } cases[] = {
        {49, 3, {49}},
        {120, 3, {60, 60}},
        {1000, 3, {62, 62, 62, 62, 62, 62, 62, 62, 63, 63, 63, 63, 63, 63, 63, 63}},
        {1000, 0, {1000}},
        {1000, -1, {1000}},
        {0, 7, {0}},
        {60, 1, {60}},
        {500, 1, {62, 62, 62, 62, 63, 63, 63, 63}},
        {101, 7, {50, 51}},
    };
    for (const auto& c : cases)
    {
        const int jobs = CrowdJobCount(c.members, c.workers);
        int first[kCrowdMaxJobs], count[kCrowdMaxJobs];
        CutCrowdSlices(c.members, jobs, first, count);
        // Only the first jobs entries mean anything; the arrays are sized for the largest plan.
        const std::vector<int> slices(count, count + jobs);
        EXPECT_EQ(slices, c.slices) << c.members << " members, " << c.workers << " workers";
        for (int k = 1; k < jobs; ++k)
            EXPECT_EQ(first[k], first[k - 1] + count[k - 1]) << "slices are consecutive";
    }
}

CrowdMemberParams Walker(float radius)
{
    // Fields not set below start at zero through the braces.
    CrowdMemberParams params{};
    params.radius = radius;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.priority = 49;
    params.updateFlags = kCrowdAvoidance | kCrowdTraverseLinks;
    params.avoidanceQuality = 3;
    // Every area bit is set, so nothing is shut out for this member.
    params.walkableMask = 0xFFFFFFFFu;
    return params;
}

// Holds one crowd bound to the field mesh. The crowd starts with four slots so that a fifth member
// or obstacle forces growth, and it may spend 100 search iterations an update.
class NavCrowd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Loaded = std::make_unique<LoadedMesh>(ReadScene("field.navtiles"));
        ASSERT_EQ(m_Loaded->status, kNavSuccess);
        // The crowd is initialised before it is bound to a mesh, and tests that make their own
        // crowd keep the same order.
        ASSERT_TRUE(m_Crowd.init(4, 100));
        ASSERT_TRUE(m_Crowd.bindNavMesh(m_Loaded->mesh, 0.5f));
    }

    // Declared before the crowd and so destroyed after it, which keeps the mesh alive for as long
    // as the crowd refers to it.
    std::unique_ptr<LoadedMesh> m_Loaded;
    CrowdSimulation m_Crowd;
};

TEST_F(NavCrowd, MembersTakeFreeSlotsAndTheSlotsDoubleWhenFull)
{
    std::vector<int> slots;
    for (int i = 0; i < 5; ++i)
    {
        const float position[3] = {8.0f + 4.0f * float(i), 0.0f, 8.0f};
        // Neither a slot nor the -1 of a refusal, so an output left unwritten would be noticed.
        int slot = -7;
        ASSERT_TRUE(m_Crowd.addMember(position, Walker(0.5f), &slot)) << i;
        slots.push_back(slot);
    }
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_Crowd.memberCapacity(), 8) << "the fifth member doubles the four slots";
    for (int i = 0; i < 5; ++i)
    {
        const CrowdMember& member = m_Crowd.getMember(i);
        EXPECT_EQ(member.active, 1);
        EXPECT_EQ(member.state, kCrowdIdle);
        // A member without a path reports -1, which keeps it apart from one that has arrived at
        // distance 0.
        EXPECT_EQ(member.remainingDistance, -1.0f);
        EXPECT_NEAR(member.position[0], 8.0f + 4.0f * float(i), 1e-4f) << "kept through the growth";
        // The corridor holds a polygon from the start, so the member was placed on the mesh and
        // not just stored.
        EXPECT_NE(member.corridor.first(), 0u);
    }

    // Far from every polygon: refused, and the free list is as it was.
    const float far[3] = {-500.0f, 0.0f, -500.0f};
    // Starts as a valid slot, so the -1 below must come from the refused call.
    int slot = 3;
    EXPECT_FALSE(m_Crowd.addMember(far, Walker(0.5f), &slot));
    EXPECT_EQ(slot, -1);
    const float near[3] = {40.0f, 0.0f, 40.0f};
    ASSERT_TRUE(m_Crowd.addMember(near, Walker(0.5f), &slot));
    // The next number after the five in use shows that the refusal consumed no slot.
    EXPECT_EQ(slot, 5);

    // A removed member's slot is the next one taken.
    int removed = 2;
    m_Crowd.removeMember(&removed);
    // Removal takes the slot by address and overwrites it, so the caller is not left with a number
    // that may soon belong to another member.
    EXPECT_EQ(removed, -1);
    EXPECT_EQ(m_Crowd.getMember(2).active, 0);
    ASSERT_TRUE(m_Crowd.addMember(near, Walker(0.5f), &slot));
    // Slots 6 and 7 are free as well, but the one freed last comes first.
    EXPECT_EQ(slot, 2);
}

TEST_F(NavCrowd, QualitiesAboveTheFiveSettingsAreClampedAndMasksReachTheFilter)
{
    const float position[3] = {8.0f, 0.0f, 8.0f};
    CrowdMemberParams params = Walker(0.5f);
    params.avoidanceQuality = 200;
    params.walkableMask = 0x7u;
    int slot = -1;
    ASSERT_TRUE(m_Crowd.addMember(position, params, &slot));
    // The quality selects one of the five settings, so 200 becomes 4, the last valid index.
    EXPECT_EQ(m_Crowd.getMember(slot).params.avoidanceQuality, kCrowdAvoidanceLevels - 1);
    EXPECT_EQ(m_Crowd.getMemberFilter(slot).includeMask, 0x7u);
    // Entry 31 belongs to the highest bit of the mask. It keeps the cost 1 although the mask shuts
    // that area out.
    EXPECT_EQ(m_Crowd.getMemberFilter(slot).costs[31], 1.0f);
}

TEST_F(NavCrowd, ObstaclesTakeTheLowestFreeSlotAndDoubleWhenFull)
{
    std::vector<int> slots;
    for (int i = 0; i < 5; ++i)
    {
        int slot = -1;
        ASSERT_TRUE(m_Crowd.addObstacle(&slot));
        slots.push_back(slot);
    }
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_Crowd.obstacleCapacity(), 8);
    // Slots 5, 6 and 7 are free too after the growth, so getting 1 back shows that the lowest is
    // taken.
    int freed = 1;
    m_Crowd.removeObstacle(&freed);
    EXPECT_EQ(freed, -1);
    int slot = -1;
    ASSERT_TRUE(m_Crowd.addObstacle(&slot));
    EXPECT_EQ(slot, 1);
}

TEST_F(NavCrowd, AnUpdateListsTheActiveInSlotOrderAndGridsMembersThenObstacles)
{
    const float a[3] = {8.0f, 0.0f, 8.0f}, b[3] = {9.0f, 0.0f, 8.0f}, c[3] = {30.0f, 0.0f, 30.0f};
    int sa = -1, sb = -1, sc = -1, obstacle = -1;
    ASSERT_TRUE(m_Crowd.addMember(a, Walker(0.5f), &sa));
    ASSERT_TRUE(m_Crowd.addMember(b, Walker(0.5f), &sb));
    ASSERT_TRUE(m_Crowd.addMember(c, Walker(0.5f), &sc));
    // Leaves a gap at slot 1, so that positions in the active list and slot numbers no longer
    // agree.
    m_Crowd.removeMember(&sb);
    ASSERT_TRUE(m_Crowd.addObstacle(&obstacle));
    const float at[3] = {8.5f, 0.0f, 9.0f}, moving[3] = {1.0f, 0.0f, 0.0f};
    m_Crowd.setObstaclePosition(obstacle, at);
    m_Crowd.setObstacleVelocity(obstacle, moving);
    m_Crowd.setObstacleShape(obstacle, 0.75f, 1.0f);

    m_Crowd.update(0.1f, nullptr);
    ASSERT_EQ(m_Crowd.activeMemberCount(), 2);
    EXPECT_EQ(m_Crowd.activeMembers()[0], 0);
    // The list holds slots: its second entry is slot 2, the member at (30, 30).
    EXPECT_EQ(m_Crowd.activeMembers()[1], 2);
    EXPECT_EQ(m_Crowd.activeObstacleCount(), 1);
    EXPECT_EQ(m_Crowd.jobCount(), 1);
    EXPECT_EQ(m_Crowd.jobSlice(0).count, 2);

    // Around the first member: itself (id 0) and the obstacle (id 2, after
    // the two members), not the far member (id 1).
    uint16_t ids[16];
    // Grid ids are positions in the active lists, not slots. Members take 0 and 1, and obstacles
    // follow from the active member count, so id 2 is the first obstacle, while the far member in
    // slot 2 has id 1.
    const int found = m_Crowd.grid()->query(7.0f, 7.0f, 9.0f, 9.0f, ids, 16, 0);
    std::vector<int> seen(ids, ids + found);
    // The check is about which ids appear, not their order, and unique drops only neighbouring
    // repeats, so the list is sorted first.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
}

// A search whose result nobody will fetch gives the queue up at once: a
// long one left running would take the next request's budget for updates.
TEST_F(NavCrowd, ASearchNobodyFetchesLeavesTheQueueToTheNextRequest)
{
    enum Leave { kRemoved, kNewTarget, kReset };
    const struct
    {
        const char* what;
        Leave leave;
    } cases[] = {
        {"its member removed and its slot taken again", kRemoved},
        {"its member sent somewhere else", kNewTarget},
        {"its member's target reset", kReset},
    };
    const nmQueryFilter filter = DefaultFilter();
    const float box[3] = {1.0f, 1.0f, 1.0f};
    // Looks a polygon up with the fixture crowd's own query and returns 0 when none is near. The
    // references also hold for the crowds made below, which are bound to the same mesh.
    auto polygonAt = [&](float x, float z, float* point) {
        const float centre[3] = {x, 0.0f, z};
        NavPolyRef reference = 0;
        m_Crowd.query()->findNearestPoly(centre, box, &filter, &reference, point);
        return reference;
    };
    float far[3], start[3];
    const NavPolyRef farRef = polygonAt(61.0f, 61.0f, far);
    ASSERT_NE(polygonAt(1.0f, 1.0f, start), 0u);
    ASSERT_NE(farRef, 0u);
    // The far search outlasts two updates' budget of 100 iterations.
    {
        // A query apart from the crowd's measures the search, so no crowd's state is touched by
        // it.
        nmNavMeshQuery* query = nmNavMeshQuery::create(m_Loaded->mesh, 4096);
        query->beginPathSearch(polygonAt(1.0f, 1.0f, start), farRef, start, far, &filter);
        int iterations = 0;
        query->advancePathSearch(65535, &iterations);
        nmNavMeshQuery::destroy(query);
        // Each case below runs two updates. A far search left in the queue would still be running
        // after both, and the near one would get nothing.
        ASSERT_GT(iterations, 200);
    }
    for (const auto& c : cases)
    {
        // Each case gets a new crowd, so no search or slot from the last one is left in the queue.
        CrowdSimulation crowd;
        ASSERT_TRUE(crowd.init(4, 100));
        ASSERT_TRUE(crowd.bindNavMesh(m_Loaded->mesh, 0.5f));
        int first = -1;
        ASSERT_TRUE(crowd.addMember(start, Walker(0.5f), &first));
        ASSERT_TRUE(crowd.requestMoveTarget(first, farRef, far));
        // Starts the far search and spends the whole budget on it, which leaves the request
        // pending.
        crowd.update(0.05f, nullptr);
        ASSERT_EQ(crowd.getMember(first).pendingRequest, 1) << c.what << ": the far search runs";

        const float beside[3] = {30.0f, 0.0f, 30.0f};
        // When only the target changes, the same member asks again. The other two cases replace
        // this with the slot of a member added after the first one gave up.
        int next = first;
        if (c.leave == kRemoved)
        {
            crowd.removeMember(&first);
            ASSERT_TRUE(crowd.addMember(beside, Walker(0.5f), &next));
            // The slot is taken again, but the old request must not pass to its new holder.
            EXPECT_EQ(crowd.moveRequestCount(), 0) << c.what << ": the slot's new member has no request";
        }
        else if (c.leave == kReset)
        {
            crowd.resetMoveTarget(first);
            ASSERT_TRUE(crowd.addMember(beside, Walker(0.5f), &next));
        }
        // A target beside the requester: a search of a few iterations.
        float near[3];
        // Read after the last member was added, because a growing crowd may move its slots.
        const float* at = crowd.getMember(next).position;
        const NavPolyRef nearRef = polygonAt(at[0] + 2.0f, at[2], near);
        ASSERT_NE(nearRef, 0u);
        ASSERT_TRUE(crowd.requestMoveTarget(next, nearRef, near));
        crowd.update(0.05f, nullptr);
        // One update is enough only if the abandoned search no longer takes its 100 iterations
        // first.
        EXPECT_EQ(crowd.getMember(next).pendingRequest, 0) << c.what;
        // The corridor ends at the near polygon, so the result belongs to the new request and not
        // to the abandoned search.
        EXPECT_EQ(crowd.getMember(next).corridor.last(), nearRef) << c.what;
    }
}
} // namespace

namespace
{
// A crowd on the field walking to seeded targets; every frame's positions
// and velocities, as bytes.
struct WalkRun
{
    // Comparing bytes demands equal bits, so even a difference in the last digit of a float shows
    // between two runs.
    std::vector<unsigned char> frames;
    // One entry for each member that was added, in the same order as radius, so the two can be
    // read with one index.
    std::vector<float> finalDistance; // to the target, in x-z
    std::vector<float> radius;
    float fastest = 0.0f;
    int jobs = 0;
    bool offMesh = false;
};

// Runs the same seeded walk for any worker count. A negative count leaves the job scheduler alone;
// 0 or more creates one with that many workers and destroys it at the end.
WalkRun WalkCrowd(const nmNavMesh& mesh, int members, int frames, int workers)
{
    if (workers >= 0)
    {
        // The count is set first, since the scheduler is created with it.
        SetJobSchedulerWorkerCount(workers);
        CreateJobScheduler();
    }
    WalkRun run;
    {
        // The crowd lives in its own block, so it is gone before the scheduler is destroyed.
        CrowdSimulation crowd;
        crowd.init(4, 100);
        crowd.bindNavMesh(&mesh, 0.5f);
        // A fixed seed gives every call the same starts and targets, without which frames of
        // different runs could not be compared.
        std::mt19937 random(17);
        std::vector<std::array<float, 3>> targets;
        std::vector<int> slots;
        for (int i = 0; i < members; ++i)
        {
            float start[3], target[3];
            RandomPoint(mesh, random, start);
            // Targets a few tiles away at most, so that most arrive.
            NavPolyRef targetRef = 0;
            // Draws again until both x and z are within 30 of the start, so the straight distance
            // is at most about 42.
            do
                targetRef = RandomPoint(mesh, random, target);
            while (std::fabs(target[0] - start[0]) > 30.0f || std::fabs(target[2] - start[2]) > 30.0f);
            // Radii repeat over five members, from 0.3 to 0.5, and priorities over three, so
            // unlike members meet.
            CrowdMemberParams params = Walker(0.3f + 0.05f * float(i % 5));
            params.updateFlags |= kCrowdBraking;
            params.priority = i % 3;
            int slot = -1;
            // A refused start is skipped before anything is stored, which keeps slots, targets and
            // radii in step.
            if (!crowd.addMember(start, params, &slot))
                continue;
            crowd.requestMoveTarget(slot, targetRef, target);
            slots.push_back(slot);
            targets.push_back({target[0], target[1], target[2]});
            run.radius.push_back(params.radius);
        }
        for (int frame = 0; frame < frames; ++frame)
        {
            crowd.update(0.05f, nullptr);
            // Overwritten each frame, so the value returned is that of the last update.
            run.jobs = crowd.jobCount();
            for (int slot : slots)
            {
                const CrowdMember& member = crowd.getMember(slot);
                const unsigned char* p = reinterpret_cast<const unsigned char*>(member.position);
                const unsigned char* v = reinterpret_cast<const unsigned char*>(member.velocity);
                // Three floats are 12 bytes, so each member adds 24 bytes a frame, position first
                // and then velocity.
                run.frames.insert(run.frames.end(), p, p + 12);
                run.frames.insert(run.frames.end(), v, v + 12);
                run.fastest = std::max(run.fastest, std::sqrt(member.velocity[0] * member.velocity[0] +
                                                              member.velocity[2] * member.velocity[2]));
                // On the walkable polygons, in x-z.
                const float box[3] = {0.01f, 2.0f, 0.01f};
                // The box is very narrow in x-z and tall in y, so a polygon beside the member does
                // not count, while a difference in height is allowed.
                NavPolyRef under = 0;
                float point[3];
                const nmQueryFilter filter = DefaultFilter();
                crowd.query()->findNearestPoly(member.position, box, &filter, &under, point);
                // Once set it stays set, so one frame off the mesh is enough to fail the walk.
                run.offMesh = run.offMesh || under == 0;
            }
        }
        for (size_t i = 0; i < slots.size(); ++i)
        {
            const float* p = crowd.getMember(slots[i]).position;
            run.finalDistance.push_back(std::hypot(p[0] - targets[i][0], p[2] - targets[i][2]));
        }
    }
    if (workers >= 0)
        DestroyJobScheduler();
    return run;
}

TEST(NavCrowdWalk, MembersReachTheirTargetsOnTheMeshWithinTheirSpeed)
{
    LoadedMesh loaded(ReadScene("field.navtiles"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    const WalkRun run = WalkCrowd(*loaded.mesh, 24, 400, -1);
    // Every member must have found a place, or the count of arrivals below would be measured
    // against the wrong total.
    ASSERT_EQ(run.finalDistance.size(), 24u);
    int arrived = 0;
    for (size_t i = 0; i < run.finalDistance.size(); ++i)
        arrived += run.finalDistance[i] < run.radius[i] + 0.1f;
    EXPECT_GE(arrived, 22) << "20 s at 3.5 m/s reach targets 30 m away, but for a crowded few";
    // The extra thousandth leaves room for rounding in the speed.
    EXPECT_LE(run.fastest, 3.5f * 1.001f);
    EXPECT_FALSE(run.offMesh);
}

TEST(NavCrowdWalk, EveryWorkerCountGivesTheSameFrames)
{
    LoadedMesh loaded(ReadScene("field.navtiles"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    // No workers means one job, and this run is the reference for the others.
    const WalkRun alone = WalkCrowd(*loaded.mesh, 300, 100, 0);
    EXPECT_EQ(alone.jobs, 1);
    for (int workers : {1, 3})
    {
        const WalkRun run = WalkCrowd(*loaded.mesh, 300, 100, workers);
        // For 300 members both worker counts give six jobs, the smaller of 6 and 8 or of 6 and 16.
        // What is tested is thus that cutting the work and the order in which jobs finish leave no
        // trace in the result.
        EXPECT_EQ(run.jobs, std::min(300 / 50, 4 + 4 * workers)) << workers;
        // Compared as a plain condition, so a failure does not print hundreds of thousands of
        // bytes.
        EXPECT_TRUE(run.frames == alone.frames) << workers << " workers";
    }
}

// Once every member walks its corridor, an update allocates nothing.
TEST(NavCrowdWalk, ASteadyUpdateMakesNoHeapCall)
{
    LoadedMesh loaded(ReadScene("field.navtiles"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    CrowdSimulation crowd;
    ASSERT_TRUE(crowd.init(4, 100));
    ASSERT_TRUE(crowd.bindNavMesh(loaded.mesh, 0.5f));
    std::mt19937 random(29);
    // Forty members make the four slots double several times, all of it before the counting
    // starts. They also stay below the number that would be cut into two jobs.
    for (int i = 0; i < 40; ++i)
    {
        float start[3], target[3];
        RandomPoint(*loaded.mesh, random, start);
        const NavPolyRef targetRef = RandomPoint(*loaded.mesh, random, target);
        int slot = -1;
        if (crowd.addMember(start, Walker(0.4f), &slot))
            crowd.requestMoveTarget(slot, targetRef, target);
    }
    // The frame limit turns a search that never finishes into a failed check below and not an
    // endless loop.
    for (int frame = 0; frame < 1000 && crowd.moveRequestCount() > 0; ++frame)
        crowd.update(0.05f, nullptr);
    ASSERT_EQ(crowd.moveRequestCount(), 0) << "every search done before counting";
    auto allocations = [] {
        uint64_t total = 0;
        // Adds up every label, so an allocation cannot hide under one that nobody thought to
        // check.
        for (int label = 0; label < kMemLabelCount; ++label)
            total += ThreadAllocationCounts::Get(MemoryLabel(label));
        return total;
    };
    const uint64_t before = allocations();
    // Fifty frames at 0.05 cover 2.5 seconds of walking, so work that is not done in each frame
    // has a chance to show up too.
    for (int frame = 0; frame < 50; ++frame)
        crowd.update(0.05f, nullptr);
    EXPECT_EQ(allocations(), before);
}
} // namespace

namespace
{
TEST_F(NavCrowd, TwoMembersOnTopOfEachOtherPartSidewaysTheGreaterSlotToTheLeft)
{
    const float at[3] = {20.0f, 0.0f, 20.0f};
    float target[3];
    std::mt19937 random(41);
    NavPolyRef targetRef;
    // Draws until the target is at least 20 away in x-z, so neither member is near its goal during
    // the one update.
    do
        targetRef = RandomPoint(*m_Loaded->mesh, random, target);
    while (std::hypot(target[0] - at[0], target[2] - at[2]) < 20.0f);
    int a = -1, b = -1;
    ASSERT_TRUE(m_Crowd.addMember(at, Walker(0.5f), &a));
    ASSERT_TRUE(m_Crowd.addMember(at, Walker(0.5f), &b));
    // The direction checked below depends on which slot is greater, so the order is made certain
    // first.
    ASSERT_LT(a, b);
    // The same corridor for both, from one search.
    nmNavMeshQuery* query = nmNavMeshQuery::create(m_Loaded->mesh, 4096);
    const nmQueryFilter filter = DefaultFilter();
    NavPolyRef path[256];
    int count = 0;
    query->beginPathSearch(m_Crowd.getMember(a).corridor.first(), targetRef, m_Crowd.getMember(a).position, target,
                           &filter);
    query->advancePathSearch(65535, nullptr);
    query->endPathSearch(path, &count, 256);
    nmNavMeshQuery::destroy(query);
    ASSERT_GT(count, 1);
    // The path is handed over directly and does not pass through the queue, so both members are
    // walking before the first update and start from identical conditions.
    m_Crowd.setMemberPath(a, at, target, path, count, false);
    m_Crowd.setMemberPath(b, at, target, path, count, false);
    ASSERT_EQ(m_Crowd.getMember(a).state, kCrowdWalking);
    m_Crowd.update(0.02f, nullptr);
    const CrowdMember& first = m_Crowd.getMember(a);
    const CrowdMember& second = m_Crowd.getMember(b);
    const float* dv = second.desiredVelocity;
    // The direction is divided by this length below, so it must not be near zero.
    ASSERT_GT(std::hypot(dv[0], dv[2]), 1.0f);
    EXPECT_FLOAT_EQ(first.desiredVelocity[0], dv[0]) << "the same desired velocity";
    const float apart[2] = {second.position[0] - first.position[0], second.position[2] - first.position[2]};
    // Projects the gap between the two onto (-dv.z, dv.x). With a desired velocity of (2, 0, 0)
    // and a gap of 0.3 in z this is 0.3 x 2 / 2 = 0.3, positive for the greater slot.
    const float left = (apart[0] * -dv[2] + apart[1] * dv[0]) / std::hypot(dv[0], dv[2]);
    // The same gap measured along the walking direction. Both gain the same forward speed, so only
    // the sideways push may separate them.
    const float along = (apart[0] * dv[0] + apart[1] * dv[2]) / std::hypot(dv[0], dv[2]);
    EXPECT_GT(left, 0.1f) << "the greater slot moves along (-dv.z, dv.x)";
    EXPECT_NEAR(along, 0.0f, 1e-4f) << "sideways only";
}
} // namespace

namespace
{
// Across a maze wall by a runtime link: the member blends from where it
// entered to the link's start over min(0.15 x length, 2.25 x radius), then
// follows the line at twice its speed, and a second member waits its turn.
TEST(NavCrowdLinks, MembersCrossALinkOnTheBlendThenTheLineOneAtATime)
{
    LoadedMesh maze(ReadScene("maze.navtiles"));
    ASSERT_EQ(maze.status, kNavSuccess);
    std::mt19937 random(43);
    float a[3], b[3];
    for (int tries = 0;; ++tries)
    {
        // The loop has no end condition of its own. This check leaves the test when no suitable
        // pair of points turns up.
        ASSERT_LT(tries, 5000);
        RandomPoint(*maze.mesh, random, a);
        RandomPoint(*maze.mesh, random, b);
        // The pair must be 3 to 6 apart in a straight line, nearly level, and more than six times
        // as far on foot. With 4 between them the way round is over 24, so the link is the much
        // shorter route.
        const float straight = std::hypot(a[0] - b[0], a[2] - b[2]);
        if (straight > 3.0f && straight < 6.0f && std::fabs(a[1] - b[1]) < 0.3f &&
            WayLength(*maze.mesh, a, b) > 6.0f * straight)
            break;
    }
    // The link is added before the crowd is made and the targets are requested, so the searches
    // can use it.
    const NavPolyRef link = maze.mesh->AddRuntimeOffMeshLink(a, b, 7, false, 0);
    ASSERT_NE(link, 0u);
    CrowdSimulation crowd;
    ASSERT_TRUE(crowd.init(4, 100));
    ASSERT_TRUE(crowd.bindNavMesh(maze.mesh, 0.5f));
    // Standing 0.1 beside the link's start gives the blend a real distance to close.
    const float start[3] = {a[0] + 0.1f, a[1], a[2]};
    int first = -1, second = -1;
    CrowdMemberParams params = Walker(0.5f);
    params.updateFlags = kCrowdTraverseLinks | kCrowdBraking; // no avoidance: the second waits, not steers
    ASSERT_TRUE(crowd.addMember(start, params, &first));
    ASSERT_TRUE(crowd.addMember(start, params, &second));
    NavPolyRef targetRef = 0;
    float target[3];
    const float box[3] = {0.5f, 1.0f, 0.5f};
    const nmQueryFilter filter = DefaultFilter();
    // The target is the polygon at the link's far end, so crossing is the short way for both
    // members.
    crowd.query()->findNearestPoly(b, box, &filter, &targetRef, target);
    crowd.requestMoveTarget(first, targetRef, target);
    crowd.requestMoveTarget(second, targetRef, target);

    const float dt = 0.02f, speed = params.maxSpeed;
    bool crossed = false, waited = false;
    float travelled = 0.0f, worst = 0.0f;
    // A copy of the traversal as it was on the first frame of a crossing. Later frames are checked
    // against this and not against data the crowd may have changed.
    LinkTraversal entered{};
    for (int frame = 0; frame < 1500; ++frame)
    {
        crowd.update(dt, nullptr);
        const CrowdMember& member = crowd.getMember(first);
        // Both states must hold in the same frame, which shows that the wait happens during the
        // crossing.
        waited = waited || (member.state == kCrowdOnOffMeshLink && crowd.getMember(second).state == kCrowdWaitingAtLink);
        if (member.state != kCrowdOnOffMeshLink)
        {
            // Off the link the distance goes back to 0, which also makes the next crossing record
            // its entry anew.
            travelled = 0.0f;
            continue;
        }
        const LinkTraversal& traversal = crowd.getLinkTraversal(first);
        if (travelled == 0.0f)
            entered = traversal;
        crossed = true;
        // A step is 2 x 3.5 x 0.02 = 0.14. It is added before the comparison because the first
        // frame seen on the link has already moved by one step.
        travelled += 2.0f * speed * dt;
        // The expected point, from the link's ends and the entry point alone.
        const float length = std::hypot(entered.linkEnd[0] - entered.linkStart[0],
                                        entered.linkEnd[2] - entered.linkStart[2]);
        // For a length of 4 this is the smaller of 0.6 and 1.125. The radius would decide only
        // from a length of 7.5, beyond what the chosen points give.
        const float blend = std::min(0.15f * length, 2.25f * params.radius);
        float expected[3];
        // With a blend of 0.6 the first four steps, up to 0.56, lie between the entry point and
        // the link's start. The fifth reaches 0.70, which is 0.10 along the remaining 3.4 of time
        // on the line.
        for (int c = 0; c < 3; ++c)
            expected[c] = travelled < blend
                              ? entered.startPosition[c] + travelled / blend * (entered.linkStart[c] - entered.startPosition[c])
                              : entered.linkStart[c] + (travelled - blend) / (length - blend) *
                                                           (entered.linkEnd[c] - entered.linkStart[c]);
        // Keeps the largest error over all frames and axes, so one bad frame is enough to fail.
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::fabs(member.position[c] - expected[c]));
    }
    EXPECT_TRUE(crossed);
    EXPECT_TRUE(waited) << "the second member waits at the entry while the first crosses";
    EXPECT_LT(worst, 1e-4f);
    // The second member must get across as well, so the link has to be released once the first is
    // done.
    for (int slot : {first, second})
        EXPECT_LT(std::hypot(crowd.getMember(slot).position[0] - target[0], crowd.getMember(slot).position[2] - target[2]),
                  0.2f)
            << slot;
}
} // namespace
