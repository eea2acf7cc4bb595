/*
 * Keeps calls to be made later, sorted by due time, and makes the due ones when Update runs with a
 * pass's mask. ScheduleCall files a record, Update calls or drops it, and the cancel functions and
 * ClearAll take it out early. User data goes to its cleanup when the record ends, after the record
 * has left the set. Targets are held as instance IDs and looked up at call time, so an object
 * destroyed meanwhile is not called. Nodes come from one shared pool, with the heap as fallback.
 */
#include "Runtime/objects/model/DelayedCallManager.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/ScriptObjectRequest.h"
#include "Runtime/core/utilities/BlockPool.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"

#include <new>
#include <utility>
#include <vector>

IMPLEMENT_CLASS(DelayedCallManager)

namespace
{
constexpr size_t kDelayedCallPoolChunkSize = 32768;

BlockPool* g_DelayedCallPool;
bool g_DelayedCallPoolTried;

// The list of registered pools owns the pool and frees it at exit. Made once:
// blocks taken from the heap while it was missing must never be handed to it.
BlockPool* GetDelayedCallPool(size_t blockSize)
{
    if (!g_DelayedCallPoolTried)
    {
        // Set before the attempt, so a failed one counts too and is not repeated.
        g_DelayedCallPoolTried = true;
        // The first request fixes the block size for good; larger nodes go to the heap.
        g_DelayedCallPool = VELTO_NEW(BlockPool, kMemPoolAlloc)("mempoolalloc", blockSize, kDelayedCallPoolChunkSize,
                                                                kMemPoolAlloc);
        if (g_DelayedCallPool != nullptr)
            RegisterBlockPool(g_DelayedCallPool);
    }
    return g_DelayedCallPool;
}

// Mirrors the choice made at allocation. With a block size of 96, a single node of 80 bytes
// belongs to the pool, while one of 112, or two nodes at once, belong to the heap.
bool ServedByPool(size_t size, size_t count)
{
    return count == 1 && g_DelayedCallPool != nullptr && size <= g_DelayedCallPool->GetBlockSize();
}

void DestroyDelayedCallTarget(Object* target, void*)
{
    GetPlayerLoop().DestroyObjectImmediately(target, false);
}

void DestroyAskedByScriptTarget(Object* target, void*)
{
    // Must stay alive across the call below, so that the whole destruction runs inside the scope.
    scriptobjects::RequestScope request;
    GetPlayerLoop().DestroyObjectImmediately(target, false);
}

int InstanceIDOf(const Object* object)
{
    return object ? object->GetInstanceID() : 0;
}

// Cleanups one cancel gathers without growing its room: a coroutine's and a few more.
constexpr size_t kSpareCleanups = 16;
} // namespace

void* AllocateDelayedCallBlock(size_t size, size_t count)
{
    void* block = nullptr;
    if (count == 1)
    {
        if (BlockPool* pool = GetDelayedCallPool(size); pool != nullptr && size <= pool->GetBlockSize())
            block = pool->Allocate();
        else
            block = VELTO_MALLOC_ALIGNED(kMemPoolAlloc, size, 16);
    }
    else
    {
        block = VELTO_MALLOC_ALIGNED(kMemPoolAlloc, size * count, 16);
    }
    // The container cannot take a null node; the shortage is reported already.
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void DeallocateDelayedCallBlock(void* block, size_t size, size_t count)
{
    // The container passes the size and count it allocated with, so the block returns to where it
    // came from.
    if (ServedByPool(size, count))
        g_DelayedCallPool->Deallocate(block);
    else
        VELTO_FREE(kMemPoolAlloc, block);
}

// m_CallObjects is declared before m_NextIterator and so is built first, which end() here relies
// on.
DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NextIterator(m_CallObjects.end()), m_TimeStamp(0)
{
    m_SpareCleanups.reserve(kSpareCleanups);
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::ScheduleCall(DelayedCall* call, Object* target, float delay, void* userData,
                                      float repeatRate, CleanupUserData* cleanup, int mode)
{
    GameClockInterface& clock = GetGameClock();
    Callback callback;
    // At clock time 10, a delay of 2.5 gives 12.5. A delay of 0 gives 9, a second in the past, so
    // the record is due whatever the rounding to float does.
    callback.time = static_cast<float>((delay == 0.0F ? -1.0 : static_cast<double>(delay)) + clock.GetCurTime());
    callback.frame = (mode & kDelayedCallNextFrame) ? clock.GetFrameCount() + 1 : -1;
    callback.repeatRate = repeatRate;
    callback.repeat = repeatRate != 0.0F;
    callback.userData = userData;
    callback.call = call;
    callback.cleanup = cleanup;
    callback.object = InstanceIDOf(target);
    callback.mode = mode;
    // Update raises the counter before it walks, so a record filed by a callback carries the
    // running pass's number and is held back.
    callback.timeStamp = m_TimeStamp;
    // Records with equal due times keep the order they were filed in.
    m_CallObjects.insert(callback);
}

// Erasing invalidates iterators to that record alone, so m_NextIterator needs to move only when it
// points there. Outside a pass it is end() and stays put.
DelayedCallManager::iterator DelayedCallManager::Remove(iterator it)
{
    if (m_NextIterator == it)
        ++m_NextIterator;
    return m_CallObjects.erase(it);
}

// Erases first and runs the cleanups afterwards: a cleanup may cancel or
// schedule calls itself, which must not meet a walk in progress. The kept
// room is taken for the cancel and given back after (a cancel inside a
// cleanup finds none and makes its own).
template <class Match>
void DelayedCallManager::CancelMatching(Match match)
{
    std::vector<PendingCleanup> cleanups = std::move(m_SpareCleanups);
    cleanups.clear();
    for (iterator it = m_CallObjects.begin(); it != m_CallObjects.end();)
    {
        // The match runs in the middle of the walk, so a compare function must not cancel calls
        // itself.
        if (!match(*it))
        {
            ++it;
            continue;
        }
        if (it->cleanup != nullptr && it->userData != nullptr)
            cleanups.push_back({it->cleanup, it->userData});
        it = Remove(it);
    }
    for (const PendingCleanup& pending : cleanups)
        pending.cleanup(pending.userData);
    cleanups.clear();
    // A nested cancel may have left its own room here; the larger of the two is kept.
    if (cleanups.capacity() > m_SpareCleanups.capacity())
        m_SpareCleanups = std::move(cleanups);
}

void DelayedCallManager::CancelScheduledCalls(Object* target, DelayedCall* call, ShouldCancelCall* compare,
                                              void* userData)
{
    const int instanceID = InstanceIDOf(target);
    CancelMatching([&](const Callback& callback) {
        return callback.object == instanceID && callback.call == call &&
               (compare == nullptr || compare(callback.userData, userData));
    });
}

// Both functions are matched in one walk, so no cleanup runs until the records of both are gone.
void DelayedCallManager::CancelScheduledCallsOfEither(Object* target, DelayedCall* callA, DelayedCall* callB)
{
    const int instanceID = InstanceIDOf(target);
    CancelMatching([&](const Callback& callback) {
        return callback.object == instanceID && (callback.call == callA || callback.call == callB);
    });
}

// Asked from inside a running call, this no longer finds a one-shot record, but does find a
// repeating one, whose next round is already filed.
bool DelayedCallManager::HasScheduledCall(Object* target, DelayedCall* call, ShouldCancelCall* compare,
                                          void* userData) const
{
    const int instanceID = InstanceIDOf(target);
    for (const Callback& callback : m_CallObjects)
    {
        if (callback.object == instanceID && callback.call == call &&
            (compare == nullptr || compare(callback.userData, userData)))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    // Taken out first, so cleanups that schedule or cancel meet an empty set
    // and no record's cleanup can run twice.
    Container records;
    records.swap(m_CallObjects);
    // After the swap the old position belongs to the local set. Resetting it also ends a pass that
    // is under way when a callback clears everything.
    m_NextIterator = m_CallObjects.end();
    for (const Callback& callback : records)
    {
        if (callback.cleanup != nullptr && callback.userData != nullptr)
            callback.cleanup(callback.userData);
    }
}

void DelayedCallManager::Update(int mask)
{
    GameClockInterface& clock = GetGameClock();
    // Narrowed to float like the stored due times, so both sides of the comparison have the same
    // precision.
    const float now = static_cast<float>(clock.GetCurTime());
    const int frame = clock.GetFrameCount();
    ++m_TimeStamp;

    iterator it = m_CallObjects.begin();
    while (it != m_CallObjects.end() && it->time <= now)
    {
        // Noted before anything is called: the callback may erase records, and Remove then keeps
        // this position valid.
        m_NextIterator = std::next(it);
        // A record that fails the test below stays filed. With mode 3 it runs under mask 1 or 2,
        // but is passed over under mask 32.
        const Callback& record = *it;
        // Records filed during this pass wait for a later one.
        if ((record.mode & mask) != 0 && record.timeStamp != m_TimeStamp && frame >= record.frame)
        {
            // A copy, because Remove frees the node that record refers to before the call and the
            // cleanup use its fields.
            const Callback callback = record;
            Object* target = Object::FindObjectByInstanceID(callback.object);
            if (target == nullptr)
            {
                Remove(it);
                if (callback.cleanup != nullptr && callback.userData != nullptr)
                    callback.cleanup(callback.userData);
            }
            else if (callback.repeat)
            {
                // On the grid of the first due time, so a late pass catches up.
                Callback repeated = callback;
                // Counted from the due time, not from now: a record due at 10 with rate 0.5,
                // reached at 10.7, is next due at 10.5. The copy keeps its old time stamp, so the
                // stamp test does not hold it back.
                repeated.time += repeated.repeatRate;
                if (repeated.mode & kDelayedCallNextFrame)
                    repeated.frame = frame + 1;
                // Filed before the call, so that the callback can cancel its own repetition. No
                // cleanup follows here, since the user data now belongs to the new record.
                m_CallObjects.insert(repeated);
                Remove(it);
                callback.call(target, callback.userData);
            }
            else
            {
                // Removed before the call, so a cancel made by the callback cannot find this
                // record and clean up its user data a second time.
                Remove(it);
                callback.call(target, callback.userData);
                if (callback.cleanup != nullptr && callback.userData != nullptr)
                    callback.cleanup(callback.userData);
            }
        }
        // The record at it may be erased by now, so the walk cannot step on from it.
        it = m_NextIterator;
    }
    m_NextIterator = m_CallObjects.end();
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetManagerPtrFromSlot(kDelayedCallManagerSlot));
}

DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}

void ScheduleDestroyObject(Object* object, float delay, bool askedByScript)
{
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
    {
        ErrorStringObject("Can't schedule the destruction of an object without a DelayedCallManager.",
                          InstanceIDOf(object));
        return;
    }
    // Only the ID is kept, so if the object goes earlier by another way, the record is dropped
    // without a call. A delay of 0 still waits for a fixed-step or update pass.
    manager->ScheduleCall(askedByScript ? &DestroyAskedByScriptTarget : &DestroyDelayedCallTarget, object, delay,
                          nullptr, 0.0F, nullptr, kDelayedCallFixedStep | kDelayedCallUpdate);
}
