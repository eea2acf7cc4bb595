/*
 * Tests off-mesh links added at run time and baked ones switched off and on, judged by how the
 * corridor between two polygons changes. The fixture searches the maze for two floor points with a
 * wall between them, and its Corridor helper derives the search's end points from the stored m_A
 * and m_B. Tests compare corridors before and after a change and watch ChangeStamp to see that
 * each accepted change counts once and a refused one not at all. The last test uses a mesh of its
 * own to follow a link across a tile border.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/navigation/tests/NavTestSupport.h"

namespace
{
using navtest::DefaultFilter;
using navtest::LoadedMesh;
using navtest::ReadScene;

// Two polygons of the maze on either side of a wall cell, whose route
// around it is long: a link across the wall is the short way.
class NavRuntimeLinks : public ::testing::Test
{
protected:
    // Tries floor points 4 apart on odd coordinates, such as x = 1 and 5 with the wall at 3, and
    // stops at the first pair whose way round is long enough.
    void SetUp() override
    {
        m_Loaded = std::make_unique<LoadedMesh>(ReadScene("maze.navtiles"));
        ASSERT_EQ(m_Loaded->status, kNavSuccess);
        m_Query = nmNavMeshQuery::create(m_Loaded->mesh, 4096);
        // Smaller than the distance from a cell's middle to its border, so a point in a wall does
        // not pick up the floor beside it.
        const float small[3] = {0.4f, 1.0f, 0.4f};
        for (float z = 1; z < 16 && m_From == 0; z += 2)
            for (float x = 1; x + 4 < 16 && m_From == 0; x += 2)
            {
                const float a[3] = {x, 0, z}, wall[3] = {x + 2, 0, z}, b[3] = {x + 4, 0, z};
                NavPolyRef from = 0, between = 0, to = 0;
                m_Query->findNearestPoly(a, small, &m_Filter, &from, nullptr);
                m_Query->findNearestPoly(wall, small, &m_Filter, &between, nullptr);
                m_Query->findNearestPoly(b, small, &m_Filter, &to, nullptr);
                // Needs floor at both ends and no polygon in the middle.
                if (from == 0 || between != 0 || to == 0)
                    continue;
                // Stored before the search because Corridor reads them; a pair that turns out too
                // short is overwritten by the next one.
                std::copy(a, a + 3, m_A);
                std::copy(b, b + 3, m_B);
                // A way of more than 8 polygons is clearly told apart from the 3 of the way over a
                // link.
                if (Corridor(from, to).size() > 8)
                {
                    m_From = from;
                    m_To = to;
                }
            }
        ASSERT_NE(m_From, 0u) << "the maze has a long way round a wall";
    }
    void TearDown() override { nmNavMeshQuery::destroy(m_Query); }

    // Searches between the given polygons, but with points derived from m_A and m_B, so a test
    // that uses other polygons sets those first. With offMeshFlags it also builds the corners and
    // reports whether one of them enters a link.
    std::vector<NavPolyRef> Corridor(NavPolyRef from, NavPolyRef to, uint8_t* offMeshFlags = nullptr)
    {
        std::vector<NavPolyRef> path(1024);
        int count = 0;
        // Off the link's end points, so that its entry is a corner of its own.
        const float a[3] = {m_A[0] - 0.6f, m_A[1], m_A[2] + 0.4f}, b[3] = {m_B[0] + 0.6f, m_B[1], m_B[2] - 0.4f};
        m_Query->beginPathSearch(from, to, a, b, &m_Filter);
        m_Query->advancePathSearch(65535, nullptr);
        m_Query->endPathSearch(path.data(), &count, int(path.size()));
        path.resize(size_t(count));
        if (offMeshFlags != nullptr)
        {
            // A corner for each polygon at most, plus the start and the end.
            std::vector<float> corners(3 * (path.size() + 2));
            std::vector<uint8_t> flags(path.size() + 2);
            int corner = 0;
            m_Query->makeStraightPath(a, b, path.data(), count, corners.data(), flags.data(), nullptr, &corner,
                                      count + 2);
            *offMeshFlags = 0;
            // The start and end flags are masked out, so the result is either 0 or
            // kStraightPathOffMesh.
            for (int k = 0; k < corner; ++k)
                *offMeshFlags |= flags[k] & kStraightPathOffMesh;
        }
        return path;
    }

    std::unique_ptr<LoadedMesh> m_Loaded;
    nmNavMeshQuery* m_Query = nullptr;
    nmQueryFilter m_Filter = DefaultFilter();
    // A zero m_From means that no pair has been found yet, which is what keeps SetUp's loops
    // running.
    NavPolyRef m_From = 0, m_To = 0;
    float m_A[3] = {0, 0, 0}, m_B[3] = {0, 0, 0};
};

TEST_F(NavRuntimeLinks, ALinkAcrossAWallShortensThePathUntilRemoved)
{
    nmNavMesh& mesh = *m_Loaded->mesh;
    // Taken before the link exists, as the corridor to return to once the link is dear or gone.
    const std::vector<NavPolyRef> around = Corridor(m_From, m_To);
    const uint32_t stamp = mesh.ChangeStamp();
    // User id 77, one way, on layer 0.
    const NavPolyRef link = mesh.AddRuntimeOffMeshLink(m_A, m_B, 77, false, 0);
    ASSERT_NE(link, 0u);
    EXPECT_EQ(mesh.ChangeStamp(), stamp + 1);
    EXPECT_FALSE(mesh.IsValidPolyRef(link)) << "a runtime link is not a polygon";

    uint8_t flags = 0;
    const std::vector<NavPolyRef> across = Corridor(m_From, m_To, &flags);
    // The link's reference stands in the corridor between the polygon it leaves and the one it
    // lands on.
    EXPECT_EQ(across, (std::vector<NavPolyRef>{m_From, link, m_To}));
    EXPECT_EQ(flags, kStraightPathOffMesh) << "the link's entry is flagged";
    float start[3], end[3];
    // The polygon before the link gives the direction of travel, and with it which end is the
    // start.
    EXPECT_EQ(mesh.GetOffMeshLinkEndPoints(m_From, link, start, end), kNavSuccess);
    EXPECT_FLOAT_EQ(start[0], m_A[0]);
    EXPECT_FLOAT_EQ(end[0], m_B[0]);
    EXPECT_EQ(Corridor(m_To, m_From).size(), around.size()) << "one way only: the way back is the long one";

    // Dearer than the way round, it is left alone.
    EXPECT_EQ(mesh.SetOffMeshLinkCostOverride(link, 1000.0f), kNavSuccess);
    // A changed cost counts as a change of the mesh, as the added link did.
    EXPECT_EQ(mesh.ChangeStamp(), stamp + 2);
    EXPECT_EQ(Corridor(m_From, m_To), around);
    // A negative cost removes the override: -5 is stored as -1, and the link is the short way
    // again.
    EXPECT_EQ(mesh.SetOffMeshLinkCostOverride(link, -5.0f), kNavSuccess);
    EXPECT_EQ(mesh.GetRuntimeOffMeshLink(link)->link.costOverride, -1.0f);
    EXPECT_EQ(Corridor(m_From, m_To), across);

    // Set to values the link does not have, so the checks below see what the call wrote.
    uint32_t user = 0;
    uint16_t kind = 9;
    bool active = false;
    EXPECT_TRUE(mesh.GetOffMeshLinkInfo(link, &user, &kind, &active));
    EXPECT_EQ(user, 77u);
    EXPECT_TRUE(active);
    EXPECT_EQ(mesh.SetOffMeshLinkActive(link, false), kNavFailure) << "runtime links cannot be switched off";

    const uint32_t beforeRemove = mesh.ChangeStamp();
    EXPECT_TRUE(mesh.RemoveRuntimeOffMeshLink(link));
    EXPECT_EQ(mesh.ChangeStamp(), beforeRemove + 1);
    EXPECT_EQ(Corridor(m_From, m_To), around);
    EXPECT_FALSE(mesh.RemoveRuntimeOffMeshLink(link)) << "a stale reference is refused";
    EXPECT_EQ(mesh.ChangeStamp(), beforeRemove + 1) << "and changes nothing";
    // A removed link's reference finds no record, even though the record itself can be used again.
    EXPECT_EQ(mesh.GetRuntimeOffMeshLink(link), nullptr);

    // The freed record is taken again; removing that link twice still puts
    // its record on the free list once, so two new links get two records.
    const NavPolyRef again = mesh.AddRuntimeOffMeshLink(m_A, m_B, 78, true, 0);
    ASSERT_NE(again, 0u);
    // Start polygon, link and landing polygon.
    EXPECT_EQ(Corridor(m_To, m_From).size(), 3u) << "two-way: the way back takes it too";
    EXPECT_TRUE(mesh.RemoveRuntimeOffMeshLink(again));
    EXPECT_FALSE(mesh.RemoveRuntimeOffMeshLink(again));
    const NavPolyRef first = mesh.AddRuntimeOffMeshLink(m_A, m_B, 1, false, 0);
    const NavPolyRef second = mesh.AddRuntimeOffMeshLink(m_A, m_B, 2, false, 0);
    EXPECT_NE(first, second) << "each live link has its own record";
}

TEST_F(NavRuntimeLinks, LinksThatCannotBePlacedOrEntered)
{
    nmNavMesh& mesh = *m_Loaded->mesh;
    const uint32_t stamp = mesh.ChangeStamp();
    // One point off the mesh, one in the wall cell that SetUp found between the two ends, and one
    // 5 above the floor.
    const float outside[3] = {-50, 0, -50}, wall[3] = {m_A[0] + 2, 0, m_A[2]}, high[3] = {m_B[0], 5, m_B[2]};
    EXPECT_EQ(mesh.AddRuntimeOffMeshLink(outside, m_B, 0, false, 0), 0u);
    EXPECT_EQ(mesh.AddRuntimeOffMeshLink(m_A, wall, 0, false, 0), 0u) << "no polygon within the radius";
    EXPECT_EQ(mesh.AddRuntimeOffMeshLink(m_A, high, 0, false, 0), 0u) << "above the climb";
    // A refused link must not look like a change to those who compare stamps.
    EXPECT_EQ(mesh.ChangeStamp(), stamp);

    // The filter's mask has 32 bits, so layer 40 has no bit in it: the link is placed, but its
    // flags are 0.
    const NavPolyRef unreachable = mesh.AddRuntimeOffMeshLink(m_A, m_B, 0, false, 40);
    ASSERT_NE(unreachable, 0u);
    EXPECT_EQ(mesh.GetRuntimeOffMeshLink(unreachable)->polygonFlags, 0u);
    EXPECT_FALSE(m_Query->passesFilter(unreachable, &m_Filter)) << "layers of 32 and above never pass";
    // Taking the link would give exactly 3 polygons.
    EXPECT_GT(Corridor(m_From, m_To).size(), 3u);
}

TEST_F(NavRuntimeLinks, LinksStopWhereTheReferencesPolygonNumbersEnd)
{
    // A tile's links are numbered after its polygons in the same bits of a
    // reference: one numbered past them would name another slot's polygon.
    nmNavMesh& mesh = *m_Loaded->mesh;
    // The count of polygon numbers a reference can hold: 6 bits would give 64.
    const uint32_t numbers = 1u << mesh.PolyBits();
    std::vector<NavPolyRef> links;
    // Runs at most one time more than there are numbers, so the loop ends even if no link is
    // refused.
    for (uint32_t i = 0; i <= numbers; ++i)
    {
        const NavPolyRef link = mesh.AddRuntimeOffMeshLink(m_A, m_B, i, false, 0);
        if (link == 0)
            break;
        links.push_back(link);
    }
    ASSERT_FALSE(links.empty());
    // The tile's own polygons use up some of the numbers: of 64, with 20 polygons, at most 44 are
    // left for links.
    EXPECT_LT(links.size(), size_t(numbers));
    for (size_t i = 0; i < links.size(); ++i)
    {
        const RuntimeOffMeshLink* record = mesh.GetRuntimeOffMeshLink(links[i]);
        ASSERT_NE(record, nullptr) << "link " << i;
        // The user id was the loop's counter, so a reference that led to another link's record
        // would show here.
        EXPECT_EQ(record->link.userId, uint32_t(i));
        // A number too large for its bits would spill into the slot's and change the decoded slot.
        EXPECT_EQ(mesh.DecodeSlot(links[i]), mesh.DecodeSlot(links[0])) << "link " << i;
    }
    for (size_t i = 0; i < links.size(); ++i)
        EXPECT_TRUE(mesh.RemoveRuntimeOffMeshLink(links[i])) << "link " << i;
}

TEST_F(NavRuntimeLinks, SwitchingABakedLinkOffTakesItsRoomAway)
{
    // The room on layer 3 is reached only through the baked jump.
    nmNavMesh& mesh = *m_Loaded->mesh;
    const nmMeshTile* tile = mesh.GetTileAt(2, 2, 0);
    ASSERT_EQ(tile->header->offMeshLinkCount, 1);
    // The tiles lie in one array, so the distance from the first one is the slot.
    const NavPolyRef jump = mesh.GetOffMeshLinkRef(int(tile - mesh.GetTile(0)), 0);
    EXPECT_EQ(mesh.GetOffMeshLinkIndex(jump), 0);
    const float hall[3] = {37, 3, 45}, room[3] = {45, 3, 45};
    const float box[3] = {0.5f, 1.0f, 0.5f};
    NavPolyRef from = 0, to = 0;
    m_Query->findNearestPoly(hall, box, &m_Filter, &from, nullptr);
    m_Query->findNearestPoly(room, box, &m_Filter, &to, nullptr);
    ASSERT_NE(from, 0u);
    ASSERT_NE(to, 0u);
    // Corridor derives its end points from these, so they move from the maze wall to the jump.
    std::copy(hall, hall + 3, m_A);
    std::copy(room, room + 3, m_B);
    uint8_t flags = 0;
    const std::vector<NavPolyRef> through = Corridor(from, to, &flags);
    EXPECT_EQ(through.back(), to);
    EXPECT_EQ(flags, kStraightPathOffMesh);

    const uint32_t stamp = mesh.ChangeStamp();
    ASSERT_EQ(mesh.SetOffMeshLinkActive(jump, false), kNavSuccess);
    EXPECT_EQ(mesh.ChangeStamp(), stamp + 1);
    // The search still returns a partial corridor, whose last polygon is not the room's.
    EXPECT_NE(Corridor(from, to).back(), to) << "the room is out of reach";
    ASSERT_EQ(mesh.SetOffMeshLinkActive(jump, true), kNavSuccess);
    // Switching the link on again restores the same corridor, so nothing of the link was lost
    // while it was off.
    EXPECT_EQ(Corridor(from, to), through);
    uint32_t user = 5;
    uint16_t kind = 0;
    bool active = false;
    EXPECT_TRUE(mesh.GetOffMeshLinkInfo(jump, &user, &kind, &active));
    EXPECT_EQ(kind, 1) << "the baked link kind";
    EXPECT_TRUE(active);
}

TEST(NavRuntimeLinkTiles, RemovingTheStartTileDropsTheBackLinkInItsNeighbour)
{
    LoadedMesh loaded(ReadScene("field.navtiles"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    nmNavMesh& mesh = *loaded.mesh;
    // Used only to find the nearest polygon, so a small pool will do.
    nmNavMeshQuery* query = nmNavMeshQuery::create(&mesh, 64);
    const nmQueryFilter filter = DefaultFilter();
    // Across the border at x = 16 between tiles (0, 2) and (1, 2).
    NavPolyRef link = 0, landing = 0;
    // Moves along the border until both ends find floor; landing is set in the same round as link,
    // so the two belong together.
    for (float z = 33; z < 48 && link == 0; z += 2)
    {
        const float a[3] = {15, 0, z}, b[3] = {17, 0, z};
        // Two-way, so the end tile gets a link of its own leading back.
        link = mesh.AddRuntimeOffMeshLink(a, b, 0, true, 0);
        const float box[3] = {0.5f, 1, 0.5f};
        query->findNearestPoly(b, box, &filter, &landing, nullptr);
    }
    ASSERT_NE(link, 0u);
    const nmMeshTile* neighbour = mesh.GetTileAt(1, 2, 0);
    ASSERT_TRUE(mesh.IsRuntimeLinkReachable(landing, link));
    const NavLink* back = mesh.GetFirstRuntimeLink(neighbour, landing);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->side, 4) << "seen from the end tile, the start lies at -x";
    // Only the start tile goes. The neighbour stays loaded, so its pointer and the landing
    // reference can still be used.
    ASSERT_EQ(mesh.RemoveTile(mesh.GetTileRef(mesh.GetTileAt(0, 2, 0)), nullptr, nullptr), kNavSuccess);
    // A back link left here would lead to a record that no longer exists.
    EXPECT_EQ(mesh.GetFirstRuntimeLink(neighbour, landing), nullptr);
    EXPECT_EQ(mesh.GetRuntimeOffMeshLink(link), nullptr) << "the link went with its start tile";
    nmNavMeshQuery::destroy(query);
}
} // namespace
