#pragma once
// The per-update arrays of the pipeline (sub-emitter copies, commands,
// collision planes, wind snapshots): 16-byte aligned under TempAlloc, made
// in Update0 and freed in Update2, both on the main thread.

#include "Runtime/core/memory/MemoryManager.h"

#include <cstddef>

/// Room for count records, null for a count of 0 or less.
template <class T>
T* AllocateParticleTempArray(int count)
{
    if (count <= 0)
        return nullptr;
    return static_cast<T*>(AllocateLabelled(sizeof(T) * static_cast<size_t>(count), 16, kMemTempAlloc));
}

/// Frees the array (null is ignored) and nulls the pointer.
template <class T>
void FreeParticleTempArray(T*& array)
{
    if (array != nullptr)
        FreeLabelled(array, kMemTempAlloc);
    array = nullptr;
}
