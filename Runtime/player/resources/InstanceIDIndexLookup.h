#pragma once
// Instance ID to entry index for one unused-asset pass. Objects read from
// files have small positive IDs and take a flat array; run-time objects
// (negative IDs) and large IDs take a hash map. Temporary memory throughout.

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
    int Find(int instanceID) const;

    bool UsesFlatArray() const { return m_UsesFlatArray; }

private:
    using IndexMap = google::dense_hash_map<int, int, InstanceIDHash, std::equal_to<int>,
                                            LabelledSTLAllocator<std::pair<const int, int>, kMemTempAlloc>>;

    dynamic_array<int> m_FlatArray;
    IndexMap m_Map;
    bool m_UsesFlatArray = false;
};
