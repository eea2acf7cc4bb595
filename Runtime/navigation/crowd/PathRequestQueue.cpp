/*
 * Runs path searches from fixed slots that share one query. request only stores the inputs in a
 * free slot; update begins the searches and advances them in turn within one iteration budget. The
 * caller watches status and collects with fetchResult, which frees the slot. Throughout, id 0
 * marks a free slot and status 0 a search not yet begun. A successful init must come before the
 * first request.
 */
#include "Runtime/navigation/crowd/PathRequestQueue.h"

#include <cstring>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/NavMemory.h"

bool PathRequestQueue::init(int maxPath, int maxNodes, const nmNavMesh* mesh)
{
    // Frees the old paths before the memset below wipes their pointers, so init can be called
    // again. m_NextId is not reset, so ids from before do not name the new requests straight away.
    release();
    m_Query = nmNavMeshQuery::create(mesh, maxNodes);
    if (m_Query == nullptr || maxPath < 1)
        return false;
    m_MaxPath = maxPath;
    for (Slot& slot : m_Slots)
    {
        std::memset(&slot, 0, sizeof(slot));
        slot.path = static_cast<NavPolyRef*>(NavAlloc(sizeof(NavPolyRef) * size_t(maxPath)));
        if (slot.path == nullptr)
            return false;
    }
    m_Head = 0;
    return true;
}

void PathRequestQueue::release()
{
    nmNavMeshQuery::destroy(m_Query);
    m_Query = nullptr;
    for (Slot& slot : m_Slots)
    {
        NavFree(slot.path);
        slot.path = nullptr;
        slot.id = 0;
    }
}

uint32_t PathRequestQueue::request(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                                   const nmQueryFilter* filter)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.id != 0)
            continue;
        slot.id = m_NextId;
        m_NextId = NextPathRequestId(m_NextId);
        NavCopy(slot.startPos, startPos);
        NavCopy(slot.endPos, endPos);
        slot.startRef = startRef;
        slot.endRef = endRef;
        slot.status = 0;
        slot.pathCount = 0;
        slot.keepAlive = 0;
        // Copied, as the search may begin in a later update than this call.
        slot.filter = *filter;
        return slot.id;
    }
    return 0;
}

void PathRequestQueue::update(int iterationBudget)
{
    int budget = iterationBudget;
    for (int served = 0; served < kSlots; ++served)
    {
        Slot& slot = m_Slots[m_Head % kSlots];
        if (slot.id != 0)
        {
            const bool finished = (slot.status & (kNavSuccess | kNavFailure)) != 0;
            if (finished)
            {
                // Counted once per update at most, and only when the round reaches this slot.
                if (++slot.keepAlive >= kKeepAlive)
                {
                    slot.id = 0;
                    slot.status = 0;
                }
            }
            else
            {
                if (slot.status == 0)
                {
                    slot.status = m_Query->beginPathSearch(slot.startRef, slot.endRef, slot.startPos, slot.endPos,
                                                           &slot.filter);
                    // Records the mesh state the search began on, so the caller can tell whether
                    // the mesh has changed since.
                    slot.changeStamp = m_Query->mesh()->ChangeStamp();
                }
                if (NavStatusInProgress(slot.status))
                {
                    int done = 0;
                    slot.status = m_Query->advancePathSearch(budget, &done);
                    // The slots share what is left: from a budget of 100, a search that takes 40
                    // leaves 60 for the next. If that one uses all 60, m_Head stays on it.
                    budget -= done;
                }
                if (NavStatusSucceeded(slot.status))
                    slot.status = m_Query->endPathSearch(slot.path, &slot.pathCount, m_MaxPath);
                // The budget is spent: this slot is served first next time.
                if (budget < 1)
                    return;
            }
        }
        m_Head = (m_Head + 1) % kSlots;
    }
}

PathRequestQueue::Slot* PathRequestQueue::find(uint32_t id)
{
    // Free slots hold id 0, so without the test an id of 0 would match one of them.
    for (Slot& slot : m_Slots)
        if (id != 0 && slot.id == id)
            return &slot;
    return nullptr;
}

const PathRequestQueue::Slot* PathRequestQueue::find(uint32_t id) const
{
    return const_cast<PathRequestQueue*>(this)->find(id);
}

NavStatus PathRequestQueue::status(uint32_t id) const
{
    const Slot* slot = find(id);
    // An id that was fetched, cancelled or dropped therefore reads as failed.
    return slot != nullptr ? slot->status : kNavFailure;
}

NavStatus PathRequestQueue::fetchResult(uint32_t id, NavPolyRef* path, int* pathCount, uint32_t* changeStamp,
                                        int maxPath)
{
    Slot* slot = find(id);
    if (slot == nullptr)
        return kNavFailure;
    // A path longer than maxPath is cut to its first maxPath polygons.
    const int count = slot->pathCount < maxPath ? slot->pathCount : maxPath;
    std::memcpy(path, slot->path, sizeof(NavPolyRef) * size_t(count > 0 ? count : 0));
    *pathCount = count;
    *changeStamp = slot->changeStamp;
    // The id is spent here, so status must be read before fetching, and a second fetch fails.
    slot->id = 0;
    slot->status = 0;
    return kNavSuccess;
}

void PathRequestQueue::markStale(uint32_t id)
{
    Slot* slot = find(id);
    // A finished result keeps the stamp from when its search began.
    if (slot != nullptr && (slot->status & (kNavSuccess | kNavFailure)) == 0)
        slot->changeStamp = 0;
}

void PathRequestQueue::cancel(uint32_t id)
{
    Slot* slot = find(id);
    if (slot == nullptr)
        return;
    slot->id = 0;
    slot->status = 0;
}
