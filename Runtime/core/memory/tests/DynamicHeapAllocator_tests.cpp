/*
 * Exercises the block header layout and then the pooled heap built on it. The heap draws its raw
 * memory from an allocator that records request sizes and refuses them according to a static
 * limit, so a test can force the out-of-memory paths. Most tests follow one heap through
 * allocation and release, checking pool, large block and byte counts on the way. Console output is
 * captured where a failure is expected to be reported.
 */
#include "Runtime/core/memory/DynamicHeapAllocator.h"

#include "Runtime/core/memory/tests/ConsoleCapture.h"
#include "Runtime/core/memory/tests/FailingLowLevelAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// 1 MiB, which puts the quarter-pool border at 256 KiB.
constexpr size_t kPool = 1024 * 1024;
using TestHeap = DynamicHeapAllocator<FailingLowLevelAllocator>;

// The limit and the request record are static, so they are reset on both sides of a test;
// otherwise a limit set by one would starve the next.
class DynamicHeapAllocatorTest : public ::testing::Test
{
protected:
    void SetUp() override { FailingLowLevelAllocator::Reset(); }
    void TearDown() override { FailingLowLevelAllocator::Reset(); }
};

// The 8-byte header sits directly before the returned pointer, and the padding before the header
// makes that pointer aligned. For raw offset 24 and alignment 64, 24 + 32 + 8 = 64.
TEST(AllocationHeader, PaddingDependsOnTheRawAddress)
{
    struct Case
    {
        size_t rawOffset;
        size_t alignment;
        size_t padding;
    };
    const Case cases[] = {
        {0, 16, 8},  // header pushed to raw + 8, pointer at raw + 16
        {8, 16, 0},  // already in place
        {0, 64, 56}, {8, 64, 48}, {24, 64, 32},
    };
    // The base must be aligned to the largest tested alignment, or the raw offsets would not
    // determine the paddings.
    alignas(64) unsigned char buffer[256];
    for (const Case& c : cases)
    {
        unsigned char* raw = buffer + c.rawOffset;
        void* ptr = AllocationHeader::Write(raw, 100, c.alignment);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % c.alignment, 0u);
        EXPECT_EQ(static_cast<unsigned char*>(ptr), raw + c.padding + 8);
        EXPECT_EQ(AllocationHeader::GetPadding(ptr), c.padding);
        EXPECT_EQ(AllocationHeader::GetRaw(ptr), raw);
        EXPECT_EQ(AllocationHeader::GetSize(ptr), 100u);
        // Bit 0 of the header word says whether padding exists. If it does, the word before the
        // header holds its length, which is how GetRaw finds the way back.
        size_t word = reinterpret_cast<size_t*>(ptr)[-1];
        EXPECT_EQ(word & 1, c.padding != 0 ? 1u : 0u) << "padded flag";
        if (c.padding != 0)
        {
            EXPECT_EQ(*reinterpret_cast<size_t*>(raw + c.padding - 8), c.padding);
        }
        // RawSizeFor cannot know the raw address, so its result has to cover the padding of every
        // case here.
        EXPECT_LE(c.padding + 8 + 100, AllocationHeader::RawSizeFor(100, c.alignment));
    }
    // Adding the 8-byte header just reaches the largest size_t; any allowance for alignment goes
    // past it.
    EXPECT_EQ(AllocationHeader::RawSizeFor(~size_t(0) - 8, 16), 0u) << "a size that would wrap is refused";
}

TEST_F(DynamicHeapAllocatorTest, OnlyBlockOfAPoolTakesThePoolWithIt)
{
    TestHeap heap(kPool, 0, true, "test");
    void* ptr = heap.Allocate(100, 16);
    ASSERT_NE(ptr, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % 16, 0u);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetReservedBytes(), kPool);
    EXPECT_EQ(heap.GetAllocatedBytes(), 100u);
    EXPECT_EQ(heap.GetBlockSize(ptr), 100u) << "the requested size, not the rounded one";
    EXPECT_TRUE(heap.Contains(ptr));

    heap.Deallocate(ptr);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    // The peak outlives the block that caused it.
    EXPECT_EQ(heap.GetPeakAllocatedBytes(), 100u);
}

TEST_F(DynamicHeapAllocatorTest, RequestsOfAQuarterPoolBecomeLargeBlocks)
{
    TestHeap heap(kPool, 0, true, "test");
    void* large = heap.Allocate(300 * 1024, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetLargeBlockCount(), 1);
    // Reserved bytes count the requested size here, without header or padding.
    EXPECT_EQ(heap.GetReservedBytes(), 300u * 1024);
    EXPECT_TRUE(heap.Contains(large));
    EXPECT_FALSE(heap.Contains(static_cast<char*>(large) + 16)) << "only the block's own pointer";

    std::memset(large, 7, 300 * 1024);
    char* moved = static_cast<char*>(heap.Reallocate(large, 400 * 1024, 16));
    ASSERT_NE(moved, nullptr);
    // The last byte of the old block shows that the whole content came along.
    EXPECT_EQ(moved[300 * 1024 - 1], 7);
    EXPECT_EQ(heap.GetLargeBlockCount(), 1);
    heap.Deallocate(moved);
    EXPECT_EQ(heap.GetLargeBlockCount(), 0);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, ShortOfMemoryThePoolIsHalved)
{
    TestHeap heap(kPool, 0, true, "test");
    // Refuses 1 MiB and 512 KiB but grants 256 KiB, the third attempt.
    FailingLowLevelAllocator::s_Limit = 300 * 1024;
    void* ptr = heap.Allocate(1000, 16);
    ASSERT_NE(ptr, nullptr);
    const std::vector<size_t> tried(FailingLowLevelAllocator::Requests().begin(),
                                    FailingLowLevelAllocator::Requests().begin() + 3);
    EXPECT_EQ(tried, (std::vector<size_t>{kPool, kPool / 2, kPool / 4}));
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetReservedBytes(), kPool / 4);

    heap.Deallocate(ptr);
}

// Halving stops while the pool would still exceed twice the request. For 200 KiB, 512 KiB is tried
// but 256 KiB is not, since 2 * 200 = 400. The request then becomes a large block although it is
// below the quarter-pool border, and fits under the 400 KiB limit.
TEST_F(DynamicHeapAllocatorTest, PoolNeverShrinksToTwiceTheRequest)
{
    TestHeap heap(kPool, 0, true, "test");
    FailingLowLevelAllocator::s_Limit = 400 * 1024;
    void* ptr = heap.Allocate(200 * 1024, 16);
    ASSERT_NE(ptr, nullptr);
    const std::vector<size_t> tried(FailingLowLevelAllocator::Requests().begin(),
                                    FailingLowLevelAllocator::Requests().begin() + 2);
    EXPECT_EQ(tried, (std::vector<size_t>{kPool, kPool / 2})) << "256 KiB would be no more than twice 200 KiB";
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetLargeBlockCount(), 1);
    heap.Deallocate(ptr);
}

TEST_F(DynamicHeapAllocatorTest, NoMemoryAtAllGivesNullAndAMessage)
{
    TestHeap heap(kPool, 0, true, "test");
    FailingLowLevelAllocator::s_Limit = 0;
    ConsoleCapture console;
    EXPECT_EQ(heap.Allocate(64, 16), nullptr);
    // Comparing the whole text also proves that nothing else was printed.
    EXPECT_EQ(console.text(), "DynamicHeapAllocator out of memory - Could not get memory for large allocation");
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    EXPECT_EQ(heap.GetAllocationCount(), 0);
}

TEST_F(DynamicHeapAllocatorTest, StrangePointersChangeNothing)
{
    TestHeap heap(kPool, 0, true, "test");
    void* ptr = heap.Allocate(64, 16);
    alignas(16) char stranger[64] = {};
    ConsoleCapture console;
    // The offset of 16 keeps the pointer aligned and leaves zeroed bytes of the array in front of
    // it, where a header would be.
    heap.Deallocate(stranger + 16);
    EXPECT_EQ(console.Count("Could not find reallocpointer in LargeAllocationlist"), 1u);
    EXPECT_EQ(heap.Reallocate(stranger + 16, 128, 16), nullptr);
    EXPECT_EQ(console.Count("Could not find reallocpointer in LargeAllocationlist"), 2u);
    EXPECT_EQ(heap.GetAllocatedBytes(), 64u);
    EXPECT_EQ(heap.GetAllocationCount(), 1);
    EXPECT_FALSE(heap.Contains(stranger + 16));
    heap.Deallocate(ptr);
}

TEST_F(DynamicHeapAllocatorTest, ReallocateKeepsTheData)
{
    TestHeap heap(kPool, 0, true, "test");
    char* ptr = static_cast<char*>(heap.Allocate(40, 16));
    for (int i = 0; i < 40; ++i)
        ptr[i] = static_cast<char>(i);
    heap.Allocate(40, 16); // a neighbour, so growing has to move
    // The sizes shrink, grow within pool range, grow again and shrink. The smallest is 20, so only
    // the first 20 bytes are guaranteed to survive every step. Alignment also rises from 16 to 64,
    // so the padding may change and the data must follow it.
    for (size_t size : {size_t(20), size_t(3000), size_t(100000), size_t(64)})
    {
        size_t keep = size < 20 ? size : 20;
        ptr = static_cast<char*>(heap.Reallocate(ptr, size, 64));
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % 64, 0u);
        EXPECT_EQ(heap.GetBlockSize(ptr), size);
        for (size_t i = 0; i < keep; ++i)
            ASSERT_EQ(ptr[i], static_cast<char>(i)) << size;
    }
    EXPECT_TRUE(heap.CheckIntegrity());

    // Nothing left to grow into: the old block stays.
    FailingLowLevelAllocator::s_Limit = 0;
    // Keeps the expected out-of-memory report off the test output.
    ConsoleCapture console;
    EXPECT_EQ(heap.Reallocate(ptr, 2 * kPool, 16), nullptr);
    // 64 is the size from the last loop step, and byte 19 is the last one preserved throughout.
    EXPECT_EQ(heap.GetBlockSize(ptr), 64u);
    EXPECT_EQ(ptr[19], 19);
}

// With a threshold of 1024, the 64-byte and 4096-byte requests land in different pools, and each
// pool goes when its only block is freed.
TEST_F(DynamicHeapAllocatorTest, SplitThresholdSeparatesThePools)
{
    TestHeap heap(kPool, 1024, false, "test");
    void* small = heap.Allocate(64, 16);
    void* large = heap.Allocate(4096, 16);
    EXPECT_EQ(heap.GetPoolCount(), 2);
    heap.Deallocate(small);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    heap.Deallocate(large);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

TEST_F(DynamicHeapAllocatorTest, IntegrityCheckReportsDamage)
{
    TestHeap heap(kPool, 0, true, "test");
    void* a = heap.Allocate(64, 16);
    void* b = heap.Allocate(64, 16);
    EXPECT_TRUE(heap.CheckIntegrity());
    // Mark the pool block behind b as free without telling the heap.
    char* raw = static_cast<char*>(AllocationHeader::GetRaw(b));
    // The word before the raw block belongs to the pool's bookkeeping, with the free flag in bit
    // 0. It is not the AllocationHeader word, which lies before b itself.
    reinterpret_cast<size_t*>(raw)[-1] |= 1;
    EXPECT_FALSE(heap.CheckIntegrity());
    // The flag must be restored before the blocks are freed, since the heap relies on it.
    reinterpret_cast<size_t*>(raw)[-1] &= ~size_t(1);
    EXPECT_TRUE(heap.CheckIntegrity());
    heap.Deallocate(a);
    heap.Deallocate(b);
}

TEST_F(DynamicHeapAllocatorTest, BlockCountsByPowerOfTwo)
{
    TestHeap heap(kPool, 0, true, "test");
    void* ptr = heap.Allocate(100, 16);
    int used[32] = {};
    // Only the first entry becomes -5. If the call added to the array instead of clearing it, the
    // total below would be -4 rather than 1.
    int freeCounts[32] = {-5};
    heap.GetUsedBlockCounts(used, 32);
    heap.GetFreeBlockCounts(freeCounts, 32);
    int usedTotal = 0, freeTotal = 0;
    for (int i = 0; i < 32; ++i)
    {
        usedTotal += used[i];
        freeTotal += freeCounts[i];
    }
    EXPECT_EQ(usedTotal, 1);
    // Entry i counts sizes from 2^i up to 2^(i+1). Data and header alone make 108, which would be
    // entry 6; alignment allowance and rounding lift the block into entry 7.
    EXPECT_EQ(used[7], 1) << "a 100-byte block with its header rounds into [128, 256)";
    EXPECT_EQ(freeTotal, 1) << "the rest of the pool, counted after zeroing";
    EXPECT_EQ(freeCounts[19], 1) << "just under 1 MiB";
    heap.Deallocate(ptr);
}

} // namespace
