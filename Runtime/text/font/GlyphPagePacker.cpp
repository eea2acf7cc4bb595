#include "Runtime/text/font/GlyphPagePacker.h"

#include <algorithm>

GlyphPagePacker::GlyphPagePacker(MemoryLabel label) : m_Cells(label)
{
    Reset(0);
}

void GlyphPagePacker::Reset(int pageSize)
{
    m_PageSize = pageSize;
    m_Cells.clear();
    m_TilesPerSide = (std::max(pageSize, 1) + kTile - 1) / kTile;
    m_Tiles.resize(static_cast<size_t>(m_TilesPerSide) * static_cast<size_t>(m_TilesPerSide));
    for (std::vector<unsigned>& tile : m_Tiles)
        tile.clear();
    m_FreeCorners.clear();
    m_FreeCorners.insert(Corner{0, 0});
    m_CornerCursor = m_FreeCorners.begin();
    m_Comparisons = 0;
}

int GlyphPagePacker::TileOf(int coordinate) const
{
    return std::clamp(coordinate / kTile, 0, m_TilesPerSide - 1);
}

int GlyphPagePacker::LastTileOf(int start, int length) const
{
    return TileOf(start + std::max(length, 1) - 1);
}

bool GlyphPagePacker::Fits(int x, int y, int width, int height) const
{
    if (x < 0 || y < 0 || x + width > m_PageSize || y + height > m_PageSize)
        return false;
    for (int row = TileOf(y), lastRow = LastTileOf(y, height); row <= lastRow; ++row)
    {
        for (int column = TileOf(x), lastColumn = LastTileOf(x, width); column <= lastColumn; ++column)
        {
            for (unsigned index : Tile(column, row))
            {
                const Cell& cell = m_Cells[index];
                ++m_Comparisons;
                if (x < cell.x + cell.width && cell.x < x + width && y < cell.y + cell.height &&
                    cell.y < y + height)
                    return false;
            }
        }
    }
    return true;
}

// One pass over the cells beside the span each: moving a texel at a time
// cost a pass per texel moved, and a page of small glyphs beside a long one
// took seconds. A cell left of x starts in x's tile column or one before.
// The columns go from x's leftwards and stop once an edge is found inside
// the column just passed: a cell wholly left of a column ends at the
// column's start or before, so none further left can be nearer (scanning
// every column from the page's edge was a fifth of a text layout's time).
int GlyphPagePacker::SlideLeft(int x, int y, int height) const
{
    int left = 0;
    for (int column = TileOf(x); column >= 0 && left < (column + 1) * kTile; --column)
    {
        for (int row = TileOf(y), lastRow = LastTileOf(y, height); row <= lastRow; ++row)
        {
            for (unsigned index : Tile(column, row))
            {
                const Cell& cell = m_Cells[index];
                ++m_Comparisons;
                if (cell.y < y + height && y < cell.y + cell.height && cell.x + cell.width <= x)
                    left = std::max(left, cell.x + cell.width);
            }
        }
    }
    return left;
}

// As SlideLeft, upwards by tile rows.
int GlyphPagePacker::SlideUp(int x, int y, int width) const
{
    int top = 0;
    for (int row = TileOf(y); row >= 0 && top < (row + 1) * kTile; --row)
    {
        for (int column = TileOf(x), lastColumn = LastTileOf(x, width); column <= lastColumn; ++column)
        {
            for (unsigned index : Tile(column, row))
            {
                const Cell& cell = m_Cells[index];
                ++m_Comparisons;
                if (cell.x < x + width && x < cell.x + cell.width && cell.y + cell.height <= y)
                    top = std::max(top, cell.y + cell.height);
            }
        }
    }
    return top;
}

bool GlyphPagePacker::Place(int width, int height, int& x, int& y)
{
    for (;;)
    {
        const bool fromStart = m_CornerCursor == m_FreeCorners.begin();
        for (auto corner = m_CornerCursor; corner != m_FreeCorners.end(); ++corner)
        {
            if (!Fits(corner->x, corner->y, width, height))
                continue;
            x = SlideLeft(corner->x, corner->y, height);
            y = SlideUp(x, corner->y, width);
            const unsigned index = static_cast<unsigned>(m_Cells.size());
            m_Cells.push_back(Cell{x, y, width, height});
            for (int row = TileOf(y), lastRow = LastTileOf(y, height); row <= lastRow; ++row)
                for (int column = TileOf(x), lastColumn = LastTileOf(x, width); column <= lastColumn; ++column)
                    m_Tiles[static_cast<size_t>(row) * static_cast<size_t>(m_TilesPerSide) +
                            static_cast<size_t>(column)]
                        .push_back(index);
            m_CornerCursor = m_FreeCorners.erase(corner);
            m_FreeCorners.insert(Corner{x + width, y});
            m_FreeCorners.insert(Corner{x, y + height});
            return true;
        }
        if (fromStart)
            return false;
        m_CornerCursor = m_FreeCorners.begin();
    }
}
