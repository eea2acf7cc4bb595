#pragma once
// The base of every engine operation a script can start and then poll or
// wait for in a coroutine: level loads, asset and bundle loads, the unloading
// of unused assets, cached web-stream loads. The reference count is shared by
// the engine (the creator, the preload queue, a waiting coroutine) and the
// script's managed wrapper; the operation destroys itself when it falls to 0.
// One coroutine continuation may wait for it.
//
// Operations live in labelled memory (class-level new and delete), so plain
// `new Foo(...)` makes one (null when memory runs out) and Release frees it.

#include "Runtime/core/memory/MemoryLabels.h"

#include <atomic>
#include <cstddef>

class Object;

class AsyncOperation
{
public:
    /// Called once on the main thread when the operation completes.
    using Continuation = void (*)(Object* behaviour, void* userData);
    /// Called with the user data after the continuation, or in its place when
    /// the operation is cancelled or its behaviour is gone.
    using ContinuationCleanup = void (*)(void* userData);

    /// The memory label of every operation.
    static constexpr MemoryLabel kMemoryLabel = kMemFile;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* memory) noexcept;

    /// Reference count 1: the creator's reference.
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    // Slots 0 and 1.
    virtual ~AsyncOperation();
    /// Slot 2.
    virtual bool IsDone() const = 0;
    /// Slot 3: 0..1. Not const: some operations refresh it when asked.
    virtual float GetProgress() = 0;
    /// Slots 4 and 5: the base has no priority (0) and ignores a new one.
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int) {}
    /// Slots 6 and 7: the base always activates and ignores a new value.
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    /// Any thread.
    void Retain();
    /// Any thread; the last reference destroys the operation.
    void Release();
    int GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    /// Main thread. The behaviour (null for none) is kept by instance ID, so a
    /// destroyed behaviour is noticed. Replaces an earlier continuation without
    /// running its cleanup.
    void SetContinuation(Continuation continuation, Object* behaviour, void* userData, ContinuationCleanup cleanup);
    bool HasContinuation() const { return m_Continuation != nullptr; }
    /// Main thread, on completion: the continuation when its behaviour still
    /// exists (always when none was given), then the cleanup; both once.
    void RunContinuation();
    /// The cleanup alone, for an operation that will never complete.
    void CancelContinuation();

private:
    std::atomic<int> m_ReferenceCount{1};
    Continuation m_Continuation = nullptr;
    ContinuationCleanup m_ContinuationCleanup = nullptr;
    void* m_ContinuationData = nullptr;
    int m_ContinuationOwner = 0;
};
