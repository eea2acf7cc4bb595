// The runtime's allocators, its self-relative pointers and the clamp of its
// reciprocal estimates.

#include "Runtime/animation/sarvel/math/Float4.h"
#include "Runtime/animation/sarvel/memory/OffsetPtr.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

using namespace sarvel;
using memory::ChainedAllocator;

namespace
{
size_t BlockCount(const ChainedAllocator& arena)
{
    size_t count = 0;
    for (const ChainedAllocator::Block* b = arena.GetFirstBlock(); b != nullptr; b = b->next)
        ++count;
    return count;
}
} // namespace

TEST(SarvelChainedAllocator, OpensBlocksOfItsSizeAndLargerOnesForLargeRequests)
{
    ChainedAllocator arena(4096);
    void* first = arena.Allocate(100, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(arena.GetFirstBlock()->size, 4096u);
    EXPECT_GE(reinterpret_cast<const uint8_t*>(arena.GetFirstBlock()->start),
              reinterpret_cast<const uint8_t*>(arena.GetFirstBlock()) + ChainedAllocator::kHeaderSize);

    // 5000 bytes do not fit a 4096 block: a block of exactly 5000 follows.
    void* large = arena.Allocate(5000, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(BlockCount(arena), 2u);
    EXPECT_EQ(arena.GetCurrentBlock()->size, 5000u);
    std::memset(large, 0xAB, 5000);

    // The next small request opens an ordinary block again.
    arena.Allocate(16, 4);
    EXPECT_EQ(BlockCount(arena), 3u);
    EXPECT_EQ(arena.GetCurrentBlock()->size, 4096u);

    arena.Reset();
    EXPECT_EQ(arena.GetFirstBlock(), nullptr);
    EXPECT_NE(arena.Allocate(8, 8), nullptr);
    EXPECT_EQ(BlockCount(arena), 1u);
}

TEST(SarvelChainedAllocator, ReserveMakesAFirstBlockOfExactlyTheSizeAsked)
{
    ChainedAllocator arena(4096);
    EXPECT_EQ(arena.Reserve(0), nullptr);
    EXPECT_EQ(arena.GetFirstBlock(), nullptr);

    uint8_t* reserved = static_cast<uint8_t*>(arena.Reserve(1000));
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(arena.GetFirstBlock()->size, 1000u);
    // 1000 bytes at 16 leave no room for the worst padding in 1000: a new block.
    uint8_t* next = static_cast<uint8_t*>(arena.Allocate(1000, 16));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(BlockCount(arena), 2u);
    EXPECT_EQ(arena.GetCurrentBlock()->size, 4096u);

    // Small requests fill the reserved block in order.
    ChainedAllocator filled(4096);
    uint8_t* base = static_cast<uint8_t*>(filled.Reserve(64));
    EXPECT_EQ(filled.Allocate(16, 16), base);
    EXPECT_EQ(filled.Allocate(16, 16), base + 16);
    EXPECT_EQ(BlockCount(filled), 1u);
}

TEST(SarvelInPlaceAllocator, FillsTheBufferExactlyAndRefusesOneByteMore)
{
    alignas(16) uint8_t buffer[64];
    memory::InPlaceAllocator exact(buffer, sizeof(buffer));
    EXPECT_EQ(exact.Allocate(32, 16), buffer);
    EXPECT_EQ(exact.Allocate(32, 16), buffer + 32);
    EXPECT_EQ(exact.GetUsedBytes(), 64u);
    EXPECT_EQ(exact.Allocate(1, 1), nullptr);

    memory::InPlaceAllocator over(buffer, sizeof(buffer));
    EXPECT_EQ(over.Allocate(65, 4), nullptr);
    // Alignment padding counts: 4 bytes in, 16-aligned 60 bytes no longer fit.
    memory::InPlaceAllocator padded(buffer, sizeof(buffer));
    EXPECT_NE(padded.Allocate(4, 4), nullptr);
    EXPECT_EQ(padded.Allocate(60, 16), nullptr);
    EXPECT_NE(padded.Allocate(48, 16), nullptr);
}

TEST(SarvelOffsetPtr, IsNullAtZeroAndSurvivesAByteCopy)
{
    struct Blob
    {
        uint32_t count = 0;
        OffsetPtr<float> values;
        float storage[3] = {1.0f, 2.0f, 3.0f};
    };
    Blob blob;
    EXPECT_TRUE(blob.values.IsNull());
    EXPECT_EQ(blob.values.Get(), nullptr);
    blob.values = blob.storage;
    EXPECT_EQ(blob.values.Get(), blob.storage);

    std::vector<uint8_t> copy(sizeof(Blob) + 4);
    // At a 4-aligned address that is not 8-aligned: the slot's alignment is 4.
    uint8_t* at = copy.data() + (reinterpret_cast<uintptr_t>(copy.data()) % 8 == 0 ? 4 : 0);
    std::memcpy(at, &blob, sizeof(Blob));
    const Blob* moved = reinterpret_cast<const Blob*>(at);
    EXPECT_EQ(moved->values.Get(), moved->storage);
    EXPECT_EQ(moved->values[2], 3.0f);

    // Offsets past 32 bits, as between two heap blocks far apart.
    blob.values.Set(reinterpret_cast<const float*>(reinterpret_cast<const char*>(&blob.values) + (int64_t(1) << 40)));
    EXPECT_EQ(blob.values.GetOffset(), int64_t(1) << 40);
}

TEST(SarvelFloat4, ReciprocalsAreAccurateAndClampedToFiniteValues)
{
    const float4 r = rcp(float4(0.0f, -0.0f, 3.0f, 1e-3f));
    EXPECT_EQ(r.x(), FLT_MAX);
    EXPECT_EQ(r.y(), -FLT_MAX);
    EXPECT_NEAR(r.z(), 1.0f / 3.0f, 1e-7f);
    EXPECT_NEAR(r.w(), 1000.0f, 1e-3f);
    const float4 s = rsqrt(float4(0.0f, 4.0f, 2.0f, 1e10f));
    EXPECT_EQ(s.x(), FLT_MAX);
    EXPECT_NEAR(s.y(), 0.5f, 1e-7f);
    EXPECT_NEAR(s.z(), 0.70710678f, 1e-7f);
    EXPECT_NEAR(s.w(), 1e-5f, 1e-11f);
}
