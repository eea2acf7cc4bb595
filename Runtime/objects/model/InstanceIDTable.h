#pragma once
// The instance-ID table: an open-addressing map from instance ID to the live
// object, with -1 as the empty key and -2 as the deleted key. Private to the
// object model; everything else goes through Object's static functions.

#include "Runtime/core/memory/LabelledSTLAllocator.h"
#include "Runtime/core/memory/MemoryManager.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>

class Object;

/// Instance IDs are handed out two apart, and a load or a scene takes a run
/// of them. The table keeps each group of 32 neighbouring objects in one
/// block of 32 buckets (512 bytes), placed by Robert Jenkins' 32-bit integer
/// mix of the group's number; inside the block an object's place is its
/// rank in the group, flipped by bits of the same mix.
///
/// What was tried: the plain mix of every ID made each entry of a load a
/// cache miss and a page walk of its own (loading 10,000 small objects took
/// 1.7 times as long); the plain ID, buckets in ID order all through, left
/// long runs of full buckets, where looking up an ID no longer in the table
/// took a dozen times as long; blocks placed by the mix but with places
/// unflipped made IDs at any stride of a multiple of the block share a few
/// buckets.
struct InstanceIDHash
{
    static std::uint32_t Mix(std::uint32_t a)
    {
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        a = (a + 0xd3a2646cu) ^ (a << 9);
        a = (a + 0xfd7046c5u) + (a << 3);
        a = (a ^ 0xb55a4f09u) ^ (a >> 16);
        return a;
    }

    size_t operator()(int key) const
    {
        const std::uint32_t rank = static_cast<std::uint32_t>(key) >> 1;
        const std::uint32_t block = Mix(rank >> kBlockBits);
        const std::uint32_t place = (rank ^ (block >> (32 - kBlockBits))) & ((1u << kBlockBits) - 1);
        return (static_cast<size_t>(block) << kBlockBits) | place;
    }

    /// log2 of the buckets of a block.
    static constexpr unsigned kBlockBits = 5;
};

typedef google::dense_hash_map<int, Object*, InstanceIDHash, std::equal_to<int>,
                               LabelledSTLAllocator<std::pair<const int, Object*>, kMemSTL>>
    InstanceIDMap;

constexpr int kInstanceIDEmptyKey = -1;
constexpr int kInstanceIDDeletedKey = -2;
