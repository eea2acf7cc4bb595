/*
 * Collects object pointers in an array from the garbage-collector label and later deletes them in
 * the order added. The list owns the array, while the objects are freed only by DeleteObjects.
 */
#include "Runtime/player/components/DestroyList.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/Object.h"

DestroyList::DestroyList(size_t capacity) : m_Capacity(capacity), m_Count(0), m_Items(nullptr)
{
    if (m_Capacity != 0)
        m_Items = static_cast<Object**>(
            AllocateLabelled(m_Capacity * sizeof(Object*), alignof(Object*), kMemGarbageCollector));
    // Zero capacity after a failed allocation sends the first Add down the growth path.
    if (m_Items == nullptr)
        m_Capacity = 0;
}

DestroyList::~DestroyList()
{
    if (m_Items != nullptr)
        FreeLabelled(m_Items, kMemGarbageCollector);
}

void DestroyList::Add(Object* object)
{
    if (m_Count == m_Capacity)
    {
        // More than the counting pass saw (a destroy callback added components).
        const size_t grown = m_Capacity < 8 ? 16 : m_Capacity * 2;
        // A capacity of 0 or 5 grows to 16, and 10 to 20.
        void* items = ReallocateLabelled(m_Items, grown * sizeof(Object*), alignof(Object*), kMemGarbageCollector);
        if (items == nullptr)
            return;
        m_Items = static_cast<Object**>(items);
        m_Capacity = grown;
    }
    m_Items[m_Count++] = object;
}

void DestroyList::DeleteObjects()
{
    ObjectCreationLock lock;
    for (size_t i = 0; i < m_Count; ++i)
    {
        Object* object = m_Items[i];
        if (object == nullptr)
            continue;
        // The slot is emptied before the object's destroy event runs, so the list no longer names
        // a dying object.
        m_Items[i] = nullptr;
        Object::RemoveFromInstanceIDTable(object);
        Object::DeleteWithoutEvents(object);
    }
    m_Count = 0;
}
