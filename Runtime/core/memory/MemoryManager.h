#pragma once
// The process-wide front of all native memory. Every allocation names a label;
// the manager maps the label to an allocator, serves TempAlloc from the calling
// thread's stack, finds the owner of a block freed or resized under another
// label, and reports running out of memory. It exists from the first allocation
// of the process (static initialisers allocate before main) until the process
// ends, and any thread may call it.

#include "Runtime/core/memory/MemoryLabels.h"
#include "Runtime/core/memory/StackAllocator.h"
#include "Runtime/core/memory/TLSAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

class BaseAllocator;
class LowLevelAllocator;
template <class LLAlloc> class DynamicHeapAllocator;

/// Option bits of the labelled entry points.
enum AllocateOptions
{
    kAllocateOptionNone = 0,
    /// The caller copes with failure: null comes back without the out-of-memory report.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

class MemoryManager
{
public:
    /// Room for allocators in the registered list; five are used.
    static constexpr int kMaxAllocators = 16;
    /// Temporary stack of an ordinary thread and of the main thread at start-up, in bytes.
    static constexpr size_t kThreadTempStackSize = 64 * 1024;
    static constexpr size_t kMainThreadTempStackSize = 128 * 1024;
    /// Pool size of the fallback heap, in bytes.
    static constexpr size_t kFallbackPoolSize = 1024 * 1024;

    /// Built once by GetMemoryManager; everything goes to the fallback heap until
    /// the main thread attaches.
    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    /// Null when the request cannot be met. alignment is a power of two; it is
    /// rounded up to a multiple of 16. file and line only feed the report.
    void* Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    /// Allocate in halves, for the inline entry points. GetActiveAllocator gives the
    /// allocator that serves label when the manager is active and the label is not
    /// TempAlloc, null otherwise; TryAllocate serves any request without reporting;
    /// after a null from either, AllocationFailed reports as Allocate would and
    /// returns null. alignment is already rounded (RoundAlignment).
    BaseAllocator* GetActiveAllocator(MemoryLabel label)
    {
        if (label == kMemTempAlloc || !m_Active.load(std::memory_order_acquire))
            return nullptr;
        return GetAllocator(label);
    }
    void* TryAllocate(size_t size, size_t alignment, MemoryLabel label);
    void* AllocationFailed(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    /// The rest of a TempAlloc request after the calling thread's block had no room:
    /// an overflow block, else the general heap, else the report.
    void* AllocateTemp(size_t size, size_t alignment, int options, const char* file, int line);
    /// The rest of a TempAlloc free that is not the plain pop of the calling thread's top.
    void DeallocateTemp(void* ptr);
    /// Null pointer: Allocate. On failure returns null and leaves the block as it was.
    void* Reallocate(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                     int line);
    /// The block may be freed under another label than it was allocated with.
    void Deallocate(void* ptr, MemoryLabel label);
    void DeallocateAnyAllocator(void* ptr);

    /// The allocator of a label 0..85. A label outside the table has no allocator of
    /// its own; Default serves it rather than reading past the table.
    BaseAllocator* GetAllocator(MemoryLabel label)
    {
        if (static_cast<unsigned>(label) >= static_cast<unsigned>(kMemLabelCount))
            label = kMemDefault;
        return m_LabelTable[label].load(std::memory_order_relaxed);
    }
    /// The allocator that owns the block, or null.
    BaseAllocator* GetAllocatorContaining(const void* ptr);

    /// Every engine thread calls these at its start and end. stackSize 0 asks for the
    /// default temporary stack. The main thread's first attach creates the allocators;
    /// its detach (process exit) puts every label back on the fallback heap.
    void AttachThread(size_t stackSize);
    void DetachThread();
    void InitializeAllocators();

    /// Once per frame with false, once at exit with true.
    void EndOfFrame(bool shutdown);

    /// Byte counts over the temporary allocator and the registered allocators; the
    /// fallback heap is counted in neither.
    size_t GetTotalAllocatedMemory();
    size_t GetTotalReservedMemory();
    size_t GetTotalUnusedReservedMemory();

    /// Prints and files the out-of-memory report; the caller goes on with null.
    void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);
    /// Appends "Memory overview" and one line per registered allocator.
    void AppendMemoryOverview(std::string& text);

    /// True while the label table holds the real allocators.
    bool IsActive() const { return m_Active.load(std::memory_order_acquire); }
    bool AllocatorsInitialized() const { return m_AllocatorsInitialized; }
    int GetAllocatorCount() const { return m_AllocatorCount.load(std::memory_order_acquire); }
    /// The registered allocators in registration order, 0 .. GetAllocatorCount() - 1.
    BaseAllocator* GetRegisteredAllocator(int index);
    BaseAllocator* GetFallbackAllocator();
    BaseAllocator* GetTempAllocator();

    /// 1..16 give 16; larger values become a multiple of 16, and one that is not a
    /// power of two is raised to the next power so the allocators' masks hold.
    static size_t RoundAlignment(size_t alignment)
    {
        if (alignment <= 16)
            return 16;
        alignment = ((alignment - 1) | 15) + 1;
        if ((alignment & (alignment - 1)) != 0)
            alignment = size_t(1) << (64 - __builtin_clzll(alignment));
        return alignment;
    }

    /// Builds the manager on first use; GetMemoryManager calls it.
    static MemoryManager& CreateInstance();
    /// Null until the first call of GetMemoryManager.
    static inline constinit std::atomic<MemoryManager*> s_Instance{nullptr};

private:
    size_t FormatMemoryOverview(char* buffer, size_t capacity);
    void RegisterAllocator(BaseAllocator* allocator);
    template <class Visit>
    void ForEachRegistered(Visit visit);
    void PointAllLabelsAt(BaseAllocator* allocator);
    BaseAllocator* FindOwner(const void* ptr);

    std::atomic<int> m_AllocatorCount;
    bool m_AllocatorsInitialized;
    std::atomic<bool> m_Active;
    std::atomic<TLSAllocator<StackAllocator>*> m_TempAllocator;
    DynamicHeapAllocator<LowLevelAllocator>* m_FallbackAllocator;
    std::atomic<BaseAllocator*> m_Allocators[kMaxAllocators];
    std::atomic<BaseAllocator*> m_LabelTable[kMemLabelCount];
    // Allocators the main thread's detach took out of service. They stay alive so
    // that blocks freed after it (static destructors) still go back to them.
    std::atomic<int> m_RetiredCount;
    std::atomic<BaseAllocator*> m_Retired[kMaxAllocators];
    std::atomic<TLSAllocator<StackAllocator>*> m_RetiredTempAllocator;
};

/// Allocations the calling thread has made, by label: every labelled request
/// that reached an allocator, every resize of a block, and every scratch
/// request the thread's stack block could not hold (under TempAlloc). Frees
/// do not count and the counts never go down, so the difference between two
/// reads is what the code between them asked of the heap. Each thread counts
/// its own; nothing is shared, so counting costs one increment.
class ThreadAllocationCounts
{
public:
    static void Count(MemoryLabel label)
    {
        ++t_Made[static_cast<unsigned>(label) < static_cast<unsigned>(kMemLabelCount) ? label : kMemDefault];
    }
    static uint64_t Get(MemoryLabel label)
    {
        return static_cast<unsigned>(label) < static_cast<unsigned>(kMemLabelCount) ? t_Made[label] : 0;
    }

private:
    static inline constinit thread_local uint64_t t_Made[kMemLabelCount] = {};
};

/// The process-wide manager, made on first use by any thread.
inline MemoryManager& GetMemoryManager()
{
    if (MemoryManager* manager = MemoryManager::s_Instance.load(std::memory_order_acquire))
        return *manager;
    return MemoryManager::CreateInstance();
}

/// Labelled entry points. Null when the request cannot be met (reported unless
/// options carries kAllocateOptionReturnNullIfOutOfMemory).
// They do the common case here, at the caller, with one call: the thread's stack
// serves scratch memory inline, and for other labels the allocator from the table
// serves the request or takes the block back. Everything else goes to the manager.
inline void* AllocateLabelled(size_t size, size_t alignment, MemoryLabel label, int options = kAllocateOptionNone,
                              const char* file = "", int line = 0)
{
    size_t rounded = MemoryManager::RoundAlignment(alignment);
    // Scratch memory is the hottest case: straight to the calling thread's stack.
    if (label == kMemTempAlloc)
    {
        if (void* ptr = TLSAllocator<StackAllocator>::GetCurrentThreadStack()->TryAllocateInBlock(size, rounded))
            return ptr;
        return GetMemoryManager().AllocateTemp(size, rounded, options, file, line);
    }
    ThreadAllocationCounts::Count(label);
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* allocator = manager.GetActiveAllocator(label);
    void* ptr = allocator != nullptr ? allocator->Allocate(size, rounded) : manager.TryAllocate(size, rounded, label);
    if (__builtin_expect(ptr != nullptr, 1))
        return ptr;
    return GetMemoryManager().AllocationFailed(size, rounded, label, options, file, line);
}
/// For class factories and typed objects; count is ignored.
void* AllocateObjectMemory(size_t size, MemoryLabel label, int count, size_t alignment, const char* file, int line);
void* ReallocateLabelled(void* ptr, size_t size, size_t alignment, MemoryLabel label,
                         int options = kAllocateOptionNone, const char* file = "", int line = 0);
inline void FreeLabelled(void* ptr, MemoryLabel label)
{
    if (label == kMemTempAlloc)
    {
        if (!TLSAllocator<StackAllocator>::GetCurrentThreadStack()->TryDeallocateTop(ptr))
            GetMemoryManager().DeallocateTemp(ptr);
        return;
    }
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* allocator = manager.GetActiveAllocator(label);
    if (allocator == nullptr || ptr == nullptr)
        manager.Deallocate(ptr, label);
    else if (__builtin_expect(!allocator->TryDeallocate(ptr), 0))
        GetMemoryManager().DeallocateAnyAllocator(ptr);
}

#define VELTO_MALLOC(label, size) AllocateLabelled((size), 16, (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VELTO_MALLOC_ALIGNED(label, size, alignment) \
    AllocateLabelled((size), (alignment), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VELTO_REALLOC_ALIGNED(label, ptr, size, alignment) \
    ReallocateLabelled((ptr), (size), (alignment), (label), kAllocateOptionNone, __FILE__, __LINE__)
#define VELTO_FREE(label, ptr) FreeLabelled((ptr), (label))

/// `VELTO_NEW(Foo, kMemDefault)(args)` builds a Foo in labelled memory; a failed
/// allocation gives null and constructs nothing. Pair with VELTO_DELETE.
#define VELTO_NEW(type, label) new (AllocateObjectMemory(sizeof(type), (label), 1, alignof(type), __FILE__, __LINE__)) type

template <class T>
void VeltoDelete(T* object, MemoryLabel label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeLabelled(const_cast<void*>(static_cast<const void*>(object)), label);
}
#define VELTO_DELETE(object, label) VeltoDelete((object), (label))
