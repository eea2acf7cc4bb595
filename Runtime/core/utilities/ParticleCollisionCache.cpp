/*
 * Stores collision planes under one 64-bit key made from a position, a direction and a cell size.
 * MakeKey cuts the position into cells, hashes the cell and mixes in the direction code. Insert
 * and Lookup both build their key there, so a lookup has to pass the cell size of the insert to
 * land on the same cells. The key alone decides a match: neither the position nor the cell is
 * stored for comparison.
 */
#include "Runtime/core/utilities/ParticleCollisionCache.h"

#include "Runtime/core/memory/MurmurHash64A.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr uint64_t kCellSeed = (0xDEADBEEFull << 32) | 0x186726FEull;

/// Saturating float-to-int32; NaN gives 0.
int32_t SaturateToInt32(float value)
{
    // NaN fails both range tests below, and casting it to an integer is undefined, so it has to be
    // caught first.
    if (std::isnan(value))
        return 0;
    // As a float this bound is 2147483648, the first value that does not fit; the next float below
    // it, 2147483520, casts exactly.
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

uint64_t HashCell(int32_t x, int32_t y, int32_t z)
{
    // Little-endian int32s in x, y, z order, as the key was defined.
    unsigned char bytes[12];
    const int32_t cell[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis)
    {
        const uint32_t word = static_cast<uint32_t>(cell[axis]);
        for (int b = 0; b < 4; ++b)
            bytes[axis * 4 + b] = static_cast<unsigned char>(word >> (8 * b));
    }
    return MurmurHash64A(bytes, sizeof(bytes), kCellSeed);
}
} // namespace

ParticleCollisionCache::ParticleCollisionCache()
{
    // dense_hash_map marks free buckets with this key and needs it set before the first insert or
    // find.
    m_Map.set_empty_key(EmptyKey());
}

uint64_t ParticleCollisionCache::EmptyKey()
{
    // Hashed once: every lookup and insert compares its key with it.
    static const uint64_t empty = HashCell(2147483647, 2147483647, 2147483647);
    return empty;
}

int ParticleCollisionCache::DirectionCode(const Vector3f& d)
{
    const float ax = std::fabs(d.x);
    const float ay = std::fabs(d.y);
    const float az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    // Here x has already lost, so only y and z compete: (1, -3, 2) compares 3 with 2, and the
    // negative y gives 3.
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

uint64_t ParticleCollisionCache::MakeKey(const Vector3f& p, const Vector3f& d, float s)
{
    // Cells are four times as tall along y as along x and z.
    const int32_t x = SaturateToInt32(std::floor(p.x / s));
    // Floor keeps the cells on both sides of zero apart, where truncation would merge them: with s
    // = 2, a p.y of -3 gives floor(-0.375) = -1 and a p.y of 3 gives 0.
    const int32_t y = SaturateToInt32(std::floor(p.y / (s * 4.0f)));
    const int32_t z = SaturateToInt32(std::floor(p.z / s));
    return HashCell(x, y, z) ^ static_cast<uint64_t>(DirectionCode(d));
}

int ParticleCollisionCache::Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane,
                                   int32_t wordA, int32_t wordB, float cellSize)
{
    const uint64_t key = MakeKey(position, direction, cellSize);
    // The map cannot hold its own empty key.
    if (key == EmptyKey())
        return 1;
    m_Map[key] = ParticleCollisionEntry{plane, wordA, wordB};
    return 1;
}

int ParticleCollisionCache::Lookup(const Vector3f& position, const Vector3f& direction, Plane& plane, int32_t& wordA,
                                   int32_t& wordB, float cellSize) const
{
    const uint64_t key = MakeKey(position, direction, cellSize);
    // The map must not be searched for its empty key either, and Insert never stores it, so this
    // is a plain miss.
    if (key == EmptyKey())
        return 0;
    const Map::const_iterator found = m_Map.find(key);
    if (found == m_Map.end())
        return 0;
    plane = found->second.plane;
    wordA = found->second.wordA;
    wordB = found->second.wordB;
    return 1;
}
