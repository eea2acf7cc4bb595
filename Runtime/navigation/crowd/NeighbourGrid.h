/*
 * Finds which boxes may be near a given box by hashing grid cells into chained buckets. After
 * init, clear sets the cell size and empties the grid, add enters boxes, and query collects ids
 * from the cells it covers. Ids are the caller's own, and a query stops once its capacity is full.
 */
#pragma once
#include <cstdint>

/// A spatial hash of boxes in the x-z plane, rebuilt every crowd update:
/// each item is entered once per cell its box covers.
class NeighbourGrid
{
public:
    static constexpr uint8_t kReverseX = 0x1;
    static constexpr uint8_t kReverseZ = 0x2;

    static NeighbourGrid* create();
    static void destroy(NeighbourGrid* grid);

    bool init(int maxItems);
    void clear(float cellWidth, float cellDepth);
    void add(uint16_t id, float minX, float minZ, float maxX, float maxZ);
    int query(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int capacity, uint8_t directions) const;

    int itemCount() const { return m_ItemCount; }
    int bucketCount() const { return m_BucketCount; }
    int capacity() const { return m_ItemCapacity; }

private:
    struct Item
    {
        uint16_t id;
        // Index in m_Items of the next item in this bucket; 0xFFFF ends the chain.
        uint16_t next;
        int16_t x;
        int16_t y;
    };

    int BucketOf(int x, int y) const;
    int QueryByItems(int x0, int y0, int x1, int y1, bool reverseX, bool reverseY, uint16_t* ids,
                     int capacity) const;
    int CellX(float x) const;
    int CellY(float z) const;

    float m_InverseWidth;
    float m_InverseDepth;
    Item* m_Items;
    int32_t m_ItemCount;
    int32_t m_ItemCapacity;
    uint16_t* m_Buckets;
    int32_t m_BucketCount;
    int32_t m_MinX, m_MinY, m_MaxX, m_MaxY;
};
