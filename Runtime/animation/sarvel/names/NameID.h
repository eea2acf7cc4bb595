#pragma once
// Names cross the animation system as 32-bit IDs: the standard CRC-32
// (zlib's) of the name's bytes, without a terminator.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sarvel
{
uint32_t NameID(const void* bytes, size_t size);
inline uint32_t NameID(const char* name) { return NameID(name, std::strlen(name)); }
} // namespace sarvel
