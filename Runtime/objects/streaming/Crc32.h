#pragma once
// CRC-32 of ISO-HDLC (IEEE 802.3, the value of zlib's crc32), fed in pieces:
// Crc32End (Crc32Update (Crc32Update (Crc32Begin (), a, n), b, m)) is the CRC
// of a followed by b. The running value is the register before the final
// complement.

#include <cstddef>
#include <cstdint>

/// The initial register, 0xFFFFFFFF.
uint32_t Crc32Begin();
/// The register after the bytes.
uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length);
/// The CRC of everything fed: the register's complement.
uint32_t Crc32End(uint32_t crc);
