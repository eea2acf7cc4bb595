/*
 * Compares StableSort with std::stable_sort, and checks that short ranges are sorted without heap
 * allocation. Elements are pairs of a key and a starting position; KeyLess looks at the key alone,
 * so the position shows whether equal keys kept their order.
 */
#include "Runtime/core/utilities/StableSort.h"

#include "Runtime/core/memory/MemoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace
{
using Keyed = std::pair<int, int>;

bool KeyLess(const Keyed& a, const Keyed& b)
{
    return a.first < b.first;
}
} // namespace

// Against the standard library's stable sort over random keys with many
// ties (the second member records the first order), at every length from
// empty to past the in-place limit, sorted and reversed inputs included.
TEST(StableSort, OrdersAsTheStandardStableSortDoesAtEveryLength)
{
    // The fixed seed gives the same inputs on each run, so a failing length can be reproduced.
    std::mt19937 random(7);
    for (int length = 0; length <= kStableSortInPlaceLimit + 40; ++length)
    {
        // With 1 key all elements tie, and with 1000 few do.
        for (int keys : {1, 3, 1000})
        {
            std::vector<Keyed> input;
            for (int i = 0; i < length; ++i)
                input.emplace_back(static_cast<int>(random() % keys), i);
            for (int shape = 0; shape < 3; ++shape)
            {
                // Shape 1 is ascending by whole pair. Shape 2 is descending, so positions within a
                // key fall too, and a stable sort must keep them falling.
                std::vector<Keyed> ordered = input;
                if (shape == 1)
                    std::sort(ordered.begin(), ordered.end());
                else if (shape == 2)
                    std::sort(ordered.rbegin(), ordered.rend());
                std::vector<Keyed> expected = ordered;
                std::stable_sort(expected.begin(), expected.end(), &KeyLess);
                StableSort(ordered.begin(), ordered.end(), &KeyLess);
                ASSERT_EQ(ordered, expected) << length << " elements, " << keys << " keys, shape " << shape;
            }
        }
    }
}

TEST(StableSort, AShortRangeTakesNothingFromTheHeap)
{
    std::vector<Keyed> items;
    for (int i = 0; i < kStableSortInPlaceLimit; ++i)
        items.emplace_back((i * 7) % 5, i);
    // Read after the vector is filled, since its growth allocates as well.
    const uint64_t before = ThreadAllocationCounts::Get(kMemNewDelete);
    StableSort(items.begin(), items.end(), &KeyLess);
    EXPECT_EQ(ThreadAllocationCounts::Get(kMemNewDelete), before);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), &KeyLess));
}
