#include "Runtime/core/memory/ThreadBlockCache.h"

// Its destructor runs at the end of the thread that first touched it; frees after
// that go straight to the C library.
struct ThreadBlockCache::ThreadEnd
{
    ~ThreadEnd()
    {
        ReleaseThread();
        t_State.bytes = kClosed;
    }
    void Arm() {}
};

bool ThreadBlockCache::KeepFirst(void* block, size_t c)
{
    State& state = t_State;
    if (state.bytes != kUnarmed)
        return false;
    static thread_local ThreadEnd end;
    end.Arm();
    *static_cast<void**>(block) = nullptr;
    state.heads[c] = block;
    state.bytes = ClassSize(c);
    return true;
}

void ThreadBlockCache::ReleaseThread()
{
    State& state = t_State;
    for (void*& head : state.heads)
    {
        while (void* block = head)
        {
            head = *static_cast<void**>(block);
            LowLevelAllocator::Free(block);
        }
    }
    if (state.bytes <= kBudget)
        state.bytes = 0;
}

size_t ThreadBlockCache::GetThreadBytes()
{
    size_t bytes = t_State.bytes;
    return bytes <= kBudget ? bytes : 0;
}
