/*
 * Keeps each path ID in one of two stores: the flat array when the ID lies inside its current
 * size, the hash map otherwise. Find, Set and Erase choose by that same test, so growing the array
 * must also move over the map entries it now covers, or lookups would miss them. A zero slot means
 * unbound, and m_FlatCount, the number of nonzero slots, decides how far the array may grow.
 */
#include "Runtime/objects/serialize/PathIDTable.h"

#include <algorithm>

PathIDTable::PathIDTable(NodePool& pool)
    : m_Flat(pool.GetLabel()), m_Sparse(0, std::hash<int>(), std::equal_to<int>(), SparseMap::allocator_type(pool))
{
}

int PathIDTable::Find(int pathID) const
{
    if (InFlatRange(pathID))
        return m_Flat[static_cast<size_t>(pathID)];
    if (m_Sparse.empty())
        return 0;
    const SparseMap::const_iterator found = m_Sparse.find(pathID);
    return found != m_Sparse.end() ? found->second : 0;
}

bool PathIDTable::GrowFlatFor(int pathID)
{
    // With no entries, IDs up to 4095 may grow the array; with 1000 entries the bound is 6096, so
    // 6095 grows it and 6096 goes to the map.
    if (pathID <= 0 || pathID >= kFlatLimit || static_cast<size_t>(pathID) >= 2 * m_FlatCount + kFlatSlack)
        return false;
    const size_t size = std::min(std::max(static_cast<size_t>(pathID) + 1, 2 * m_Flat.size()),
                                 static_cast<size_t>(kFlatLimit));
    m_Flat.resize_initialized(size, 0);
    // Entries the map took before the array reached them move into it.
    for (SparseMap::iterator it = m_Sparse.begin(); it != m_Sparse.end();)
    {
        if (InFlatRange(it->first))
        {
            m_Flat[static_cast<size_t>(it->first)] = it->second;
            ++m_FlatCount;
            it = m_Sparse.erase(it);
        }
        else
            ++it;
    }
    return true;
}

int PathIDTable::Set(int pathID, int instanceID)
{
    if (InFlatRange(pathID) || GrowFlatFor(pathID))
    {
        int& slot = m_Flat[static_cast<size_t>(pathID)];
        const int previous = slot;
        if (previous == 0)
            ++m_FlatCount;
        slot = instanceID;
        return previous;
    }
    // emplace leaves an existing entry alone, so its old value can still be returned after the
    // overwrite.
    auto [it, inserted] = m_Sparse.emplace(pathID, instanceID);
    const int previous = inserted ? 0 : it->second;
    it->second = instanceID;
    return previous;
}

void PathIDTable::Erase(int pathID)
{
    if (InFlatRange(pathID))
    {
        int& slot = m_Flat[static_cast<size_t>(pathID)];
        if (slot != 0)
            --m_FlatCount;
        slot = 0;
        return;
    }
    m_Sparse.erase(pathID);
}

void PathIDTable::Clear()
{
    m_Flat.clear_dealloc();
    m_FlatCount = 0;
    m_Sparse.clear();
}

std::vector<std::pair<int, int>> PathIDTable::SortedPairs() const
{
    std::vector<std::pair<int, int>> pairs(m_Sparse.begin(), m_Sparse.end());
    pairs.reserve(pairs.size() + m_FlatCount);
    for (size_t pathID = 1; pathID < m_Flat.size(); ++pathID)
    {
        if (m_Flat[pathID] != 0)
            pairs.emplace_back(static_cast<int>(pathID), m_Flat[pathID]);
    }
    // The map yields its pairs in no particular order; after sorting, negative path IDs come
    // first.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}
