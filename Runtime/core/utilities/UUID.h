#pragma once
// Random (version 4) UUIDs and their text form.

#include <array>
#include <cstdint>
#include <string>

using UUIDBytes = std::array<uint8_t, 16>;

/// A new random UUID from the kernel's random source, version 4 / variant 1.
UUIDBytes CreateUUID();
/// 32 lower-case hexadecimal digits: the bytes read as four little-endian
/// 32-bit words, each printed most significant digit first, so the bytes
/// 00 11 22 33 come out as "33221100".
std::string UUIDToString(const UUIDBytes& bytes);
