#include "Runtime/core/memory/IphoneNewLabelAllocator.h"

#include "Runtime/core/utilities/LogReport.h"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr size_t kMallocAlignment = 16;

void* SystemAllocate(size_t size, size_t alignment)
{
    if (size == 0)
        size = 1;
    if (alignment <= kMallocAlignment)
    {
        void* ptr = std::malloc(size);
        // The map records 16-byte boundaries; a heap that aligns less goes the aligned way.
        if (ptr == nullptr || reinterpret_cast<uintptr_t>(ptr) % kMallocAlignment == 0)
            return ptr;
        std::free(ptr);
        alignment = kMallocAlignment;
    }
    void* ptr = nullptr;
    if (posix_memalign(&ptr, alignment, size) != 0)
        return nullptr;
    return ptr;
}

// A block aligned to the map's granule and at least as large cannot share its
// granule with another live block.
void* SystemAllocateWholeGranule(size_t size, size_t alignment)
{
    return SystemAllocate(size < OwnershipMap::kGranule ? OwnershipMap::kGranule : size,
                          alignment > OwnershipMap::kGranule ? alignment : OwnershipMap::kGranule);
}
} // namespace

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name)
{
}

void IphoneNewLabelAllocator::ReportForeignPointer(const void* ptr)
{
    ErrorString(FormatString("%s: pointer %p is not a live block of this allocator", m_Name, ptr));
}

// Registers a block the C library just gave out, which holds size bytes of data.
// When a neighbour that the C library packed closer than the map's granule holds
// the granule, the data moves to a block that has one to itself.
void* IphoneNewLabelAllocator::Adopt(void* ptr, size_t size, size_t alignment)
{
    if (m_Map.Set(ptr))
        return ptr;
    if (m_Map.IsGranuleTaken(ptr))
    {
        void* alone = SystemAllocateWholeGranule(size, alignment);
        if (alone != nullptr)
        {
            std::memcpy(alone, ptr, size);
            std::free(ptr);
            if (m_Map.Set(alone))
                return alone;
            ptr = alone;
        }
    }
    // The map could not take it (no memory for a table): keep the data, unrecorded.
    ErrorString(FormatString("%s: could not record the block %p", m_Name, ptr));
    return ptr;
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    void* ptr = SystemAllocate(size, alignment);
    if (ptr == nullptr || m_Map.Set(ptr))
        return ptr;
    bool taken = m_Map.IsGranuleTaken(ptr);
    std::free(ptr);
    if (!taken)
        return nullptr;
    ptr = SystemAllocateWholeGranule(size, alignment);
    if (ptr != nullptr && !m_Map.Set(ptr))
    {
        std::free(ptr);
        return nullptr;
    }
    return ptr;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (alignment > kMallocAlignment)
    {
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        size_t keep = GetMallocSize(ptr);
        std::memcpy(moved, ptr, keep < size ? keep : size);
        Deallocate(ptr);
        return moved;
    }
    // Unregister first: once realloc has moved the block another thread may be
    // handed the old address and register it.
    if (!m_Map.Clear(ptr))
    {
        ReportForeignPointer(ptr);
        return nullptr;
    }
    if (size == 0)
        size = 1;
    void* moved = std::realloc(ptr, size);
    if (moved == nullptr)
    {
        m_Map.Set(ptr);
        return nullptr;
    }
    if (reinterpret_cast<uintptr_t>(moved) % kMallocAlignment != 0)
    {
        void* aligned = SystemAllocate(size, kMallocAlignment);
        if (aligned == nullptr)
        {
            ErrorString(FormatString("%s: could not record the block %p", m_Name, moved));
            return moved;
        }
        std::memcpy(aligned, moved, size);
        std::free(moved);
        moved = aligned;
    }
    return Adopt(moved, size, kMallocAlignment);
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (!TryDeallocate(ptr))
        ReportForeignPointer(ptr);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr)
{
    if (!m_Map.Clear(ptr))
        return false;
    std::free(ptr);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* ptr)
{
    return m_Map.Test(ptr);
}

size_t IphoneNewLabelAllocator::GetUsableSize(const void* ptr)
{
    return GetMallocSize(ptr);
}

size_t IphoneNewLabelAllocator::GetMallocSize(const void* ptr)
{
    return m_Map.Test(ptr) ? malloc_usable_size(const_cast<void*>(ptr)) : 0;
}
