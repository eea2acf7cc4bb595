#pragma once
// The collision planes a particle collision module found, keyed by the
// quantised cell of a particle's position and its dominant direction of
// movement, so particles that move alike through the same cell reuse one
// hit. Entries are never removed: the cache grows while its owner lives.
// One thread at a time.

#include "Runtime/core/math/Plane.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/LabelledSTLAllocator.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

struct ParticleCollisionEntry
{
    Plane plane;
    int32_t wordA;
    int32_t wordB;
};

class ParticleCollisionCache
{
public:
    /// 32 buckets, the empty key set.
    ParticleCollisionCache();

    /// Adds the entry or overwrites the one of the same key; always 1. The
    /// key of the saturated cell with direction code 0 equals the empty key
    /// and is not stored.
    int Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane, int32_t wordA,
               int32_t wordB, float cellSize);
    /// 1 with the outputs copied; 0 with the outputs untouched.
    int Lookup(const Vector3f& position, const Vector3f& direction, Plane& plane, int32_t& wordA, int32_t& wordB,
               float cellSize) const;

    /// MurmurHash64A of the cell, its lowest three bits XORed with the direction code.
    static uint64_t MakeKey(const Vector3f& position, const Vector3f& direction, float cellSize);
    /// 0 +x, 1 -x (and zero), 2 +y, 3 -y, 4 +z, 5 -z; ties go to x, then y.
    static int DirectionCode(const Vector3f& direction);
    /// The cell key with no direction code: that of the cell the largest
    /// coordinates saturate to.
    static uint64_t EmptyKey();

    size_t GetEntryCount() const { return m_Map.size(); }
    size_t GetBucketCount() const { return m_Map.bucket_count(); }

private:
    /// The bucket is the key's high word masked by the bucket count, so the
    /// six directions of one cell probe from the same bucket.
    struct HighWordHash
    {
        size_t operator()(uint64_t key) const { return static_cast<size_t>(key >> 32); }
    };
    using Map = google::dense_hash_map<uint64_t, ParticleCollisionEntry, HighWordHash, std::equal_to<uint64_t>,
                                       LabelledSTLAllocator<std::pair<const uint64_t, ParticleCollisionEntry>, kMemSTL>>;
    Map m_Map;
};
