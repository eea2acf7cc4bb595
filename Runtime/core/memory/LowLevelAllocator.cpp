#include "Runtime/core/memory/LowLevelAllocator.h"

#include <cstdlib>

namespace
{
void* Finish(void* raw, size_t size)
{
    if (raw == nullptr)
        return nullptr;
    *static_cast<size_t*>(raw) = size;
    return static_cast<char*>(raw) + LowLevelAllocator::kPrefixSize;
}
} // namespace

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    if (size != 0 && count > kMaxRequest / size)
        return nullptr;
    size_t bytes = count * size;
    return Finish(std::calloc(1, bytes + kPrefixSize), bytes);
}

void* LowLevelAllocator::Realloc(void* ptr, size_t size)
{
    if (ptr == nullptr)
        return Malloc(size);
    if (size > kMaxRequest)
        return nullptr;
    return Finish(std::realloc(static_cast<char*>(ptr) - kPrefixSize, size + kPrefixSize), size);
}

