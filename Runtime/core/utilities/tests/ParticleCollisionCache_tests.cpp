// The particle collision cache: its keys against MurmurHash64A computed in
// Python over the cell's bytes, the cells and direction codes at their
// borders, overwriting, the saturated cell that equals the empty key, and
// growth past half the buckets.

#include "Runtime/core/utilities/ParticleCollisionCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// MurmurHash64A of the little-endian cell (x, y, z) with the cache's seed,
// from a separate Python implementation.
struct CellKey
{
    Vector3f position;
    float cellSize;
    // The key for direction code 0; other codes are XORed into it.
    uint64_t hash;
};
// Coordinates are rounded down, not toward zero, and y is divided by four times the cell size. In
// the last row 7 / 2 = 3.5 gives 3, -9 / 8 = -1.125 gives -2 and 15 / 2 = 7.5 gives 7. Truncation
// would put the first row's -0.1 in cell 0 instead of -1.
const CellKey kCellKeys[] = {
    {Vector3f(-0.1f, 0.0f, 0.0f), 1.0f, 0x730e848aeeb19510ull},   // cell (-1, 0, 0)
    {Vector3f(0.0f, 4.0f, 0.5f), 1.0f, 0x9ece4a921aebc2abull},    // cell (0, 1, 0)
    {Vector3f(7.0f, -9.0f, 15.0f), 2.0f, 0x3d6456fd4fafe13eull},  // cell (3, -2, 7)
};
} // namespace

TEST(ParticleCollisionCache, KeysAreMurmurHashOfTheCellWithTheDirectionCode)
{
    for (const CellKey& c : kCellKeys)
    {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z);
        EXPECT_EQ(ParticleCollisionCache::MakeKey(c.position, Vector3f(1, 0, 0), c.cellSize), c.hash);
        // Direction (0, 0, -1) has code 5, so it changes just the low bits of the cell's hash.
        EXPECT_EQ(ParticleCollisionCache::MakeKey(c.position, Vector3f(0, 0, -1), c.cellSize), c.hash ^ 5u);
    }
    EXPECT_EQ(ParticleCollisionCache::EmptyKey(), 0x3555cd51212c1f9cull);
}

TEST(ParticleCollisionCache, CellBordersAndDirectionCodes)
{
    const Vector3f d(1, 0, 0);
    // y cells are four times as tall: 3.9 and 0 share one, 4 starts the next.
    EXPECT_EQ(ParticleCollisionCache::MakeKey(Vector3f(0, 3.9f, 0), d, 1.0f),
              ParticleCollisionCache::MakeKey(Vector3f(0, 0, 0), d, 1.0f));
    EXPECT_NE(ParticleCollisionCache::MakeKey(Vector3f(0, 4.0f, 0), d, 1.0f),
              ParticleCollisionCache::MakeKey(Vector3f(0, 0, 0), d, 1.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The longest axis picks the pair, 0/1 for x, 2/3 for y and 4/5 for z, and the odd code is the
    // side that is not positive. On a tie x goes before y and y before z, so (1, 1, 0) gives 0 and
    // (0, -1, -1) gives 3. The zero vector ties on x without being positive, hence 1. A NaN in x
    // loses its comparisons, so y wins its tie with z and 0 gives 3.
    struct
    {
        Vector3f direction;
        int code;
    } const codes[] = {
        {Vector3f(1, 0, 0), 0},  {Vector3f(-1, 0, 0), 1}, {Vector3f(0, 2, 1), 2},  {Vector3f(0, -1, -1), 3},
        {Vector3f(0, 0, 3), 4},  {Vector3f(0, 0, -3), 5}, {Vector3f(1, 1, 0), 0},  {Vector3f(0, 0, 0), 1},
        {Vector3f(nan, 0, 0), 3},
    };
    for (const auto& c : codes)
        EXPECT_EQ(ParticleCollisionCache::DirectionCode(c.direction), c.code)
            << c.direction.x << "," << c.direction.y << "," << c.direction.z;
}

TEST(ParticleCollisionCache, InsertOverwritesLookupLeavesOutputsOnAMiss)
{
    ParticleCollisionCache cache;
    EXPECT_EQ(cache.GetBucketCount(), 32u);
    Plane plane(1, 2, 3, 4);
    int32_t a = 7, b = 8;
    // A miss returns 0 and leaves plane, a and b alone, so a caller must look at the result before
    // using them.
    EXPECT_EQ(cache.Lookup(Vector3f(0, 0, 0), Vector3f(1, 0, 0), plane, a, b, 1.0f), 0);
    EXPECT_EQ(plane.distance, 4.0f);
    EXPECT_EQ(a, 7);

    const Vector3f p(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(cache.Insert(p, Vector3f(1, 0, 0), Plane(0, 1, 0, -1), -1, -1, 1.0f), 1);
    // Same cell and direction as the line before, so this replaces the stored plane and indices.
    // The opposite direction below has a key of its own, which makes two entries from three
    // inserts.
    EXPECT_EQ(cache.Insert(p, Vector3f(1, 0, 0), Plane(0, 0, 1, -2), 3, 4, 1.0f), 1);
    EXPECT_EQ(cache.Insert(p, Vector3f(-1, 0, 0), Plane(1, 0, 0, -3), 5, 6, 1.0f), 1);
    EXPECT_EQ(cache.GetEntryCount(), 2u);
    ASSERT_EQ(cache.Lookup(p, Vector3f(1, 0, 0), plane, a, b, 1.0f), 1);
    EXPECT_EQ(plane.normal.z, 1.0f);
    EXPECT_EQ(plane.distance, -2.0f);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    ASSERT_EQ(cache.Lookup(p, Vector3f(-1, 0, 0), plane, a, b, 1.0f), 1);
    EXPECT_EQ(a, 5);
}

TEST(ParticleCollisionCache, TheSaturatedCellIsNeverStored)
{
    ParticleCollisionCache cache;
    // Far beyond the range of an integer cell coordinate, so all three axes saturate. Together
    // with direction code 0 that cell's key is the one that marks an empty bucket.
    const float big = std::numeric_limits<float>::max();
    const Vector3f corner(big, big, big);
    // Insert still returns 1 although nothing is kept, so its result does not prove that a later
    // Lookup will hit.
    EXPECT_EQ(cache.Insert(corner, Vector3f(1, 0, 0), Plane(0, 1, 0, 0), 1, 2, 1.0f), 1);
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    Plane plane(0, 0, 0, 9);
    int32_t a = 0, b = 0;
    EXPECT_EQ(cache.Lookup(corner, Vector3f(1, 0, 0), plane, a, b, 1.0f), 0);
    // The other directions of that cell are ordinary keys.
    EXPECT_EQ(cache.Insert(corner, Vector3f(-1, 0, 0), Plane(0, 1, 0, 0), 1, 2, 1.0f), 1);
    // Direction code 1 flips the lowest bit of the key, which is enough to make it differ from the
    // empty key.
    EXPECT_EQ(cache.Lookup(corner, Vector3f(-1, 0, 0), plane, a, b, 1.0f), 1);
}

TEST(ParticleCollisionCache, MoreThanSixteenEntriesGrowTheTableAndStayRetrievable)
{
    ParticleCollisionCache cache;
    // With a cell size of 1 each i falls in its own cell. 16 entries are half of the 32 buckets,
    // so the seventeenth takes the table past the limit and doubles it to 64.
    for (int i = 0; i < 17; ++i)
        cache.Insert(Vector3f(static_cast<float>(i), 0, 0), Vector3f(0, 1, 0), Plane(0, 1, 0, static_cast<float>(i)),
                     i, -i, 1.0f);
    EXPECT_EQ(cache.GetBucketCount(), 64u);
    for (int i = 0; i < 17; ++i)
    {
        // Fresh outputs in each round, so values left from the round before cannot pass for a hit.
        Plane plane;
        int32_t a = 0, b = 0;
        ASSERT_EQ(cache.Lookup(Vector3f(static_cast<float>(i), 0, 0), Vector3f(0, 1, 0), plane, a, b, 1.0f), 1);
        EXPECT_EQ(plane.distance, static_cast<float>(i));
        EXPECT_EQ(b, -i);
    }
}
