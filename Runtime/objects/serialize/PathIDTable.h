#pragma once
// Path ID to instance ID for the places of one file. Files number their
// objects from 1 up with few gaps, so small positive path IDs index a flat
// array (every reference read from a file is looked up here); other path IDs,
// and an array that would be mostly holes, take a hash map.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/PoolNodeAllocator.h"

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class PathIDTable
{
public:
    /// The hash map's nodes come from pool.
    explicit PathIDTable(NodePool& pool);

    /// The instance ID of the path ID; 0 when it has none.
    int Find(int pathID) const;
    /// Binds the path ID to instanceID (not 0); the instance ID it had, or 0.
    int Set(int pathID, int instanceID);
    void Erase(int pathID);
    void Clear();
    /// The (path ID, instance ID) pairs, by path ID.
    std::vector<std::pair<int, int>> SortedPairs() const;

private:
    /// Path IDs the array may reach, and the holes it may hold beyond twice its entries.
    static constexpr int kFlatLimit = 1 << 20;
    static constexpr size_t kFlatSlack = 4096;

    bool InFlatRange(int pathID) const { return pathID > 0 && static_cast<size_t>(pathID) < m_Flat.size(); }
    /// Grows the array to take pathID when that keeps it dense enough.
    bool GrowFlatFor(int pathID);

    using SparseMap =
        std::unordered_map<int, int, std::hash<int>, std::equal_to<int>, PoolNodeAllocator<std::pair<const int, int>>>;

    dynamic_array<int> m_Flat;
    size_t m_FlatCount = 0;
    SparseMap m_Sparse;
};
