/*
 * Keeps one map from key to AllocationRecord behind one mutex. Registering creates the map on
 * first use and then fills a spare node or allocates a new one, while unregistering puts the
 * removed node among the spares, so the two functions feed each other. Lookups and sums copy their
 * results out under the same lock, so no pointer into the map reaches a caller.
 */
#include "Runtime/core/memory/AllocationRecord.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/LogReport.h"

#include <map>
#include <new>

namespace
{
// Map nodes are counted under MemoryProfiler, the map itself under NewDelete.
template <class T>
struct RecordNodeAllocator
{
    using value_type = T;
    RecordNodeAllocator() = default;
    // std::map rebinds the allocator to its own node type, which needs this conversion; there is
    // no state to carry over.
    template <class U>
    RecordNodeAllocator(const RecordNodeAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        void* memory = AllocateLabelled(count * sizeof(T), alignof(T), kMemMemoryProfiler, kAllocateOptionNone,
                                        __FILE__, __LINE__);
        // The map expects a failed allocation to throw and would otherwise build a node at null.
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* ptr, size_t) { FreeLabelled(ptr, kMemMemoryProfiler); }
    template <class U>
    bool operator==(const RecordNodeAllocator<U>&) const
    {
        // Instances hold no state, so memory from one may be freed through another. Putting a node
        // handle back into a map also requires equal allocators.
        return true;
    }
};

using RecordMap = std::map<uintptr_t, AllocationRecord, std::less<uintptr_t>,
                           RecordNodeAllocator<std::pair<const uintptr_t, AllocationRecord>>>;

RecordMap* g_Records = nullptr;
// Entries of records gone, for the next ones: a buffer deleted and another
// made in its place (a mesh's upload, a pool's trim) take no heap call.
constexpr size_t kSpareEntries = 1024;
RecordMap::node_type* g_SpareEntries = nullptr;
size_t g_SpareEntryCount = 0;

// Made on first use and never destroyed: records may be touched by static
// initialisers and destructors in any order.
Mutex& RecordsMutex()
{
    // Placement new into static storage registers no destructor, so the mutex stays usable while
    // the process exits. The static pointer below makes the construction happen once even when
    // threads race.
    alignas(Mutex) static unsigned char storage[sizeof(Mutex)];
    static Mutex* mutex = new (storage) Mutex();
    return *mutex;
}

/// The record of key, or null; the caller holds the records' lock.
AllocationRecord* FindRecordLocked(uintptr_t key)
{
    if (g_Records == nullptr)
        return nullptr;
    auto found = g_Records->find(key);
    // The pointer may go stale as soon as the lock is released, because another thread can then
    // remove the record.
    return found != g_Records->end() ? &found->second : nullptr;
}
} // namespace

void RegisterAllocationRecord(uintptr_t key, int size, const void* owner, const char* file, int line)
{
    Mutex::AutoLock lock(RecordsMutex());
    if (g_Records == nullptr)
        g_Records = new RecordMap();
    auto found = g_Records->find(key);
    if (found != g_Records->end())
    {
        const AllocationRecord& old = found->second;
        std::string message =
            FormatString("allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                         reinterpret_cast<void*>(key), old.file ? old.file : "", old.line, old.size,
                         file ? file : "", line, size);
        ReportLogEntry(message.c_str(), 0, "", 1134, kLogModeError, 0, 0);
        return;
    }
    // With a null owner the record names its own key as owner, so lookups see the substituted
    // value.
    const void* recordOwner = owner ? owner : reinterpret_cast<const void*>(key);
    const AllocationRecord record{key, size, recordOwner, file, line};
    if (g_SpareEntryCount == 0)
    {
        g_Records->emplace(key, record);
        return;
    }
    RecordMap::node_type& spare = g_SpareEntries[--g_SpareEntryCount];
    // A key can be changed only while its node is outside the map.
    spare.key() = key;
    spare.mapped() = record;
    // The search above showed the key to be absent, so the insert takes the node and leaves the
    // handle empty for a later removal to fill.
    g_Records->insert(std::move(spare));
}

void UnregisterAllocationRecord(uintptr_t key)
{
    if (key == 0)
        return;
    Mutex::AutoLock lock(RecordsMutex());
    if (g_Records == nullptr)
        return;
    auto found = g_Records->find(key);
    if (found == g_Records->end())
        return;
    if (g_SpareEntries == nullptr)
        g_SpareEntries = new RecordMap::node_type[kSpareEntries];
    // Extracting keeps the node's memory alive in the spare array. With 1024 spares already held,
    // the node is erased and freed instead.
    if (g_SpareEntryCount < kSpareEntries)
        g_SpareEntries[g_SpareEntryCount++] = g_Records->extract(found);
    else
        g_Records->erase(found);
}

bool ResizeAllocationRecord(uintptr_t key, int size)
{
    Mutex::AutoLock lock(RecordsMutex());
    AllocationRecord* found = FindRecordLocked(key);
    if (found != nullptr)
        found->size = size;
    return found != nullptr;
}

bool FindAllocationRecord(uintptr_t key, AllocationRecord& record)
{
    Mutex::AutoLock lock(RecordsMutex());
    const AllocationRecord* found = FindRecordLocked(key);
    if (found != nullptr)
        record = *found;
    return found != nullptr;
}

size_t GetAllocationRecordCount()
{
    Mutex::AutoLock lock(RecordsMutex());
    return g_Records ? g_Records->size() : 0;
}

size_t GetAllocationRecordBytes()
{
    Mutex::AutoLock lock(RecordsMutex());
    size_t total = 0;
    if (g_Records != nullptr)
    {
        for (const auto& entry : *g_Records)
            total += static_cast<size_t>(entry.second.size);
    }
    return total;
}
