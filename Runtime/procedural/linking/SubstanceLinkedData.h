#pragma once
// The result of one successful linking pass, shared by the materials linked
// in it: the linked binary and the kit handle made from it.

#include <atomic>
#include <cstddef>

struct SubstanceKitHandle;

struct SubstanceLinkedData
{
    /// 32-byte aligned, Substance label; owned by the record unless the
    /// package keeps it (the materials' shared-data flag says which).
    void* binary = nullptr;
    size_t size = 0;
    SubstanceKitHandle* handle = nullptr;
    /// Materials that hold the record.
    std::atomic<int> referenceCount{0};
    /// The binary belongs to the package's kept data.
    bool binaryKeptByPackage = false;
};
