#include "Runtime/navigation/crowd/NeighbourGrid.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/navigation/core/NavMemory.h"

namespace
{
constexpr uint16_t kEnd = 0xFFFF;

// Cells far past the 16-bit range saturate rather than overflow the int.
int CellNumber(float value)
{
    const double cell = std::floor(double(value));
    if (!(cell > -1e9))
        return -1000000000;
    return cell > 1e9 ? 1000000000 : int(cell);
}

// Whether the id is among the first count: eight at a time, as a query of
// several cells asks this of every item it meets.
bool Contains(const uint16_t* ids, int count, uint16_t id)
{
    const __m128i wanted = _mm_set1_epi16(int16_t(id));
    int k = 0;
    for (; k + 8 <= count; k += 8)
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ids + k)), wanted)) != 0)
            return true;
    for (; k < count; ++k)
        if (ids[k] == id)
            return true;
    return false;
}
} // namespace

NeighbourGrid* NeighbourGrid::create()
{
    void* memory = NavAlloc(sizeof(NeighbourGrid));
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, sizeof(NeighbourGrid));
    return new (memory) NeighbourGrid;
}

void NeighbourGrid::destroy(NeighbourGrid* grid)
{
    if (grid == nullptr)
        return;
    NavFree(grid->m_Buckets);
    NavFree(grid->m_Items);
    grid->~NeighbourGrid();
    NavFree(grid);
}

bool NeighbourGrid::init(int maxItems)
{
    const int capacity = maxItems < 65535 ? (maxItems > 0 ? maxItems : 1) : 65535;
    int buckets = 1;
    while (buckets < capacity)
        buckets <<= 1;
    void* bucketMemory = NavRealloc(m_Buckets, sizeof(uint16_t) * size_t(buckets));
    if (bucketMemory == nullptr)
        return false;
    m_Buckets = static_cast<uint16_t*>(bucketMemory);
    void* itemMemory = NavRealloc(m_Items, sizeof(Item) * size_t(capacity));
    if (itemMemory == nullptr)
        return false;
    m_Items = static_cast<Item*>(itemMemory);
    m_BucketCount = buckets;
    m_ItemCapacity = capacity;
    clear(1.0f, 1.0f);
    return true;
}

void NeighbourGrid::clear(float cellWidth, float cellDepth)
{
    std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * size_t(m_BucketCount));
    m_ItemCount = 0;
    m_MinX = m_MinY = 65535;
    m_MaxX = m_MaxY = -65535;
    m_InverseWidth = 1.0f / cellWidth;
    m_InverseDepth = 1.0f / cellDepth;
}

int NeighbourGrid::BucketOf(int x, int y) const
{
    const uint32_t hash = (uint32_t(x) * 73856093u) ^ (uint32_t(y) * 19349663u);
    return int(hash & uint32_t(m_BucketCount - 1));
}

int NeighbourGrid::CellX(float x) const { return CellNumber(x * m_InverseWidth); }
int NeighbourGrid::CellY(float z) const { return CellNumber(z * m_InverseDepth); }

void NeighbourGrid::add(uint16_t id, float minX, float minZ, float maxX, float maxZ)
{
    const int x0 = CellX(minX), y0 = CellY(minZ), x1 = CellX(maxX), y1 = CellY(maxZ);
    m_MinX = x0 < m_MinX ? x0 : m_MinX;
    m_MinY = y0 < m_MinY ? y0 : m_MinY;
    m_MaxX = x1 > m_MaxX ? x1 : m_MaxX;
    m_MaxY = y1 > m_MaxY ? y1 : m_MaxY;
    // A box that covers no cell adds nothing. Its rows were still walked: in
    // a grid of infinite cells (a member of infinite reach) an infinite side
    // is no number, which saturates to the lowest cell, and such a box walked
    // a billion rows of none, a second or more at every crowd step.
    if (x1 < x0 || y1 < y0)
        return;
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x)
        {
            if (m_ItemCount >= m_ItemCapacity)
                return;
            const int bucket = BucketOf(int(x), int(y));
            Item& item = m_Items[m_ItemCount];
            item.id = id;
            item.next = m_Buckets[bucket];
            item.x = int16_t(x);
            item.y = int16_t(y);
            m_Buckets[bucket] = uint16_t(m_ItemCount);
            ++m_ItemCount;
        }
}

int NeighbourGrid::query(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int capacity,
                         uint8_t directions) const
{
    int x0 = CellX(minX), y0 = CellY(minZ), x1 = CellX(maxX), y1 = CellY(maxZ);
    x0 = x0 > m_MinX ? x0 : m_MinX;
    y0 = y0 > m_MinY ? y0 : m_MinY;
    x1 = x1 < m_MaxX ? x1 : m_MaxX;
    y1 = y1 < m_MaxY ? y1 : m_MaxY;
    int count = 0;
    auto walk = [&](int x, int y, bool unique) {
        for (uint16_t i = m_Buckets[BucketOf(x, y)]; i != kEnd && count < capacity; i = m_Items[i].next)
        {
            const Item& item = m_Items[i];
            if (item.x != int16_t(x) || item.y != int16_t(y))
                continue;
            if (!unique || !Contains(ids, count, item.id))
                ids[count++] = item.id;
        }
    };
    if (x0 == x1 && y0 == y1)
    {
        walk(x0, y0, false);
        return count;
    }
    if (y1 < y0 || x1 < x0)
        return 0;
    const bool reverseX = (directions & kReverseX) != 0, reverseY = (directions & kReverseZ) != 0;
    if ((int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > int64_t(m_ItemCount))
        return QueryByItems(x0, y0, x1, y1, reverseX, reverseY, ids, capacity);
    for (int64_t r = 0; r <= int64_t(y1) - y0 && count < capacity; ++r)
    {
        const int y = reverseY ? int(y1 - r) : int(y0 + r);
        for (int64_t c = 0; c <= int64_t(x1) - x0 && count < capacity; ++c)
            walk(reverseX ? int(x1 - c) : int(x0 + c), y, true);
    }
    return count;
}

// A box of more cells than the grid holds items (a huge member) is answered
// from the items, in the order the cell walk would give: row by row, cell by
// cell, and within a cell the later item first, each id once.
int NeighbourGrid::QueryByItems(int x0, int y0, int x1, int y1, bool reverseX, bool reverseY, uint16_t* ids,
                                int capacity) const
{
    struct Key
    {
        int64_t row, column;
        int item;
        bool After(const Key& other) const
        {
            if (row != other.row)
                return row > other.row;
            if (column != other.column)
                return column > other.column;
            return item < other.item;
        }
    };
    int count = 0;
    Key last{-1, 0, 0};
    while (count < capacity)
    {
        bool found = false;
        Key best{0, 0, 0};
        for (int i = 0; i < m_ItemCount; ++i)
        {
            const Item& item = m_Items[i];
            if (item.x < x0 || item.x > x1 || item.y < y0 || item.y > y1)
                continue;
            const Key key{reverseY ? int64_t(y1) - item.y : int64_t(item.y) - y0,
                          reverseX ? int64_t(x1) - item.x : int64_t(item.x) - x0, i};
            if (key.After(last) && (!found || best.After(key)))
            {
                best = key;
                found = true;
            }
        }
        if (!found)
            break;
        last = best;
        const uint16_t id = m_Items[best.item].id;
        bool seen = false;
        for (int k = 0; k < count && !seen; ++k)
            seen = ids[k] == id;
        if (!seen)
            ids[count++] = id;
    }
    return count;
}
