#include "Runtime/objects/streaming/AsyncOperation.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/Object.h"

void* AsyncOperation::operator new(std::size_t size) noexcept
{
    return AllocateLabelled(size, alignof(std::max_align_t), kMemoryLabel, kAllocateOptionNone, __FILE__, __LINE__);
}

void AsyncOperation::operator delete(void* memory) noexcept
{
    FreeLabelled(memory, kMemoryLabel);
}

AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void AsyncOperation::Release()
{
    // Release ordering makes this thread's writes visible to whichever thread
    // drops the last reference; that one acquires them before destroying.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void AsyncOperation::SetContinuation(Continuation continuation, Object* behaviour, void* userData,
                                     ContinuationCleanup cleanup)
{
    m_Continuation = continuation;
    m_ContinuationCleanup = cleanup;
    m_ContinuationData = userData;
    m_ContinuationOwner = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
}

void AsyncOperation::RunContinuation()
{
    if (m_Continuation == nullptr)
        return;
    // Cleared before the calls: either may release the last reference to this
    // operation or set a new continuation.
    const Continuation continuation = m_Continuation;
    const ContinuationCleanup cleanup = m_ContinuationCleanup;
    void* const userData = m_ContinuationData;
    const int owner = m_ContinuationOwner;
    m_Continuation = nullptr;
    m_ContinuationCleanup = nullptr;
    m_ContinuationData = nullptr;
    m_ContinuationOwner = 0;

    // A behaviour destroyed meanwhile gets no call; it is never loaded back
    // from its file for one.
    Object* behaviour = owner != 0 ? Object::FindObjectByInstanceID(owner) : nullptr;
    if (owner == 0 || behaviour != nullptr)
        continuation(behaviour, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CancelContinuation()
{
    if (m_Continuation == nullptr)
        return;
    const ContinuationCleanup cleanup = m_ContinuationCleanup;
    void* const userData = m_ContinuationData;
    m_Continuation = nullptr;
    m_ContinuationCleanup = nullptr;
    m_ContinuationData = nullptr;
    m_ContinuationOwner = 0;
    if (cleanup != nullptr)
        cleanup(userData);
}
