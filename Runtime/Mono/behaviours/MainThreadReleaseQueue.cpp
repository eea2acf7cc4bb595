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
    // The batch run last is kept for the next drain (and the queue gets its
    // room back), so a frame's drain takes no memory once both have grown.
    static std::vector<QueuedRelease> kept;
    static bool draining = false;
    std::vector<QueuedRelease> nested;
    std::vector<QueuedRelease>& batch = draining ? nested : kept;
    const bool outermost = !draining;
    draining = true;
    int ran = 0;
    for (;;)
    {
        // Taken out under the lock and run outside it: a release may free
        // managed state whose finalizer queues again.
        batch.clear();
        {
            Mutex::AutoLock lock(QueueMutex());
            batch.swap(Queue());
        }
        if (batch.empty())
        {
            draining = !outermost;
            return ran;
        }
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
