/*
 * Tests the TLSF heap through its C functions: pool limits, size rounding, splitting and merging,
 * resizing and the consistency check. Pool supplies a fresh heap in ordinary memory, and Walk
 * lists its blocks so that a test can compare sizes and use flags with what it expects. Many tests
 * end with tlsf_check, which returns 0 for a consistent heap and a negative number for a damaged
 * one. Two of them also free all they took and expect a single block of FirstBlockSize, which
 * shows that nothing was lost and all neighbours merged.
 */
#include "Runtime/core/memory/TLSF.h"

#include "Runtime/core/memory/tests/ConsoleCapture.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
struct WalkedBlock
{
    void* ptr;
    size_t size;
    bool used;
};

std::vector<WalkedBlock> Walk(tlsf_t tlsf)
{
    std::vector<WalkedBlock> blocks;
    tlsf_walk_heap(
        tlsf,
        [](void* ptr, size_t size, int used, void* user) {
            // The lambda captures nothing so that it can convert to a plain function pointer; the
            // vector reaches it through the user argument instead.
            static_cast<std::vector<WalkedBlock>*>(user)->push_back({ptr, size, used != 0});
        },
        &blocks);
    return blocks;
}

// A pool in plain heap memory, 16-byte aligned like the allocators' pools.
class Pool
{
public:
    // Dividing by 16 and adding one chunk gives at least the requested bytes: 100 bytes get 7
    // chunks, or 112. The heap is still told the exact size, so limits can be tested to the byte.
    explicit Pool(size_t bytes) : m_Memory(bytes / 16 + 1), m_Bytes(bytes) { m_Tlsf = tlsf_create(m_Memory.data(), bytes); }
    tlsf_t get() const { return m_Tlsf; }
    // Size of the one free block in an untouched pool: the pool rounded down to a multiple of 8,
    // less the control structure and the pool's own overhead.
    size_t FirstBlockSize() const { return (m_Bytes & ~size_t(7)) - kTlsfControlSize - kTlsfPoolOverhead; }

private:
    struct alignas(16) Chunk
    {
        unsigned char bytes[16];
    };
    std::vector<Chunk> m_Memory;
    size_t m_Bytes;
    tlsf_t m_Tlsf;
};
} // namespace

TEST(TLSF, CreateAcceptsOnlyPoolsInRange)
{
    {
        ConsoleCapture console;
        Pool tooSmall(kTlsfMinPoolSize - 1);
        EXPECT_EQ(tooSmall.get(), nullptr);
        // The limits are spelled out as text, so a change to the pool constants or the control
        // structure has to be repeated here.
        EXPECT_EQ(console.text(), "tlsf_create: Pool size must be between 6056 and 1073747848 bytes.\n");
    }
    Pool smallest(kTlsfMinPoolSize);
    ASSERT_NE(smallest.get(), nullptr);
    std::vector<WalkedBlock> blocks = Walk(smallest.get());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, kTlsfBlockSizeMin);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(tlsf_check(smallest.get()), 0);
}

// The largest pool's single block must land in a real list: one size class past
// the table would write outside the control structure.
TEST(TLSF, LargestPoolKeepsItsBlockInTheTable)
{
    size_t bytes = kTlsfMaxPoolSize;
    // About 1 GiB is mapped without reserving memory for it. Only the pages that the heap really
    // touches are filled, so the test stays cheap.
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    tlsf_t tlsf = tlsf_create(memory, bytes);
    ASSERT_NE(tlsf, nullptr);
    EXPECT_EQ(tlsf_check(tlsf), 0);
    // Good fit searches from the list above the request, so the largest request the
    // single block serves is the bottom of its list.
    void* block = tlsf_malloc(tlsf, kTlsfBlockSizeMax - (kTlsfBlockSizeMax >> 6));
    EXPECT_NE(block, nullptr);
    tlsf_free(tlsf, block);
    EXPECT_EQ(tlsf_check(tlsf), 0);
    munmap(memory, bytes);

    ConsoleCapture console;
    // The memory is already unmapped, so the size must be refused before anything is written to
    // the pool, or the call would crash.
    EXPECT_EQ(tlsf_create(memory, kTlsfMaxPoolSize + 8), nullptr);
}

TEST(TLSF, RequestsAreAdjusted)
{
    Pool pool(64 * 1024);
    EXPECT_EQ(tlsf_malloc(pool.get(), 0), nullptr);
    EXPECT_EQ(tlsf_malloc(pool.get(), kTlsfBlockSizeMax), nullptr);

    void* one = tlsf_malloc(pool.get(), 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(one) % 8, 0u);
    EXPECT_EQ(tlsf_block_size(one), kTlsfBlockSizeMin);
    void* odd = tlsf_malloc(pool.get(), 100);
    // Sizes round up to a multiple of 8, which turns 100 into 104; the single byte above is raised
    // to the minimum block size.
    EXPECT_EQ(tlsf_block_size(odd), 104u);
    EXPECT_EQ(tlsf_check(pool.get()), 0);
}

// Fragment the heap into free blocks of many sizes; every block handed out must
// still hold the request.
TEST(TLSF, BlockFoundIsNeverSmallerThanTheRequest)
{
    Pool pool(4 * 1024 * 1024);
    std::vector<void*> keep;
    std::vector<void*> release;
    // Sizes grow by a quarter plus 8, as in 24, 38, 55, 76, to spread the free blocks over many
    // lists. The small kept block after each one stops neighbours from merging when they are
    // freed.
    for (size_t size = 24; size < 40000; size = size * 5 / 4 + 8)
    {
        release.push_back(tlsf_malloc(pool.get(), size));
        keep.push_back(tlsf_malloc(pool.get(), 24));
    }
    for (void* ptr : release)
        tlsf_free(pool.get(), ptr);
    ASSERT_EQ(tlsf_check(pool.get()), 0);

    // A free list holds a range of sizes, so taking a block from the request's own list could
    // return one that is too small. The requests include values on and beside round sizes, such as
    // 255, 256 and 257.
    for (size_t request : {100u, 255u, 256u, 257u, 1000u, 1008u, 1015u, 1016u, 4095u, 4097u, 30000u})
    {
        void* ptr = tlsf_malloc(pool.get(), request);
        ASSERT_NE(ptr, nullptr) << request;
        EXPECT_GE(tlsf_block_size(ptr), request) << request;
        tlsf_free(pool.get(), ptr);
    }
    EXPECT_EQ(tlsf_check(pool.get()), 0);
}

TEST(TLSF, FreedNeighboursMergeInAnyOrder)
{
    const size_t sizes[3] = {40, 200, 1024};
    // Starts sorted because next_permutation stops after the last ordering; from here the loop
    // sees all six orders.
    int order[3] = {0, 1, 2};
    do
    {
        Pool pool(64 * 1024);
        void* blocks[3];
        for (int i = 0; i < 3; ++i)
            blocks[i] = tlsf_malloc(pool.get(), sizes[i]);
        // Stays in use so that the three blocks merge only with one another and not with the free
        // rest of the pool.
        void* guard = tlsf_malloc(pool.get(), 24);
        for (int i : order)
            tlsf_free(pool.get(), blocks[i]);
        ASSERT_EQ(tlsf_check(pool.get()), 0);

        std::vector<WalkedBlock> walked = Walk(pool.get());
        ASSERT_GE(walked.size(), 2u);
        EXPECT_FALSE(walked[0].used);
        // Merging also gains the 8-byte headers of the second and third block: 40 + 200 + 1024 +
        // 16 = 1280.
        EXPECT_EQ(walked[0].size, sizes[0] + sizes[1] + sizes[2] + 2 * 8);
        EXPECT_EQ(walked[1].ptr, guard);
    } while (std::next_permutation(order, order + 3));
}

TEST(TLSF, ReallocResizesInPlaceWhenItCan)
{
    Pool pool(64 * 1024);
    char* block = static_cast<char*>(tlsf_malloc(pool.get(), 256));
    std::memset(block, 0x5A, 256);

    EXPECT_EQ(tlsf_realloc(pool.get(), block, 64), block) << "shrinking";
    // The shrink to 64 gave its tail back to the free space behind the block, so that space can be
    // taken again. Only the first 64 bytes are certain to survive both steps, which is why byte 63
    // is checked.
    EXPECT_EQ(tlsf_realloc(pool.get(), block, 2000), block) << "growing into the free block after it";
    EXPECT_EQ(block[63], 0x5A);

    void* wall = tlsf_malloc(pool.get(), 24);
    char* moved = static_cast<char*>(tlsf_realloc(pool.get(), block, 4000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, block) << "the next block is used, so it must move";
    EXPECT_EQ(moved[0], 0x5A);
    EXPECT_EQ(moved[63], 0x5A);

    EXPECT_EQ(tlsf_realloc(pool.get(), moved, kTlsfBlockSizeMax), nullptr);
    EXPECT_EQ(tlsf_block_size(moved), 4000u) << "a failed resize leaves the block alone";
    // Resizing to 0 frees the block and returns null, unlike the failed resize above, which also
    // returns null but keeps it. The walk below finds one free block, which proves the release.
    EXPECT_EQ(tlsf_realloc(pool.get(), moved, 0), nullptr);
    tlsf_free(pool.get(), wall);
    EXPECT_EQ(tlsf_check(pool.get()), 0);
    std::vector<WalkedBlock> walked = Walk(pool.get());
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(walked[0].size, pool.FirstBlockSize());

    void* fresh = tlsf_realloc(pool.get(), nullptr, 48);
    EXPECT_NE(fresh, nullptr);
}

TEST(TLSF, CheckFindsDamage)
{
    struct Damage
    {
        const char* what;
        void (*apply)(void* used, void* freed);
    };
    // The word just before a block's memory holds its size, with bit 0 set when the block is free
    // and bit 1 when the one before it is free. Each entry flips one flag so that neighbours or
    // lists disagree.
    const Damage damages[] = {
        {"used block marked free", [](void* used, void*) { reinterpret_cast<size_t*>(used)[-1] |= 1; }},
        {"free block marked used", [](void*, void* freed) { reinterpret_cast<size_t*>(freed)[-1] &= ~size_t(1); }},
        {"previous-free bit lost", [](void* used, void*) { reinterpret_cast<size_t*>(used)[-1] &= ~size_t(2); }},
    };
    for (const Damage& damage : damages)
    {
        Pool pool(64 * 1024);
        void* freed = tlsf_malloc(pool.get(), 64);
        void* used = tlsf_malloc(pool.get(), 64);
        // Separates the used block from the free rest of the pool, so the freed block is its only
        // free neighbour.
        tlsf_malloc(pool.get(), 64);
        tlsf_free(pool.get(), freed);
        ASSERT_EQ(tlsf_check(pool.get()), 0);
        damage.apply(used, freed);
        EXPECT_LT(tlsf_check(pool.get()), 0) << damage.what;
    }
}

TEST(TLSF, WalkWithoutWalkerPrintsEveryBlock)
{
    Pool pool(64 * 1024);
    void* used = tlsf_malloc(pool.get(), 24);
    ConsoleCapture console;
    tlsf_walk_heap(pool.get(), nullptr, nullptr);
    char expected[128];
    // Sizes print in hexadecimal, so 24 bytes appear as 18. The address in brackets is that of the
    // block's header structure, 16 bytes before the memory handed out.
    std::snprintf(expected, sizeof(expected), "\t%p used size: 18 (%p)\n", used, static_cast<char*>(used) - 16);
    EXPECT_EQ(console.text().rfind(expected, 0), 0u) << console.text();
    EXPECT_EQ(console.Count(" free size: "), 1u);
}

// Random allocate, resize and free with each block's bytes checked, so a block
// handed out twice or overlapping a neighbour shows.
TEST(TLSF, RandomUseKeepsTheHeapConsistent)
{
    Pool pool(512 * 1024);
    std::mt19937 random(1234);
    struct Live
    {
        unsigned char* ptr;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    auto verify = [](const Live& block) {
        for (size_t i = 0; i < block.size; ++i)
            if (block.ptr[i] != block.fill)
                return false;
        return true;
    };
    for (int step = 0; step < 20000; ++step)
    {
        unsigned action = random() % 3;
        if (action == 0 || live.empty())
        {
            // At least 1, because a request for 0 returns null. About one request in eight may
            // reach 20000 bytes, the others stay at 300 or less.
            size_t size = 1 + random() % (random() % 8 == 0 ? 20000 : 300);
            auto* ptr = static_cast<unsigned char*>(tlsf_malloc(pool.get(), size));
            if (ptr == nullptr)
                continue;
            unsigned char fill = static_cast<unsigned char>(random());
            std::memset(ptr, fill, size);
            live.push_back({ptr, size, fill});
        }
        else
        {
            size_t index = random() % live.size();
            Live& block = live[index];
            ASSERT_TRUE(verify(block)) << "step " << step;
            if (action == 1)
            {
                // Never 0 here: that would free the block and return null, and the branch below
                // would keep a dead entry in the list.
                size_t size = 1 + random() % 2000;
                auto* ptr = static_cast<unsigned char*>(tlsf_realloc(pool.get(), block.ptr, size));
                // A failed resize leaves the old block valid, so its entry stays unchanged.
                if (ptr == nullptr)
                    continue;
                block.ptr = ptr;
                // Only the smaller of the old and new sizes survives. Growing from 300 to 1000
                // keeps 300 bytes and fills 700; shrinking fills none. The verify afterwards
                // therefore tests what the heap carried over.
                block.size = std::min(block.size, size);
                std::memset(ptr + block.size, block.fill, size - block.size);
                block.size = size;
                ASSERT_TRUE(verify(block)) << "step " << step;
            }
            else
            {
                tlsf_free(pool.get(), block.ptr);
                // Fills the hole with the last entry, which avoids shifting the list; order does
                // not matter because blocks are picked at random.
                live[index] = live.back();
                live.pop_back();
            }
        }
        if (step % 500 == 0)
        {
            ASSERT_EQ(tlsf_check(pool.get()), 0) << "step " << step;
        }
    }
    for (const Live& block : live)
        tlsf_free(pool.get(), block.ptr);
    EXPECT_EQ(tlsf_check(pool.get()), 0);
    std::vector<WalkedBlock> walked = Walk(pool.get());
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_EQ(walked[0].size, pool.FirstBlockSize());
}
