/*
 * Tests the general heap together with the two parts it relies on: the ownership map, which knows
 * the live block addresses, and the counters, which add up bytes and blocks over threads. The map
 * and the counters are first tried alone, then through the heap's allocate, reallocate and free
 * calls. Most heap cases sit on a low-level allocator whose limit can be lowered to force
 * failures; the threaded case uses the real one. Threads that touch the counters release their
 * slot before they end, and totals are compared after the join.
 */
#include "Runtime/core/memory/VeltoDefaultAllocator.h"

#include "Runtime/core/memory/tests/ConsoleCapture.h"
#include "Runtime/core/memory/tests/FailingLowLevelAllocator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace
{
using TestDefault = VeltoDefaultAllocator<FailingLowLevelAllocator>;

// The limit of FailingLowLevelAllocator is static, and the reallocation test leaves it lowered.
// Resetting it around each test keeps that from failing the next one.
class VeltoDefaultAllocatorTest : public ::testing::Test
{
protected:
    void SetUp() override { FailingLowLevelAllocator::Reset(); }
    void TearDown() override { FailingLowLevelAllocator::Reset(); }
};

TEST(OwnershipMap, RecordsExactlyTheRegisteredPointers)
{
    OwnershipMap map;
    // The map works on 16-byte granules, so the block must start on one. Only its address matters;
    // the bytes are never used.
    alignas(16) static char block[64];
    EXPECT_FALSE(map.Test(block));
    EXPECT_FALSE(map.Clear(block)) << "nothing registered yet";
    ASSERT_TRUE(map.Set(block));
    EXPECT_TRUE(map.Test(block));
    EXPECT_FALSE(map.Test(block + 16)) << "a neighbouring granule";
    EXPECT_FALSE(map.Test(block + 4)) << "an interior pointer";
    // The address lies in the same granule as the block's start. Rounding it down would find the
    // bit and make a wrong pointer look like a valid free.
    EXPECT_FALSE(map.Clear(block + 4)) << "an interior pointer must not clear the block's bit";
    EXPECT_TRUE(map.Test(block));
    EXPECT_TRUE(map.Clear(block));
    EXPECT_FALSE(map.Clear(block)) << "freeing twice";
    EXPECT_FALSE(map.Test(block));

    EXPECT_FALSE(map.Set(block + 8)) << "not a granule start";
    // The first address that needs a 49th bit. Set() has to refuse it instead of cutting it down
    // to a low address that another block may have.
    EXPECT_FALSE(map.Set(reinterpret_cast<void*>(uintptr_t(1) << 48))) << "beyond the mapped address bits";
    // The highest granule of the address space: well aligned but out of range, so the lookup must
    // answer false without indexing a table by it.
    EXPECT_FALSE(map.Test(reinterpret_cast<void*>(~uintptr_t(15))));
    EXPECT_GT(map.GetTableBytes(), 0u);
}

/// The process's resident bytes as the kernel counts them.
size_t ResidentBytes()
{
    FILE* status = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    unsigned long resident = 0;
    // The first two fields of statm are the total and the resident size, both in pages. The first
    // is read only to get to the second.
    const bool read = status != nullptr && std::fscanf(status, "%lu %lu", &pages, &resident) == 2;
    if (status != nullptr)
        std::fclose(status);
    return read ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

TEST(OwnershipMap, TablesCostOnlyThePagesTheirEntriesTouch)
{
#if defined(VELTO_SANITIZED)
    GTEST_SKIP() << "the checker's shadow pages count as resident too";
#endif
    // One block in each of 256 MiB of address space: 256 leaves of 32 KiB,
    // whose one touched page each makes 1 MiB. Made on a thread of its own,
    // whose heap the C library clears when asked for zeroed blocks: tables
    // taken from it made 2.4 MiB resident here.
    constexpr int kLeaves = 256;
    // These addresses are only registered, never accessed, so nothing has to be mapped there. They
    // are multiples of 16 and stay below the 48-bit limit.
    constexpr uintptr_t kBase = uintptr_t(1) << 44;
    size_t grown = 0;
    std::thread maker([&grown] {
        OwnershipMap map;
        // Taken after the map is constructed, so that only the growth caused by Set() is counted.
        const size_t before = ResidentBytes();
        for (int i = 0; i < kLeaves; ++i)
            ASSERT_TRUE(map.Set(reinterpret_cast<void*>(kBase + (uintptr_t(i) << 20))));
        grown = ResidentBytes() - before;
        // 256 leaves of 32768 bytes are 8 MiB. The whole-number quotient is 1 from 8 MiB up to
        // just below 16 MiB, which leaves room for the upper tables.
        EXPECT_EQ(map.GetTableBytes() / (kLeaves * 32768u), 1u) << "the tables are there";
    });
    maker.join();
    // 7 << 18 is 1.75 MiB, between the 1 MiB expected from touched pages and the 2.4 MiB seen with
    // tables from the C library's heap.
    EXPECT_LT(grown, size_t(7) << 18) << "resident growth in bytes";
}

TEST(AllocatorCounters, PeakAndTotalsOnOneThread)
{
    AllocatorCounters counters;
    counters.Add(1000);
    counters.Add(200 * 1024); // passes the flush threshold
    // The peak is reached just before this line: 1000 + 204800 = 205800 bytes. Removing 1000 and
    // adding 10 leaves 204810, so the peak must not follow the current total.
    counters.Remove(1000);
    counters.Add(10);
    EXPECT_EQ(counters.GetBytes(), 200u * 1024 + 10);
    EXPECT_EQ(counters.GetCount(), 2u);
    EXPECT_EQ(counters.GetPeakBytes(), 200u * 1024 + 1000);
    counters.Remove(200 * 1024);
    counters.Remove(10);
    EXPECT_EQ(counters.GetBytes(), 0u);
    EXPECT_EQ(counters.GetCount(), 0u);
    EXPECT_EQ(counters.GetPeakBytes(), 200u * 1024 + 1000);
}

TEST(AllocatorCounters, ThreadsThatEndLeaveExactTotals)
{
    AllocatorCounters counters;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
    {
        threads.emplace_back([&counters, t] {
            for (int i = 0; i < 10000; ++i)
                counters.Add(static_cast<size_t>(t + 1));
            for (int i = 0; i < 5000; ++i)
                counters.Remove(static_cast<size_t>(t + 1));
            // Called as the thread's last use of the counters, so that its share is in the totals
            // once the join returns.
            AllocatorCounters::ReleaseThreadSlot();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Each thread leaves 5000 of its 10000 additions, each of t + 1 bytes: 5000 * 36 = 180000
    // bytes in 40000 blocks.
    EXPECT_EQ(counters.GetBytes(), 5000u * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8));
    EXPECT_EQ(counters.GetCount(), 8u * 5000);
    // How far the threads overlap differs from run to run, so the peak has only a lower bound.
    EXPECT_GE(counters.GetPeakBytes(), counters.GetBytes());
}

TEST_F(VeltoDefaultAllocatorTest, BlocksCarryTheirRequestedSizeAndAlignment)
{
    TestDefault heap("test");
    struct Case
    {
        size_t size;
        size_t alignment;
    };
    // The request for 0 bytes is a block like the others: it gets an address, is counted and has
    // to be freed.
    const Case cases[] = {{1, 16}, {100, 16}, {4096, 16}, {3, 64}, {1000, 64}, {0, 16}};
    std::vector<void*> blocks;
    for (const Case& c : cases)
    {
        void* ptr = heap.Allocate(c.size, c.alignment);
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % c.alignment, 0u);
        EXPECT_EQ(heap.GetBlockSize(ptr), c.size);
        EXPECT_EQ(heap.GetBlockHeader(ptr), ptr);
        EXPECT_TRUE(heap.Contains(ptr));
        // Fills the block to its last requested byte. The size checks and frees that follow would
        // suffer if the heap's own data lay inside that range.
        std::memset(ptr, 0xEE, c.size);
        blocks.push_back(ptr);
    }
    EXPECT_EQ(heap.GetAllocatedBytes(), 1u + 100 + 4096 + 3 + 1000);
    EXPECT_EQ(heap.GetAllocationCount(), 6);
    // Each block adds the same overhead to the reserved bytes, also the two aligned to 64; their
    // padding is not counted.
    EXPECT_EQ(heap.GetReservedBytes(), heap.GetAllocatedBytes() + 6 * AllocationHeader::kOverhead);

    for (void* ptr : blocks)
        heap.Deallocate(ptr);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    EXPECT_EQ(heap.GetReservedBytes(), 0u);
    EXPECT_EQ(heap.GetPeakAllocatedBytes(), 1u + 100 + 4096 + 3 + 1000);
    for (void* ptr : blocks)
        EXPECT_FALSE(heap.Contains(ptr));
}

TEST_F(VeltoDefaultAllocatorTest, ContainsOnlyItsOwnBlocks)
{
    TestDefault first("first");
    TestDefault second("second");
    void* mine = first.Allocate(64, 16);
    void* theirs = second.Allocate(64, 16);
    EXPECT_TRUE(first.Contains(mine));
    EXPECT_FALSE(first.Contains(theirs));
    // This address is a granule start, so alignment alone cannot rule it out; only the map knows
    // that no block begins there.
    EXPECT_FALSE(first.Contains(static_cast<char*>(mine) + 16)) << "an interior pointer";
    alignas(16) char onStack[32];
    EXPECT_FALSE(first.Contains(onStack));
    first.Deallocate(mine);
    second.Deallocate(theirs);
}

TEST_F(VeltoDefaultAllocatorTest, StrangeAndTwiceFreedPointersAreReportedAndLeftAlone)
{
    TestDefault heap("test");
    void* ptr = heap.Allocate(64, 16);
    // A second live block gives the counters something to lose: a wrongly accepted free would
    // change the count of 1 or the 64 bytes.
    void* other = heap.Allocate(64, 16);
    heap.Deallocate(ptr);
    ConsoleCapture console;
    heap.Deallocate(ptr);
    alignas(16) char onStack[32];
    heap.Deallocate(onStack);
    EXPECT_EQ(heap.Reallocate(onStack, 128, 16), nullptr);
    // One report each for the second free, the free of a stack address and its reallocation.
    EXPECT_EQ(console.Count("is not a live block of this allocator"), 3u);
    EXPECT_EQ(heap.GetAllocationCount(), 1);
    EXPECT_EQ(heap.GetAllocatedBytes(), 64u);
    heap.Deallocate(other);
}

TEST_F(VeltoDefaultAllocatorTest, ReallocateMovesTheDataAcrossAlignments)
{
    TestDefault heap("test");
    char* ptr = static_cast<char*>(heap.Allocate(50, 64));
    for (int i = 0; i < 50; ++i)
        ptr[i] = static_cast<char>(i + 1);
    struct Step
    {
        size_t size;
        size_t alignment;
    };
    // Down to alignment 16 from 64 the old padding may exceed the new one.
    for (Step step : {Step{40, 16}, Step{5000, 64}, Step{30, 16}, Step{200000, 16}, Step{20, 64}})
    {
        // Sizes go 50, 40, 5000, 30, 200000, 20, so the block both shrinks and grows while its
        // alignment changes. Only the first 20 bytes outlive each step, hence the 20 compared
        // below.
        ptr = static_cast<char*>(heap.Reallocate(ptr, step.size, step.alignment));
        ASSERT_NE(ptr, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % step.alignment, 0u);
        EXPECT_EQ(heap.GetBlockSize(ptr), step.size);
        EXPECT_TRUE(heap.Contains(ptr));
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(ptr[i], static_cast<char>(i + 1)) << step.size;
    }
    EXPECT_EQ(heap.GetAllocatedBytes(), 20u);
    EXPECT_EQ(heap.GetAllocationCount(), 1);

    FailingLowLevelAllocator::s_Limit = 1000;
    // The result is not stored in ptr: on failure the old block stays valid and still belongs to
    // the caller.
    EXPECT_EQ(heap.Reallocate(ptr, 5000, 16), nullptr);
    EXPECT_TRUE(heap.Contains(ptr)) << "a failed resize keeps the block registered";
    EXPECT_EQ(heap.GetBlockSize(ptr), 20u);
    EXPECT_EQ(ptr[19], 20);
    EXPECT_EQ(heap.Allocate(5000, 16), nullptr);
    heap.Deallocate(ptr);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
}

TEST_F(VeltoDefaultAllocatorTest, ImpossibleSizesFailWithoutWrappingAround)
{
    TestDefault heap("test");
    // Adding a header to the first two would wrap round: 32 bytes on top of ~0 - 20 come to 11, a
    // size that would be granted. The third does not wrap but is far beyond what can be had.
    for (size_t size : {~size_t(0), ~size_t(0) - 20, size_t(1) << 62})
        EXPECT_EQ(heap.Allocate(size, 16), nullptr) << size;
    EXPECT_EQ(heap.GetAllocationCount(), 0);
}

// Threads allocate, free each other's blocks and ask about them all at once.
TEST_F(VeltoDefaultAllocatorTest, ThreadsShareOneHeap)
{
    VeltoDefaultAllocator<LowLevelAllocator> heap("test");
    constexpr int kThreads = 8;
    constexpr int kBlocks = 4000;
    std::vector<std::vector<void*>> handoff(kThreads);
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            std::mt19937 random(t);
            // The outer vector has its full length before the threads start, so this reference
            // stays good and each thread appends only to its own list.
            std::vector<void*>& mine = handoff[t];
            for (int i = 0; i < kBlocks; ++i)
            {
                void* ptr = heap.Allocate(16 + random() % 500, 16);
                if (ptr == nullptr || !heap.Contains(ptr))
                    failures.fetch_add(1);
                mine.push_back(ptr);
            }
            // A barrier: no thread reads its neighbour's list until all lists are complete.
            // Without it the loop below would race with push_back().
            ready.fetch_add(1);
            while (ready.load() < kThreads)
                std::this_thread::yield();
            // Each list is freed by exactly one other thread, the last one taking list 0, so every
            // block is freed once and never by its allocator.
            for (void* ptr : handoff[(t + 1) % kThreads])
                heap.Deallocate(ptr);
            AllocatorCounters::ReleaseThreadSlot();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
    EXPECT_EQ(heap.GetAllocationCount(), 0);
    for (const auto& blocks : handoff)
        for (void* ptr : blocks)
            ASSERT_FALSE(heap.Contains(ptr));
}

} // namespace
