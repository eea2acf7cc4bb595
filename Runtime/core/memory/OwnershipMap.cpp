#include "Runtime/core/memory/OwnershipMap.h"

#include <sys/mman.h>

namespace
{
// Tables are mapped from the system as zero pages, so only the pages an entry
// is written to become resident. A heap block would not do: the C library
// clears zeroed blocks of a thread's heap, which made much of each 32 KiB leaf
// resident (the player makes about 5 MB of tables).
void* MapZeroedPages(size_t bytes)
{
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void UnmapPages(void* pages, size_t bytes)
{
    if (pages != nullptr)
        munmap(pages, bytes);
}
} // namespace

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
            UnmapPages(leafSlot.load(std::memory_order_acquire), sizeof(Leaf));
        UnmapPages(middle, sizeof(Middle));
    }
    UnmapPages(root, sizeof(Root));
}

// Two threads may race to make the same table; the loser unmaps its copy. The
// zeroed pages come from the system lazily, so a large sparse table costs only
// the pages that are touched; constructing the atomics would write every page,
// and zero bytes already are null pointers and empty granules.
template <class Table>
Table* OwnershipMap::GetOrCreate(std::atomic<Table*>& slot) const
{
    Table* table = slot.load(std::memory_order_acquire);
    if (table != nullptr)
        return table;
    Table* made = static_cast<Table*>(MapZeroedPages(sizeof(Table)));
    if (made == nullptr)
        return nullptr;
    if (slot.compare_exchange_strong(table, made, std::memory_order_acq_rel, std::memory_order_acquire))
    {
        m_TableBytes.fetch_add(sizeof(Table), std::memory_order_relaxed);
        return made;
    }
    UnmapPages(made, sizeof(Table));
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
