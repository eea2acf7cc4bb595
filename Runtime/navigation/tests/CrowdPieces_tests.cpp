#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/navigation/crowd/PathRequestQueue.h"
#include "Runtime/navigation/crowd/PolygonCorridor.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

namespace
{
using navtest::DefaultFilter;
using navtest::LoadedMesh;
using navtest::ReadScene;

using Join = int (*)(NavPolyRef*, int, int, const NavPolyRef*, int);

TEST(NavCorridorJoins, JoinsKeepTheSharedPolygon)
{
    enum : NavPolyRef { A = 1, B, C, D, E, F, X };
    struct Case
    {
        const char* what;
        Join join;
        std::vector<NavPolyRef> path, visited, expected;
        int capacity;
    };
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
        path.resize(size_t(c.capacity));
        const int count = c.join(path.data(), int(c.path.size()), c.capacity, c.visited.data(), int(c.visited.size()));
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
        ASSERT_EQ(m_Loaded->status, kNavSuccess);
        m_Query = nmNavMeshQuery::create(m_Loaded->mesh, 4096);
    }
    void TearDown() override { nmNavMeshQuery::destroy(m_Query); }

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
    for (float x = 61; x > 20 && to == 0; x -= 4)
        for (float z = 61; z > 20 && to == 0; z -= 4)
        {
            const NavPolyRef candidate = PolygonAt(x, z, end);
            const int iterations = candidate != 0 ? Iterations(from, candidate, start, end) : 0;
            if (iterations > 200 && iterations <= 300)
                to = candidate;
        }
    ASSERT_NE(to, 0u);

    PathRequestQueue queue;
    ASSERT_TRUE(queue.init(256, 4096, m_Loaded->mesh));
    const uint32_t slow = queue.request(from, to, start, end, &m_Filter);
    const uint32_t quick = queue.request(from, from, start, start, &m_Filter);
    ASSERT_NE(slow, 0u);
    ASSERT_NE(quick, slow);
    queue.update(100);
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
    EXPECT_EQ(path[size_t(count - 1)], to);
    EXPECT_EQ(queue.fetchResult(slow, path.data(), &count, &stamp, 256), kNavFailure) << "fetched once";

    // Unfetched, the quick result goes in the third update after it ended.
    queue.update(100);
    queue.update(100);
    EXPECT_EQ(queue.status(quick), kNavSuccess);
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
    queue.markStale(ids[0]);
    queue.markStale(12345);
    queue.update(1000);
    NavPolyRef path[16];
    int count = 0;
    uint32_t stamp = 0;
    ASSERT_EQ(queue.fetchResult(ids[0], path, &count, &stamp, 16), kNavSuccess);
    EXPECT_EQ(stamp, m_Loaded->mesh->ChangeStamp()) << "a search not yet begun takes its stamp when it starts";
    const uint32_t again = queue.request(from, from, start, start, &m_Filter);
    EXPECT_EQ(again, 9u);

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
    EXPECT_GT(NavDistSqr2D(corners, corridor.position()), 0.0001f) << "the start corner underfoot is dropped";

    // Walking to the first corner cuts the polygons passed off the front.
    const int before = corridor.count();
    corridor.movePosition(corners, m_Query, &m_Filter);
    EXPECT_TRUE(corridor.isValid());
    EXPECT_LT(corridor.count(), before);
    EXPECT_NEAR(corridor.position()[0], corners[0], 1e-4f);
    EXPECT_EQ(corridor.last(), to);

    const NavPolyRef standing = corridor.first();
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
    const NavPolyRef two[2] = {from, to};
    corridor.setCorridor(end, m_Query, two, 2, true);
    EXPECT_TRUE(corridor.isPartial());
    EXPECT_FALSE(corridor.optimiseTopology(m_Query, &m_Filter)) << "two polygons are left alone";
}
} // namespace
