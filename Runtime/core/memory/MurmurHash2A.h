#pragma once
// Austin Appleby's MurmurHash2A, the incremental-safe 32-bit variant; the input
// is read as little-endian words and its length takes part in the hash.

#include <cstddef>
#include <cstdint>

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed);

/// The published MurmurHash2 (multiplier 0x5BD1E995, seed mixed with the
/// length first), over little-endian words.
uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed);
