#pragma once
// Austin Appleby's MurmurHash64A, the 64-bit variant for 64-bit processors; the
// input is read as little-endian 64-bit words.

#include <cstddef>
#include <cstdint>

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);
