#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"

#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/threads/Mutex.h"

#include <utility>
#include <vector>

namespace
{
struct QueuedRelease
{
    MainThreadRelease release;
    void* state;
};

Mutex& QueueMutex()
{
    static Mutex mutex;
    return mutex;
}

std::vector<QueuedRelease>& Queue()
{
    static std::vector<QueuedRelease> queue;
    return queue;
}
} // namespace

void QueueReleaseOnMainThread(MainThreadRelease release, void* state)
{
    if (release == nullptr || state == nullptr)
        return;
    if (CurrentThreadIsMainThread())
    {
        release(state);
        return;
    }
    Mutex::AutoLock lock(QueueMutex());
    Queue().push_back({release, state});
}

int RunQueuedMainThreadReleases()
{
    int ran = 0;
    for (;;)
    {
        // Taken out under the lock and run outside it: a release may free
        // managed state whose finalizer queues again.
        std::vector<QueuedRelease> batch;
        {
            Mutex::AutoLock lock(QueueMutex());
            batch.swap(Queue());
        }
        if (batch.empty())
            return ran;
        for (const QueuedRelease& entry : batch)
            entry.release(entry.state);
        ran += static_cast<int>(batch.size());
    }
}

int GetQueuedMainThreadReleaseCount()
{
    Mutex::AutoLock lock(QueueMutex());
    return static_cast<int>(Queue().size());
}
