#pragma once
// The general heap: each block comes from the system heap with a header in front,
// and an ownership map records which pointers this allocator handed out, so that
// a block freed under the wrong label is still found by its owner.
//
// No lock: the map is updated with plain atomic stores and the statistics are kept
// per thread (AllocatorCounters). A recursive mutex around every call was the
// first version; under eight threads it serialised the whole engine on it.
//
// Over the system heap the blocks come from the thread's block cache
// (ThreadBlockCache), which keeps freed blocks instead of handing them back.

#include "Runtime/core/memory/AllocationHeader.h"
#include "Runtime/core/memory/AllocatorCounters.h"
#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/memory/LowLevelAllocator.h"
#include "Runtime/core/memory/OwnershipMap.h"
#include "Runtime/core/memory/ThreadBlockCache.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>
#include <type_traits>

template <class LLAlloc>
class VeltoDefaultAllocator : public BaseAllocator
{
public:
    explicit VeltoDefaultAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) override { return m_Map.Test(ptr); }

    size_t GetAllocatedBytes() override { return m_Counters.GetBytes(); }
    size_t GetUsedBytesWithOverhead() override { return GetAllocatedBytes() + GetBookKeepingBytes(); }
    size_t GetReservedBytes() override
    {
        return m_Counters.GetBytes() + m_Counters.GetCount() * AllocationHeader::kOverhead;
    }
    size_t GetPeakAllocatedBytes() override { return m_Counters.GetPeakBytes(); }
    int GetAllocationCount() override { return static_cast<int>(m_Counters.GetCount()); }
    size_t GetBookKeepingBytes()
    {
        return m_Counters.GetCount() * AllocationHeader::kOverhead + m_Map.GetTableBytes();
    }

    /// The requested size, read from the block's header.
    size_t GetBlockSize(const void* ptr) override { return AllocationHeader::GetSize(ptr); }
    void* GetBlockHeader(void* ptr) override { return ptr; }

    /// Gives the blocks the calling thread's cache keeps back to the system heap.
    void DetachThread() override
    {
        if constexpr (kCached)
            ThreadBlockCache::ReleaseThread();
    }

private:
    // Another raw allocator (the tests' failing one) is asked for every block.
    static constexpr bool kCached = ThreadBlockCache::kEnabled && std::is_same_v<LLAlloc, LowLevelAllocator>;

    // The ownership map needs block starts at least a granule apart. With a data area
    // of this much, the next raw block, which cannot overlap this one, starts at least
    // a granule after this block's pointer, whatever the system heap does.
    static constexpr size_t kMinDataSize = OwnershipMap::kGranule - AllocationHeader::kHeaderSize;

    static void* AllocateRaw(size_t rawSize)
    {
        if constexpr (kCached)
        {
            if (rawSize <= ThreadBlockCache::kMaxBlockSize)
                return ThreadBlockCache::Allocate(ThreadBlockCache::ClassOf(rawSize));
        }
        return LLAlloc::Malloc(rawSize);
    }
    static void FreeRaw(void* raw)
    {
        if constexpr (kCached)
            ThreadBlockCache::Free(raw);
        else
            LLAlloc::Free(raw);
    }
    void Release(void* ptr)
    {
        m_Counters.Remove(AllocationHeader::GetSize(ptr));
        FreeRaw(AllocationHeader::GetRaw(ptr));
    }
    // The uncommon halves of Allocate and TryDeallocate. Their common paths end in
    // these as tail calls, so that they keep nothing alive across a call.
    void* AllocateSlow(size_t size, size_t alignment);
    void* AdoptSlow(void* raw, void* ptr, size_t size);
    void* CountSlow(void* ptr, size_t size);
    bool ReleaseSlow(void* raw, size_t size);
    static bool FreeRawSlow(void* raw);
    void ReportForeignPointer(const void* ptr)
    {
        ErrorString(FormatString("%s: pointer %p is not a live block of this allocator", m_Name, ptr));
    }

    OwnershipMap m_Map;
    AllocatorCounters m_Counters;
};

template <class LLAlloc>
void* VeltoDefaultAllocator<LLAlloc>::Allocate(size_t size, size_t alignment)
{
    if constexpr (kCached)
    {
        // The common case calls nothing: a block the thread kept, the map's table
        // for its granule already there, the thread's statistics slot short of a flush.
        size_t rawSize = AllocationHeader::RawSizeFor(size < kMinDataSize ? kMinDataSize : size, alignment);
        if (rawSize - 1 < ThreadBlockCache::kMaxBlockSize)
        {
            if (void* raw = ThreadBlockCache::TryAllocate(ThreadBlockCache::ClassOf(rawSize)))
            {
                void* ptr = AllocationHeader::Write(raw, size, alignment);
                if (__builtin_expect(!m_Map.TrySet(ptr), 0))
                    return AdoptSlow(raw, ptr, size);
                if (__builtin_expect(!m_Counters.TryAdd(size), 0))
                    return CountSlow(ptr, size);
                return ptr;
            }
        }
    }
    return AllocateSlow(size, alignment);
}

template <class LLAlloc>
__attribute__((noinline)) void* VeltoDefaultAllocator<LLAlloc>::AllocateSlow(size_t size, size_t alignment)
{
    size_t rawSize = AllocationHeader::RawSizeFor(size < kMinDataSize ? kMinDataSize : size, alignment);
    if (rawSize == 0)
        return nullptr;
    void* raw = AllocateRaw(rawSize);
    if (raw == nullptr)
        return nullptr;
    return AdoptSlow(raw, AllocationHeader::Write(raw, size, alignment), size);
}

// Registers a new block; the map may have to make a table first.
template <class LLAlloc>
__attribute__((noinline)) void* VeltoDefaultAllocator<LLAlloc>::AdoptSlow(void* raw, void* ptr, size_t size)
{
    if (!m_Map.Set(ptr))
    {
        LLAlloc::Free(raw);
        return nullptr;
    }
    m_Counters.Add(size);
    return ptr;
}

template <class LLAlloc>
__attribute__((noinline)) void* VeltoDefaultAllocator<LLAlloc>::CountSlow(void* ptr, size_t size)
{
    m_Counters.Add(size);
    return ptr;
}

template <class LLAlloc>
void VeltoDefaultAllocator<LLAlloc>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (!TryDeallocate(ptr))
        ReportForeignPointer(ptr);
}

template <class LLAlloc>
bool VeltoDefaultAllocator<LLAlloc>::TryDeallocate(void* ptr)
{
    if (!m_Map.Clear(ptr))
        return false;
    size_t size = AllocationHeader::GetSize(ptr);
    void* raw = AllocationHeader::GetRaw(ptr);
    if (__builtin_expect(!m_Counters.TryRemove(size), 0))
        return ReleaseSlow(raw, size);
    if constexpr (kCached)
    {
        if (__builtin_expect(ThreadBlockCache::TryKeep(raw), 1))
            return true;
    }
    return FreeRawSlow(raw);
}

template <class LLAlloc>
__attribute__((noinline)) bool VeltoDefaultAllocator<LLAlloc>::ReleaseSlow(void* raw, size_t size)
{
    m_Counters.Remove(size);
    FreeRaw(raw);
    return true;
}

template <class LLAlloc>
__attribute__((noinline)) bool VeltoDefaultAllocator<LLAlloc>::FreeRawSlow(void* raw)
{
    // The cache has just refused the block (TryDeallocate asked it).
    if constexpr (kCached)
        ThreadBlockCache::FreeRefused(raw);
    else
        LLAlloc::Free(raw);
    return true;
}

template <class LLAlloc>
void* VeltoDefaultAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    size_t rawSize = AllocationHeader::RawSizeFor(size < kMinDataSize ? kMinDataSize : size, alignment);
    if (rawSize == 0)
        return nullptr;
    if (!m_Map.Clear(ptr))
    {
        ReportForeignPointer(ptr);
        return nullptr;
    }

    size_t oldSize = AllocationHeader::GetSize(ptr);
    size_t oldPadding = AllocationHeader::GetPadding(ptr);
    size_t keep = oldSize < size ? oldSize : size;
    // A block first made with a larger alignment may sit further in than the new
    // padding allows; the resized raw block must still hold its data there.
    if (rawSize < oldPadding + AllocationHeader::kHeaderSize + keep)
        rawSize = oldPadding + AllocationHeader::kHeaderSize + keep;

    char* raw = static_cast<char*>(LLAlloc::Realloc(AllocationHeader::GetRaw(ptr), rawSize));
    if (raw == nullptr)
    {
        m_Map.Set(ptr);
        return nullptr;
    }
    size_t newPadding = AllocationHeader::PaddingFor(raw, alignment);
    if (newPadding != oldPadding)
        std::memmove(raw + newPadding + AllocationHeader::kHeaderSize,
                     raw + oldPadding + AllocationHeader::kHeaderSize, keep);
    void* result = AllocationHeader::Write(raw, size, alignment);
    if (!m_Map.Set(result))
        ErrorString(FormatString("%s: could not record the resized block %p", m_Name, result));
    m_Counters.Remove(oldSize);
    m_Counters.Add(size);
    return result;
}

extern template class VeltoDefaultAllocator<LowLevelAllocator>;
