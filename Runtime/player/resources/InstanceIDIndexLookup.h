#pragma once
// Instance ID to entry index for one unused-asset pass. Objects read from
// files have small positive IDs and take a flat array; run-time objects
// (negative IDs, handed out downwards in steps of two) take a second flat
// array while their range is dense; large or scattered IDs take a hash map.
// A flat array is a fraction of the map's size and is read without hashing,
// so a pass over many objects misses the caches far less. Temporary memory
// throughout.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/InstanceIDTable.h"

#include <sparsehash/dense_hash_map>

#include <functional>
#include <utility>

class InstanceIDIndexLookup
{
public:
    /// Positive IDs below this go to the flat array.
    static constexpr int kFlatArrayLimit = 64000;

    InstanceIDIndexLookup();

    /// Builds the lookup of (instance ID, index) pairs; pairs with ID 0 are left out.
    void Build(const dynamic_array<std::pair<int, int>>& idsAndIndices);
    /// -1 when the ID is not held.
    int Find(int instanceID) const
    {
        if (instanceID > 0 && m_UsesFlatArray)
            return static_cast<size_t>(instanceID) < m_FlatArray.size() ? m_FlatArray[static_cast<size_t>(instanceID)]
                                                                        : -1;
        if (instanceID < 0 && m_UsesNegativeFlatArray)
        {
            // -instanceID without overflow for the lowest int.
            const size_t slot = static_cast<size_t>(-(static_cast<long long>(instanceID)));
            return slot < m_NegativeFlatArray.size() ? m_NegativeFlatArray[slot] : -1;
        }
        return FindInMap(instanceID);
    }

    /// Whether the positive IDs take the flat array.
    bool UsesFlatArray() const { return m_UsesFlatArray; }
    /// Whether the negative IDs take their flat array.
    bool UsesNegativeFlatArray() const { return m_UsesNegativeFlatArray; }

private:
    using IndexMap = google::dense_hash_map<int, int, InstanceIDHash, std::equal_to<int>,
                                            LabelledSTLAllocator<std::pair<const int, int>, kMemTempAlloc>>;

    int FindInMap(int instanceID) const;

    dynamic_array<int> m_FlatArray;
    /// Indexed by -instanceID.
    dynamic_array<int> m_NegativeFlatArray;
    IndexMap m_Map;
    bool m_UsesFlatArray = false;
    bool m_UsesNegativeFlatArray = false;
};
