#include "Runtime/core/memory/OwnershipMap.h"

#include "Runtime/core/memory/LowLevelAllocator.h"

OwnershipMap::OwnershipMap() : m_Root(nullptr), m_TableBytes(0)
{
}

OwnershipMap::~OwnershipMap()
{
    Root* root = m_Root.load(std::memory_order_acquire);
    if (root == nullptr)
        return;
    for (auto& middleSlot : root->middles)
    {
        Middle* middle = middleSlot.load(std::memory_order_acquire);
        if (middle == nullptr)
            continue;
        for (auto& leafSlot : middle->leaves)
            LowLevelAllocator::Free(leafSlot.load(std::memory_order_acquire));
        LowLevelAllocator::Free(middle);
    }
    LowLevelAllocator::Free(root);
}

// Two threads may race to make the same table; the loser frees its copy. The
// zeroed memory comes from the system lazily, so a large sparse table costs only
// the pages that are touched; constructing the atomics would write every page,
// and zero bytes already are null pointers and empty granules.
template <class Table>
Table* OwnershipMap::GetOrCreate(std::atomic<Table*>& slot) const
{
    Table* table = slot.load(std::memory_order_acquire);
    if (table != nullptr)
        return table;
    Table* made = static_cast<Table*>(LowLevelAllocator::Calloc(1, sizeof(Table)));
    if (made == nullptr)
        return nullptr;
    if (slot.compare_exchange_strong(table, made, std::memory_order_acq_rel, std::memory_order_acquire))
    {
        m_TableBytes.fetch_add(sizeof(Table), std::memory_order_relaxed);
        return made;
    }
    LowLevelAllocator::Free(made);
    return table;
}

std::atomic<uint8_t>* OwnershipMap::FindOrCreateGranule(uintptr_t address)
{
    if (!CanHold(address))
        return nullptr;
    Root* root = GetOrCreate<Root>(m_Root);
    if (root == nullptr)
        return nullptr;
    Middle* middle = GetOrCreate<Middle>(root->middles[address >> (kAddressBits - kRootBits)]);
    if (middle == nullptr)
        return nullptr;
    Leaf* leaf = GetOrCreate<Leaf>(middle->leaves[MiddleIndex(address)]);
    return leaf ? &leaf->granules[LeafIndex(address)] : nullptr;
}

bool OwnershipMap::IsGranuleTaken(const void* ptr) const
{
    std::atomic<uint8_t>* granule = Lookup(reinterpret_cast<uintptr_t>(ptr) & ~uintptr_t(15));
    return granule != nullptr && granule->load(std::memory_order_acquire) != 0;
}
