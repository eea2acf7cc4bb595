#pragma once
// The pool of allocated view IDs, in batches the server hands out. The
// server keeps who owns each batch; a client keeps its own batches. IDs are
// never given back.

#include "Runtime/network/viewids/NetworkViewID.h"

#include <vector>

class NetworkViewIDAllocator
{
public:
    /// Forgets every batch and range.
    void Clear(int batchSize, int minimumAvailable, int serverPlayer, int ownPlayer);

    /// Server: records a new batch owned by player; its index, or -1 when
    /// the next batch would reach past the IDs the wire can carry.
    int AllocateBatch(int player);
    /// Server: makes a batch's IDs available here (batch 0 starts at 1).
    void AddBatchOnServer(int batch);
    /// Client: takes one of its own batches. false, with nothing changed,
    /// for a negative index or one whose IDs the wire cannot carry.
    bool AddBatchOnClient(int batch);

    /// The next free ID, or the unassigned ID when none is left.
    NetworkViewID AllocateViewID();
    /// The player that owns an ID: the server player for scene IDs; on the
    /// server the batch's owner or -1; on a client itself or the server.
    int FindOwner(const NetworkViewID& viewID) const;
    /// Batches to obtain now so that at least the minimum stays available.
    int NeedsMoreBatches() const;

    int GetBatchSize() const { return m_BatchSize; }
    int GetMinimumAvailable() const { return m_MinimumAvailable; }
    void SetMinimumAvailable(int minimum) { m_MinimumAvailable = minimum; }
    int GetBatchesRequested() const { return m_BatchesRequested; }
    void AddBatchesRequested(int count) { m_BatchesRequested += count; }
    /// Free IDs, summed over the ranges.
    long long GetAvailable() const;
    /// The most batches of this size whose IDs all have an encoding.
    int GetBatchLimit() const;

private:
    struct Range
    {
        uint32_t first;
        uint32_t count;
    };

    std::vector<int> m_BatchOwners;
    std::vector<int> m_OwnBatches;
    std::vector<Range> m_FreeRanges;
    int m_BatchSize = 50;
    int m_MinimumAvailable = 100;
    int m_BatchesRequested = 0;
    int m_OwnPlayer = -1;
    int m_ServerPlayer = 0;
};
