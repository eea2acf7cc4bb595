#pragma once
// A stable least-significant-byte radix sort of 32-bit values that hands back
// ranks (the indices of the values in ascending order). Consecutive calls on
// one sorter refine the previous order: its ranks are the next input order,
// so sorting by key C, then B, then A orders by (A, B, C).

#include "Runtime/core/memory/dynamic_array.h"

#include <cstdint>

class RadixSort
{
public:
    /// The ranks array (count entries), valid until the next call. Values
    /// already in order (in the current ranks' order) leave the ranks as they are.
    const uint32_t* Sort(const uint32_t* values, uint32_t count, bool isSigned);
    const uint32_t* GetRanks() const { return m_Ranks.data(); }

private:
    dynamic_array<uint32_t> m_Ranks{kMemDefault};
    dynamic_array<uint32_t> m_Ranks2{kMemDefault};
};
