/*
 * Supplies the default behaviour that allocators inherit and the plain counters behind their
 * statistics. The defaults describe an allocator without optional features: no resizing, no block
 * sizes, no thread hooks. The counters are not atomic, so a derived class must update them under
 * its own serialisation.
 */
#include "Runtime/core/memory/BaseAllocator.h"

#include <atomic>

namespace
{
// Allocators made through the public constructor draw ascending numbers from 16 on; the protected
// constructor takes its number from the caller and leaves this counter alone.
std::atomic<int> g_NextAllocatorIdentifier{16};
} // namespace

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_Identifier(g_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed)),
      m_AllocatedBytes(0), m_ReservedBytes(0), m_BookKeepingBytes(0), m_PeakAllocatedBytes(0), m_NumAllocations(0)
{
}

BaseAllocator::~BaseAllocator() = default;

void* BaseAllocator::Reallocate(void*, size_t, size_t) { return nullptr; }
bool BaseAllocator::TryDeallocate(void* ptr)
{
    // Contains and Deallocate are separate calls with no lock held across them, so the caller must
    // keep ptr from being freed in between.
    if (!Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}
bool BaseAllocator::IsReady() { return true; }
bool BaseAllocator::CheckIntegrity() { return true; }
bool BaseAllocator::ValidatePointer(void*) { return true; }
size_t BaseAllocator::GetAllocatedBytes() { return m_AllocatedBytes; }
// Goes through the virtual getter, so an override of GetAllocatedBytes is reflected here too.
size_t BaseAllocator::GetUsedBytesWithOverhead() { return GetAllocatedBytes() + m_BookKeepingBytes; }
size_t BaseAllocator::GetReservedBytes() { return m_ReservedBytes; }
size_t BaseAllocator::GetPeakAllocatedBytes() { return m_PeakAllocatedBytes; }
void BaseAllocator::GetFreeBlockCounts(int*, int) {}
void BaseAllocator::GetUsedBlockCounts(int*, int) {}
size_t BaseAllocator::GetBlockSize(const void*) { return 0; }
size_t BaseAllocator::GetUsableSize(const void* ptr) { return GetBlockSize(ptr); }
void* BaseAllocator::GetBlockHeader(void*) { return nullptr; }
const char* BaseAllocator::GetName() { return m_Name; }
void BaseAllocator::AttachThread(StackAllocator*) {}
void BaseAllocator::DetachThread() {}
void BaseAllocator::EndOfFrame(bool) {}
int BaseAllocator::GetAllocationCount() { return m_NumAllocations; }

void BaseAllocator::RegisterAllocationStatistics(size_t size, size_t overhead)
{
    m_AllocatedBytes += size;
    m_BookKeepingBytes += overhead;
    if (m_AllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_AllocatedBytes;
    ++m_NumAllocations;
}

void BaseAllocator::UnregisterAllocationStatistics(size_t size, size_t overhead)
{
    // Both values must equal those given at registration; the totals are unsigned and would wrap
    // if more were taken off than was added.
    m_AllocatedBytes -= size;
    m_BookKeepingBytes -= overhead;
    --m_NumAllocations;
}
