// A million random allocate, resize and free calls through the memory manager,
// with labels, sizes and alignments mixed and blocks freed or resized under other
// labels than they were made with. Every block's bytes are checked before it is
// touched, and the pool heap's consistency check runs all along.
//
// Temporary blocks are used the way they are meant to be, nested scratch memory
// freed mostly in reverse order: freed at random, a stack allocator keeps every
// block above the oldest live one, and the run measures only that.

#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/memory/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
struct Block
{
    unsigned char* ptr;
    size_t size;
    size_t alignment;
    unsigned char fill;
};

constexpr size_t kFullCheck = 1024;
constexpr size_t kEdge = 64;

void Fill(const Block& block)
{
    if (block.size <= kFullCheck)
    {
        std::memset(block.ptr, block.fill, block.size);
        return;
    }
    std::memset(block.ptr, block.fill, kEdge);
    std::memset(block.ptr + block.size - kEdge, block.fill, kEdge);
}

// Checks the first `size` bytes that Fill wrote.
bool Intact(const Block& block, size_t size)
{
    auto same = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (block.ptr[i] != block.fill)
                return false;
        return true;
    };
    if (size > block.size)
        size = block.size;
    if (block.size <= kFullCheck)
        return same(0, size);
    if (!same(0, size < kEdge ? size : kEdge))
        return false;
    size_t tailStart = block.size - kEdge;
    return size <= tailStart || same(tailStart, size);
}

size_t RandomSize(std::mt19937_64& random)
{
    unsigned roll = random() % 1000;
    if (roll < 900)
        return random() % 512;
    if (roll < 995)
        return 512 + random() % 16384;
    return 64 * 1024 + random() % (256 * 1024);
}
} // namespace

TEST(MemoryManagerSoak, MillionMixedCallsKeepEveryHeapConsistent)
{
    // Labels to allocate with; TempAlloc is only used for the nested scratch blocks.
    const MemoryLabel labels[] = {kMemDefault,   kMemStaticString, kMemStaticString, kMemTexture,
                                  kMemNewDelete, kMemBaseObject,   kMemProfiler,     kMemManager,
                                  kMemTempOverflow, kMemDynamicArray, kMemStaticString};
    // Labels to free and resize with: any of them, the temporary one included.
    const MemoryLabel anyLabels[] = {kMemDefault,   kMemStaticString, kMemTempAlloc, kMemTexture,
                                     kMemNewDelete, kMemBaseObject,   kMemProfiler,  kMemGeometry};
    const size_t alignments[] = {1, 4, 8, 16, 16, 16, 32, 64};
    constexpr int kOperations = 1000000;
    constexpr size_t kMaxLive = 3000;
    constexpr int kCheckEvery = 20000;

    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* fallback = manager.GetFallbackAllocator();
    size_t totalBefore = manager.GetTotalAllocatedMemory();
    size_t fallbackBefore = fallback->GetAllocatedBytes();
    BaseAllocator* temp = manager.GetTempAllocator();
    size_t tempBefore = temp->GetAllocatedBytes();

    std::mt19937_64 random(0x5EED1234);
    auto pickLabel = [&] { return labels[random() % (sizeof(labels) / sizeof(labels[0]))]; };
    auto pickAnyLabel = [&] { return anyLabels[random() % (sizeof(anyLabels) / sizeof(anyLabels[0]))]; };
    std::vector<Block> live;
    live.reserve(kMaxLive);
    std::vector<Block> scratch;

    for (int step = 0; step < kOperations; ++step)
    {
        unsigned action = random() % 10;
        if (action >= 8)
        {
            // Scratch: push, or pop the top (now and then the one below it first).
            if (scratch.size() < 12 && (scratch.empty() || action == 8))
            {
                Block block{nullptr, RandomSize(random), alignments[random() % 8], static_cast<unsigned char>(random())};
                block.ptr = static_cast<unsigned char*>(AllocateLabelled(block.size, block.alignment, kMemTempAlloc));
                ASSERT_NE(block.ptr, nullptr) << "step " << step;
                Fill(block);
                scratch.push_back(block);
            }
            else
            {
                size_t index = scratch.size() >= 2 && random() % 4 == 0 ? scratch.size() - 2 : scratch.size() - 1;
                ASSERT_TRUE(Intact(scratch[index], scratch[index].size)) << "step " << step;
                FreeLabelled(scratch[index].ptr, random() % 4 == 0 ? pickAnyLabel() : kMemTempAlloc);
                scratch.erase(scratch.begin() + static_cast<ptrdiff_t>(index));
            }
            continue;
        }
        if (live.empty() || (action < 3 && live.size() < kMaxLive))
        {
            Block block{nullptr, RandomSize(random), alignments[random() % 8], static_cast<unsigned char>(random())};
            block.ptr = static_cast<unsigned char*>(AllocateLabelled(block.size, block.alignment, pickLabel()));
            ASSERT_NE(block.ptr, nullptr) << "step " << step;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block.ptr) % (block.alignment < 16 ? 16 : block.alignment), 0u);
            Fill(block);
            live.push_back(block);
        }
        else if (action < 6)
        {
            size_t index = random() % live.size();
            Block& block = live[index];
            ASSERT_TRUE(Intact(block, block.size)) << "step " << step;
            size_t size = RandomSize(random);
            size_t alignment = alignments[random() % 8];
            auto* ptr = static_cast<unsigned char*>(ReallocateLabelled(block.ptr, size, alignment, pickAnyLabel()));
            ASSERT_NE(ptr, nullptr) << "step " << step;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(ptr) % (alignment < 16 ? 16 : alignment), 0u);
            size_t kept = block.size < size ? block.size : size;
            Block moved{ptr, size, alignment, block.fill};
            // Of a large old block only its first bytes were written.
            size_t written = block.size <= kFullCheck ? kept : (kept < kEdge ? kept : kEdge);
            ASSERT_TRUE(Intact(moved, written)) << "step " << step;
            moved.fill = static_cast<unsigned char>(block.fill + 1);
            Fill(moved);
            block = moved;
        }
        else
        {
            size_t index = random() % live.size();
            ASSERT_TRUE(Intact(live[index], live[index].size)) << "step " << step;
            FreeLabelled(live[index].ptr, pickAnyLabel());
            live[index] = live.back();
            live.pop_back();
        }
        if (step % kCheckEvery == 0)
        {
            ASSERT_TRUE(fallback->CheckIntegrity()) << "step " << step;
        }
    }

    for (const Block& block : live)
    {
        ASSERT_TRUE(Intact(block, block.size));
        FreeLabelled(block.ptr, kMemDefault);
    }
    for (auto block = scratch.rbegin(); block != scratch.rend(); ++block)
        FreeLabelled(block->ptr, kMemTempAlloc);
    EXPECT_TRUE(fallback->CheckIntegrity());
    EXPECT_EQ(fallback->GetAllocatedBytes(), fallbackBefore);
    EXPECT_EQ(temp->GetAllocatedBytes(), tempBefore);
    EXPECT_EQ(manager.GetTotalAllocatedMemory(), totalBefore);
}
