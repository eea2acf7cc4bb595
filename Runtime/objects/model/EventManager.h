#pragma once
// The pool the nodes of every object's event list come from. Event lists are
// changed on the main thread or under the object-creation lock, so the pool
// has no lock of its own.

#include "Runtime/objects/model/Object.h"

class BlockPool;

class EventManager
{
public:
    /// Nodes are carved from chunks of this many bytes under label PoolAlloc.
    static constexpr size_t kChunkSize = 4096;

    EventManager();
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    /// A node with the three fields set; null when no memory is left (reported).
    ObjectEventEntry* AddEvent(ObjectEventCallback callback, void* userData, ObjectEventEntry* next);
    void FreeEvent(ObjectEventEntry* entry);
    /// Gives back every node of a list.
    void RemoveAllEvents(ObjectEventEntry* first);

    size_t GetBlockSize() const;

private:
    BlockPool* m_Pool;
};

/// The process-wide pool, made on first use when the static initialisers have not run.
EventManager& GetEventManager();
/// Static initialisation and clean-up of the pool.
void CreateEventManager();
void DestroyEventManager();
