#include "Runtime/text/mesh/TextMeshKeyIndex.h"

#include <algorithm>

namespace
{
// The keys are hashes already: their bits above the lowest are as good as any.
size_t SlotOf(uint64_t key, size_t mask)
{
    return static_cast<size_t>(key >> 5) & mask;
}

constexpr size_t kFewestSlots = 64;
} // namespace

void TextMeshKeyIndex::Append(uint64_t key)
{
    m_Keys.push_back(key);
    m_Next.push_back(kNone);
    // At most a quarter of the slots in use after a growth, at most half before.
    if (m_Slots.size() < 2 * m_Keys.size())
        Reindex();
    else
        Insert(m_Keys.size() - 1);
}

void TextMeshKeyIndex::Erase(size_t position)
{
    m_Keys.erase(m_Keys.begin() + static_cast<std::ptrdiff_t>(position));
    m_Next.pop_back();
}

void TextMeshKeyIndex::Reindex()
{
    size_t slots = kFewestSlots;
    while (slots < 4 * m_Keys.size())
        slots *= 2;
    // Kept at the largest size it reached: a cache that shrinks and grows
    // again from frame to frame takes nothing from the heap.
    slots = std::max(slots, m_Slots.size());
    m_Slots.assign(slots, kNone);
    m_Next.assign(m_Keys.size(), kNone);
    for (size_t position = 0; position < m_Keys.size(); ++position)
        Insert(position);
}

void TextMeshKeyIndex::Clear()
{
    m_Keys.clear();
    m_Next.clear();
    m_Slots.assign(m_Slots.size(), kNone);
}

void TextMeshKeyIndex::Insert(size_t position)
{
    const uint64_t key = m_Keys[position];
    const size_t mask = m_Slots.size() - 1;
    for (size_t slot = SlotOf(key, mask);; slot = (slot + 1) & mask)
    {
        int held = m_Slots[slot];
        if (held == kNone)
        {
            m_Slots[slot] = static_cast<int>(position);
            return;
        }
        if (m_Keys[static_cast<size_t>(held)] == key)
        {
            // Positions are inserted in increasing order: the chain stays in the cache's order.
            while (m_Next[static_cast<size_t>(held)] != kNone)
                held = m_Next[static_cast<size_t>(held)];
            m_Next[static_cast<size_t>(held)] = static_cast<int>(position);
            return;
        }
    }
}

int TextMeshKeyIndex::First(uint64_t key) const
{
    if (m_Slots.empty())
        return kNone;
    const size_t mask = m_Slots.size() - 1;
    for (size_t slot = SlotOf(key, mask);; slot = (slot + 1) & mask)
    {
        const int held = m_Slots[slot];
        if (held == kNone || m_Keys[static_cast<size_t>(held)] == key)
            return held;
    }
}
