#pragma once
// Where a dynamic font's glyph cells go on one square page of its texture:
// each cell takes the first free corner, nearest the page's origin, where
// it fits, then moves as far left and then as far up as it goes. A corner
// is left by every cell placed, at its right and below it. Main thread.

#include "Runtime/core/memory/dynamic_array.h"

#include <cstddef>
#include <set>
#include <vector>

class GlyphPagePacker
{
public:
    explicit GlyphPagePacker(MemoryLabel label);
    GlyphPagePacker(const GlyphPagePacker&) = delete;
    GlyphPagePacker& operator=(const GlyphPagePacker&) = delete;

    /// Empties the page, which from now on is pageSize x pageSize texels.
    void Reset(int pageSize);
    /// Finds room for a width x height cell and keeps it; false, with the
    /// page unchanged, when no free corner holds it.
    bool Place(int width, int height, int& x, int& y);
    size_t GetCellCount() const { return m_Cells.size(); }
    /// Cell-against-cell comparisons made since the last reset: the packer's
    /// work, which a hostile mix of cell sizes must not blow up.
    size_t GetComparisons() const { return m_Comparisons; }

private:
    struct Cell
    {
        int x, y, width, height;
    };
    struct Corner
    {
        int x, y;
        bool operator<(const Corner& other) const
        {
            const int sum = x + y, otherSum = other.x + other.y;
            return sum != otherSum ? sum < otherSum : x < other.x;
        }
    };

    /// The tile row or column a texel coordinate lies in; the last of a
    /// span of `length` (an empty span counts as one texel: it still meets
    /// a cell whose inside holds its start, as the overlap tests say).
    int TileOf(int coordinate) const;
    int LastTileOf(int start, int length) const;
    const std::vector<unsigned>& Tile(int column, int row) const
    {
        return m_Tiles[static_cast<size_t>(row) * static_cast<size_t>(m_TilesPerSide) + static_cast<size_t>(column)];
    }
    bool Fits(int x, int y, int width, int height) const;
    /// The leftmost x a cell of that height that fits at (x, y) can move to
    /// without meeting another cell; then the topmost y, for its width.
    int SlideLeft(int x, int y, int height) const;
    int SlideUp(int x, int y, int width) const;

    dynamic_array<Cell> m_Cells;
    /// Each tile of kTile x kTile texels lists the cells over it: a fit
    /// test or a slide looks only at the cells its span can meet, not at
    /// every cell of a page of thousands. A cell over several tiles is met
    /// more than once, which changes no answer.
    static constexpr int kTile = 32;
    int m_TilesPerSide = 1;
    std::vector<std::vector<unsigned>> m_Tiles;
    std::set<Corner> m_FreeCorners;
    /// The corner after the last one taken: the next search starts there,
    /// as the corners before it were mostly too small already.
    std::set<Corner>::iterator m_CornerCursor;
    int m_PageSize = 0;
    mutable size_t m_Comparisons = 0;
};
