/*
 * Hands out view IDs from a queue of free ranges and works out which player an ID belongs to. A
 * batch index times the batch size gives the batch's first ID, so both ends must use the same
 * size. The server records an owner with AllocateBatch before the index goes to its own ranges or
 * to a client, which adds it with AddBatchOnClient. Clear starts the numbering again.
 */
#include "Runtime/network/viewids/NetworkViewIDAllocator.h"

#include <algorithm>

void NetworkViewIDAllocator::Clear(int batchSize, int minimumAvailable, int serverPlayer, int ownPlayer)
{
    m_BatchSize = batchSize;
    m_MinimumAvailable = minimumAvailable;
    m_ServerPlayer = serverPlayer;
    m_OwnPlayer = ownPlayer;
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_BatchesRequested = 0;
}

int NetworkViewIDAllocator::GetBatchLimit() const
{
    // Rounds down, so a last partial batch is left out: 536870912 / 50 gives 10737418. A size of 0
    // or less gives 0, which makes the batch methods refuse every index.
    return m_BatchSize > 0 ? static_cast<int>(kAllocatedViewIDLimit / uint32_t(m_BatchSize)) : 0;
}

int NetworkViewIDAllocator::AllocateBatch(int player)
{
    if (static_cast<int>(m_BatchOwners.size()) >= GetBatchLimit())
        return -1;
    // The position in this list is the batch index, which FindOwner relies on, so entries must not
    // be removed singly.
    m_BatchOwners.push_back(player);
    return static_cast<int>(m_BatchOwners.size()) - 1;
}

void NetworkViewIDAllocator::AddBatchOnServer(int batch)
{
    if (batch < 0 || batch >= GetBatchLimit())
        return;
    // ID 0 of type 0 is the unassigned ID, so with a size of 50 batch 0 gives 1 to 49, while batch
    // 3 gives 150 to 199.
    if (batch == 0)
        m_FreeRanges.push_back({1, uint32_t(m_BatchSize) - 1});
    else
        m_FreeRanges.push_back({uint32_t(batch) * uint32_t(m_BatchSize), uint32_t(m_BatchSize)});
}

bool NetworkViewIDAllocator::AddBatchOnClient(int batch)
{
    if (batch < 0 || batch >= GetBatchLimit())
        return false;
    m_OwnBatches.push_back(batch);
    m_FreeRanges.push_back({uint32_t(batch) * uint32_t(m_BatchSize), uint32_t(m_BatchSize)});
    return true;
}

NetworkViewID NetworkViewIDAllocator::AllocateViewID()
{
    // A batch size of 1 makes batch 0 an empty range, which has to be skipped here.
    while (!m_FreeRanges.empty() && m_FreeRanges.front().count == 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    if (m_FreeRanges.empty())
        return NetworkViewID::GetUnassigned();
    Range& range = m_FreeRanges.front();
    const NetworkViewID id = NetworkViewID::AllocatedID(range.first);
    ++range.first;
    if (--range.count == 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    return id;
}

int NetworkViewIDAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.m_Type == 1)
        return m_ServerPlayer;
    if (m_BatchSize <= 0)
        return -1;
    const uint32_t batch = viewID.m_ID / uint32_t(m_BatchSize);
    // AddBatchOnServer leaves m_OwnBatches empty, so an empty list selects the owner table.
    if (m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    const bool own = std::find(m_OwnBatches.begin(), m_OwnBatches.end(), static_cast<int>(batch)) != m_OwnBatches.end();
    return own ? m_OwnPlayer : m_ServerPlayer;
}

long long NetworkViewIDAllocator::GetAvailable() const
{
    long long available = 0;
    for (const Range& range : m_FreeRanges)
        available += range.count;
    return available;
}

int NetworkViewIDAllocator::NeedsMoreBatches() const
{
    if (m_BatchSize <= 0)
        return 0;
    // Batches asked for but not yet received count in full, so repeated calls do not ask for them
    // again.
    const long long available = GetAvailable() + static_cast<long long>(m_BatchSize) * m_BatchesRequested;
    if (available >= m_MinimumAvailable)
        return 0;
    // Rounds the shortage up to whole batches: with a minimum of 100 and a size of 50, 50
    // available gives 49 / 50 + 1 = 1, and 49 available gives 50 / 50 + 1 = 2.
    return static_cast<int>((m_MinimumAvailable - 1 - available) / m_BatchSize) + 1;
}
