// The glyph page packer against a brute-force look at the cells it kept:
// each inside the page, over no other, and against something (or the edge)
// above it (a cell moves left first, so what is on its left after it moved
// up is not said); a full page refuses; hostile mixes of cell sizes cost a
// bounded number of comparisons; and every cell lands where a plain model
// of the rules, which looks at every cell each time, puts it.

#include "Runtime/text/font/GlyphPagePacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
struct Cell
{
    int x, y, width, height;
};

/// A page size and the cells asked for, in order.
struct PackCase
{
    const char* name;
    int page;
    std::vector<Cell> sizes;
};

bool Overlap(const Cell& a, const Cell& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool OverAny(const Cell& cell, const std::vector<Cell>& cells)
{
    for (const Cell& other : cells)
    {
        if (Overlap(cell, other))
            return true;
    }
    return false;
}

/// A tall bar and a wide one along two edges, then small cells: each small
/// one below the first bar once lay against nothing on its left, and a
/// packer that moved it a texel at a time made page-size steps of a
/// comparison with every cell.
std::vector<Cell> BarsThenSmallCells(int page, int count)
{
    std::vector<Cell> sizes = {{0, 0, page - 56, 8}, {0, 0, 8, page - 56}};
    for (int i = 0; i < count; ++i)
        sizes.push_back({0, 0, 2, 2});
    return sizes;
}

std::vector<Cell> ShrinkingColumnsThenDots(int page, int count)
{
    std::vector<Cell> sizes;
    for (int i = 0; i < 30; ++i)
        sizes.push_back({0, 0, 8, page / 2 - i * 4});
    for (int i = 0; i < count; ++i)
        sizes.push_back({0, 0, 1, 1});
    return sizes;
}

std::vector<Cell> GlyphLikeMix(int page, int count)
{
    std::mt19937 random(7);
    std::vector<Cell> sizes;
    for (int i = 0; i < count; ++i)
    {
        const bool large = random() % 10 == 0;
        const int limit = large ? page / 4 : 4;
        sizes.push_back({0, 0, 1 + static_cast<int>(random() % limit), 1 + static_cast<int>(random() % limit)});
    }
    return sizes;
}
/// The placement rules, read plainly: free corners in order of x + y, then
/// x; the search starts at the corner that followed the one last taken and
/// comes round once; the first corner where the cell is inside the page and
/// over no cell takes it; the cell then moves left to the nearest right edge
/// beside it (or 0), then up to the nearest bottom edge above it (or 0),
/// and leaves a corner at its right and one below it.
class ModelPacker
{
public:
    explicit ModelPacker(int page) : m_Page(page) {}

    bool Place(int width, int height, int& x, int& y)
    {
        for (;;)
        {
            const auto start = m_Next ? m_Corners.find(*m_Next) : m_Corners.end();
            const bool fromStart = start == m_Corners.begin();
            for (auto corner = start; corner != m_Corners.end(); ++corner)
            {
                const auto [sum, cx, cy] = *corner;
                if (cx + width > m_Page || cy + height > m_Page || OverAny(Cell{cx, cy, width, height}, m_Cells))
                    continue;
                x = 0;
                for (const Cell& c : m_Cells)
                    if (c.y < cy + height && cy < c.y + c.height && c.x + c.width <= cx)
                        x = std::max(x, c.x + c.width);
                y = 0;
                for (const Cell& c : m_Cells)
                    if (c.x < x + width && x < c.x + c.width && c.y + c.height <= cy)
                        y = std::max(y, c.y + c.height);
                m_Cells.push_back({x, y, width, height});
                const auto after = std::next(corner);
                m_Next = after == m_Corners.end() ? std::nullopt : std::optional<Corner>(*after);
                m_Corners.erase(corner);
                m_Corners.insert({x + width + y, x + width, y});
                m_Corners.insert({x + y + height, x, y + height});
                return true;
            }
            if (fromStart)
                return false;
            m_Next = *m_Corners.begin();
        }
    }

private:
    using Corner = std::tuple<int, int, int>; // x + y, x, y
    int m_Page;
    std::set<Corner> m_Corners{{0, 0, 0}};
    std::optional<Corner> m_Next = Corner{0, 0, 0};
    std::vector<Cell> m_Cells;
};
} // namespace

TEST(GlyphPagePacker, CellsLieApartInsideThePageMovedUpAgainstANeighbour)
{
    const PackCase cases[] = {
        {"bars then small cells", 256, BarsThenSmallCells(256, 300)},
        {"shrinking columns then dots", 256, ShrinkingColumnsThenDots(256, 300)},
        {"glyph-like mix", 256, GlyphLikeMix(256, 400)},
        {"cells as large as the page", 32, {{0, 0, 32, 32}, {0, 0, 1, 1}}},
    };
    for (const PackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GlyphPagePacker packer(kMemTempAlloc);
        packer.Reset(c.page);
        std::vector<Cell> kept;
        for (const Cell& size : c.sizes)
        {
            Cell cell{-1, -1, size.width, size.height};
            if (!packer.Place(size.width, size.height, cell.x, cell.y))
                continue;
            ASSERT_GE(cell.x, 0);
            ASSERT_GE(cell.y, 0);
            ASSERT_LE(cell.x + cell.width, c.page);
            ASSERT_LE(cell.y + cell.height, c.page);
            ASSERT_FALSE(OverAny(cell, kept)) << cell.x << ", " << cell.y;
            ASSERT_TRUE(cell.y == 0 || OverAny(Cell{cell.x, cell.y - 1, cell.width, cell.height}, kept))
                << cell.x << ", " << cell.y;
            kept.push_back(cell);
        }
        EXPECT_EQ(packer.GetCellCount(), kept.size());
        EXPECT_FALSE(kept.empty());
    }
}

TEST(GlyphPagePacker, AFullPageRefusesAndStaysAsItWas)
{
    GlyphPagePacker packer(kMemTempAlloc);
    packer.Reset(16);
    int x = 0, y = 0;
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(packer.Place(4, 4, x, y)) << i;
    EXPECT_FALSE(packer.Place(4, 4, x, y));
    EXPECT_FALSE(packer.Place(1, 1, x, y));
    EXPECT_FALSE(packer.Place(17, 1, x, y));
    EXPECT_EQ(packer.GetCellCount(), 16u);
    // A reset page takes cells again, at the origin first.
    packer.Reset(16);
    ASSERT_TRUE(packer.Place(16, 16, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(GlyphPagePacker, HostileMixesCostAFewComparisonsWithEachCellPerCellPlaced)
{
    // Each placement compares the cell with every kept one at the corners
    // it tries and twice more to move it; the bound leaves room for some
    // corners, never for a comparison per texel moved.
    const PackCase cases[] = {
        {"bars then small cells", 1024, BarsThenSmallCells(1024, 400)},
        {"shrinking columns then dots", 1024, ShrinkingColumnsThenDots(1024, 400)},
    };
    for (const PackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GlyphPagePacker packer(kMemTempAlloc);
        packer.Reset(c.page);
        int x = 0, y = 0;
        for (const Cell& size : c.sizes)
            ASSERT_TRUE(packer.Place(size.width, size.height, x, y));
        const size_t cells = packer.GetCellCount();
        EXPECT_LE(packer.GetComparisons(), 4 * cells * cells);
    }
}

TEST(GlyphPagePacker, EveryCellLandsWhereThePlainRulesPutIt)
{
    const PackCase cases[] = {
        {"bars then small cells", 256, BarsThenSmallCells(256, 300)},
        {"shrinking columns then dots", 256, ShrinkingColumnsThenDots(256, 300)},
        {"glyph-like mix", 256, GlyphLikeMix(256, 600)},
        {"glyph-like mix past full", 64, GlyphLikeMix(64, 400)},
        {"empty cells among others", 64, {{0, 0, 0, 0}, {0, 0, 5, 0}, {0, 0, 3, 3}, {0, 0, 0, 7}, {0, 0, 0, 0}, {0, 0, 2, 2}}},
    };
    for (const PackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GlyphPagePacker packer(kMemTempAlloc);
        packer.Reset(c.page);
        ModelPacker model(c.page);
        for (size_t i = 0; i < c.sizes.size(); ++i)
        {
            int x = -1, y = -1, modelX = -1, modelY = -1;
            const bool placed = packer.Place(c.sizes[i].width, c.sizes[i].height, x, y);
            ASSERT_EQ(placed, model.Place(c.sizes[i].width, c.sizes[i].height, modelX, modelY)) << "cell " << i;
            if (placed)
            {
                ASSERT_EQ(std::pair(x, y), std::pair(modelX, modelY)) << "cell " << i;
            }
        }
    }
}

TEST(GlyphPagePacker, APageOfThousandsOfGlyphsLooksOnlyAtTheCellsBesideEach)
{
    // A dynamic font's page at its limit, filled by many sizes of the same
    // characters: each fit test and slide once compared the cell with every
    // kept one, so placing n cells cost n * n comparisons and more.
    GlyphPagePacker packer(kMemTempAlloc);
    packer.Reset(1024);
    std::mt19937 random(11);
    int x = 0, y = 0;
    for (int i = 0; i < 6000; ++i)
        packer.Place(4 + static_cast<int>(random() % 9), 6 + static_cast<int>(random() % 9), x, y);
    const size_t cells = packer.GetCellCount();
    ASSERT_GT(cells, 5000u);
    EXPECT_LE(packer.GetComparisons(), 1000 * cells);
}
