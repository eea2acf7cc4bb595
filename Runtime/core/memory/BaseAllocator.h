#pragma once
// The interface every allocator behind a memory label implements, with the
// statistics all of them keep. Sizes are bytes.

#include <cstddef>

class StackAllocator;

class BaseAllocator
{
public:
    /// name is not copied; it must outlive the allocator.
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator();
    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    /// alignment is a power of two, already a multiple of 16 when the manager calls.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    /// Null when the block cannot be resized; the block is then untouched.
    virtual void* Reallocate(void* ptr, size_t size, size_t alignment);
    virtual void Deallocate(void* ptr) = 0;
    /// Frees ptr when it is a live block of this allocator; false (and nothing
    /// done) otherwise.
    virtual bool TryDeallocate(void* ptr);
    /// True when ptr is a block this allocator handed out and has not freed.
    virtual bool Contains(const void* ptr) = 0;
    virtual bool IsReady();
    /// False when the allocator found its own records damaged.
    virtual bool CheckIntegrity();
    virtual bool ValidatePointer(void* ptr);

    virtual size_t GetAllocatedBytes();
    virtual size_t GetUsedBytesWithOverhead();
    virtual size_t GetReservedBytes();
    virtual size_t GetPeakAllocatedBytes();
    /// Block counts by log2 of the block size, the last slot taking all larger ones.
    virtual void GetFreeBlockCounts(int* counts, int n);
    virtual void GetUsedBlockCounts(int* counts, int n);
    /// Requested size of a live block; 0 when the allocator does not record it.
    virtual size_t GetBlockSize(const void* ptr);
    /// Bytes that may be read from a live block: at least its requested size. The
    /// manager copies this many when it moves a block to another allocator.
    virtual size_t GetUsableSize(const void* ptr);
    virtual void* GetBlockHeader(void* ptr);
    virtual const char* GetName();

    /// Thread hooks the memory manager calls at thread start and end.
    virtual void AttachThread(StackAllocator* stackAllocator);
    virtual void DetachThread();
    virtual void EndOfFrame(bool shutdown);

    int GetIdentifier() const { return m_Identifier; }
    virtual int GetAllocationCount();

protected:
    static constexpr int kNoIdentifier = 0;
    /// For an allocator made before anything runs, outside the count of the
    /// process's allocators.
    constexpr BaseAllocator(const char* name, int identifier)
        : m_Name(name), m_Identifier(identifier), m_AllocatedBytes(0), m_ReservedBytes(0), m_BookKeepingBytes(0),
          m_PeakAllocatedBytes(0), m_NumAllocations(0)
    {
    }

    // For allocators that serialise their own operations; they call these under their lock.
    void RegisterAllocationStatistics(size_t size, size_t overhead);
    void UnregisterAllocationStatistics(size_t size, size_t overhead);

    const char* m_Name;
    int m_Identifier;
    size_t m_AllocatedBytes;
    size_t m_ReservedBytes;
    size_t m_BookKeepingBytes;
    size_t m_PeakAllocatedBytes;
    int m_NumAllocations;
};
