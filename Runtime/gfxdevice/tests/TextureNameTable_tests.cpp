// The TextureID to native-name table against a plain map, through growth,
// deletions and shrinking.

#include "Runtime/gfxdevice/TextureNameTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace
{
TEST(TextureNameTable, GrowsPastHalfAndShrinksBelowAFifth)
{
    TextureNameTable table;
    EXPECT_EQ(table.GetBucketCount(), 32u);
    // Sixteen names are exactly half of the 32 buckets, and growth needs more than half, so ID 27
    // as the seventeenth doubles the table. Its name follows the same id * 10 rule, which lets one
    // loop check all 17 after the rehash.
    for (int id = 11; id < 11 + 16; ++id)
        table.Set(TextureID(id), static_cast<uintptr_t>(id * 10));
    EXPECT_EQ(table.GetBucketCount(), 32u) << "16 names take half of 32, not more";
    table.Set(TextureID(27), 270);
    EXPECT_EQ(table.GetBucketCount(), 64u);
    for (int id = 11; id < 11 + 17; ++id)
        EXPECT_EQ(table.Get(TextureID(id)), static_cast<uintptr_t>(id * 10));
    // Erasing 11 to 14 leaves 13 names, and 13 * 5 = 65 is not below 64. Erasing 15 leaves 12, and
    // 60 is, so the table halves.
    for (int id = 11; id < 11 + 4; ++id)
        EXPECT_TRUE(table.Erase(TextureID(id)));
    EXPECT_EQ(table.GetBucketCount(), 64u) << "13 names are a fifth of 64 or more";
    EXPECT_TRUE(table.Erase(TextureID(15)));
    EXPECT_EQ(table.GetBucketCount(), 32u) << "12 names are fewer than a fifth of 64";
    EXPECT_FALSE(table.Erase(TextureID(11)));
    EXPECT_EQ(table.Get(TextureID(11)), 0u);
    EXPECT_EQ(table.Get(TextureID(20)), 200u);
}

TEST(TextureNameTable, AgreesWithAMapOverRandomChanges)
{
    TextureNameTable table;
    std::map<int, uintptr_t> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step)
    {
        const int id = 11 + static_cast<int>(random() % 500);
        if (random() % 3 == 0)
        {
            // Erase must report whether the ID was present, as the map's erase count does.
            EXPECT_EQ(table.Erase(TextureID(id)), expected.erase(id) == 1);
        }
        else
        {
            const uintptr_t name = random();
            table.Set(TextureID(id), name);
            expected[id] = name;
        }
    }
    EXPECT_EQ(table.GetCount(), expected.size());
    for (int id = 11; id < 511; ++id)
    {
        auto found = expected.find(id);
        EXPECT_EQ(table.Get(TextureID(id)), found != expected.end() ? found->second : 0u) << id;
        EXPECT_EQ(table.Contains(TextureID(id)), found != expected.end());
    }
    const size_t buckets = table.GetBucketCount();
    EXPECT_EQ(buckets & (buckets - 1), 0u);
    // Strict, so exactly half full would not pass. About two thirds of the 500 IDs remain, since
    // two changes in three are sets.
    EXPECT_GT(buckets, table.GetCount() * 2);
}
} // namespace
