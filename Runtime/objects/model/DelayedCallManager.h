#pragma once
// Calls on objects at a later time: delayed destruction, the scripts' Invoke
// and InvokeRepeating, coroutine resumption and the first call of script
// start-up code. Each call names its target by instance ID, a due time on the
// game clock, an optional repeat rate, user data with an optional cleanup and
// a mask of the player-loop passes it may run in. The player loop runs a pass
// at five points of every frame, each with one mask bit.
//
// The records sit in a multiset ordered by due time, so a pass stops at the
// first record not yet due. While a pass runs, m_NextIterator is the record
// after the one being called; callbacks may schedule and cancel freely, and
// whoever removes the record m_NextIterator points at moves it on first.

#include "Runtime/core/memory/MemoryLabels.h"
#include "Runtime/objects/model/GameManager.h"

#include <cstddef>
#include <functional>
#include <set>
#include <vector>

/// Pass bits of a delayed call's mode.
enum DelayedCallMode
{
    /// The fixed-step pass, once per fixed step.
    kDelayedCallFixedStep = 1,
    /// The update passes, after the script update and again after the late update.
    kDelayedCallUpdate = 2,
    /// The pass at the start of the frame's simulation, before the fixed steps.
    kDelayedCallFrameStart = 4,
    /// Not before the frame after the one it was scheduled (or repeated) in.
    kDelayedCallNextFrame = 8,
    /// The pass after rendering.
    kDelayedCallEndOfFrame = 32,
};

/// Blocks of the shared call-record pool; what the allocator below hands out.
void* AllocateDelayedCallBlock(std::size_t size, std::size_t count);
void DeallocateDelayedCallBlock(void* block, std::size_t size, std::size_t count);

/// The pool behind the call records: blocks of one node, shared by every
/// manager, created on first use and owned by the registered-pool list.
template <class T>
class DelayedCallPoolAllocator
{
public:
    typedef T value_type;

    DelayedCallPoolAllocator() = default;
    template <class U>
    DelayedCallPoolAllocator(const DelayedCallPoolAllocator<U>&)
    {
    }

    T* allocate(std::size_t count);
    void deallocate(T* pointer, std::size_t count);

    template <class U>
    bool operator==(const DelayedCallPoolAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const DelayedCallPoolAllocator<U>&) const
    {
        return false;
    }
};

class DelayedCallManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(DelayedCallManager, GlobalGameManager)

    /// The call; target is never null.
    typedef void DelayedCall(Object* target, void* userData);
    /// Frees a record's user data when the record ends other than by repetition.
    typedef void CleanupUserData(void* userData);
    /// Selects records to cancel by (record's user data, caller's user data).
    typedef bool ShouldCancelCall(void* callUserData, void* cancelUserData);

    struct Callback
    {
        /// Due time in seconds on the game clock.
        float time;
        /// Earliest frame to run in; -1 for none.
        int frame;
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCall* call;
        CleanupUserData* cleanup;
        /// Instance ID of the target.
        int object;
        int mode;
        /// The pass counter when it was scheduled.
        int timeStamp;

        bool operator<(const Callback& other) const { return time < other.time; }
    };
    typedef std::multiset<Callback, std::less<Callback>, DelayedCallPoolAllocator<Callback>> Container;

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    /// Ends every record with its cleanup.
    ~DelayedCallManager() override;

    /// Slot 21: one pass with the given mask bit(s). Main thread only.
    virtual void Update(int mask);

    /// Files a call on target (null names instance ID 0, which never runs). A
    /// delay of 0 makes the call due at once. Calls with kDelayedCallNextFrame
    /// wait for the next frame; a negative repeat rate with it repeats every
    /// frame until cancelled.
    void ScheduleCall(DelayedCall* call, Object* target, float delay = 0.0F, void* userData = nullptr,
                      float repeatRate = 0.0F, CleanupUserData* cleanup = nullptr,
                      int mode = kDelayedCallFixedStep | kDelayedCallUpdate);
    /// Removes the calls of target with that function (and, with compare, whose
    /// user data it selects), running their cleanups.
    void CancelScheduledCalls(Object* target, DelayedCall* call, ShouldCancelCall* compare = nullptr,
                              void* userData = nullptr);
    /// Removes the calls of target with either function.
    void CancelScheduledCallsOfEither(Object* target, DelayedCall* callA, DelayedCall* callB);
    bool HasScheduledCall(Object* target, DelayedCall* call, ShouldCancelCall* compare = nullptr,
                          void* userData = nullptr) const;
    /// Every record ends with its cleanup.
    void ClearAll();

    size_t GetScheduledCallCount() const { return m_CallObjects.size(); }
    const Container& GetScheduledCalls() const { return m_CallObjects; }

private:
    typedef Container::iterator iterator;

    /// Moves the resume position off the record before erasing it.
    iterator Remove(iterator it);
    template <class Match>
    void CancelMatching(Match match);

    struct PendingCleanup
    {
        CleanupUserData* cleanup;
        void* userData;
    };

    Container m_CallObjects;
    iterator m_NextIterator;
    int m_TimeStamp;
    /// A cancel's cleanups, gathered in room kept from one cancel to the next
    /// (a script stopping its coroutines each frame takes no memory).
    std::vector<PendingCleanup> m_SpareCleanups;
};

/// The manager in its global slot; null before it is loaded.
DelayedCallManager* GetDelayedCallManagerPtr();
/// The manager in its global slot; only once it is loaded.
DelayedCallManager& GetDelayedCallManager();

/// Destroys object with the player loop's immediate destruction after delay
/// seconds, in the fixed-step or update passes. askedByScript marks the
/// destruction as work a script asked for (Object.Destroy), so the heap
/// counts of steady frames put it beside the scripts' Instantiate.
void ScheduleDestroyObject(Object* object, float delay, bool askedByScript = false);

void RegisterClass_DelayedCallManager();

template <class T>
T* DelayedCallPoolAllocator<T>::allocate(std::size_t count)
{
    return static_cast<T*>(AllocateDelayedCallBlock(sizeof(T), count));
}

template <class T>
void DelayedCallPoolAllocator<T>::deallocate(T* pointer, std::size_t count)
{
    DeallocateDelayedCallBlock(pointer, sizeof(T), count);
}
