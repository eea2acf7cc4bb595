/*
 * Hands out and takes back the nodes of singly linked event lists, using a pool with blocks of one
 * node's size. AddEvent links the new node in front of the list it is given, so the caller must
 * store the result as the new head.
 */
#include "Runtime/objects/model/EventManager.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/BlockPool.h"

namespace
{
EventManager* g_EventManager;
}

EventManager::EventManager()
    : m_Pool(VELTO_NEW(BlockPool, kMemPoolAlloc)("EventManager", sizeof(ObjectEventEntry), kChunkSize,
                                                  kMemPoolAlloc))
{
}

EventManager::~EventManager()
{
    VELTO_DELETE(m_Pool, kMemPoolAlloc);
}

ObjectEventEntry* EventManager::AddEvent(ObjectEventCallback callback, void* userData, ObjectEventEntry* next)
{
    void* block = m_Pool ? m_Pool->Allocate() : nullptr;
    // On failure the list at next is left untouched.
    if (block == nullptr)
        return nullptr;
    return new (block) ObjectEventEntry{userData, next, callback};
}

void EventManager::FreeEvent(ObjectEventEntry* entry)
{
    // A node can only come from AddEvent with a pool present, so m_Pool needs no test here.
    if (entry != nullptr)
        m_Pool->Deallocate(entry);
}

void EventManager::RemoveAllEvents(ObjectEventEntry* first)
{
    while (first != nullptr)
    {
        // Read first, as the node is gone after FreeEvent.
        ObjectEventEntry* next = first->next;
        FreeEvent(first);
        first = next;
    }
}

size_t EventManager::GetBlockSize() const
{
    return m_Pool ? m_Pool->GetBlockSize() : 0;
}

EventManager& GetEventManager()
{
    if (g_EventManager == nullptr)
        CreateEventManager();
    return *g_EventManager;
}

void CreateEventManager()
{
    if (g_EventManager == nullptr)
        g_EventManager = VELTO_NEW(EventManager, kMemManager)();
}

void DestroyEventManager()
{
    VELTO_DELETE(g_EventManager, kMemManager);
    g_EventManager = nullptr;
}
