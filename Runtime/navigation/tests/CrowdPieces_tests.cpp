/*
 * Checks the separate parts a crowd is built on, each by itself. The path joins, the ordering of
 * the wall cache, the neighbour grid and the velocity sampler run on made-up input with results
 * worked out by hand, while the request queue, the corridor and the wall cache's refresh run on
 * polygons of field.navtiles. The fixture's tests share one way of loading the mesh, query and
 * filter and find polygons by position, so they depend on the layout of that scene. The queue
 * tests count update calls, because a request's status follows from how many updates have passed
 * and the budget each had.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/crowd/NeighbourGrid.h"
#include "Runtime/navigation/crowd/PathRequestQueue.h"
#include "Runtime/navigation/crowd/PolygonCorridor.h"
#include "Runtime/navigation/crowd/VelocitySampler.h"
#include "Runtime/navigation/crowd/WallCache.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

namespace
{
using navtest::DefaultFilter;
using navtest::LoadedMesh;
using navtest::ReadScene;

using Join = int (*)(NavPolyRef*, int, int, const NavPolyRef*, int);

TEST(NavCorridorJoins, JoinsKeepTheSharedPolygon)
{
    // The letters start at 1 because 0 stands for no polygon elsewhere in these tests.
    enum : NavPolyRef { A = 1, B, C, D, E, F, X };
    struct Case
    {
        const char* what;
        // The three joins share one signature, so a row can name the join it exercises.
        Join join;
        std::vector<NavPolyRef> path, visited, expected;
        int capacity;
    };
    // A join looks for a polygon that both lists hold and keeps it once. In the first row that is
    // C, so A and B go and {C, D} is left. In the last row it is B, and the A visited after it is
    // put in front, giving {A, B, C, D}. In the capacity row six polygons would result, and the
    // four that fit are kept.
    const Case cases[] = {
        {"the position slid from A into C", JoinVisitedAtStart, {A, B, C, D}, {A, B, C}, {C, D}, 8},
        {"the target slid from D into F", JoinVisitedAtEnd, {A, B, C, D}, {D, E, F}, {A, B, C, D, E, F}, 8},
        {"a ray from A crossed X to D", JoinShortcutAtStart, {A, B, C, D, E}, {A, X, D}, {A, X, D, E}, 8},
        {"nothing shared", JoinVisitedAtStart, {A, B}, {X, F}, {A, B}, 8},
        {"a shortcut to the first polygon is none", JoinShortcutAtStart, {A, B, C}, {A}, {A, B, C}, 8},
        {"the end join stops at the capacity", JoinVisitedAtEnd, {A, B, C}, {C, D, E, F}, {A, B, C, D}, 4},
        {"a slide back onto an earlier polygon", JoinVisitedAtStart, {B, C, D}, {B, A}, {A, B, C, D}, 8},
    };
    for (const Case& c : cases)
    {
        std::vector<NavPolyRef> path = c.path;
        // The join writes in place and may lengthen the path, so the buffer gets the full capacity
        // while the call still passes the real length.
        path.resize(size_t(c.capacity));
        const int count = c.join(path.data(), int(c.path.size()), c.capacity, c.visited.data(), int(c.visited.size()));
        // Cutting the buffer to the returned count makes the comparison cover the length as well
        // as the polygons.
        path.resize(size_t(count));
        EXPECT_EQ(path, c.expected) << c.what;
    }
}

class NavCrowdPieces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Loaded = std::make_unique<LoadedMesh>(ReadScene("field.navtiles"));
        // A fatal failure here leaves SetUp before the query exists, and gtest then skips the test
        // body but still runs TearDown.
        ASSERT_EQ(m_Loaded->status, kNavSuccess);
        m_Query = nmNavMeshQuery::create(m_Loaded->mesh, 4096);
    }
    // Runs before the fixture's members are destroyed, so the query goes while the mesh it was
    // created on is still there.
    void TearDown() override { nmNavMeshQuery::destroy(m_Query); }

    // Returns the polygon nearest to (x, 0, z) and writes the point on it. The result is 0 when
    // nothing lies in the box, which callers must check before using the point.
    NavPolyRef PolygonAt(float x, float z, float* point) const
    {
        const float centre[3] = {x, 0, z}, box[3] = {1.0f, 1.0f, 1.0f};
        NavPolyRef reference = 0;
        m_Query->findNearestPoly(centre, box, &m_Filter, &reference, point);
        return reference;
    }

    // The iterations a whole search from a to b takes.
    int Iterations(NavPolyRef a, NavPolyRef b, const float* pa, const float* pb)
    {
        m_Query->beginPathSearch(a, b, pa, pb, &m_Filter);
        int done = 0;
        // The budget is far above what these searches need, so one call runs the search to its
        // end. Only the count is wanted, so the path is not collected.
        m_Query->advancePathSearch(65535, &done);
        return done;
    }

    std::unique_ptr<LoadedMesh> m_Loaded;
    nmNavMeshQuery* m_Query = nullptr;
    nmQueryFilter m_Filter = DefaultFilter();
};

TEST_F(NavCrowdPieces, QueueServesRoundRobinWithinItsBudget)
{
    // A search that needs between 201 and 300 iterations: with 100 an
    // update it ends in the third, and nothing else is served before.
    float start[3], end[3];
    NavPolyRef from = PolygonAt(1, 1, start), to = 0;
    ASSERT_NE(from, 0u);
    // Candidates run from the far corner inwards, 61, 57, down to 21 on both axes. A found target
    // ends both loops through the test on to.
    for (float x = 61; x > 20 && to == 0; x -= 4)
        for (float z = 61; z > 20 && to == 0; z -= 4)
        {
            // Each candidate overwrites end. Both loops stop as soon as to is set, before another
            // lookup, so end still belongs to the polygon chosen.
            const NavPolyRef candidate = PolygonAt(x, z, end);
            const int iterations = candidate != 0 ? Iterations(from, candidate, start, end) : 0;
            if (iterations > 200 && iterations <= 300)
                to = candidate;
        }
    ASSERT_NE(to, 0u);

    PathRequestQueue queue;
    ASSERT_TRUE(queue.init(256, 4096, m_Loaded->mesh));
    const uint32_t slow = queue.request(from, to, start, end, &m_Filter);
    // A search from a polygon to itself ends almost at once, so the status of this request shows
    // when the queue first got round to it.
    const uint32_t quick = queue.request(from, from, start, start, &m_Filter);
    ASSERT_NE(slow, 0u);
    ASSERT_NE(quick, slow);
    queue.update(100);
    // A status of 0 means accepted but not begun, which differs from kNavInProgress for a running
    // search and kNavFailure for an id the queue no longer holds.
    EXPECT_EQ(queue.status(slow), kNavInProgress);
    EXPECT_EQ(queue.status(quick), 0u) << "the head stays on the slot that spent the budget";
    queue.update(100);
    EXPECT_EQ(queue.status(quick), 0u);
    queue.update(100);
    EXPECT_TRUE(NavStatusSucceeded(queue.status(slow)));
    queue.update(100);
    EXPECT_EQ(queue.status(quick), kNavSuccess);

    std::vector<NavPolyRef> path(256);
    int count = 0;
    uint32_t stamp = 0;
    ASSERT_EQ(queue.fetchResult(slow, path.data(), &count, &stamp, 256), kNavSuccess);
    EXPECT_EQ(stamp, m_Loaded->mesh->ChangeStamp());
    EXPECT_EQ(path[0], from);
    // Ending on the requested polygon shows that the path is whole and not cut short.
    EXPECT_EQ(path[size_t(count - 1)], to);
    EXPECT_EQ(queue.fetchResult(slow, path.data(), &count, &stamp, 256), kNavFailure) << "fetched once";

    // Unfetched, the quick result goes in the third update after it ended.
    queue.update(100);
    queue.update(100);
    EXPECT_EQ(queue.status(quick), kNavSuccess);
    // The quick search ended in the fourth update. The fifth and sixth keep its result, and the
    // seventh frees the slot, after which its id is unknown.
    queue.update(100);
    EXPECT_EQ(queue.status(quick), kNavFailure);
}

TEST_F(NavCrowdPieces, QueueHoldsEightAndMarksOnlyRunningSearchesStale)
{
    float start[3];
    const NavPolyRef from = PolygonAt(1, 1, start);
    PathRequestQueue queue;
    ASSERT_TRUE(queue.init(16, 64, m_Loaded->mesh));
    std::vector<uint32_t> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(queue.request(from, from, start, start, &m_Filter));
    EXPECT_EQ(queue.request(from, from, start, start, &m_Filter), 0u) << "the ninth request";
    EXPECT_EQ(ids.front(), 1u);
    EXPECT_EQ(ids.back(), 8u);
    // This request is still waiting, so the mark must leave it alone. The next id was never handed
    // out and must be ignored.
    queue.markStale(ids[0]);
    queue.markStale(12345);
    queue.update(1000);
    NavPolyRef path[16];
    int count = 0;
    uint32_t stamp = 0;
    ASSERT_EQ(queue.fetchResult(ids[0], path, &count, &stamp, 16), kNavSuccess);
    EXPECT_EQ(stamp, m_Loaded->mesh->ChangeStamp()) << "a search not yet begun takes its stamp when it starts";
    // The fetch freed a slot, so a request is accepted again. Its id is 9: the refused request
    // used up no number, and id 1 is not reused, so a holder of the old id cannot pick up the new
    // result.
    const uint32_t again = queue.request(from, from, start, start, &m_Filter);
    EXPECT_EQ(again, 9u);

    // The wrap is tested on the function itself, since reaching it through requests would take
    // over four billion of them.
    EXPECT_EQ(NextPathRequestId(0xFFFFFFFEu), 0xFFFFFFFFu);
    EXPECT_EQ(NextPathRequestId(0xFFFFFFFFu), 1u) << "0 is never handed out";
}

TEST_F(NavCrowdPieces, CorridorFollowsMovesAndDropsCornersUnderfoot)
{
    float start[3], end[3];
    const NavPolyRef from = PolygonAt(3, 3, start);
    const NavPolyRef to = PolygonAt(41, 35, end);
    ASSERT_NE(from, 0u);
    ASSERT_NE(to, 0u);
    m_Query->beginPathSearch(from, to, start, end, &m_Filter);
    m_Query->advancePathSearch(65535, nullptr);
    std::vector<NavPolyRef> path(256);
    int count = 0;
    ASSERT_FALSE(NavStatusFailed(m_Query->endPathSearch(path.data(), &count, 256)));

    PolygonCorridor corridor;
    ASSERT_TRUE(corridor.init(m_Loaded->mesh, 256));
    // The reset supplies the position, because setCorridor is given only the target and the
    // polygons. The order of the two calls therefore matters.
    corridor.reset(from, start);
    corridor.setCorridor(end, m_Query, path.data(), count, false);
    EXPECT_TRUE(corridor.isValid());
    EXPECT_FALSE(corridor.isStale());
    EXPECT_EQ(corridor.count(), count);

    float corners[3 * 4];
    uint8_t flags[4];
    NavPolyRef refs[4];
    int cornerCount = 0;
    ASSERT_EQ(corridor.findCorners(corners, flags, refs, &cornerCount, 4, m_Query), kNavSuccess);
    ASSERT_GT(cornerCount, 0);
    // The distance is squared, so 0.0001 stands for 0.01 in x-z.
    EXPECT_GT(NavDistSqr2D(corners, corridor.position()), 0.0001f) << "the start corner underfoot is dropped";

    // Walking to the first corner cuts the polygons passed off the front.
    const int before = corridor.count();
    corridor.movePosition(corners, m_Query, &m_Filter);
    EXPECT_TRUE(corridor.isValid());
    EXPECT_LT(corridor.count(), before);
    EXPECT_NEAR(corridor.position()[0], corners[0], 1e-4f);
    EXPECT_EQ(corridor.last(), to);

    const NavPolyRef standing = corridor.first();
    // The result is ignored because finding no better front is fine too. What must hold either way
    // is that both ends of the corridor stay.
    corridor.optimiseTopology(m_Query, &m_Filter);
    EXPECT_EQ(corridor.first(), standing) << "a new front starts where the member stands";
    EXPECT_EQ(corridor.last(), to);
    corridor.setStale(true);
    EXPECT_TRUE(corridor.isStale()) << "stale until set again, though the mesh never changed";
    corridor.setStale(false);
    EXPECT_FALSE(corridor.isStale());
    corridor.snapToEnd();
    EXPECT_EQ(corridor.count(), 1);
    EXPECT_EQ(corridor.first(), to);
    // These two need not be neighbours, as only the length and the partial flag matter to the
    // checks below.
    const NavPolyRef two[2] = {from, to};
    corridor.setCorridor(end, m_Query, two, 2, true);
    EXPECT_TRUE(corridor.isPartial());
    EXPECT_FALSE(corridor.optimiseTopology(m_Query, &m_Filter)) << "two polygons are left alone";
}
} // namespace

namespace
{
TEST(NavWallCache, KeepsTheEightNearestInOrder)
{
    WallCache cache;
    // Keys 10, 9, ... 1: the eight nearest stay, nearest first.
    for (int i = 10; i >= 1; --i)
    {
        // A segment is its start point followed by its end point. The start's x equals the key, so
        // an entry can be recognised later by either.
        const float segment[6] = {float(i), 0, 0, float(i), 0, 1};
        // The keys 10 to 3 fill the eight places. Inserting 2 then pushes out 10, and inserting 1
        // pushes out 9.
        cache.insert(float(i), segment);
    }
    ASSERT_EQ(cache.count(), WallCache::kMaxSegments);
    for (int i = 0; i < cache.count(); ++i)
        EXPECT_EQ(cache.segment(i).key, float(i + 1));

    const float asFarAsTheLast[6] = {100, 0, 0, 100, 0, 1};
    cache.insert(8.0f, asFarAsTheLast);
    EXPECT_EQ(cache.segment(7).start[0], 8.0f) << "a full cache drops a wall as far as its last";
    const float asFarAsTheThird[6] = {200, 0, 0, 200, 0, 1};
    // The keys were 1 to 8. The new 3 goes in at index 2, the old one moves to index 3, and 8
    // drops off the end, which leaves 7 last.
    cache.insert(3.0f, asFarAsTheThird);
    EXPECT_EQ(cache.segment(2).start[0], 200.0f) << "one as far as an inner entry goes in front of it";
    EXPECT_EQ(cache.segment(3).start[0], 3.0f);
    EXPECT_EQ(cache.segment(7).key, 7.0f) << "and the last falls out";
}

TEST(NavWallCache, RefreshCollectsWallsAndExcludedPortals)
{
    LoadedMesh loaded(ReadScene("field.navtiles"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    nmNavMeshQuery* query = nmNavMeshQuery::create(loaded.mesh, 256);
    nmQueryFilter filter = DefaultFilter();
    WallCache cache;
    // Polygon 0 means standing nowhere, which empties the cache. The centre then holds the largest
    // finite float, so any real position is far from it.
    cache.refresh(0, cache.centre(), 3.0f, query, &filter);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.centre()[0], 3.4028235e38f) << "an empty cache is refreshed at the next chance";

    // Every polygon's walls come sorted and within the range; shutting the
    // swamp out makes its borders walls too.
    int moreWithSwampShut = 0, tried = 0;
    for (int slot = 0; slot < loaded.mesh->SlotCount(); ++slot)
    {
        const nmMeshTile* tile = loaded.mesh->GetTile(slot);
        // Takes a sample, indices 0, 7, 14 and so on, below offMeshBase.
        for (int i = 0; i < tile->header->offMeshBase; i += 7, ++tried)
        {
            const NavPolygon& polygon = tile->polygons[i];
            float centre[3] = {0, 0, 0};
            for (int j = 0; j < polygon.vertexCount; ++j)
                for (int k = 0; k < 3; ++k)
                    centre[k] += tile->vertices[polygon.vertices[j] * 3 + k] / float(polygon.vertexCount);
            // The tile's reference leaves the polygon bits clear, so the index can simply be put
            // in with an or.
            const NavPolyRef reference = loaded.mesh->GetTileRef(tile) | NavPolyRef(i);
            // The previous turn may have narrowed the mask, so the filter starts afresh for each
            // polygon.
            filter = DefaultFilter();
            cache.refresh(reference, centre, 3.0f, query, &filter);
            const int open = cache.count();
            for (int k = 0; k < cache.count(); ++k)
            {
                // Keys are squared distances, so the range of 3 becomes a limit of 9.
                EXPECT_LE(cache.segment(k).key, 9.0f);
                if (k > 0)
                {
                    EXPECT_LE(cache.segment(k - 1).key, cache.segment(k).key);
                }
            }
            // Standing on the area about to be shut out is not compared.
            if (polygon.Area() == 3)
                continue;
            // Clears bit 3 alone, which leaves 0xFFFFFFF7, so every other area stays open.
            filter.includeMask = ~(1u << 3);
            cache.refresh(reference, centre, 3.0f, query, &filter);
            // A cache that already holds eight walls cannot grow, so a gain is counted over the
            // whole sample and not demanded of each polygon.
            moreWithSwampShut += cache.count() > open ? 1 : 0;
            EXPECT_GE(cache.count(), open);
        }
    }
    EXPECT_GT(moreWithSwampShut, 0) << "of " << tried;
    nmNavMeshQuery::destroy(query);
}

TEST(NavNeighbourGrid, ItemsPerCellAndQueries)
{
    NeighbourGrid* grid = NeighbourGrid::create();
    ASSERT_TRUE(grid->init(10));
    // Ten items get 16 buckets, the next power of two.
    EXPECT_EQ(grid->bucketCount(), 16);
    grid->clear(1.0f, 1.0f);
    // With cells of 1, x from 0.5 to 2.5 touches cells 0, 1 and 2, and z from 0.5 to 1.5 touches 0
    // and 1.
    grid->add(7, 0.5f, 0.5f, 2.5f, 1.5f); // 3 x 2 cells
    EXPECT_EQ(grid->itemCount(), 6);
    grid->add(9, 5.2f, 5.2f, 5.8f, 5.8f);
    uint16_t ids[8];
    EXPECT_EQ(grid->query(0.0f, 0.0f, 3.0f, 2.0f, ids, 8, 0), 1) << "once, though in six cells";
    EXPECT_EQ(ids[0], 7);
    EXPECT_EQ(grid->query(20.0f, 20.0f, 30.0f, 30.0f, ids, 8, 0), 0) << "outside everything added";
    // A box of no size still covers the one cell it lies in.
    EXPECT_EQ(grid->query(5.5f, 5.5f, 5.5f, 5.5f, ids, 8, 0), 1);
    EXPECT_EQ(ids[0], 9);
    // Reversed directions visit the far cells first.
    ASSERT_EQ(grid->query(0.0f, 0.0f, 6.0f, 6.0f, ids, 8, NeighbourGrid::kReverseX | NeighbourGrid::kReverseZ), 2);
    EXPECT_EQ(ids[0], 9);
    EXPECT_EQ(grid->query(0.0f, 0.0f, 6.0f, 6.0f, ids, 1, 0), 1) << "the capacity stops the walk";
    EXPECT_EQ(ids[0], 7);

    // Full: the rest of a box is not entered.
    grid->add(11, 10.5f, 0.5f, 13.5f, 0.5f);
    // Seven of the ten entries were taken, six by id 7 and one by id 9. The new box spans cells 10
    // to 13, so 10, 11 and 12 go in and 13 is left out.
    EXPECT_EQ(grid->itemCount(), 10);
    EXPECT_EQ(grid->query(13.5f, 0.5f, 13.5f, 0.5f, ids, 8, 0), 0);
    EXPECT_EQ(grid->query(12.5f, 0.5f, 12.5f, 0.5f, ids, 8, 0), 1);

    // Infinite cells: an infinite side is no number, the lowest cell, and the
    // box covers none; finite boxes all fall in cell 0.
    grid->clear(INFINITY, INFINITY);
    const std::clock_t before = std::clock();
    // A finite number divided by infinity is 0, but infinity divided by infinity is no number. In
    // x the box runs from cell 0 to the lowest cell and is empty, while in z it runs from the
    // lowest cell up to 0, a huge count of rows that must not be walked.
    grid->add(3, 8.5f, -INFINITY, INFINITY, 1.5f);
    EXPECT_LT(double(std::clock() - before) / CLOCKS_PER_SEC, 0.1) << "no rows walked for a box of no cells";
    EXPECT_EQ(grid->itemCount(), 0);
    grid->add(4, 8.5f, -1.0f, 9.5f, 1.5f);
    EXPECT_EQ(grid->itemCount(), 1);
    EXPECT_EQ(grid->query(0.0f, 0.0f, 1.0f, 1.0f, ids, 8, 0), 1);
    EXPECT_EQ(ids[0], 4);

    ASSERT_TRUE(grid->init(65536));
    // The capacity stops at 65535, the largest 16-bit value, and the power of two that holds it is
    // still 65536.
    EXPECT_EQ(grid->capacity(), 65535);
    EXPECT_EQ(grid->bucketCount(), 65536);
    NeighbourGrid::destroy(grid);
}
} // namespace

namespace
{
TEST(NavVelocitySampler, ChoosesAroundWhatIsNear)
{
    const float origin[3] = {0, 0, 0}, still[3] = {0, 0, 0}, ahead[3] = {2, 0, 0};
    AvoidanceSettings quality1;
    quality1.divisions = 5;
    quality1.rings = 2;
    quality1.depth = 1;
    VelocitySampler sampler;
    // Starts at values no check expects, so an output left unwritten would show.
    float out[3] = {9, 9, 9};

    sampler.reset();
    EXPECT_EQ(sampler.sample(origin, 0.5f, 2.0f, still, ahead, out, AvoidanceSettings()), 0);
    EXPECT_EQ(out[0], 2.0f) << "nothing around: the desired velocity exactly";

    const float farAway[3] = {30, 0, 30};
    // One circle, however distant, is enough to leave the shortcut for empty surroundings and make
    // the sampler try candidates.
    sampler.addCircle(farAway, 0.5f, 0.5f, still, still);
    // With a speed limit of 0 no candidate is tried, and the result is zero although the desired
    // velocity is not.
    EXPECT_EQ(sampler.sample(origin, 0.5f, 0.0f, still, ahead, out, quality1), 0);
    EXPECT_EQ(out[0], 0.0f) << "a halted member stands";
    EXPECT_EQ(sampler.sample(origin, 0.5f, 2.0f, still, ahead, out, quality1), 11)
        << "one centre and two rings of five, all within the limit";

    // Head on: a member in the way, walking at us, is passed on one side.
    const float oncoming[3] = {3, 0, 0}, towards[3] = {-2, 0, 0};
    sampler.reset();
    sampler.addCircle(oncoming, 0.5f, 0.5f, towards, towards);
    sampler.sample(origin, 0.5f, 2.0f, ahead, ahead, out, AvoidanceSettings());
    // Either side will do, so only the size of the sideways part is checked.
    EXPECT_GT(std::fabs(out[2]), 0.1f) << "it steps aside";
    const float stepsAside = out[2];
    // The same input is built again from nothing, so exact equality shows that no state carries
    // over from the first run.
    sampler.reset();
    sampler.addCircle(oncoming, 0.5f, 0.5f, towards, towards);
    sampler.sample(origin, 0.5f, 2.0f, ahead, ahead, out, AvoidanceSettings());
    EXPECT_EQ(out[2], stepsAside) << "the same side every time";

    // A wall the member touches: heading into it costs the most.
    const float wallStart[3] = {0, 0, -5}, wallEnd[3] = {0, 0, 5};
    // The wall runs along x = 0 and the member stands on it, so the time until it is touched is 0.
    sampler.reset();
    sampler.addSegment(wallStart, wallEnd);
    const float into[3] = {-1, 0, 0}, away[3] = {1, 0, 0};
    sampler.sample(origin, 0.5f, 2.0f, still, into, out, AvoidanceSettings());
    // The score is asked for after sample, which was given the origin, the velocities and the
    // speed limit that a bare candidate lacks. The candidate equals the desired velocity, so
    // straying from it adds nothing to the sum.
    EXPECT_NEAR(sampler.score(into), 10.0f + 0.1f * 0.5f, 1e-4f)
        << "time of impact 0: ten times its weight, plus the current-velocity term";
    EXPECT_LT(sampler.score(away), sampler.score(into));
    // Wanting to go along and into the wall, with room to sample beside it.
    const float alongAndInto[3] = {-1, 0, 1};
    sampler.sample(origin, 0.5f, 4.0f, still, alongAndInto, out, AvoidanceSettings());
    EXPECT_GE(out[0], 0.0f) << "it does not walk into the wall";
    EXPECT_GT(out[2], 0.0f) << "but along it";
}
} // namespace
