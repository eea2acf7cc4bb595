#include "Runtime/player/resources/InstanceIDIndexLookup.h"

#include <algorithm>

namespace
{
bool IsMapKey(int instanceID)
{
    return instanceID != 0 && instanceID != kInstanceIDEmptyKey && instanceID != kInstanceIDDeletedKey;
}
} // namespace

InstanceIDIndexLookup::InstanceIDIndexLookup() : m_FlatArray(kMemTempAlloc), m_NegativeFlatArray(kMemTempAlloc)
{
    m_Map.set_empty_key(kInstanceIDEmptyKey);
    m_Map.set_deleted_key(kInstanceIDDeletedKey);
}

void InstanceIDIndexLookup::Build(const dynamic_array<std::pair<int, int>>& idsAndIndices)
{
    int largestPositive = 0;
    long long largestNegated = 0;
    size_t negativeCount = 0;
    for (const auto& [instanceID, index] : idsAndIndices)
    {
        if (instanceID > 0)
            largestPositive = std::max(largestPositive, instanceID);
        else if (instanceID < 0)
        {
            largestNegated = std::max(largestNegated, -static_cast<long long>(instanceID));
            ++negativeCount;
        }
    }

    m_UsesFlatArray = largestPositive < kFlatArrayLimit;
    // Run-time IDs step by two: a dense range holds about two slots per ID.
    m_UsesNegativeFlatArray =
        largestNegated < std::max<long long>(kFlatArrayLimit, 4 * static_cast<long long>(negativeCount) + 2);
    if (m_UsesFlatArray)
        m_FlatArray.resize_initialized(static_cast<size_t>(largestPositive) + 1, -1);
    if (m_UsesNegativeFlatArray)
        m_NegativeFlatArray.resize_initialized(static_cast<size_t>(largestNegated) + 1, -1);
    // Sized once for the worst case instead of growing through every power of two.
    size_t mapped = 0;
    if (!m_UsesFlatArray)
        mapped += idsAndIndices.size() - negativeCount;
    if (!m_UsesNegativeFlatArray)
        mapped += negativeCount;
    if (mapped != 0)
        m_Map.resize(mapped);

    for (const auto& [instanceID, index] : idsAndIndices)
    {
        // The hash map's reserved keys are never an object's.
        if (!IsMapKey(instanceID))
            continue;
        if (instanceID > 0 && m_UsesFlatArray)
            m_FlatArray[static_cast<size_t>(instanceID)] = index;
        else if (instanceID < 0 && m_UsesNegativeFlatArray)
            m_NegativeFlatArray[static_cast<size_t>(-static_cast<long long>(instanceID))] = index;
        else
            m_Map[instanceID] = index;
    }
}

int InstanceIDIndexLookup::FindInMap(int instanceID) const
{
    if (!IsMapKey(instanceID))
        return -1;
    const auto found = m_Map.find(instanceID);
    return found == m_Map.end() ? -1 : found->second;
}
