// The memory manager's life in one process: static initialisers allocate before
// anything is attached, threads allocate before the allocators exist, the main
// thread's attach brings them up, and its detach at exit puts every label back on
// the fallback heap while blocks made earlier are still freed correctly.
//
// One test walks the whole life in order; a process can live it only once.

#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/StackAllocator.h"
#include "Runtime/core/memory/TLSAllocator.h"
#include "Runtime/core/threads/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

namespace
{
// Made by static initialisers, before main.
std::string g_EarlyText(300, 'e');
void* g_EarlyBlock = AllocateLabelled(1000, 16, kMemTexture);

const char* OwnerName(const void* ptr)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContaining(ptr);
    return owner ? owner->GetName() : "none";
}

// Threads hammer the manager at once; every block is checked and freed.
bool ThreadsAllocateTogether(int threads, int operations)
{
    std::atomic<bool> intact{true};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back([&, t] {
            std::vector<unsigned char*> blocks;
            for (int i = 0; i < operations; ++i)
            {
                MemoryLabel label = (i % 3 == 0) ? kMemTempAlloc : (i % 3 == 1 ? kMemNewDelete : kMemDefault);
                auto* ptr = static_cast<unsigned char*>(AllocateLabelled(32 + (i * 13) % 900, 16, label));
                ptr[0] = static_cast<unsigned char>(t);
                blocks.push_back(ptr);
                if (blocks.size() > 50)
                {
                    for (unsigned char* block : blocks)
                    {
                        if (block[0] != static_cast<unsigned char>(t))
                            intact = false;
                        FreeLabelled(block, kMemDefault);
                    }
                    blocks.clear();
                }
            }
            for (unsigned char* block : blocks)
                FreeLabelled(block, kMemNewDelete);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return intact.load();
}
} // namespace

TEST(MemoryManager, LivesFromTheFirstAllocationToTheLastFree)
{
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* fallback = manager.GetFallbackAllocator();

    // Before the main thread attaches: one heap for every label.
    ASSERT_FALSE(manager.IsActive());
    EXPECT_EQ(manager.GetAllocatorCount(), 0);
    for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTempAlloc, kMemTexture, kMemStaticString})
        EXPECT_EQ(manager.GetAllocator(label), fallback);
    EXPECT_STREQ(OwnerName(g_EarlyBlock), "ALLOC_FALLBACK");
    EXPECT_STREQ(OwnerName(g_EarlyText.data()), "ALLOC_FALLBACK");
    EXPECT_TRUE(ThreadsAllocateTogether(4, 5000));
    EXPECT_TRUE(fallback->CheckIntegrity());
    {
        std::thread early([] {
            GetMemoryManager().AttachThread(0); // nothing to attach to yet
            void* ptr = AllocateLabelled(64, 16, kMemTempAlloc);
            EXPECT_STREQ(OwnerName(ptr), "ALLOC_FALLBACK");
            FreeLabelled(ptr, kMemTempAlloc);
            GetMemoryManager().DetachThread();
        });
        early.join();
    }
    EXPECT_EQ(AllocateLabelled(size_t(1) << 62, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory), nullptr);

    // Engine start.
    size_t fallbackBefore = fallback->GetAllocatedBytes();
    manager.AttachThread(0);
    ASSERT_TRUE(manager.IsActive());
    ASSERT_EQ(manager.GetAllocatorCount(), 5);
    ASSERT_NE(TLSAllocator<StackAllocator>::GetCurrentThreadAllocator(), nullptr);
    EXPECT_EQ(TLSAllocator<StackAllocator>::GetCurrentThreadAllocator()->GetStackBlockSize(),
              MemoryManager::kMainThreadTempStackSize);
    FreeLabelled(g_EarlyBlock, kMemDefault);
    EXPECT_EQ(fallback->GetAllocatedBytes(), fallbackBefore - 1000) << "found and freed in the fallback heap";
    EXPECT_TRUE(ThreadsAllocateTogether(4, 5000));

    // Blocks that outlive the allocators' time in the label table.
    BaseAllocator* general = manager.GetRegisteredAllocator(0);
    BaseAllocator* newDelete = manager.GetRegisteredAllocator(1);
    BaseAllocator* gfx = manager.GetRegisteredAllocator(3);
    char* lateDefault = static_cast<char*>(AllocateLabelled(500, 16, kMemDefault));
    char* lateTexture = static_cast<char*>(AllocateLabelled(700, 16, kMemTexture));
    void* lateNew = AllocateLabelled(100, 16, kMemNewDelete);
    std::strcpy(lateTexture, "texture data");

    // Engine exit.
    manager.EndOfFrame(true);
    manager.DetachThread();
    ASSERT_FALSE(manager.IsActive());
    EXPECT_EQ(manager.GetAllocatorCount(), 0);
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
        ASSERT_EQ(manager.GetAllocator(label), fallback) << GetMemoryLabelName(label);
    EXPECT_EQ(TLSAllocator<StackAllocator>::GetCurrentThreadAllocator(), nullptr);

    size_t generalLive = general->GetAllocatedBytes();
    FreeLabelled(lateDefault, kMemTexture);
    EXPECT_EQ(general->GetAllocatedBytes(), generalLive - 500) << "its own allocator still takes it back";
    FreeLabelled(lateNew, kMemDefault);
    EXPECT_FALSE(newDelete->Contains(lateNew));
    size_t gfxLive = gfx->GetAllocatedBytes();
    char* moved = static_cast<char*>(ReallocateLabelled(lateTexture, 2000, 16, kMemTexture));
    EXPECT_STREQ(OwnerName(moved), "ALLOC_FALLBACK");
    EXPECT_STREQ(moved, "texture data");
    EXPECT_EQ(gfx->GetAllocatedBytes(), gfxLive - 700);
    FreeLabelled(moved, kMemTexture);

    // Whatever runs after the exit still gets memory.
    void* after = AllocateLabelled(100, 16, kMemTempAlloc);
    EXPECT_STREQ(OwnerName(after), "ALLOC_FALLBACK");
    FreeLabelled(after, kMemDefault);
    manager.AttachThread(0);
    EXPECT_FALSE(manager.IsActive()) << "the allocators come up once per process";
    EXPECT_TRUE(ThreadsAllocateTogether(2, 2000));
    manager.DetachThread();
    g_EarlyText.assign(5000, 'l');
}

int main(int argc, char** argv)
{
    RegisterMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
