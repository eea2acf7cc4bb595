#pragma once
// Places a runtime image into an asset's arena as its one block and checks
// it there, before anything follows its offsets.

#include "Runtime/animation/sarvel/memory/SarvelMemory.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstring>
#include <string>

namespace sarvelimages
{
/// Resets the arena, copies the image into one 16-aligned block of it and
/// validates the copy: the root, or null (arena reset, reason in error).
/// The block keeps roomAfter bytes more for what the owner takes from the
/// arena next, so that the image and that share one block.
template <class T>
T* PlaceImage(const dynamic_array<UInt8>& image, sarvel::memory::ChainedAllocator& arena,
              const T* (*validate)(const void*, size_t, std::string&), std::string& error, size_t roomAfter = 0)
{
    using sarvel::memory::ChainedAllocator;
    arena.Reset();
    void* block = image.empty() ? nullptr : arena.Reserve(ChainedAllocator::RoomFor(image.size(), 16) + roomAfter);
    if (block != nullptr)
        block = arena.Allocate(image.size(), 16);
    if (block == nullptr)
    {
        error = image.empty() ? "empty image" : "out of memory";
        arena.Reset();
        return nullptr;
    }
    std::memcpy(block, image.data(), image.size());
    if (validate(block, image.size(), error) == nullptr)
    {
        arena.Reset();
        return nullptr;
    }
    return static_cast<T*>(block);
}
} // namespace sarvelimages
