#pragma once
// The process-wide pool of the 131072-byte chunks web streams queue their
// incoming bytes in. At most four free chunks are kept; any thread may take
// and give back.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>

namespace WebStreamChunkPool
{
constexpr size_t kChunkSize = 131072;
constexpr int kMaxFreeChunks = 4;

/// A pooled chunk, else a new one; null when memory ran out.
UInt8* Take();
/// Back to the pool, or freed when the pool is full. Null is ignored.
void Give(UInt8* chunk);
/// Frees the pooled chunks (shut-down).
void FreeAll();
int GetFreeCount();
} // namespace WebStreamChunkPool
