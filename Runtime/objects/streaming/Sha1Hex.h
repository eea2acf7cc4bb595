#pragma once
// SHA-1 digests in their text form.

#include <cstddef>
#include <string>

/// The SHA-1 digest of the bytes as 40 lower-case hexadecimal digits, two
/// per byte in digest order.
std::string Sha1Hex(const void* bytes, size_t length);
