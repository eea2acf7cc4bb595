#pragma once
#include <cstddef>

/// Every block of the navigation core: 16-byte aligned, under the
/// Navigation label. Null when the memory cannot be had (never reported
/// here: the callers answer with an out-of-memory status).
void* NavAlloc(size_t size);
void* NavRealloc(void* block, size_t size);
void NavFree(void* block);
