#pragma once
// Instance ID to the object's place in the files, for the remapper. The IDs
// it hands out are positive, even and ascending, and a file's objects take a
// run of them: such an ID indexes a page of places, so binding, finding and
// forgetting one is an array access. A page is made when its first place is
// bound and freed when its last goes. Other IDs (a run-time object written
// into a file keeps its own) take a hash map.
//
// The places were a hash map of nodes alone: binding a loaded file's objects
// took a pool node each and a bucket, and finding one a division and a
// pointer chase.

#include "Runtime/objects/serialize/PoolNodeAllocator.h"
#include "Runtime/objects/serialize/SerializedObjectIdentifier.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class InstanceIDPlaceTable
{
public:
    /// The pages and the hash map's nodes come from the pool's label and pool.
    explicit InstanceIDPlaceTable(NodePool& pool);
    ~InstanceIDPlaceTable();
    InstanceIDPlaceTable(const InstanceIDPlaceTable&) = delete;
    InstanceIDPlaceTable& operator=(const InstanceIDPlaceTable&) = delete;

    /// The ID's place; false (out untouched) when it has none.
    bool Find(int instanceID, SerializedObjectIdentifier& out) const;
    bool Contains(int instanceID) const;
    /// Binds the ID to the place (its file index 0 or above), replacing the one it had.
    void Set(int instanceID, const SerializedObjectIdentifier& place);
    /// Forgets the ID's place; false when it had none.
    bool Erase(int instanceID);
    size_t Size() const { return m_PagedCount + m_Sparse.size(); }

private:
    /// 256 places, 2 KiB, a page.
    static constexpr unsigned kPageBits = 8;
    static constexpr size_t kPagePlaces = size_t(1) << kPageBits;
    struct Page
    {
        /// A file index of -1 marks a free place.
        SerializedObjectIdentifier places[kPagePlaces];
        size_t count = 0;
    };

    static bool IsPaged(int instanceID) { return instanceID > 0 && (instanceID & 1) == 0; }
    static size_t PageOf(int instanceID) { return static_cast<size_t>(instanceID) >> (kPageBits + 1); }
    static size_t PlaceOf(int instanceID) { return (static_cast<size_t>(instanceID) >> 1) & (kPagePlaces - 1); }
    /// The bound place in the ID's page; null when it has none there.
    SerializedObjectIdentifier* FindPaged(int instanceID) const;
    /// Whether the map may hold the ID.
    bool InSparse(int instanceID) const;

    using SparseMap = std::unordered_map<int, SerializedObjectIdentifier, std::hash<int>, std::equal_to<int>,
                                         PoolNodeAllocator<std::pair<const int, SerializedObjectIdentifier>>>;

    MemoryLabel m_Label;
    std::vector<Page*> m_Pages;
    size_t m_PagedCount = 0;
    SparseMap m_Sparse;
    /// IDs of the pages' kind in the map, bound when no page could be made.
    size_t m_PagedInSparse = 0;
};
