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

/// Robert Jenkins' 32-bit integer mix; the table masks it by its bucket count.
struct InstanceIDHash
{
    size_t operator()(int key) const
    {
        std::uint32_t a = static_cast<std::uint32_t>(key);
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        a = (a + 0xd3a2646cu) ^ (a << 9);
        a = (a + 0xfd7046c5u) + (a << 3);
        a = (a ^ 0xb55a4f09u) ^ (a >> 16);
        return a;
    }
};

typedef google::dense_hash_map<int, Object*, InstanceIDHash, std::equal_to<int>,
                               LabelledSTLAllocator<std::pair<const int, Object*>, kMemSTL>>
    InstanceIDMap;

constexpr int kInstanceIDEmptyKey = -1;
constexpr int kInstanceIDDeletedKey = -2;
