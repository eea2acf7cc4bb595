/*
 * Maps instance IDs to indices through two stores, a flat array for small positive IDs and a hash
 * map for the rest. Build picks the store for positive IDs from the largest one it sees, and Find
 * follows that choice through m_UsesFlatArray.
 */
#include "Runtime/player/resources/InstanceIDIndexLookup.h"

#include <algorithm>

InstanceIDIndexLookup::InstanceIDIndexLookup() : m_FlatArray(kMemTempAlloc)
{
    // dense_hash_map needs its empty key before the first insertion, and neither reserved key can
    // be stored as an entry.
    m_Map.set_empty_key(kInstanceIDEmptyKey);
    m_Map.set_deleted_key(kInstanceIDDeletedKey);
}

void InstanceIDIndexLookup::Build(const dynamic_array<std::pair<int, int>>& idsAndIndices)
{
    // Sized once for the worst case instead of growing through every power of two.
    m_Map.resize(idsAndIndices.size());
    int largestPositive = 0;
    for (const auto& [instanceID, index] : idsAndIndices)
    {
        if (instanceID > 0)
            largestPositive = std::max(largestPositive, instanceID);
        else if (instanceID < 0 && instanceID != kInstanceIDEmptyKey && instanceID != kInstanceIDDeletedKey)
            m_Map[instanceID] = index;
    }

    // One choice for all positive IDs: 5 and 63999 give an array of 64000 slots, while 5 and 64000
    // both go to the map.
    m_UsesFlatArray = largestPositive < kFlatArrayLimit;
    if (m_UsesFlatArray)
        m_FlatArray.resize_initialized(static_cast<size_t>(largestPositive) + 1, -1);
    for (const auto& [instanceID, index] : idsAndIndices)
    {
        if (instanceID <= 0)
            continue;
        // With a repeated ID the last pair wins.
        if (m_UsesFlatArray)
            m_FlatArray[static_cast<size_t>(instanceID)] = index;
        else
            m_Map[instanceID] = index;
    }
}

int InstanceIDIndexLookup::Find(int instanceID) const
{
    if (instanceID > 0 && m_UsesFlatArray)
        return static_cast<size_t>(instanceID) < m_FlatArray.size() ? m_FlatArray[static_cast<size_t>(instanceID)] : -1;
    if (instanceID == 0 || instanceID == kInstanceIDEmptyKey || instanceID == kInstanceIDDeletedKey)
        return -1;
    const auto found = m_Map.find(instanceID);
    return found == m_Map.end() ? -1 : found->second;
}
