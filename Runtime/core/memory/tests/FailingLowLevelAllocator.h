#pragma once
// A system heap that refuses requests above a limit and logs what it was asked
// for, to drive the allocators' out-of-memory paths.

#include "Runtime/core/memory/LowLevelAllocator.h"

#include <cstddef>
#include <vector>

struct FailingLowLevelAllocator
{
    static inline size_t s_Limit = ~size_t(0);

    static std::vector<size_t>& Requests()
    {
        static std::vector<size_t> requests;
        return requests;
    }
    static void Reset()
    {
        s_Limit = ~size_t(0);
        Requests().clear();
    }

    static void* Malloc(size_t size)
    {
        Requests().push_back(size);
        return size > s_Limit ? nullptr : LowLevelAllocator::Malloc(size);
    }
    static void* Calloc(size_t count, size_t size)
    {
        return count * size > s_Limit ? nullptr : LowLevelAllocator::Calloc(count, size);
    }
    static void* Realloc(void* ptr, size_t size)
    {
        return size > s_Limit ? nullptr : LowLevelAllocator::Realloc(ptr, size);
    }
    static void Free(void* ptr) { LowLevelAllocator::Free(ptr); }
};
