/*
 * Checks the cache of freed blocks that each thread keeps: its size classes, its own allocate and
 * free calls, and its behaviour beneath the general heap and the memory manager. A block freed on
 * a thread is counted there with the size of its class and serves the next request for that class,
 * until the thread releases it. Blocks beyond the budget or of no class size are not kept. The
 * counts belong to the calling thread, so the cases that measure them also read them inside
 * OnFreshThread().
 */
#include "Runtime/core/memory/ThreadBlockCache.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/VeltoDefaultAllocator.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace
{
// Each case runs on a thread of its own, whose cache starts empty and goes away
// with it, so that what the test thread kept before cannot change the counts.
template <class Body>
void OnFreshThread(Body body)
{
    // Joining before the return lets a body capture the caller's locals by reference, and lets the
    // caller read what the body wrote.
    std::thread thread(body);
    thread.join();
}
} // namespace

TEST(ThreadBlockCache, ClassesCoverEverySizeTightly)
{
    size_t previous = 0;
    for (size_t size = 1; size <= ThreadBlockCache::kMaxBlockSize; ++size)
    {
        size_t c = ThreadBlockCache::ClassOf(size);
        size_t classSize = ThreadBlockCache::ClassSize(c);
        ASSERT_GE(classSize, size) << size;
        ASSERT_GE(c, 1u) << "class 0 has no room for the list link";
        // Class 1 is the lowest one handed out, so it has no smaller one to compare with.
        if (c > 1)
        {
            ASSERT_LT(ThreadBlockCache::ClassSize(c - 1), size) << "the smallest class that fits: " << size;
        }
        // Together with the bound below, steps of 16 leave little choice: 100 bytes may get at
        // most 115, so the class must be 112; 200 bytes may get at most 250, so 240 is the limit.
        ASSERT_EQ(classSize % 16, 0u);
        // A quarter of waste at most above 128 bytes, 16-byte steps below.
        ASSERT_LE(classSize, size <= 128 ? size + 15 : size + size / 4) << size;
        // A larger size never maps to a lower class. The first round has no previous size and
        // compares ClassOf(1) with itself.
        ASSERT_GE(c, ThreadBlockCache::ClassOf(previous == 0 ? 1 : previous));
        previous = size;
    }
    EXPECT_EQ(ThreadBlockCache::ClassSize(ThreadBlockCache::ClassOf(ThreadBlockCache::kMaxBlockSize)),
              ThreadBlockCache::kMaxBlockSize);
}

TEST(ThreadBlockCache, KeepsClassBlocksAndGivesThemBack)
{
    if (!ThreadBlockCache::kEnabled)
        GTEST_SKIP() << "the sanitizers keep nothing";
    OnFreshThread([] {
        size_t c = ThreadBlockCache::ClassOf(200);
        void* block = ThreadBlockCache::Allocate(c);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(LowLevelAllocator::GetSize(block), ThreadBlockCache::ClassSize(c));
        // TryAllocate() looks only at kept blocks, so null here shows that Allocate() put no spare
        // ones in stock.
        EXPECT_EQ(ThreadBlockCache::TryAllocate(c), nullptr) << "nothing kept yet";

        ThreadBlockCache::Free(block);
        EXPECT_EQ(ThreadBlockCache::GetThreadBytes(), ThreadBlockCache::ClassSize(c));
        EXPECT_EQ(ThreadBlockCache::TryAllocate(c + 1), nullptr) << "another class";
        EXPECT_EQ(ThreadBlockCache::Allocate(c), block) << "the same block again";
        EXPECT_EQ(ThreadBlockCache::GetThreadBytes(), 0u);

        // Sizes no class has: a resized block, one too large to keep.
        struct Case
        {
            size_t size;
            const char* what;
        };
        // Class sizes are multiples of 16, so one less 8 matches none. Such a block must not be
        // kept, since its next taker would count on the full class size.
        for (Case foreign : {Case{ThreadBlockCache::ClassSize(c) - 8, "between two classes"},
                             Case{ThreadBlockCache::kMaxBlockSize + 16, "above the largest class"}})
        {
            void* odd = LowLevelAllocator::Malloc(foreign.size);
            ThreadBlockCache::Free(odd);
            EXPECT_EQ(ThreadBlockCache::GetThreadBytes(), 0u) << foreign.what;
        }

        // The block is live at this point, because Allocate() handed it out again above.
        ThreadBlockCache::Free(block);
        ThreadBlockCache::ReleaseThread();
        EXPECT_EQ(ThreadBlockCache::GetThreadBytes(), 0u);
        EXPECT_EQ(ThreadBlockCache::TryAllocate(c), nullptr) << "released to the system heap";
    });
}

TEST(ThreadBlockCache, KeepsNoMoreThanItsBudget)
{
    if (!ThreadBlockCache::kEnabled)
        GTEST_SKIP() << "the sanitizers keep nothing";
    OnFreshThread([] {
        size_t c = ThreadBlockCache::ClassOf(4096);
        // Twice what the budget holds, all live before the first is freed. Freeing each block
        // right after its allocation would pass one block round and never fill the cache.
        size_t count = 2 * ThreadBlockCache::kBudget / ThreadBlockCache::ClassSize(c);
        std::vector<void*> blocks;
        for (size_t i = 0; i < count; ++i)
            blocks.push_back(ThreadBlockCache::Allocate(c));
        for (void* block : blocks)
            ThreadBlockCache::Free(block);
        EXPECT_LE(ThreadBlockCache::GetThreadBytes(), ThreadBlockCache::kBudget);
        // A block is turned away only when it no longer fits, so less than one block's worth of
        // the budget stays unused.
        EXPECT_GT(ThreadBlockCache::GetThreadBytes(), ThreadBlockCache::kBudget - ThreadBlockCache::ClassSize(c));

        // What it kept comes back, each block once.
        std::set<void*> again;
        while (void* block = ThreadBlockCache::TryAllocate(c))
            EXPECT_TRUE(again.insert(block).second);
        // The budget rounded down to whole blocks: 10000 bytes with blocks of 4096 would give
        // 10000 - 1808 = 8192, two blocks.
        EXPECT_EQ(again.size() * ThreadBlockCache::ClassSize(c), ThreadBlockCache::kBudget -
                                                                     ThreadBlockCache::kBudget %
                                                                         ThreadBlockCache::ClassSize(c));
        // Freed straight to the low-level heap, as ThreadBlockCache::Free() would keep them again.
        for (void* block : again)
            LowLevelAllocator::Free(block);
    });
}

// The general heap over the cache still tells freed blocks from live ones.
TEST(ThreadBlockCache, GeneralHeapStillCatchesTwiceFreedBlocks)
{
    OnFreshThread([] {
        VeltoDefaultAllocator<LowLevelAllocator> heap("test");
        void* ptr = heap.Allocate(100, 16);
        heap.Deallocate(ptr);
        EXPECT_FALSE(heap.Contains(ptr)) << "a kept block is no live block";
        {
            ConsoleCapture console;
            heap.Deallocate(ptr);
            EXPECT_EQ(console.Count("is not a live block of this allocator"), 1u);
        }
        // Kept once, so handed out once.
        void* first = heap.Allocate(100, 16);
        // Had the second Deallocate() reached the cache, the block could be listed twice and both
        // calls would get the same address.
        void* second = heap.Allocate(100, 16);
        EXPECT_NE(first, second);
        EXPECT_TRUE(heap.Contains(first) && heap.Contains(second));
        // The heap counts requested bytes, 100 + 100, not the larger class sizes.
        EXPECT_EQ(heap.GetAllocatedBytes(), 200u);
        EXPECT_EQ(heap.GetAllocationCount(), 2);
        heap.Deallocate(first);
        heap.Deallocate(second);
        EXPECT_EQ(heap.GetAllocatedBytes(), 0u);
        EXPECT_EQ(heap.GetAllocationCount(), 0);
        ThreadBlockCache::ReleaseThread();
        AllocatorCounters::ReleaseThreadSlot();
    });
}

// An engine thread's detach hands back what its cache kept, also blocks that other
// threads allocated and it freed.
TEST(ThreadBlockCache, DetachGivesTheBlocksBack)
{
    std::vector<void*> fromAnother;
    OnFreshThread([&] {
        for (int i = 0; i < 20; ++i)
            fromAnother.push_back(AllocateLabelled(300 + i, 16, kMemDefault));
    });
    size_t keptBeforeDetach = 0;
    // Starts at a value that fails the last check, so a body that ends early cannot pass for an
    // emptied cache.
    size_t keptAfterDetach = ~size_t(0);
    OnFreshThread([&] {
        GetMemoryManager().AttachThread(0);
        for (void* ptr : fromAnother)
            FreeLabelled(ptr, kMemDefault);
        std::vector<void*> mine;
        for (int i = 0; i < 20; ++i)
            mine.push_back(AllocateLabelled(1000 + i * 50, 16, kMemDefault));
        for (void* ptr : mine)
            FreeLabelled(ptr, kMemDefault);
        keptBeforeDetach = ThreadBlockCache::GetThreadBytes();
        GetMemoryManager().DetachThread();
        keptAfterDetach = ThreadBlockCache::GetThreadBytes();
    });
    // Without the cache nothing is kept before the detach either, so only the zero after it is
    // checked in both builds.
    if (ThreadBlockCache::kEnabled)
    {
        EXPECT_GT(keptBeforeDetach, 0u);
    }
    EXPECT_EQ(keptAfterDetach, 0u);
}
