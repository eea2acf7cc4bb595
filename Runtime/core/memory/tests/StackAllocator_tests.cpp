/*
 * Pins down how StackAllocator hands out and takes back scratch memory, and how TLSAllocator gives
 * an attached thread a stack of its own. The stack tests build a local allocator with a small
 * block and read its top, byte count and block count as blocks come and go. Freeing the top pops
 * it together with marked blocks directly below it, while freeing lower down only marks. Requests
 * that do not fit go to the general heap, so several tests compare that heap's byte count before
 * and after. The thread tests use the global memory manager and need the main thread attached
 * first.
 */
#include "Runtime/core/memory/StackAllocator.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/TLSAllocator.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
constexpr size_t kBlock = 64 * 1024;

// Overflow blocks come from the general heap under TempOverflow.
size_t OverflowBytes()
{
    // Reads the total of the whole heap behind the label, not of one stack, so callers compare it
    // with a value taken earlier and must not leave other allocations on that heap in between.
    return GetMemoryManager().GetAllocator(kMemTempOverflow)->GetAllocatedBytes();
}
} // namespace

TEST(StackAllocator, FreesInAnyOrderReclaimOnceTheTopGoes)
{
    StackAllocator stack(kBlock, "test");
    void* a = stack.Allocate(100, 16);
    void* b = stack.Allocate(200, 16);
    void* c = stack.Allocate(300, 16);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(stack.IsInBlock(a) && stack.IsInBlock(b) && stack.IsInBlock(c));
    // The 100 bytes are padded by 12 to 112, a multiple of 16, and 32 more bytes hold the header
    // of b, which puts b 144 bytes after a.
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 100 + 12 + 32) << "header space 32 at alignment 16";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 16, 0u);

    stack.Deallocate(b);
    EXPECT_EQ(stack.GetTop(), c) << "freeing below the top only marks";
    EXPECT_EQ(stack.GetAllocatedBytes(), 600u) << "a marked block still counts";
    stack.Deallocate(c);
    // Popping c also pops b, which was marked earlier, so the top falls back two blocks and the
    // count drops from 600 to 100.
    EXPECT_EQ(stack.GetTop(), a);
    EXPECT_EQ(stack.GetAllocatedBytes(), 100u);
    EXPECT_EQ(stack.Allocate(200, 16), b) << "the space of b and c is free again";
}

TEST(StackAllocator, FreeingTheBottomFirstPopsBothLater)
{
    StackAllocator stack(kBlock, "test");
    void* a = stack.Allocate(64, 16);
    void* b = stack.Allocate(64, 16);
    // With a only marked, both blocks still count; the free of b below then removes the two
    // together.
    stack.Deallocate(a);
    EXPECT_EQ(stack.GetTop(), b);
    EXPECT_EQ(stack.GetAllocationCount(), 2);
    stack.Deallocate(b);
    EXPECT_EQ(stack.GetTop(), nullptr);
    EXPECT_EQ(stack.GetAllocationCount(), 0);
    EXPECT_EQ(stack.GetAllocatedBytes(), 0u);
    EXPECT_FALSE(stack.Contains(a)) << "an empty stack owns nothing";
}

TEST(StackAllocator, FullBlockOverflowsToTheHeap)
{
    size_t before = OverflowBytes();
    {
        StackAllocator stack(kBlock, "test");
        void* small = stack.Allocate(1000, 16);
        // 102400 bytes cannot fit a block of 65536, so this one comes from the heap. Contains must
        // still claim it although IsInBlock does not.
        void* big = stack.Allocate(100 * 1024, 16);
        ASSERT_NE(big, nullptr);
        EXPECT_FALSE(stack.IsInBlock(big));
        EXPECT_TRUE(stack.Contains(big));
        EXPECT_GT(OverflowBytes(), before + 100 * 1024);
        std::memset(big, 1, 100 * 1024);

        // These 16 bytes would fit the block, which holds little more than the 1000 bytes of the
        // first allocation. They go to the heap because the current top is there.
        void* next = stack.Allocate(16, 16);
        EXPECT_FALSE(stack.IsInBlock(next)) << "while an overflow block is the top, the next one overflows too";
        EXPECT_TRUE(stack.Contains(big)) << "found below the top";
        stack.Deallocate(next);
        stack.Deallocate(big);
        EXPECT_EQ(OverflowBytes(), before);
        EXPECT_TRUE(stack.IsInBlock(stack.Allocate(16, 16))) << "back in the block";
        EXPECT_EQ(stack.GetReservedBytes(), kBlock);
        (void)small;

        // The stack goes out of scope with this heap block still live, and the heap count after
        // the scope shows that the destructor freed it.
        stack.Allocate(200 * 1024, 16); // left live: the destructor gives it back
    }
    EXPECT_EQ(OverflowBytes(), before);
}

TEST(StackAllocator, ReallocateGrowsTheTopInPlace)
{
    StackAllocator stack(kBlock, "test");
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    std::memset(a, 'a', 100);
    // As the top block, a has nothing above it and can grow from 100 to 5000 bytes without a copy.
    EXPECT_EQ(stack.Reallocate(a, 5000, 16), a);
    EXPECT_EQ(stack.GetBlockSize(a), 5000u);

    char* b = static_cast<char*>(stack.Allocate(10, 16));
    EXPECT_EQ(stack.Reallocate(a, 4000, 16), a) << "shrinking below the top stays";
    // With b above it, a cannot spread upwards. The contents are copied to a new top block and the
    // old place is marked as if freed, so the later free of b pops both.
    char* grown = static_cast<char*>(stack.Reallocate(a, 6000, 16));
    EXPECT_NE(grown, a) << "growing below the top moves";
    EXPECT_EQ(grown[99], 'a');
    EXPECT_EQ(stack.GetTop(), grown);
    stack.Deallocate(grown);
    EXPECT_EQ(stack.GetTop(), b) << "the old copy of a is only marked";
    stack.Deallocate(b);
    EXPECT_EQ(stack.GetTop(), nullptr);

    char* top = static_cast<char*>(stack.Allocate(100, 16));
    // The payload alone would fill all 65536 bytes and leave no room for a header, so the block
    // has to leave for the heap even though it is the top.
    EXPECT_NE(stack.Reallocate(top, kBlock, 16), top) << "no longer fits the block";
}

TEST(StackAllocator, OverflowBlocksResizeAndStayLinked)
{
    size_t before = OverflowBytes();
    StackAllocator stack(1024, "test");
    // Both requests exceed the 1024-byte block, so the chain consists of heap blocks alone.
    char* lower = static_cast<char*>(stack.Allocate(4000, 16));
    char* upper = static_cast<char*>(stack.Allocate(3000, 16));
    ASSERT_FALSE(stack.IsInBlock(lower));
    std::memset(lower, 'L', 4000);
    std::memset(upper, 'U', 3000);

    // The heap may move the lower block while the upper one still refers to it. Unless that link
    // is updated, freeing the upper block would make a stale address the top.
    char* moved = static_cast<char*>(stack.Reallocate(lower, 300000, 16));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved[3999], 'L');
    EXPECT_EQ(stack.GetBlockSize(moved), 300000u);
    EXPECT_TRUE(stack.Contains(moved));

    upper = static_cast<char*>(stack.Reallocate(upper, 100000, 16));
    EXPECT_EQ(upper[2999], 'U');
    stack.Deallocate(upper);
    EXPECT_EQ(stack.GetTop(), moved) << "the block above was relinked to the moved one";
    stack.Deallocate(moved);
    EXPECT_EQ(stack.GetTop(), nullptr);
    EXPECT_EQ(OverflowBytes(), before);
}

TEST(StackAllocator, StatisticsCountHeaders)
{
    StackAllocator stack(kBlock, "test");
    stack.Allocate(10, 16);
    stack.Allocate(20, 16);
    // The byte count holds the requested sizes, 10 + 20, without alignment padding. The overhead
    // figure adds one header per block.
    EXPECT_EQ(stack.GetAllocatedBytes(), 30u);
    EXPECT_EQ(stack.GetUsedBytesWithOverhead(), 30u + 2 * StackAllocator::kHeaderSize);
}

// Every way a block comes and goes keeps bytes and count exact: in the block, over
// alignment, overflowing, freed out of order, resized in place and on the heap.
TEST(StackAllocator, StatisticsFollowEveryKindOfBlock)
{
    size_t overflowBefore = OverflowBytes();
    StackAllocator stack(4096, "test");
    size_t bytes = 0;
    int count = 0;
    // Captures the tallies by reference, so a call compares the allocator with the values of bytes
    // and count at that moment.
    auto expect = [&](const char* step) {
        EXPECT_EQ(stack.GetAllocatedBytes(), bytes) << step;
        EXPECT_EQ(stack.GetAllocationCount(), count) << step;
        EXPECT_EQ(stack.GetUsedBytesWithOverhead(), bytes + count * StackAllocator::kHeaderSize) << step;
    };
    char* plain = static_cast<char*>(stack.Allocate(100, 16));
    char* aligned = static_cast<char*>(stack.Allocate(50, 128));
    // A block of zero bytes still takes a header and counts as an allocation, which separates the
    // block count from the byte count.
    char* marked = static_cast<char*>(stack.Allocate(0, 16));
    // Allocated after the zero-size block so that freeing that one happens below the top and only
    // marks it.
    char* grown = static_cast<char*>(stack.Allocate(10, 16));
    bytes = 160;
    count = 4;
    expect("four in the block");
    ASSERT_TRUE(stack.IsInBlock(grown));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 128, 0u);

    stack.Deallocate(marked);
    expect("a marked block still counts");
    // From 10 to 300 bytes adds 290 to the count; the shrink of the first block from 100 to 40
    // takes 60 off.
    ASSERT_EQ(stack.Reallocate(grown, 300, 16), grown);
    bytes += 290;
    expect("the top grown in place");
    ASSERT_EQ(stack.Reallocate(plain, 40, 16), plain);
    bytes -= 60;
    expect("a block below the top shrunk in place");

    char* big = static_cast<char*>(stack.Allocate(8000, 16));
    ASSERT_FALSE(stack.IsInBlock(big));
    bytes += 8000;
    ++count;
    expect("an overflow block");
    big = static_cast<char*>(stack.Reallocate(big, 20000, 16));
    ASSERT_NE(big, nullptr);
    bytes += 12000;
    expect("the overflow block resized by the heap");

    stack.Deallocate(big);
    bytes -= 20000;
    --count;
    expect("the overflow block gone");
    // Two blocks leave here, the 300-byte top and the marked one under it, which leaves 50 + 40
    // bytes in two blocks.
    stack.Deallocate(grown);
    bytes -= 300; // the marked block below it held nothing
    count -= 2;
    expect("the top and the marked block below it gone");
    stack.Deallocate(aligned);
    stack.Deallocate(plain);
    bytes = 0;
    count = 0;
    expect("empty");
    EXPECT_EQ(stack.GetTop(), nullptr);
    EXPECT_EQ(OverflowBytes(), overflowBefore);
}

// A block aligned beyond 16 may start past the next free byte; freeing it must put
// the free byte back where it was, or it creeps up the block until all overflows.
TEST(StackAllocator, AlignedBlocksLeaveNoGapBehind)
{
    for (size_t alignment : {size_t(16), size_t(32), size_t(64), size_t(256)})
    {
        StackAllocator stack(kBlock, "test");
        void* below = stack.Allocate(24, 16);
        void* first = nullptr;
        // Losing even 16 bytes a round would add up to 80000 over 5000 rounds, more than the 65536
        // of the block. The comparison with the first address catches a gap in the round after it
        // appears.
        for (int i = 0; i < 5000; ++i)
        {
            void* ptr = stack.Allocate(40, alignment);
            ASSERT_TRUE(stack.IsInBlock(ptr)) << alignment << " round " << i;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(ptr) % alignment, 0u);
            if (first == nullptr)
                first = ptr;
            ASSERT_EQ(ptr, first) << alignment << " round " << i;
            // Now and then below a scratch block of the usual alignment.
            void* above = i % 3 == 0 ? stack.Allocate(8, 16) : nullptr;
            // In two rounds out of three this pointer is null, so the call also relies on
            // Deallocate accepting null.
            stack.Deallocate(above);
            stack.Deallocate(ptr);
        }
        stack.Deallocate(below);
        EXPECT_EQ(stack.Allocate(24, 16), below) << "back to the start of the block";
    }
}

#if defined(__SANITIZE_ADDRESS__)
TEST(StackAllocator, SanitizerSeesOnlyLiveScratch)
{
    StackAllocator stack(kBlock, "test");
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    char* b = static_cast<char*>(stack.Allocate(40, 16));
    EXPECT_FALSE(__asan_address_is_poisoned(a + 99));
    // The block has 40 bytes, so offset 64 lies beyond its end, where nothing is live because b is
    // the top.
    EXPECT_TRUE(__asan_address_is_poisoned(b + 64)) << "past the top";
    stack.Deallocate(a);
    // The space of a is not reclaimed until b goes, but its bytes must be poisoned at once so that
    // a late use is reported.
    EXPECT_TRUE(__asan_address_is_poisoned(a)) << "freed below the top";
    EXPECT_FALSE(__asan_address_is_poisoned(b));
    b = static_cast<char*>(stack.Reallocate(b, 1000, 16));
    EXPECT_FALSE(__asan_address_is_poisoned(b + 999)) << "grown in place";
    stack.Deallocate(b);
    EXPECT_TRUE(__asan_address_is_poisoned(b));
    EXPECT_EQ(stack.GetTop(), nullptr);
}
#endif

TEST(TLSAllocator, OnlyOneInstanceIsAllowed)
{
    ASSERT_NE(GetMemoryManager().GetTempAllocator(), nullptr) << "the manager holds the first";
    ConsoleCapture console;
    {
        // Built and destroyed within its own scope before the count is read, so the single message
        // covers the destructor too.
        TLSAllocator<StackAllocator> second("second");
    }
    EXPECT_EQ(console.Count("Only one instance of the TLS allocator is allowed because of TLS implementation"), 1u);
}

TEST(TLSAllocator, EachAttachedThreadHasItsOwnStack)
{
    StackAllocator* mainStack = TLSAllocator<StackAllocator>::GetCurrentThreadAllocator();
    ASSERT_NE(mainStack, nullptr);
    EXPECT_EQ(mainStack->GetStackBlockSize(), MemoryManager::kMainThreadTempStackSize);
    BaseAllocator* temp = GetMemoryManager().GetTempAllocator();
    size_t reservedBefore = temp->GetReservedBytes();

    StackAllocator* seen = nullptr;
    size_t reservedWhileAttached = 0;
    void* ptr = nullptr;
    bool owned = false;
    // The worker only stores its findings in locals captured by reference. They are checked after
    // the join, which makes its writes visible to this thread.
    std::thread worker([&] {
        GetMemoryManager().AttachThread(0);
        seen = TLSAllocator<StackAllocator>::GetCurrentThreadAllocator();
        reservedWhileAttached = temp->GetReservedBytes();
        ptr = AllocateLabelled(100, 16, kMemTempAlloc);
        owned = seen && seen->Contains(ptr);
        FreeLabelled(ptr, kMemTempAlloc);
        GetMemoryManager().DetachThread();
    });
    worker.join();
    ASSERT_NE(seen, nullptr);
    EXPECT_NE(seen, mainStack);
    EXPECT_TRUE(owned);
    EXPECT_EQ(reservedWhileAttached, reservedBefore + MemoryManager::kThreadTempStackSize);
    EXPECT_EQ(temp->GetReservedBytes(), reservedBefore);
    // The address is stale by now and is only compared, never read. The call asks from the main
    // thread, whose stack never held it.
    EXPECT_FALSE(temp->Contains(ptr)) << "another thread's stack is not ours";
}

// After its detach a thread's scratch requests go to the general heap again, not to
// the stack allocator it gave back.
TEST(TLSAllocator, DetachedThreadFallsBackToTheGeneralHeap)
{
    const char* ownerAfter = nullptr;
    bool detachedHasNone = false;
    std::thread worker([&] {
        GetMemoryManager().AttachThread(0);
        void* scratch = AllocateLabelled(64, 16, kMemTempAlloc);
        FreeLabelled(scratch, kMemTempAlloc);
        GetMemoryManager().DetachThread();
        // Checked on the worker itself, since the current allocator is a per-thread value and the
        // main thread would see its own.
        detachedHasNone = TLSAllocator<StackAllocator>::GetCurrentThreadAllocator() == nullptr;
        void* ptr = AllocateLabelled(64, 16, kMemTempAlloc);
        BaseAllocator* owner = GetMemoryManager().GetAllocatorContaining(ptr);
        ownerAfter = owner ? owner->GetName() : "none";
        std::memset(ptr, 1, 64);
        // The label still names the temporary allocator although the general heap owns the block,
        // so the free has to find the real owner. The null free after it must be harmless on a
        // detached thread as well.
        FreeLabelled(ptr, kMemTempAlloc);
        FreeLabelled(nullptr, kMemTempAlloc);
    });
    worker.join();
    EXPECT_TRUE(detachedHasNone);
    EXPECT_STREQ(ownerAfter, "ALLOC_DEFAULT");
}
