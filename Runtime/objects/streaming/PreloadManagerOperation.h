#pragma once
// An operation run by the preload manager: its loading work runs on the
// preload thread, an optional step on the main thread afterwards. Priority,
// done and progress are read by the main thread while the preload thread
// works, so they are atomic; done is always written last, behind a full
// barrier, so a reader that sees it also sees everything the operation made.

#include "Runtime/objects/streaming/AsyncOperation.h"

#include <atomic>

class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return m_Done.load(std::memory_order_acquire); }
    float GetProgress() override { return std::atomic_ref<float>(m_Progress).load(std::memory_order_acquire); }
    int GetPriority() const override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    /// Slot 8: the loading work, on the preload thread.
    virtual void RunOnLoadingThread() = 0;
    /// Slot 9: the integration, on the main thread.
    virtual void FinishOnMainThread() = 0;
    /// Slot 10: whether FinishOnMainThread must run before the operation is over.
    virtual bool HasMainThreadStep() = 0;
    /// Slot 11: the operation must be finished within the current frame.
    virtual bool BlocksMainThread() = 0;

protected:
    PreloadManagerOperation() = default;

    void SetProgress(float progress) { std::atomic_ref<float>(m_Progress).store(progress, std::memory_order_release); }
    /// Full barrier, then done: everything written before is visible to a
    /// thread that sees the operation done.
    void MarkDone();

    /// Where the progress record of the persistent manager's threaded loads
    /// writes (one aligned word, so readers never see half a value). Only the
    /// thread running the operation's current step writes it.
    float* GetProgressStorage() { return &m_Progress; }

private:
    std::atomic<int> m_Priority{0};
    std::atomic<bool> m_Done{false};
    alignas(std::atomic_ref<float>::required_alignment) float m_Progress = 0.0f;
};
