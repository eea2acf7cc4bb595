/*
 * Checks the triangle stripper, the strip-to-list conversions and the radix sort against small
 * hand-worked inputs and one shuffled grid. Stripping tests compare either the exact strip or the
 * triangles recovered from it, with winding included. Conversion tests run the 16-bit and the
 * appending variants on the same strips and expect the same triangles. Sorting tests read the
 * result as ranks, that is, indices into the input, and reuse a sorter to show that its previous
 * ranks carry over.
 */
#include "Runtime/textures/strips/RadixSort.h"
#include "Runtime/textures/strips/TriangleStripper.h"
#include "Runtime/textures/strips/TriangleStrips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

namespace
{
std::vector<uint32_t> StripOf(const std::vector<uint32_t>& triangles)
{
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    EXPECT_TRUE(Stripify(triangles.data(), static_cast<int>(triangles.size()), strip));
    return std::vector<uint32_t>(strip.begin(), strip.end());
}

// Each triangle as its rotation starting at the smallest index, so windings compare.
std::multiset<std::array<uint32_t, 3>> Windings(const uint32_t* triangles, size_t count)
{
    // A multiset keeps duplicates, so a triangle emitted twice does not compare equal to one
    // emitted once.
    std::multiset<std::array<uint32_t, 3>> set;
    for (size_t i = 0; i + 2 < count; i += 3)
    {
        std::array<uint32_t, 3> t = {triangles[i], triangles[i + 1], triangles[i + 2]};
        // Rotation keeps the winding: 2, 0, 1 becomes 0, 1, 2, while the reversed 2, 1, 0 becomes
        // 0, 2, 1 and stays different.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        set.insert(t);
    }
    return set;
}
} // namespace

TEST(TriangleStripper, SmallMeshesGiveTheirKnownStrips)
{
    struct Case
    {
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> strip;
    };
    // The last case joins two separate triangles with repeated indices. The third 5 matters: it
    // puts 5, 3, 4 at even position 6, where the winding is read unswapped.
    const Case cases[] = {
        {{0, 1, 2}, {2, 0, 1}},
        {{0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        {{0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripOf(c.triangles), c.strip);
}

TEST(TriangleStripper, AnEdgeOfThreeTrianglesFails)
{
    // All three triangles use the edge between 0 and 1.
    const uint32_t triangles[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    TriangleStripper stripper;
    EXPECT_FALSE(stripper.Init(3, triangles));
    StripResult result;
    EXPECT_FALSE(stripper.Compute(result));
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    // The old content shows that a failed Stripify leaves the strip empty rather than untouched.
    strip.push_back(7);
    EXPECT_FALSE(Stripify(triangles, 9, strip));
    EXPECT_TRUE(strip.empty());
    EXPECT_FALSE(Stripify(triangles, 0, strip));
}

TEST(TriangleStripper, GridStripsKeepEveryTriangleAndItsWinding)
{
    // A 7 x 5 grid of quads, two counter-clockwise triangles each, shuffled.
    const int columns = 7, rows = 5;
    std::vector<std::array<uint32_t, 3>> triangles;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
        {
            // For the first quad a, b, c, d are 0, 1, 8, 9, which gives the triangles 0, 1, 9 and
            // 0, 9, 8.
            const uint32_t a = y * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
            triangles.push_back({a, b, d});
            triangles.push_back({a, d, c});
        }
    std::mt19937 random(7);
    std::shuffle(triangles.begin(), triangles.end(), random);
    std::vector<uint32_t> list;
    for (const auto& t : triangles)
        list.insert(list.end(), t.begin(), t.end());

    const std::vector<uint32_t> strip = StripOf(list);
    ASSERT_FALSE(strip.empty());
    std::vector<uint32_t> back(static_cast<size_t>(CountTrianglesInStrip32(strip.data(), static_cast<int>(strip.size()))) * 3);
    DestripifyIndices32(strip.data(), static_cast<int>(strip.size()), back.data());
    // Stripping may reorder triangles and rotate their indices, so the lists are compared as sets
    // of windings, not index by index.
    EXPECT_EQ(Windings(back.data(), back.size()), Windings(list.data(), list.size()));
    EXPECT_LT(strip.size(), list.size()) << "a grid strips into fewer indices than its list";
}

TEST(TriangleStrips, DestripifySkipsDegenerateTrianglesAndAlternatesWinding)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        std::vector<uint32_t> triangles;
    };
    // In the first strip the second window 1, 2, 3 sits at an odd position, so its first two
    // indices swap to 2, 1, 3. In the second, two windows repeat the 1 and are skipped.
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 1, 2, 3}, {1, 2, 3}},
        {{0, 1}, {}},
    };
    for (const Case& c : cases)
    {
        const int count = static_cast<int>(c.strip.size());
        // This has to stop the test on a mismatch, because the buffer below is sized from the
        // expected triangles and filled through a bare pointer.
        ASSERT_EQ(CountTrianglesInStrip(c.strip.data(), count) * 3, static_cast<int>(c.triangles.size()));
        std::vector<uint16_t> sixteen(c.triangles.size());
        DestripifyIndices(c.strip.data(), count, sixteen.data());
        EXPECT_EQ(std::vector<uint32_t>(sixteen.begin(), sixteen.end()), c.triangles);
        dynamic_array<uint32_t> appended(kMemTempAlloc);
        appended.push_back(99);
        AppendStripAsTriangles(c.strip.data(), count, appended);
        ASSERT_EQ(appended.size(), c.triangles.size() + 1);
        EXPECT_EQ(appended[0], 99u);
        EXPECT_TRUE(std::equal(c.triangles.begin(), c.triangles.end(), appended.begin() + 1));
    }
}

TEST(RadixSort, SignedAndUnsignedOrdersAndRefinement)
{
    const uint32_t values[] = {3, static_cast<uint32_t>(-1), 2};
    RadixSort signedSort;
    // Signed order is -1, 2, 3, found at indices 1, 2, 0. Unsigned, -1 is the largest value, which
    // gives 2, 0, 1.
    const uint32_t* ranks = signedSort.Sort(values, 3, true);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 3), (std::vector<uint32_t>{1, 2, 0}));
    RadixSort unsignedSort;
    ranks = unsignedSort.Sort(values, 3, false);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 3), (std::vector<uint32_t>{2, 0, 1}));

    // Values already in order when read in the previous ranks' order leave the ranks as they are.
    const uint32_t sorted[] = {6, 7, 5};
    // Read through the ranks 2, 0, 1 these values are 5, 6, 7.
    ranks = unsignedSort.Sort(sorted, 3, false);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 3), (std::vector<uint32_t>{2, 0, 1}));

    // Minor key then major key: ordered by (major, minor), stable.
    const uint32_t minor[] = {1, 0, 1, 0};
    const uint32_t major[] = {1, 1, 0, 0};
    RadixSort pairs;
    // The minor pass leaves the ranks 1, 3, 0, 2. The major pass starts from them and moves 3 and
    // 2 to the front without changing the order within equal keys.
    pairs.Sort(minor, 4, false);
    ranks = pairs.Sort(major, 4, false);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 4), (std::vector<uint32_t>{3, 2, 1, 0}));
}
