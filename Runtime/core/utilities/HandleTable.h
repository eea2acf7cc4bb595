#pragma once
// Native objects handed to scripts as handles. A script keeps an IntPtr and
// hands it back with every call; that value is data from the script, so it
// is never a pointer to dereference. Each table gives out handle values that
// name a slot, its generation and the table, and resolves a value only while
// the object it was made for lives: a destroyed, made-up or other table's
// handle resolves to null. Any thread (finalizers release handles too).

#include "Runtime/core/threads/Mutex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class HandleTable
{
public:
    HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    /// A new handle for the object (not null; null gives null).
    void* Add(void* object);
    /// The live object of the handle; null for null, a released handle or a made-up one.
    void* Resolve(const void* handle) const;
    /// Forgets the handle; the object it named, or null when it named none.
    void* Remove(const void* handle);
    /// Forgets every handle; the objects they named, for their owner to free.
    std::vector<void*> RemoveAll();
    size_t GetLiveCount() const;

private:
    struct Slot
    {
        void* object = nullptr;
        uint32_t generation = 1;
    };
    /// The slot index of a value of this table, or -1.
    long SlotIndex(const void* handle) const;

    mutable Mutex m_Lock;
    std::vector<Slot> m_Slots;
    std::vector<uint32_t> m_FreeSlots;
    const uint32_t m_Tag;
};
