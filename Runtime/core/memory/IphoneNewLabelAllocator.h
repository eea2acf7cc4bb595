#pragma once
// The C library heap behind global new and delete. It keeps no statistics. Its
// own ownership map answers Contains: asking the C library about a pointer it
// never handed out is undefined, and glibc would take an interior pointer of
// another allocator's block for one of its own.

#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/memory/OwnershipMap.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name);

    /// Alignments above 16 are honoured too.
    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    /// What the C library says the block holds.
    size_t GetUsableSize(const void* ptr) override;
    size_t GetMallocSize(const void* ptr);

private:
    void* Adopt(void* ptr, size_t size, size_t alignment);
    void ReportForeignPointer(const void* ptr);

    OwnershipMap m_Map;
};
