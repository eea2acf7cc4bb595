/*
 * Two 32-bit hashes share one word-mixing loop and differ in how the length and the leftover bytes
 * enter. MurmurHash2A starts from the bare seed and mixes the tail and then the length as two
 * extra words. MurmurHash2 puts the length into the starting value and folds the tail straight
 * into h.
 */
#include "Runtime/core/memory/MurmurHash2A.h"

#include <cstring>

namespace
{
constexpr uint32_t kM = 0x5BD1E995;
constexpr int kR = 24;

inline void Mix(uint32_t& h, uint32_t k)
{
    k *= kM;
    // A multiply carries bits upward only, so the shift brings the top byte back down before the
    // second multiply.
    k ^= k >> kR;
    k *= kM;
    h *= kM;
    h ^= k;
}

// Mixes the little-endian 32-bit words of the data into h; on return the
// pointer and count name the 0 to 3 bytes left over.
void MixWholeWords(uint32_t& h, const unsigned char*& bytes, size_t& remaining)
{
    while (remaining >= 4)
    {
        uint32_t k;
        std::memcpy(&k, bytes, 4);
        Mix(h, k);
        bytes += 4;
        remaining -= 4;
    }
}
} // namespace

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t h = seed;
    size_t remaining = length;
    MixWholeWords(h, bytes, remaining);
    uint32_t tail = 0;
    switch (remaining)
    {
    case 3:
        tail ^= static_cast<uint32_t>(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= static_cast<uint32_t>(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= bytes[0];
        break;
    default:
        break;
    }
    // Runs even without a tail, when it still multiplies h: 7 bytes take three mixes, one word,
    // the tail and the length.
    Mix(h, tail);
    Mix(h, static_cast<uint32_t>(length));
    h ^= h >> 13;
    h *= kM;
    h ^= h >> 15;
    return h;
}

uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t h = seed ^ static_cast<uint32_t>(length);
    size_t remaining = length;
    MixWholeWords(h, bytes, remaining);
    switch (remaining)
    {
    case 3:
        h ^= static_cast<uint32_t>(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= static_cast<uint32_t>(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= bytes[0];
        // Multiplied only after a tail: 8 bytes skip this step.
        h *= kM;
        break;
    default:
        break;
    }
    h ^= h >> 13;
    h *= kM;
    h ^= h >> 15;
    return h;
}
