#include "Runtime/core/utilities/BlockPool.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#if defined(VELTO_SANITIZED)
// The out-of-memory case asks for more than the sanitizer's allocator will
// hand out; let it answer null as the system allocator does.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

TEST(BlockPool, BlockSizeIsRoundedToWholePointers)
{
    struct Case
    {
        size_t requested;
        size_t blockSize;
    };
    const Case cases[] = {{1, 8}, {2, 8}, {8, 8}, {9, 16}, {20, 24}, {40, 40}};
    for (const Case& c : cases)
    {
        BlockPool pool("test", c.requested, 4096, kMemPoolAlloc);
        EXPECT_EQ(pool.GetBlockSize(), c.blockSize) << c.requested;
        EXPECT_EQ(pool.GetBlocksPerChunk(), 4096 / c.blockSize);
    }
    BlockPool tiny("test", 64, 16, kMemPoolAlloc);
    EXPECT_EQ(tiny.GetBlocksPerChunk(), 1u); // a chunk holds at least one block
}

TEST(BlockPool, RequestsBeyondTheBlockSizeAreReportedAndRefused)
{
    testsupport::LogCapture log;
    BlockPool pool("test", 2, 1024, kMemPoolAlloc);
    void* block = pool.Allocate(8);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(pool.Allocate(9), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "requested larger amount than block size! requested: 9, blocksize: 8");
    EXPECT_EQ(log.Entries()[0].type, kLogTypeError);
    pool.Deallocate(block);
}

TEST(BlockPool, FreedBlocksComeBackLastFreedFirst)
{
    BlockPool pool("test", 16, 1024, kMemPoolAlloc);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    void* c = pool.Allocate();
    pool.Deallocate(a);
    pool.Deallocate(nullptr); // ignored
    pool.Deallocate(b);
    pool.Deallocate(c);
    EXPECT_EQ(pool.Allocate(), c);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
}

TEST(BlockPool, ChunksAreCarvedIntoDistinctAlignedBlocks)
{
    // Three 24-byte blocks fit a 72-byte chunk: ten blocks take four chunks.
    BlockPool pool("test", 20, 72, kMemPoolAlloc);
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
    {
        void* block = pool.Allocate();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
        std::memset(block, 0xA5, pool.GetBlockSize()); // the sanitizer run sees overruns
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.GetChunkCount(), 4u);
    std::set<uintptr_t> starts;
    for (void* block : blocks)
        starts.insert(reinterpret_cast<uintptr_t>(block));
    EXPECT_EQ(starts.size(), blocks.size());
    for (auto it = starts.begin(); std::next(it) != starts.end(); ++it)
    {
        // Blocks of one chunk are adjacent and never overlap.
        uintptr_t gap = *std::next(it) - *it;
        EXPECT_GE(gap, pool.GetBlockSize());
    }
    // The blocks of a new chunk are handed out in address order.
    EXPECT_EQ(reinterpret_cast<char*>(blocks[1]) - reinterpret_cast<char*>(blocks[0]), 24);
    EXPECT_EQ(reinterpret_cast<char*>(blocks[2]) - reinterpret_cast<char*>(blocks[1]), 24);
}

TEST(BlockPool, DeallocateAllReleasesEveryChunkAndThePoolStaysUsable)
{
    BlockPool pool("test", 32, 256, kMemPoolAlloc);
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 3u);
    pool.DeallocateAll();
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 1u);
}

TEST(BlockPool, AChunkThatCannotBeHadIsReportedAndGivesNull)
{
    testsupport::LogCapture log;
    BlockPool pool("test", 16, size_t(1) << 52, kMemPoolAlloc);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    EXPECT_TRUE(log.Contains("out of memory!"));
}

TEST(BlockPool, RegisteredPoolsAreOwnedAndDestroyedByTheList)
{
    int before = GetRegisteredBlockPoolCount();
    for (int i = 0; i < 12; ++i) // enough to grow the list
    {
        BlockPool* pool = VELTO_NEW(BlockPool, kMemPoolAlloc)("mempoolalloc", 16, 32768, kMemPoolAlloc);
        ASSERT_NE(pool, nullptr);
        ASSERT_NE(pool->Allocate(), nullptr);
        RegisterBlockPool(pool);
    }
    RegisterBlockPool(nullptr);
    EXPECT_EQ(GetRegisteredBlockPoolCount(), before + 12);
    DestroyRegisteredBlockPools(); // the leak checker of the sanitizer run sees what is left
    EXPECT_EQ(GetRegisteredBlockPoolCount(), 0);
}
