#pragma once
// Bookkeeping of memory the program holds outside the labelled allocators: the
// graphics device records its buffers and textures here. Any thread may call.

#include <cstddef>
#include <cstdint>

/// key: an address, or an object name tagged in its top bits. owner null means
/// the key itself. file is not copied and must be a string literal or outlive the
/// record. A key already recorded is reported and keeps its first record.
void RegisterAllocationRecord(uintptr_t key, int size, const void* owner, const char* file, int line);
/// Key 0 and unknown keys do nothing.
void UnregisterAllocationRecord(uintptr_t key);
/// The record of key now holds size, with no allocation; false (and nothing
/// recorded) when key has none.
bool ResizeAllocationRecord(uintptr_t key, int size);

struct AllocationRecord
{
    uintptr_t key;
    int size;
    const void* owner;
    const char* file;
    int line;
};

/// Copies the record of key into record; false when there is none.
bool FindAllocationRecord(uintptr_t key, AllocationRecord& record);
/// Number of records and the sum of their sizes.
size_t GetAllocationRecordCount();
size_t GetAllocationRecordBytes();
