/*
 * Trades object pointers for opaque values and back, under one lock per table. Add puts an object
 * into a freed or new slot and packs the slot's number, its generation and the table's tag into
 * the value; Resolve and Remove pass a value through SlotIndex, which checks all three. Releasing
 * a slot moves its generation on, so old values stop matching when the slot is reused. The table
 * frees no object: Remove and RemoveAll hand them back.
 */
#include "Runtime/core/utilities/HandleTable.h"

#include <atomic>

static_assert(sizeof(void*) == 8, "a handle carries its generation in the upper 32 bits of a pointer-sized value");

namespace
{
// A handle is generation << 32 | tag << 24 | (slot + 1): never null, and
// each table's tag keeps one table's handles out of another.
constexpr uint32_t kSlotBits = 24;
constexpr uint64_t kSlotMask = (uint64_t(1) << kSlotBits) - 1;
constexpr uint32_t kMaxSlots = static_cast<uint32_t>(kSlotMask) - 1;

// Tables made one after another get different tags (256 before one repeats).
uint32_t NextTableTag()
{
    static std::atomic<uint32_t> next{0x5A};
    return next.fetch_add(1) & 0xFFu;
}
} // namespace

HandleTable::HandleTable() : m_Tag(NextTableTag())
{
}

// Callers hold m_Lock, as this reads m_Slots. With tag 0x5A, the value 0x15A000001 means
// generation 1, slot 0. The range test must come before the slot is read, since the value may be
// made up.
long HandleTable::SlotIndex(const void* handle) const
{
    const uint64_t value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
    const uint64_t slotPlusOne = value & kSlotMask;
    if (((value >> kSlotBits) & 0xFFu) != m_Tag || slotPlusOne == 0 || slotPlusOne > m_Slots.size())
        return -1;
    const Slot& slot = m_Slots[slotPlusOne - 1];
    if (slot.object == nullptr || static_cast<uint32_t>(value >> 32) != slot.generation)
        return -1;
    return static_cast<long>(slotPlusOne - 1);
}

void* HandleTable::Add(void* object)
{
    if (object == nullptr)
        return nullptr;
    Mutex::AutoLock lock(m_Lock);
    uint32_t index = 0;
    if (!m_FreeSlots.empty())
    {
        index = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    }
    else
    {
        // A full table gives null and has not taken the object, so it stays with the caller.
        if (m_Slots.size() >= kMaxSlots)
            return nullptr;
        index = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    Slot& slot = m_Slots[index];
    slot.object = object;
    const uint64_t value = (uint64_t(slot.generation) << 32) | (uint64_t(m_Tag) << kSlotBits) | (index + 1);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

void* HandleTable::Resolve(const void* handle) const
{
    Mutex::AutoLock lock(m_Lock);
    const long index = SlotIndex(handle);
    return index >= 0 ? m_Slots[index].object : nullptr;
}

void* HandleTable::Remove(const void* handle)
{
    Mutex::AutoLock lock(m_Lock);
    const long index = SlotIndex(handle);
    if (index < 0)
        return nullptr;
    Slot& slot = m_Slots[index];
    void* object = slot.object;
    slot.object = nullptr;
    // A new generation: the released value never names this slot again
    // (0 is skipped so a handle is never a small number).
    if (++slot.generation == 0)
        slot.generation = 1;
    m_FreeSlots.push_back(static_cast<uint32_t>(index));
    return object;
}

size_t HandleTable::GetLiveCount() const
{
    Mutex::AutoLock lock(m_Lock);
    return m_Slots.size() - m_FreeSlots.size();
}

std::vector<void*> HandleTable::RemoveAll()
{
    Mutex::AutoLock lock(m_Lock);
    std::vector<void*> objects;
    // Free slots are skipped: Remove already moved their generation on. m_Slots is not cleared,
    // because restarted generations would let old handles match again.
    for (Slot& slot : m_Slots)
    {
        if (slot.object == nullptr)
            continue;
        objects.push_back(slot.object);
        slot.object = nullptr;
        if (++slot.generation == 0)
            slot.generation = 1;
    }
    m_FreeSlots.clear();
    // Lists each slot once, highest first, so that Add, which takes from the back, starts again at
    // slot 0.
    for (uint32_t index = static_cast<uint32_t>(m_Slots.size()); index > 0; --index)
        m_FreeSlots.push_back(index - 1);
    return objects;
}
