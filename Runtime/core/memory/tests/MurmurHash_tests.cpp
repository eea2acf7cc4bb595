/*
 * Compares MurmurHash2A and MurmurHash64A with fixed expected values. A table of short texts runs
 * through both functions, and Verification folds the hashes of 256 generated keys into one number
 * per function. Further tests cover keys that differ only in length and input at an odd address.
 */
#include "Runtime/core/memory/MurmurHash2A.h"
#include "Runtime/core/memory/MurmurHash64A.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
struct Vector
{
    const char* text;
    uint32_t seed;
    uint32_t hash2A;
    uint64_t hash64A;
};

// Computed with an independent implementation of the published algorithms.
const Vector kVectors[] = {
    {"", 0, 0x00000000, 0x0000000000000000ull},
    {"", 0x9747B28C, 0xE37C4F59, 0x8397626CD6895052ull},
    {"a", 0, 0x0803888B, 0x071717D2D36B6B11ull},
    {"abc", 0, 0x11589F67, 0x9CC9C33498A95EFBull},
    {"abcd", 0, 0x5C193C47, 0xEC1044C45CC5097Aull},
    {"hello", 0, 0x0F7E3BDA, 0x1E68D17C457BF117ull},
    {"hello world", 0x9747B28C, 0xD9DCF393, 0x5AFE4B039590DED9ull},
    {"The quick brown fox jumps over the lazy dog", 0, 0x53E1B5E5, 0x5589CA33042A861Bull},
};

// SMHasher's verification: hash keys {}, {0}, {0,1}, ... {0..254} with seed 256 - n,
// hash the concatenated results with seed 0 and take the low 32 bits.
template <class Hash>
uint32_t Verification(size_t hashBytes, Hash hash)
{
    std::vector<unsigned char> key(256);
    std::vector<unsigned char> hashes(256 * hashBytes);
    for (int i = 0; i < 256; ++i)
    {
        key[i] = static_cast<unsigned char>(i);
        // Round i hashes the first i bytes: round 0 has length 0 and seed 256, round 255 has bytes
        // 0 to 254 and seed 1. The byte stored just above is first hashed one round later.
        uint64_t value = hash(key.data(), i, 256 - i);
        // Takes the low hashBytes bytes of the value, which on a little-endian machine is the
        // whole 32-bit hash when hashBytes is 4.
        std::memcpy(&hashes[i * hashBytes], &value, hashBytes);
    }
    uint64_t final = hash(hashes.data(), hashes.size(), 0);
    uint32_t low;
    std::memcpy(&low, &final, 4);
    return low;
}
} // namespace

TEST(MurmurHash2A, MatchesKnownVectors)
{
    for (const Vector& v : kVectors)
        EXPECT_EQ(MurmurHash2A(v.text, std::strlen(v.text), v.seed), v.hash2A) << '"' << v.text << '"';
    EXPECT_EQ(Verification(4, [](const void* data, size_t length, uint32_t seed) -> uint64_t {
                  return MurmurHash2A(data, length, seed);
              }),
              0x7FBD4396u);
}

TEST(MurmurHash2A, LengthTakesPart)
{
    // The bytes are all zero, so only the length can make the two hashes differ.
    const unsigned char zeros[2] = {0, 0};
    EXPECT_EQ(MurmurHash2A(zeros, 1, 0), 0xB2408361u);
    EXPECT_EQ(MurmurHash2A(zeros, 2, 0), 0xAB332279u);
}

TEST(MurmurHash64A, MatchesKnownVectors)
{
    for (const Vector& v : kVectors)
        EXPECT_EQ(MurmurHash64A(v.text, std::strlen(v.text), v.seed), v.hash64A) << '"' << v.text << '"';
    EXPECT_EQ(Verification(8, [](const void* data, size_t length, uint32_t seed) -> uint64_t {
                  return MurmurHash64A(data, length, seed);
              }),
              0x1F0D3804u);
    const unsigned char zeros[2] = {0, 0};
    EXPECT_NE(MurmurHash64A(zeros, 1, 0), MurmurHash64A(zeros, 2, 0));
}

TEST(MurmurHash64A, ReadsUnalignedInput)
{
    alignas(8) char buffer[64] = {};
    // The buffer is 8-aligned, so offset 3 is misaligned for 4-byte and 8-byte reads. The expected
    // hashes are those of the same text and seed in kVectors.
    std::memcpy(buffer + 3, "hello world", 11);
    EXPECT_EQ(MurmurHash64A(buffer + 3, 11, 0x9747B28C), 0x5AFE4B039590DED9ull);
    EXPECT_EQ(MurmurHash2A(buffer + 3, 11, 0x9747B28C), 0xD9DCF393u);
}
