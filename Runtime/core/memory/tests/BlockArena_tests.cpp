#include "Runtime/core/memory/BlockArena.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
bool Inside(const void* p, size_t size, const char* begin, const char* end)
{
    const char* c = static_cast<const char*>(p);
    return c >= begin && c + size <= end;
}
} // namespace

// Requests of mixed sizes and alignments: each aligned, none overlapping
// another, and a block added only when the next request does not fit.
TEST(BlockArena, RequestsAreAlignedDisjointAndFillABlockBeforeTheNext)
{
    BlockArena arena(kMemPoolAlloc, 256);
    EXPECT_EQ(arena.GetBlockCount(), 0u) << "no block before the first request";
    // A block starts at the allocator's alignment (16), so offsets decide.
    const struct
    {
        size_t size, alignment;
        size_t blocksAfter;
    } cases[] = {// 0-24, 24, 32-72, 72-172, 172-175, 176-240 of the first block
                 {24, 8, 1}, {1, 1, 1}, {40, 16, 1}, {100, 4, 1}, {3, 2, 1}, {64, 16, 1},
                 // 240-272 does not fit: 0-32 and 32-232 of the second, then a third
                 {32, 8, 2}, {200, 8, 2}, {40, 16, 3}};
    std::vector<std::pair<char*, size_t>> given;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " bytes at " << c.alignment);
        char* p = static_cast<char*>(arena.Allocate(c.size, c.alignment));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.alignment, 0u);
        EXPECT_EQ(arena.GetBlockCount(), c.blocksAfter);
        std::memset(p, 0xAB, c.size);
        for (const auto& [q, n] : given)
            EXPECT_TRUE(p + c.size <= q || q + n <= p) << "overlaps an earlier request";
        given.emplace_back(p, c.size);
    }
}

TEST(BlockArena, ARequestLargerThanABlockGetsABlockOfItsOwn)
{
    BlockArena arena(kMemPoolAlloc, 64);
    void* small = arena.Allocate(16);
    char* large = static_cast<char*>(arena.Allocate(1000, 8));
    ASSERT_NE(large, nullptr);
    std::memset(large, 1, 1000);
    EXPECT_EQ(arena.GetBlockCount(), 2u);
    EXPECT_NE(small, nullptr);
    // The next small request finds no room in the full large block.
    EXPECT_NE(arena.Allocate(16), nullptr);
    EXPECT_EQ(arena.GetBlockCount(), 3u);
}

TEST(BlockArena, ResetKeepsTheFirstBlockAndHandsItOutFromItsStart)
{
    BlockArena arena(kMemPoolAlloc, 128);
    char* first = static_cast<char*>(arena.Allocate(32, 16));
    for (int i = 0; i < 10; ++i)
        arena.Allocate(48, 16);
    EXPECT_GT(arena.GetBlockCount(), 1u);
    arena.Reset();
    EXPECT_EQ(arena.GetBlockCount(), 1u);
    EXPECT_EQ(arena.Allocate(32, 16), first);
    char* second = static_cast<char*>(arena.Allocate(32, 16));
    EXPECT_TRUE(Inside(second, 32, first, first + 128));
}

TEST(BlockArena, BadAlignmentsAndImpossibleSizesAreReportedAndGiveNull)
{
    testsupport::LogCapture log;
    BlockArena arena(kMemPoolAlloc, 64);
    EXPECT_EQ(arena.Allocate(8, 0), nullptr);
    EXPECT_EQ(arena.Allocate(8, 24), nullptr);
    EXPECT_TRUE(log.Contains("is not a power of two"));
    EXPECT_EQ(arena.Allocate(SIZE_MAX - 4, 4096), nullptr) << "the padded size wraps";
    EXPECT_EQ(arena.GetBlockCount(), 0u);
    EXPECT_NE(arena.Allocate(8), nullptr) << "the arena stays usable";
}
