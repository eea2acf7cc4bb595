/*
 * Hashes a buffer to 64 bits in one pass: seed and length make the starting value, whole 8-byte
 * words are mixed in, then the 0 to 7 bytes left, and a closing shift, multiply and shift spread
 * the result.
 */
#include "Runtime/core/memory/MurmurHash64A.h"

#include <cstring>

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    constexpr uint64_t m = 0xC6A4A7935BD1E995ull;
    constexpr int r = 47;

    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * m);
    size_t words = length / 8;
    for (size_t i = 0; i < words; ++i, bytes += 8)
    {
        uint64_t k;
        // Copying lets the data start at any address, aligned or not.
        std::memcpy(&k, bytes, 8);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    // The loop left the pointer at the first leftover byte: for length 13 it takes one word, and
    // case 5 folds in bytes 8 to 12.
    switch (length & 7)
    {
    case 7:
        h ^= static_cast<uint64_t>(bytes[6]) << 48;
        [[fallthrough]];
    case 6:
        h ^= static_cast<uint64_t>(bytes[5]) << 40;
        [[fallthrough]];
    case 5:
        h ^= static_cast<uint64_t>(bytes[4]) << 32;
        [[fallthrough]];
    case 4:
        h ^= static_cast<uint64_t>(bytes[3]) << 24;
        [[fallthrough]];
    case 3:
        h ^= static_cast<uint64_t>(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= static_cast<uint64_t>(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= static_cast<uint64_t>(bytes[0]);
        h *= m;
        break;
    default:
        break;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}
